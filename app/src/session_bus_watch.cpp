#include "kavrin/app/session_bus_watch.h"

#include <gio/gio.h>

#include <QCoreApplication>
#include <cstdio>
#include <utility>

namespace kavrin {

namespace {

void onClosed(GDBusConnection*, gboolean, GError* error, gpointer data) {
  auto* watch = static_cast<std::function<void(const std::string&)>*>(data);
  const std::string reason = error && error->message ? error->message : "the bus closed";
  if (*watch) (*watch)(reason);
}

}  // namespace

SessionBusWatch::SessionBusWatch(std::function<void(const std::string& reason)> gone)
    : gone_(std::move(gone)) {
  GError* error = nullptr;
  // A connection of its own, so that closing it never touches anyone else's.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!address) {
    g_clear_error(&error);
    return;
  }
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  g_free(address);
  if (!connection_) {
    g_clear_error(&error);
    return;
  }
  g_dbus_connection_set_exit_on_close(connection_, FALSE);
  handler_ = g_signal_connect(connection_, "closed", G_CALLBACK(onClosed), &gone_);
}

SessionBusWatch::~SessionBusWatch() {
  if (!connection_) return;
  g_signal_handler_disconnect(connection_, handler_);
  g_object_unref(connection_);
}

void SessionBusWatch::quitApplication(const std::string& reason) {
  std::fprintf(stderr,
               "kavrin: the session bus has gone (%s); Kavrin ends so that the session can "
               "start it again\n",
               reason.c_str());
  QCoreApplication::exit(1);
}

}  // namespace kavrin

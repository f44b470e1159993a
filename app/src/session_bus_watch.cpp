// SPDX-License-Identifier: GPL-3.0-or-later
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
  // GIO's shared connection, the one the backend's other users hold too: by default it
  // raises SIGTERM when the bus closes, which would end the program as if asked to, with
  // status 0. It is told not to, and its closing is the failure it is.
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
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

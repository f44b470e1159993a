// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility_bus_switch.h"

namespace kavrin::linux_desktop {
namespace {

// Keeps a local copy of the accessibility bus's IsEnabled property, so that asking for it costs no
// round trip. The copy is filled by a blocking read, by a background read, or by the value carried
// in a change signal, and all three end in `take()`. Background reads are started by a retry, by
// the launcher appearing, or by a signal that names the property without its value. The callbacks
// receive a bare `this`, so the destructor has to detach each of them.
constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
// Bounds each call separately: `switchOn()` makes two in a row and can block for about one second.
constexpr int kCallTimeoutMs = 500;
// A failed read is tried again at most this often.
constexpr gint64 kRetryUs = 1'000'000;

// A null or a value of another type gives none rather than false, so a malformed answer counts as
// a failed read and not as "off".
std::optional<bool> booleanOf(GVariant* value) {
  if (!value || !g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) return std::nullopt;
  return g_variant_get_boolean(value) != FALSE;
}

}  // namespace

// Without a session bus everything stays null or zero: reads return early, `enabled()` answers
// false, and the destructor has nothing to undo.
AccessibilityBusSwitch::AccessibilityBusSwitch() {
  g_autoptr(GError) error = nullptr;
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus_) return;
  cancellable_ = g_cancellable_new();
  // Subscribed before the first read, so no change between the two is missed.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, kBusName, kProperties, "PropertiesChanged", kBusPath, kStatusInterface,
      G_DBUS_SIGNAL_FLAGS_NONE, &AccessibilityBusSwitch::onSignal, this, nullptr);
  // A launcher that starts (or restarts) later is read when it appears.
  watch_ = g_bus_watch_name_on_connection(bus_, kBusName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                          &AccessibilityBusSwitch::onNameAppeared, nullptr, this,
                                          nullptr);
  readNow();
}

AccessibilityBusSwitch::~AccessibilityBusSwitch() {
  // A read still in flight completes after this with the cancelled error, which `onReadDone()`
  // checks before it touches `data`.
  if (cancellable_) {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  if (watch_) g_bus_unwatch_name(watch_);
  if (bus_ && subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  if (bus_) g_object_unref(bus_);
}

bool AccessibilityBusSwitch::enabled() {
  // A value read successfully is not polled again; only a missing or failed one is. With the last
  // attempt at 10.0 s, a call at 10.4 s starts nothing and one at 11.0 s does.
  if ((!known_ || lastReadFailed_) && !reading_ &&
      g_get_monotonic_time() - lastAttemptAt_ >= kRetryUs) {
    startRead();
  }
  // A read started just above has not answered yet; its result shows in a later call.
  return known_.value_or(false);
}

bool AccessibilityBusSwitch::readNow() {
  if (!bus_) return known_.value_or(false);
  lastAttemptAt_ = g_get_monotonic_time();
  g_autoptr(GError) error = nullptr;
  // Reading never launches the bus's owner: if it is not running the call fails. The write in
  // `switchOn()` may start it.
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus_, kBusName, kBusPath, kProperties, "Get",
      g_variant_new("(ss)", kStatusInterface, "IsEnabled"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error);
  if (!reply) {
    lastReadFailed_ = true;
    return known_.value_or(false);
  }
  g_autoptr(GVariant) inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  take(inner);
  return known_.value_or(false);
}

bool AccessibilityBusSwitch::switchOn() {
  if (!bus_) return false;
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus_, kBusName, kBusPath, kProperties, "Set",
      g_variant_new("(ssv)", kStatusInterface, "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
  if (!reply) return false;
  // An accepted write is not taken as proof; the property is read back.
  return readNow();
}

void AccessibilityBusSwitch::startRead() {
  if (!bus_) return;
  reading_ = true;
  // The retry interval counts from the start of an attempt: one that times out after 500 ms is
  // followed by a new one 500 ms later at the earliest.
  lastAttemptAt_ = g_get_monotonic_time();
  g_dbus_connection_call(bus_, kBusName, kBusPath, kProperties, "Get",
                         g_variant_new("(ss)", kStatusInterface, "IsEnabled"),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                         cancellable_, &AccessibilityBusSwitch::onReadDone, this);
}

void AccessibilityBusSwitch::take(GVariant* value) {
  auto enabled = booleanOf(value);
  if (!enabled) {
    // `known_` is left as it was; the flag alone makes `enabled()` try again.
    lastReadFailed_ = true;
    return;
  }
  known_ = *enabled;
  lastReadFailed_ = false;
}

void AccessibilityBusSwitch::onReadDone(GObject* source, GAsyncResult* result, gpointer data) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  // Cancelled: the switch is gone, `data` with it.
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  auto* self = static_cast<AccessibilityBusSwitch*>(data);
  self->reading_ = false;
  if (!reply) {
    self->lastReadFailed_ = true;
    return;
  }
  g_autoptr(GVariant) inner = nullptr;
  g_variant_get(reply, "(v)", &inner);
  self->take(inner);
}

void AccessibilityBusSwitch::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar*, GVariant* parameters, gpointer data) {
  auto* self = static_cast<AccessibilityBusSwitch*>(data);
  // Checked first because unpacking with a format that does not match the type is a programming
  // error in GLib.
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa{sv}as)"))) return;
  const gchar* interface = nullptr;
  g_autoptr(GVariant) changed = nullptr;
  g_autoptr(GVariant) invalidated = nullptr;
  g_variant_get(parameters, "(&s@a{sv}@as)", &interface, &changed, &invalidated);
  g_autoptr(GVariant) value = g_variant_lookup_value(changed, "IsEnabled", G_VARIANT_TYPE_BOOLEAN);
  if (value) {
    self->take(value);
    return;
  }
  // Named as changed without its value: read it again, without waiting.
  const gchar** names = g_variant_get_strv(invalidated, nullptr);
  bool named = false;
  for (const gchar** n = names; n && *n && !named; ++n) named = g_strcmp0(*n, "IsEnabled") == 0;
  // Only the array is owned here; the strings belong to `invalidated`.
  g_free(names);
  if (named && !self->reading_) self->startRead();
}

// GIO also calls this soon after the watch is set up if the name already has an owner. Nothing
// handles the name vanishing, so the last known value outlives the launcher.
void AccessibilityBusSwitch::onNameAppeared(GDBusConnection*, const gchar*, const gchar*,
                                            gpointer data) {
  auto* self = static_cast<AccessibilityBusSwitch*>(data);
  if (!self->reading_) self->startRead();
}

}  // namespace kavrin::linux_desktop

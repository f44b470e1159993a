// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <optional>

namespace kavrin::linux_desktop {

// The accessibility bus's own switch (org.a11y.Status.IsEnabled on the session bus):
// desktops turn it on in their accessibility settings, and toolkits such as Qt only
// register while it is on. Read once at creation, then followed through the launcher's
// change signal; `enabled()` never waits on another process, so a held key may ask it.
// A read that fails keeps the last known value (off when none is known yet) and is
// tried again, asynchronously.
class AccessibilityBusSwitch {
 public:
  AccessibilityBusSwitch();
  ~AccessibilityBusSwitch();
  AccessibilityBusSwitch(const AccessibilityBusSwitch&) = delete;
  AccessibilityBusSwitch& operator=(const AccessibilityBusSwitch&) = delete;

  // The last known state; starts a background read when none succeeded lately.
  bool enabled();
  // Reads the switch now, waiting (bounded) for the answer: for explicit requests only,
  // never on the key path. The last known value when the read fails.
  bool readNow();
  // Switches it on (the desktop's way of granting access); true when it is on after.
  bool switchOn();

 private:
  void startRead();
  void take(GVariant* value);
  static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer self);
  static void onNameAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void onReadDone(GObject* source, GAsyncResult* result, gpointer self);

  GDBusConnection* bus_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  guint subscription_ = 0;
  guint watch_ = 0;
  std::optional<bool> known_;
  bool reading_ = false;
  bool lastReadFailed_ = false;
  gint64 lastAttemptAt_ = 0;
};

}  // namespace kavrin::linux_desktop

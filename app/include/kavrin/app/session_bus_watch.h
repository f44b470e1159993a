// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace kavrin {

// Notices that the session bus the program started on has gone (the bus daemon ended,
// the session is over). The resident modes end then with a message and a status that is
// not zero, so a user unit's Restart=on-failure starts them again once there is a bus.
// Needs the GLib main loop (Qt's event loop on Linux) to run. Does nothing when there
// was no session bus to begin with.
class SessionBusWatch {
 public:
  // `gone` runs on the main loop with the reason, once.
  explicit SessionBusWatch(std::function<void(const std::string& reason)> gone);
  ~SessionBusWatch();
  SessionBusWatch(const SessionBusWatch&) = delete;
  SessionBusWatch& operator=(const SessionBusWatch&) = delete;

  bool watching() const { return connection_ != nullptr; }

  // The usual `gone`: says so on standard error and ends Qt's event loop with status 1.
  static void quitApplication(const std::string& reason);

 private:
  std::function<void(const std::string&)> gone_;
  GDBusConnection* connection_ = nullptr;
  unsigned long handler_ = 0;
};

}  // namespace kavrin

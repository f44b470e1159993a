// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <vector>

namespace kavrin::linux_desktop {

// libatspi keeps one table of the applications it has met, by bus name, for the life of
// the process: atspi_exit() disposes the desktop's applications (the registry's among
// them) but leaves them in that table. A bus daemon started again hands out the same
// names (the registry's own, and ":1.N" counted from the start), so after atspi_init()
// on the new bus those names found the disposed entries: the desktop could not be built
// (two GLib criticals from atspi_get_desktop(), and no application list), and calls to an
// application under a reused name answered "the application no longer exists".
//
// Taken before atspi_exit(), the applications it is about to dispose are kept alive and
// made usable again on the new connection once there is one.
class LeftApplications {
 public:
  LeftApplications() = default;
  ~LeftApplications();
  LeftApplications(const LeftApplications&) = delete;
  LeftApplications& operator=(const LeftApplications&) = delete;

  // Before atspi_exit(), while libatspi still holds its desktop: the registry's
  // application and those of the desktop's children. Asks nothing over the bus.
  void collect();
  // After atspi_init() connected to `bus`: each one kept becomes an empty application on
  // that connection, as libatspi makes a new one, and is let go.
  void revive(DBusConnection* bus);
  bool empty() const { return applications_.empty(); }

 private:
  void keep(AtspiApplication* application);
  std::vector<AtspiApplication*> applications_;  // a reference of ours each
};

}  // namespace kavrin::linux_desktop

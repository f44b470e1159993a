// SPDX-License-Identifier: GPL-3.0-or-later
#include "atspi_bus_restart.h"

#include <algorithm>

namespace kavrin::linux_desktop {

LeftApplications::~LeftApplications() {
  for (AtspiApplication* application : applications_) g_object_unref(application);
}

void LeftApplications::keep(AtspiApplication* application) {
  if (!application ||
      std::find(applications_.begin(), applications_.end(), application) != applications_.end())
    return;
  applications_.push_back(ATSPI_APPLICATION(g_object_ref(application)));
}

void LeftApplications::collect() {
  if (!atspi_is_initialized()) return;
  // The desktop is libatspi's own object, built at the first look at it: handed out from
  // its table without a call over the bus.
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return;
  keep(desktop->parent.app);
  if (desktop->children) {
    for (guint i = 0; i < desktop->children->len; ++i) {
      auto* child = static_cast<AtspiAccessible*>(g_ptr_array_index(desktop->children, i));
      if (child) keep(child->parent.app);
    }
  }
  g_object_unref(desktop);
}

void LeftApplications::revive(DBusConnection* bus) {
  if (!bus) return;
  for (AtspiApplication* application : applications_) {
    // atspi_exit() disposed each of them (its objects, its root and its bus are gone);
    // one it left as it was is not touched.
    if (!application->hash && !application->bus && !application->root) {
      // As libatspi fills in a new application: its objects by path, reached through the
      // accessibility bus itself.
      application->hash = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_object_unref);
      application->bus = dbus_connection_ref(bus);
      application->cache = ATSPI_CACHE_UNDEFINED;
    }
    g_object_unref(application);
  }
  applications_.clear();
}

}  // namespace kavrin::linux_desktop

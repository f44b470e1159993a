// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_quarantine.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>

namespace kavrin::linux_desktop {
namespace {

// The accessibility library's error domain and the code of its transport errors (it
// declares neither in its headers; every failed call carries them).
GQuark accessibilityLibraryErrors() {
  return g_quark_from_static_string("atspi_error");
}
constexpr int kTransportError = 1;

}  // namespace

bool ApplicationQuarantine::available(const std::string& busName, gint64 now) {
  auto it = entries_.find(busName);
  if (it == entries_.end()) return true;
  if (now < it->second.until) return false;
  if (now - it->second.until > kForgetUs) entries_.erase(it);
  return true;
}

void ApplicationQuarantine::quarantine(const std::string& busName, gint64 now) {
  auto [it, fresh] = entries_.try_emplace(busName);
  Entry& entry = it->second;
  if (now < entry.until) return;  // already left alone
  bool recent = !fresh && now - entry.until <= kForgetUs;
  entry.lengthUs = recent ? std::min(entry.lengthUs * 2, kQuarantineUs) : kFirstQuarantineUs;
  entry.until = now + entry.lengthUs;
}

bool ApplicationQuarantine::isTimeout(const GError* error, gint64 slowUs) const {
  if (!error) return false;
  if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
      g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT)) {
    return true;
  }
  return g_error_matches(error, accessibilityLibraryErrors(), kTransportError) &&
         g_get_monotonic_time() - callStartedAt_ >= slowUs;
}

bool processIsStopped(platform::ProcessID pid) {
  if (pid <= 0) return false;
  g_autofree gchar* path = g_strdup_printf("/proc/%d/stat", pid);
  g_autofree gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path, &contents, &length, nullptr) || !contents) return false;
  // "pid (name) S ...": the name may hold spaces and parentheses, the state follows the
  // last closing one.
  const char* close = std::strrchr(contents, ')');
  return close && close[1] == ' ' && (close[2] == 'T' || close[2] == 't');
}

}  // namespace kavrin::linux_desktop

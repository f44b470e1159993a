// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/desktop_entries.h"

#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kavrin::linux_desktop {

namespace {

namespace fs = std::filesystem;

// Finds the desktop entries installed for the user and the system, and matches windows to them.
// dataDirectories() gives the folders by precedence, scan() walks them and lets the first folder
// with an id win, and readRaw() has GLib parse each file. The lists handed out differ in whether
// hidden entries are left out. DesktopEntryIndex holds a snapshot of the full list, so later
// installs show up only after reload().
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, by)) {
    // Empty parts are dropped, so "/a::/b" gives two folders, not three.
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// The data folders in the order the base-directory rules give them.
std::vector<fs::path> dataDirectories() {
  std::vector<fs::path> dirs;
  const char* home = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME counts as unset and the folder under HOME is used instead. The user's
  // folder comes first either way, and scan() relies on that to let it override the system's.
  if (home && *home == '/') {
    dirs.emplace_back(home);
  } else if (const char* h = std::getenv("HOME")) {
    dirs.emplace_back(fs::path(h) / ".local/share");
  }
  const char* system = std::getenv("XDG_DATA_DIRS");
  std::string list = system && *system ? system : "/usr/local/share:/usr/share";
  for (const std::string& dir : split(list, ':')) {
    if (!dir.empty() && dir[0] == '/') dirs.emplace_back(dir);
  }
  return dirs;
}

// Hidden entries are carried along with a mark rather than dropped, so each caller of scan() can
// decide about them.
struct RawEntry {
  DesktopEntry entry;
  bool hidden = false;
};

// Takes over a string GLib allocated and frees it after copying; null becomes empty text, and
// g_free() accepts null.
std::string stringOf(char* owned) {
  std::string text = owned ? owned : "";
  g_free(owned);
  return text;
}

// One entry read by GLib's desktop-entry reader: escapes (Name=Text\sEditor), localised
// keys in the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, sr@latin), TryExec
// (an entry whose program is not installed is no application), and OnlyShowIn/NotShowIn
// against XDG_CURRENT_DESKTOP are its rules, not Kavrin's.
std::optional<RawEntry> readRaw(const std::string& path, const std::string& id) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(path.c_str());
  if (!info) return std::nullopt;
  RawEntry raw;
  raw.entry.id = id;
  raw.entry.path = path;
  // The name and the window class belong to `info`, so both are copied before it is released; the
  // icon string is ours and goes through stringOf().
  const char* name = g_app_info_get_name(G_APP_INFO(info));
  raw.entry.name = name && *name ? name : id;
  raw.entry.icon = stringOf(g_desktop_app_info_get_string(info, "Icon"));
  const char* wmClass = g_desktop_app_info_get_startup_wm_class(info);
  raw.entry.startupWMClass = wmClass ? wmClass : "";
  raw.hidden = g_desktop_app_info_get_is_hidden(info) || g_desktop_app_info_get_nodisplay(info) ||
               !g_desktop_app_info_get_show_in(info, nullptr);
  g_object_unref(info);
  return raw;
}

std::vector<RawEntry> scan() {
  std::vector<RawEntry> found;
  std::set<std::string> seen;
  for (const fs::path& dir : dataDirectories()) {
    fs::path apps = dir / "applications";
    std::error_code error;
    if (!fs::is_directory(apps, error)) continue;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(
             apps, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      // Stops the descent below this depth, so a deep tree or a loop of links can't keep the walk
      // going.
      if (it.depth() > 4) it.disable_recursion_pending();
      if (it->path().extension() == ".desktop" && it->is_regular_file(error))
        files.push_back(it->path());
    }
    // Directory order is unspecified. Sorting makes the winner steady when two files of one folder
    // come to the same id, as "foo/bar.desktop" and "foo-bar.desktop" both do.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string relative = fs::relative(file, apps, error).string();
      if (error) continue;
      // The id comes from the path below the folder: "kde/viewer.desktop" becomes "kde-viewer".
      std::string id = relative.substr(0, relative.size() - std::string(".desktop").size());
      std::replace(id.begin(), id.end(), '/', '-');
      // The first folder that has an id decides, even when that entry hides it.
      if (!seen.insert(id).second) continue;
      if (auto raw = readRaw(file.string(), id)) found.push_back(std::move(*raw));
    }
  }
  return found;
}

}  // namespace

std::optional<DesktopEntry> readDesktopEntry(const std::string& path, const std::string& id) {
  auto raw = readRaw(path, id);
  if (!raw) return std::nullopt;
  return raw->entry;
}

std::vector<DesktopEntry> installedApplications() {
  std::vector<DesktopEntry> shown;
  for (RawEntry& raw : scan()) {
    if (!raw.hidden) shown.push_back(std::move(raw.entry));
  }
  // Lowered names keep capitals from sorting ahead of small letters; `lower` works byte by byte,
  // so it is no full Unicode ordering.
  std::sort(shown.begin(), shown.end(), [](const DesktopEntry& a, const DesktopEntry& b) {
    return lower(a.name) < lower(b.name);
  });
  return shown;
}

// Hidden entries are included and the order is that of the scan, so on equal matches in the index
// the user's folder comes before the system's.
std::vector<DesktopEntry> allApplicationEntries() {
  std::vector<DesktopEntry> all;
  for (RawEntry& raw : scan()) all.push_back(std::move(raw.entry));
  return all;
}

DesktopEntryIndex& DesktopEntryIndex::shared() {
  // Built at the first call, which scans the disk; later calls return the same object.
  static DesktopEntryIndex index(allApplicationEntries());
  return index;
}

DesktopEntryIndex::DesktopEntryIndex(std::vector<DesktopEntry> entries)
    : entries_(std::move(entries)) {}

void DesktopEntryIndex::reload() {
  entries_ = allApplicationEntries();
}

std::optional<std::string> DesktopEntryIndex::idForWindowClass(const std::string& wmClass,
                                                               const std::string& instance) const {
  if (wmClass.empty() && instance.empty()) return std::nullopt;
  // An exact StartupWMClass in whichever entry beats a guess from the ids, so all entries are
  // checked for it first.
  for (const DesktopEntry& e : entries_) {
    if (!e.startupWMClass.empty() && (e.startupWMClass == wmClass || e.startupWMClass == instance))
      return e.id;
  }
  // The class is tried fully before the instance. For each, a whole id wins over its last dotted
  // part: class "Nautilus" finds "org.gnome.Nautilus" only if no entry is called "nautilus".
  std::string wanted[] = {lower(wmClass), lower(instance)};
  for (const std::string& name : wanted) {
    if (name.empty()) continue;
    for (const DesktopEntry& e : entries_) {
      if (lower(e.id) == name) return e.id;
    }
    for (const DesktopEntry& e : entries_) {
      auto dot = e.id.rfind('.');
      if (dot != std::string::npos && lower(e.id.substr(dot + 1)) == name) return e.id;
    }
  }
  return std::nullopt;
}

// Ids are compared exactly, case included, and the result is a copy that a later reload() leaves
// alone.
std::optional<DesktopEntry> DesktopEntryIndex::entry(const std::string& id) const {
  for (const DesktopEntry& e : entries_) {
    if (e.id == id) return e;
  }
  return std::nullopt;
}

}  // namespace kavrin::linux_desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavrin::linux_desktop {

// One installed application, from its XDG desktop entry.
struct DesktopEntry {
  std::string id;              // the desktop-file id: "org.gnome.TextEditor"
  std::string name;            // Name, in the user's language where the entry has it
  std::string icon;            // Icon: a theme name or an absolute path
  std::string startupWMClass;  // StartupWMClass, empty when not given
  std::string path;            // the file it was read from
};

// The applications the user can start: Type=Application entries under
// applications/ of $XDG_DATA_HOME and $XDG_DATA_DIRS (earlier folders win for the same
// id; ids of files in subfolders join the folder names with "-"), without those that are
// hidden (Hidden, NoDisplay, or not shown on this desktop). Sorted by name.
std::vector<DesktopEntry> installedApplications();

// Reads one desktop entry; none when it is not an application entry.
std::optional<DesktopEntry> readDesktopEntry(const std::string& path, const std::string& id);

// Maps X window classes to desktop-file ids, so the identifier the workspace reports for
// an application's windows is the one the application chooser returns. Built once from
// the installed entries (hidden ones included: an excluded application may hide itself).
class DesktopEntryIndex {
 public:
  static DesktopEntryIndex& shared();
  explicit DesktopEntryIndex(std::vector<DesktopEntry> entries);

  // The id whose StartupWMClass is `wmClass`, else whose file name (or its last dotted
  // part) equals the class or the instance name ignoring case; none when no entry fits.
  std::optional<std::string> idForWindowClass(const std::string& wmClass,
                                              const std::string& instance = "") const;
  // The entry with this id.
  std::optional<DesktopEntry> entry(const std::string& id) const;
  // Reads the installed entries again (when the chooser opens).
  void reload();

 private:
  std::vector<DesktopEntry> entries_;
};

// Every entry, hidden ones included (what the index is built from).
std::vector<DesktopEntry> allApplicationEntries();

}  // namespace kavrin::linux_desktop

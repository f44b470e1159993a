// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace kavrin {

// Gives back the resident pages of the interface's libraries (Qt Quick, QML, Widgets,
// Gui, their plugins, the text shapers and the mapped fonts) once no window is on screen.
// Only mappings that cannot have been written to are dropped (read-only, no private
// copy of any page), so what comes back on the next use is the file's own content, read
// from the page cache as a minor fault. The typing path's libraries are left alone, so a
// held key never waits on those faults.
struct ResidentTrim {
  // The bytes no longer resident.
  static std::size_t interfaceLibraries();
  // Whether a mapping of `path` belongs to what only the windows use.
  static bool isInterfacePath(std::string_view path);
};

}  // namespace kavrin

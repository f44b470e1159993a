// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/resident_trim.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace kavrin {

bool ResidentTrim::isInterfacePath(std::string_view path) {
  static constexpr std::array<std::string_view, 12> kParts = {
      "/libQt6Quick",  "/libQt6Qml",     "/libQt6Gui.",     "/libQt6Widgets.",
      "/libQt6Svg.",   "/libQt6OpenGL.", "/libQt6Network.", "/qt6/qml/",
      "/qt6/plugins/", "/libharfbuzz.",  "/libfreetype.",   "/fonts/"};
  for (std::string_view part : kParts) {
    if (path.find(part) != std::string_view::npos) return true;
  }
  return false;
}

std::size_t ResidentTrim::interfaceLibraries() {
  std::ifstream maps("/proc/self/smaps");
  if (!maps) return 0;
  struct Mapping {
    std::uintptr_t start = 0, end = 0;
    bool candidate = false;
    long anonymousKb = -1, rssKb = 0;
  };
  std::size_t released = 0;
  auto finish = [&released](const Mapping& m) {
    // Anonymous pages in a file mapping are private copies (relocations, for one): they
    // would be lost, so such a mapping is kept whole.
    if (!m.candidate || m.anonymousKb != 0 || m.rssKb == 0) return;
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
      released += static_cast<std::size_t>(m.rssKb) * 1024;
  };
  Mapping current;
  std::string line;
  while (std::getline(maps, line)) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    if (line[space - 1] == ':') {
      // A figure of the mapping above: "Rss:   123 kB".
      long kb = 0;
      if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) current.rssKb = kb;
      if (std::sscanf(line.c_str(), "Anonymous: %ld kB", &kb) == 1) current.anonymousKb = kb;
      continue;
    }
    // A new mapping: "start-end perms offset device inode path".
    finish(current);
    current = Mapping{};
    unsigned long start = 0, end = 0, inode = 0;
    char perms[5] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %lu %n", &start, &end, perms, &inode,
                    &pathAt) < 4)
      continue;
    std::string_view path = std::string_view(line).substr(
        std::min<std::size_t>(static_cast<std::size_t>(pathAt), line.size()));
    current.start = start;
    current.end = end;
    // Private, not writable, backed by a file of the interface.
    current.candidate = inode != 0 && perms[1] == '-' && perms[3] == 'p' && isInterfacePath(path);
  }
  finish(current);
  return released;
}

}  // namespace kavrin

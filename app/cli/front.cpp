// The `kavrin` executable's own work: the argument check and the text modes run here,
// linked with nothing but ICU and Hunspell; --diagnose and every other mode replace this
// process (same process id, same arguments) with the part that runs them, so the
// desktop, the IBus daemon and systemd see one `kavrin` as before.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "kavrin/cli/command_line.h"
#include "kavrin/textmodes/text_modes.h"

namespace kavrin::cli {

std::optional<std::string> partPath(const std::string& self, const std::string& part) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(self).parent_path();
  for (const fs::path& candidate : {folder / part, folder / KAVRIN_PARTS_FROM_BINDIR / part}) {
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) {
      return candidate.lexically_normal().string();
    }
  }
  return std::nullopt;
}

namespace {

int handOff(const std::string& name, char** argv) {
  std::error_code error;
  // The executable itself, not the name it was started by (a link, or a bare name found
  // on PATH).
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  std::optional<std::string> part = error ? std::nullopt : partPath(self, name);
  if (!part) {
    std::cerr << "kavrin: " << name << " is not installed beside this program (nor in "
              << KAVRIN_PARTS_FROM_BINDIR << ")\n";
    return 1;
  }
  execv(part->c_str(), argv);
  std::cerr << "kavrin: cannot start " << *part << ": " << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace

int runFront(int argc, char** argv) {
  reserveStandardDescriptors();
  std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = argumentCheck(args, std::cout, std::cerr)) return *status;
  if (std::optional<int> status = textmodes::run(args, std::cin, std::cout, std::cerr)) {
    return *status;
  }
  // The diagnostic talks to the X server and the buses, but needs no Qt.
  if (std::find(args.begin() + 1, args.end(), "--diagnose") != args.end()) {
    return handOff("kavrin-diagnose", argv);
  }
  return handOff("kavrin-app", argv);
}

}  // namespace kavrin::cli

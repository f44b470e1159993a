// SPDX-License-Identifier: GPL-3.0-or-later
// The `kavrin` executable's own work. It links no Qt (only ICU and Hunspell): the text
// modes, --help and --version run here and start like any small tool. `kavrin
// --diagnose` replaces this process (same process id, same arguments) with
// `kavrin-diagnose` (X11 and the buses, no Qt), `kavrin --ibus` with `kavrin-ibus` (the
// input method's engine: Qt Core, no windows), `kavrin --headless` with `kavrin-headless`
// (the application without windows: Qt Core), every other command line with the
// application's part, `kavrin-app`, which checks the arguments and runs the mode as the
// one program always did. Both parts sit beside `kavrin` in the build tree and in
// libexec/kavrin when installed.
#include "kavrin/cli/front.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "kavrin/cli/help_text.h"
#include "kavrin/textmodes/text_modes.h"

namespace kavrin::cli {

namespace {

struct Translation {
  const char* context;
  const char* language;
  const char* source;
  const char* text;
};

constexpr Translation kTranslations[] = {
#include "text_mode_messages.inc"
};

constexpr std::string_view kTranslated[] = {"en", "de", "es", "fr"};

// "de_AT.UTF-8@euro" -> "de"; empty for "C" and "POSIX".
std::string languageOf(std::string_view entry) {
  std::string language;
  for (char c : entry) {
    if (c == '.' || c == '@' || c == '_' || c == '-') break;
    language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (language == "c" || language == "posix") language.clear();
  return language;
}

// A standard stream the caller closed is given a /dev/null opened the wrong way round, so
// that reading or writing it fails instead of reaching a file opened later.
void reserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int flags = fd == STDIN_FILENO ? O_WRONLY : (fd == STDOUT_FILENO ? O_RDONLY : O_WRONLY);
    int opened = open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

bool isModeArgument(std::string_view arg) {
  constexpr std::string_view kOthers[] = {"--proofread",
                                          "--diagnose",
                                          "--render-preview",
                                          "--headless",
                                          "--convert",
                                          "--fix-layout",
                                          "--convert-selection",
                                          "--quick-search",
                                          "--ibus",
                                          "--help",
                                          "-h",
                                          "--version"};
  return std::find(std::begin(kOthers), std::end(kOthers), arg) != std::end(kOthers);
}

int handOff(const char* name, char** argv) {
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

std::string userLanguage(const std::function<const char*(const char*)>& environment) {
  auto get = [&](const char* name) -> std::string_view {
    const char* value = environment ? environment(name) : std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
  };
  std::vector<std::string_view> entries;
  std::string_view list = get("LANGUAGE");
  while (!list.empty()) {
    std::size_t colon = list.find(':');
    if (colon != 0) entries.push_back(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!get(name).empty()) {
      entries.push_back(get(name));
      break;
    }
  }
  for (std::string_view entry : entries) {
    std::string language = languageOf(entry);
    if (language == "ru" || std::find(std::begin(kTranslated), std::end(kTranslated), language) !=
                                std::end(kTranslated)) {
      return language;
    }
  }
  return "ru";
}

std::string translated(std::string_view context, std::string_view source,
                       std::string_view language) {
  for (const Translation& t : kTranslations) {
    if (context == t.context && language == t.language && source == t.source) return t.text;
  }
  return std::string(source);
}

std::string textModeMessage(std::string_view line, std::string_view language) {
  return translated("TextModes", line, language);
}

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

bool runsHere(const std::vector<std::string>& args) {
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h" || args[1] == "--version")) {
    return true;
  }
  if (args.size() < 2 || (args[1] != "--convert" && args[1] != "--fix-layout")) return false;
  // Anything the argument check of the whole program answers goes there.
  return std::none_of(args.begin() + 2, args.end(),
                      [](const std::string& arg) { return isModeArgument(arg); });
}

int runFront(int argc, char** argv) {
  reserveStandardDescriptors();
  std::vector<std::string> args(argv, argv + argc);
  // The diagnostic needs the X server and the buses, but no Qt.
  if (args.size() == 2 && args[1] == "--diagnose") return handOff("kavrin-diagnose", argv);
  // The input method's engine needs the settings (Qt Core) but none of the windows.
  if (args.size() == 2 && args[1] == "--ibus") return handOff("kavrin-ibus", argv);
  // The application without windows needs no window library either; a wrong argument
  // is still said by the application's part, with the others' usage lines.
  if ((args.size() == 2 || (args.size() == 3 && args[2] == "--enable")) &&
      args[1] == "--headless") {
    return handOff("kavrin-headless", argv);
  }
  if (!runsHere(args)) return handOff("kavrin-app", argv);
  const std::string language = userLanguage();
  if (args[1] == "--help" || args[1] == "-h" || args[1] == "--version") {
    std::string text =
        translated("KavrinMain", args[1] == "--version" ? kVersion : kHelp, language);
    if (args[1] == "--version") {
      if (auto at = text.find("%1"); at != std::string::npos) {
        text = text.substr(0, at) + KAVRIN_VERSION + text.substr(at + 2);
      }
      text += '\n';
    }
    std::cout << text;
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << translated("KavrinMain", "Не удалось записать стандартный вывод.", language)
              << '\n';
    return 1;
  }
  // The messages are written once the mode is done, each line in the user's language.
  std::ostringstream messages;
  int status = textmodes::run(args, std::cin, std::cout, messages).value_or(2);
  std::istringstream lines(messages.str());
  for (std::string line; std::getline(lines, line);) {
    std::cerr << textModeMessage(line, language) << '\n';
  }
  std::cerr.flush();
  return status;
}

}  // namespace kavrin::cli

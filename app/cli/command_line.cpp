// The command line's own answers, without any of the application's libraries: what the
// arguments cannot mean, --help and --version, --diagnose and the text modes. The
// `kavrin` executable runs these itself and hands everything else to the application's
// part (see front.cpp).
#include "kavrin/cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "kavrin/textmodes/modes.h"

namespace kavrin::cli {

namespace {

constexpr const char* kStandardOutputFailure = "Не удалось записать стандартный вывод.";

// The actions of the local model (the application's LocalTextAssistant reads the same).
constexpr std::string_view kProofreadActions[] = {"proofread", "translateToRussian",
                                                  "translateToEnglish"};

// The options that choose a mode. Two of them together are refused, except the pair
// whose order the entry has always fixed: --diagnose runs, --render-preview is not
// looked at.
constexpr std::string_view kModeOptions[] = {
    "--proofread", "--diagnose",   "--render-preview",    "--headless",
    "--convert",   "--fix-layout", "--convert-selection", "--ibus"};

constexpr const char* kHelp =
    "Использование:\n"
    "  kavrin                          приложение на панели\n"
    "  kavrin --headless [--enable]    исправление без окон\n"
    "  kavrin --convert                перевод стандартного ввода между раскладками\n"
    "  kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...]\n"
    "                                  исправление каждого слова стандартного ввода\n"
    "  kavrin --proofread ДЕЙСТВИЕ     локальная проверка или перевод стандартного ввода\n"
    "  kavrin --diagnose               состояние источников ввода и доступа\n"
    "  kavrin --render-preview [ПАПКА] картинки превью (по умолчанию design-previews)\n"
    "  kavrin --convert-selection      перевод выделенного текста запущенным приложением\n"
    "  kavrin --ibus                   метод ввода IBus (его запускает ibus-daemon)\n"
    "  kavrin --help | --version\n"
    "ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr\n";
constexpr const char* kProofreadUsage =
    "Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish";
constexpr const char* kHeadlessUsage = "Использование: kavrin --headless [--enable]";
constexpr const char* kConvertSelectionUsage = "Использование: kavrin --convert-selection";

bool contains(const std::vector<std::string>& args, std::string_view wanted) {
  return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), wanted) != args.end();
}

int usage(std::ostream& err, const char* line) {
  err << line << '\n';
  err.flush();
  return 2;
}

}  // namespace

bool isProofreadAction(std::string_view raw) {
  return std::find(std::begin(kProofreadActions), std::end(kProofreadActions), raw) !=
         std::end(kProofreadActions);
}

// A standard stream the caller closed is given a /dev/null opened the wrong way round:
// every read of standard input and every write of standard output then fails, so the
// modes report it, and no file opened later can land on descriptor 0, 1 or 2 and
// receive the answer instead.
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

// Whether everything written to `out` has reached its file.
bool flushed(std::ostream& out) {
  out.flush();
  // std::cout reports a failed write of the C stream beneath it only through that stream.
  if (&out == &std::cout && (std::fflush(stdout) != 0 || std::ferror(stdout))) return false;
  return static_cast<bool>(out);
}

std::optional<int> argumentCheck(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err) {
  std::vector<std::string_view> modes;
  for (std::string_view mode : kModeOptions) {
    if (contains(args, mode)) modes.push_back(mode);
  }
  const bool diagnoseWithPreview =
      modes.size() == 2 && modes[0] == "--diagnose" && modes[1] == "--render-preview";
  if (modes.size() > 1 && !diagnoseWithPreview) {
    err << "Режимы " << modes[0] << " и " << modes[1]
        << " нельзя использовать вместе. Справка: kavrin --help\n";
    err.flush();
    return 2;
  }

  const bool help = contains(args, "--help") || contains(args, "-h");
  if (help || contains(args, "--version")) {
    if (help)
      out << kHelp;
    else
      out << "kavrin " << KAVRIN_VERSION << '\n';
    if (flushed(out)) return 0;
    err << kStandardOutputFailure << '\n';
    err.flush();
    return 1;
  }
  if (modes.empty()) return std::nullopt;

  const std::string_view mode = modes.front();
  if (mode == "--proofread") {
    const bool exact = args.size() == 3 && args[1] == "--proofread" && isProofreadAction(args[2]);
    if (!exact) return usage(err, kProofreadUsage);
  } else if (mode == "--headless") {
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] != "--headless" && args[i] != "--enable") return usage(err, kHeadlessUsage);
    }
  } else if (mode == "--convert-selection") {
    if (args.size() != 2) return usage(err, kConvertSelectionUsage);
  } else if (mode == "--convert" || mode == "--fix-layout") {
    // The text modes read their own options, which follow the mode.
    if (args[1] != mode) return usage(err, std::string(textmodes::kUsage).c_str());
  }
  return std::nullopt;
}

}  // namespace kavrin::cli

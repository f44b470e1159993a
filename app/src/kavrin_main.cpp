#include "kavrin/app/kavrin_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string_view>

#include "kavrin/app/headless.h"
#include "kavrin/app/ibus_mode.h"
#include "kavrin/app/local_text_assistant.h"
#include "kavrin/core/unicode.h"
#include "kavrin/textmodes/modes.h"
#include "kavrin/textmodes/text_modes.h"

namespace kavrin {

namespace {

constexpr const char* kStandardInputFailure = "Не удалось прочитать стандартный ввод.";
constexpr const char* kStandardOutputFailure = "Не удалось записать стандартный вывод.";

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

// Every UTF-8 sequence, and every invalid byte, gives at least one UTF-16 unit per three
// bytes, so an input longer than this can only be rejected as too long. Reading stops
// there, so an endless pipe does not keep the call waiting or fill the memory.
constexpr std::size_t kInputReadLimit = 64 * 1024;

// Standard input read to its end, or to just past the limit; none when reading failed.
std::optional<std::string> readInput(std::istream& in) {
  std::string bytes;
  char buffer[8192];
  while (bytes.size() <= kInputReadLimit) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (in.eof()) break;
  }
  // std::cin reports a failed read as the end of the input; only the C stream beneath
  // it knows the difference.
  if (&in == &std::cin && std::ferror(stdin)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<int> KavrinMain::runProofread(const std::vector<std::string>& args, std::istream& in,
                                            std::ostream& out, std::ostream& err) {
  if (args.size() != 3 || args[1] != "--proofread") return std::nullopt;
  std::optional<LocalTextAssistant::Action> action = LocalTextAssistant::actionFromRaw(args[2]);
  if (!action) return std::nullopt;

  try {
    std::optional<std::string> bytes = readInput(in);
    if (!bytes) {
      err << kStandardInputFailure << '\n';
      err.flush();
      return 1;
    }
    // Each invalid sequence becomes one U+FFFD rather than failing the call, and a
    // leading byte-order mark stays part of the text; Qt's own decoder would drop the
    // mark and replace a cut-short sequence byte by byte.
    std::u16string decoded = unicode::fromUtf8(*bytes);
    // Not QString::fromStdU16String: it would take a leading U+FEFF for a byte-order mark.
    QString text(reinterpret_cast<const QChar*>(decoded.data()),
                 static_cast<qsizetype>(decoded.size()));
    QString answer = LocalTextAssistant::generate(text, *action);
    out << answer.toStdString() << '\n';
    if (!flushed(out)) {
      err << kStandardOutputFailure << '\n';
      err.flush();
      return 1;
    }
    return 0;
  } catch (const std::exception& failure) {
    err << failure.what() << '\n';
    err.flush();
    return 1;
  }
}

const KavrinMain::ApplicationMode* KavrinMain::application_ = nullptr;

namespace {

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
    "ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr, uk\n";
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

std::optional<int> KavrinMain::runArgumentCheck(const std::vector<std::string>& args,
                                                std::ostream& out, std::ostream& err) {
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
    const bool exact = args.size() == 3 && args[1] == "--proofread" &&
                       LocalTextAssistant::actionFromRaw(args[2]).has_value();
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

namespace {
KavrinMain::PreviewRenderer previewRenderer = nullptr;
}  // namespace

void KavrinMain::setPreviewRenderer(PreviewRenderer renderer) {
  previewRenderer = renderer;
}

std::optional<int> KavrinMain::runRenderPreview(const std::vector<std::string>& args,
                                                std::ostream& out, std::ostream& err) {
  auto option = std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--render-preview");
  if (option == args.end()) return std::nullopt;
  const std::string folder = option + 1 != args.end() ? *(option + 1) : "design-previews";
  std::string error = "в этой сборке нет рендера превью";
  if (previewRenderer && previewRenderer(folder, error)) {
    out << "Превью сохранены: " << folder << '\n';
    if (flushed(out)) return 0;
    error = kStandardOutputFailure;
  }
  err << "Ошибка рендера: " << error << '\n';
  err.flush();
  return 1;
}

int KavrinMain::runApplication(const std::vector<std::string>& args) {
  if (application_ && application_->run) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return application_->run(static_cast<int>(copy.size()), argv.data());
  }
  std::cerr << "kavrin: the desktop application is not available in this build\n";
  return 1;
}

int KavrinMain::main(int argc, char** argv, const ApplicationMode& application) {
  reserveStandardDescriptors();
  application_ = &application;
  std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = runArgumentCheck(args, std::cout, std::cerr)) return *status;
  if (std::optional<int> status = runProofread(args, std::cin, std::cout, std::cerr))
    return *status;
  if (std::optional<int> status = Headless::runDiagnose(args, std::cout)) return *status;
  if (std::optional<int> status = runRenderPreview(args, std::cout, std::cerr)) return *status;
  // The input method's engine, started by the IBus daemon.
  if (std::optional<int> status = IbusMode::run(args)) return *status;
  // The application without windows, on the real desktop.
  if (std::optional<int> status = Headless::run(args)) return *status;

  if (std::optional<int> status = textmodes::run(args, std::cin, std::cout, std::cerr))
    return *status;
  if (application.convertSelection) {
    if (std::optional<int> status = application.convertSelection(args)) return *status;
  }

  return runApplication(args);
}

}  // namespace kavrin

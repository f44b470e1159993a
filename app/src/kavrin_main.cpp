// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/kavrin_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "kavrin/app/headless.h"
#include "kavrin/app/ibus_mode.h"
#include "kavrin/app/local_text_assistant.h"
#include "kavrin/app/translations.h"
#include "kavrin/cli/help_text.h"
#include "kavrin/core/unicode.h"
#include "kavrin/textmodes/modes.h"
#include "kavrin/textmodes/text_modes.h"

namespace kavrin {

namespace {

constexpr const char* kContext = "KavrinMain";
constexpr const char* kStandardInputFailure =
    QT_TRANSLATE_NOOP("KavrinMain", "Не удалось прочитать стандартный ввод.");
constexpr const char* kStandardOutputFailure =
    QT_TRANSLATE_NOOP("KavrinMain", "Не удалось записать стандартный вывод.");

std::string translated(const char* source) {
  return i18n::utf8(kContext, source);
}

// The text modes' messages (their library has no Qt), the same texts for the translators.
constexpr const char* kTextModeMessages[] = {
    QT_TRANSLATE_NOOP("TextModes", "Сначала выделите текст."),
    QT_TRANSLATE_NOOP("TextModes", "В выделении нет русских или английских букв."),
    QT_TRANSLATE_NOOP("TextModes", "Не удалось прочитать стандартный ввод."),
    QT_TRANSLATE_NOOP("TextModes", "Не удалось записать стандартный вывод."),
    QT_TRANSLATE_NOOP("TextModes", "Недостаточно памяти."),
    QT_TRANSLATE_NOOP("TextModes",
                      "Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] "
                      "[--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)"),
};
static_assert(textmodes::kEmptyInput == kTextModeMessages[0]);
static_assert(textmodes::kNothingToConvert == kTextModeMessages[1]);
static_assert(textmodes::kUnreadableInput == kTextModeMessages[2]);
static_assert(textmodes::kUnwritableOutput == kTextModeMessages[3]);
static_assert(textmodes::kOutOfMemory == kTextModeMessages[4]);
static_assert(textmodes::kUsage == kTextModeMessages[5]);

std::string textModeMessage(std::string_view line) {
  for (const char* message : kTextModeMessages) {
    if (line == message) return i18n::utf8("TextModes", message);
  }
  return std::string(line);
}

// Writes each whole line of the text modes' messages in the user's language.
class TranslatingBuffer : public std::streambuf {
 public:
  explicit TranslatingBuffer(std::ostream& target) : target_(target) {}
  ~TranslatingBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (c == '\n') {
      target_ << textModeMessage(line_) << '\n';
      line_.clear();
    } else {
      line_.push_back(static_cast<char>(c));
    }
    return target_ ? c : traits_type::eof();
  }
  int sync() override {
    if (!line_.empty()) target_ << line_;
    line_.clear();
    target_.flush();
    return target_ ? 0 : -1;
  }

 private:
  std::ostream& target_;
  std::string line_;
};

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
      err << translated(kStandardInputFailure) << '\n';
      err.flush();
      return 1;
    }
    // Each invalid sequence becomes one U+FFFD rather than failing the call, and a
    // leading byte-order mark stays part of the text; Qt's own decoder would drop the
    // mark and replace a cut-short sequence byte by byte.
    // An input that did not end within the read limit has no length to report.
    if (bytes->size() > kInputReadLimit)
      throw LocalTextAssistant::Failure(LocalTextAssistant::Failure::Kind::invalidText);
    std::u16string decoded = unicode::fromUtf8(*bytes);
    // Not QString::fromStdU16String: it would take a leading U+FEFF for a byte-order mark.
    QString text(reinterpret_cast<const QChar*>(decoded.data()),
                 static_cast<qsizetype>(decoded.size()));
    QString answer = LocalTextAssistant::generate(text, *action);
    out << answer.toStdString() << '\n';
    if (!flushed(out)) {
      err << translated(kStandardOutputFailure) << '\n';
      err.flush();
      return 1;
    }
    return 0;
  } catch (const LocalTextAssistant::Failure& failure) {
    err << i18n::text("LocalTextAssistant", failure.what()).toStdString() << '\n';
    err.flush();
    return 1;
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
    "--proofread",  "--diagnose",          "--render-preview", "--headless", "--convert",
    "--fix-layout", "--convert-selection", "--quick-search",   "--ibus"};

constexpr const char* kProofreadUsage = QT_TRANSLATE_NOOP(
    "KavrinMain",
    "Использование: kavrin --proofread proofread|translateToRussian|translateToEnglish");
constexpr const char* kHeadlessUsage =
    QT_TRANSLATE_NOOP("KavrinMain", "Использование: kavrin --headless [--enable]");
constexpr const char* kConvertSelectionUsage =
    QT_TRANSLATE_NOOP("KavrinMain", "Использование: kavrin --convert-selection");
constexpr const char* kQuickSearchUsage =
    QT_TRANSLATE_NOOP("KavrinMain", "Использование: kavrin --quick-search");
constexpr const char* kTwoModes = QT_TRANSLATE_NOOP(
    "KavrinMain", "Режимы %1 и %2 нельзя использовать вместе. Справка: kavrin --help");
constexpr const char* kUnknownOption =
    QT_TRANSLATE_NOOP("KavrinMain", "kavrin: неизвестный параметр «%1»");
constexpr const char* kUnexpectedArgument =
    QT_TRANSLATE_NOOP("KavrinMain", "kavrin: лишний аргумент «%1»");

// The options that take the next argument as their value, in the mode they belong to.
struct ValueOption {
  std::string_view option;
  std::string_view mode;
};
constexpr ValueOption kValueOptions[] = {{"--layout", "--fix-layout"},
                                         {"--languages", "--fix-layout"},
                                         {"--proofread", "--proofread"},
                                         {"--render-preview", "--render-preview"}};
// The options a mode takes besides itself.
constexpr ValueOption kModeFlags[] = {{"--enable", "--headless"}};

bool contains(const std::vector<std::string>& args, std::string_view wanted) {
  return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), wanted) != args.end();
}

bool isModeOption(std::string_view arg) {
  return std::find(std::begin(kModeOptions), std::end(kModeOptions), arg) != std::end(kModeOptions);
}

int usage(std::ostream& err, const std::string& line) {
  err << line << '\n';
  err.flush();
  return 2;
}

// An option no mode knows, or an argument no option takes: the message and the whole
// usage. A value option's value is the next argument (or follows "=" for the text
// modes' own options); the folder of --render-preview is optional.
std::optional<std::string> strayArgument(const std::vector<std::string>& args,
                                         std::string_view mode) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg.substr(0, arg.find('='));
    if (isModeOption(arg) || arg == "--help" || arg == "-h" || arg == "--version") {
      if (arg == "--render-preview" && i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) ++i;
      if (arg == "--proofread" && i + 1 < args.size()) ++i;
      continue;
    }
    bool known = false;
    for (const ValueOption& option : kValueOptions) {
      if (option.mode != mode || option.mode == option.option) continue;
      if (arg == option.option) {
        known = true;
        if (i + 1 < args.size()) ++i;
      } else if (name == option.option) {
        known = true;
      }
    }
    for (const ValueOption& flag : kModeFlags) {
      if (flag.mode == mode && arg == flag.option) known = true;
    }
    if (known) continue;
    const bool option = arg.size() > 1 && arg[0] == '-';
    return QString::fromStdString(
               i18n::utf8(kContext, option ? kUnknownOption : kUnexpectedArgument))
        .arg(QString::fromStdString(std::string(arg)))
        .toStdString();
  }
  return std::nullopt;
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
    err << i18n::text(kContext, kTwoModes)
               .arg(QString::fromUtf8(modes[0].data(), static_cast<qsizetype>(modes[0].size())),
                    QString::fromUtf8(modes[1].data(), static_cast<qsizetype>(modes[1].size())))
               .toStdString()
        << '\n';
    err.flush();
    return 2;
  }

  // The modes with options of their own check them below, with their own usage line.
  const std::string_view mode = modes.empty() ? std::string_view() : modes.front();
  const bool ownOptions = mode == "--proofread" || mode == "--headless" ||
                          mode == "--convert-selection" || mode == "--quick-search" ||
                          mode == "--convert" || mode == "--fix-layout";
  if (std::optional<std::string> stray = ownOptions ? std::nullopt : strayArgument(args, mode)) {
    err << *stray << '\n' << translated(cli::kHelp);
    err.flush();
    return 2;
  }

  const bool help = contains(args, "--help") || contains(args, "-h");
  if (help || contains(args, "--version")) {
    if (help)
      out << translated(cli::kHelp);
    else
      out << i18n::text(kContext, cli::kVersion).arg(QStringLiteral(KAVRIN_VERSION)).toStdString()
          << '\n';
    if (flushed(out)) return 0;
    err << translated(kStandardOutputFailure) << '\n';
    err.flush();
    return 1;
  }
  if (modes.empty()) return std::nullopt;

  if (mode == "--proofread") {
    const bool exact = args.size() == 3 && args[1] == "--proofread" &&
                       LocalTextAssistant::actionFromRaw(args[2]).has_value();
    if (!exact) return usage(err, translated(kProofreadUsage));
  } else if (mode == "--headless") {
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] != "--headless" && args[i] != "--enable")
        return usage(err, translated(kHeadlessUsage));
    }
  } else if (mode == "--convert-selection") {
    if (args.size() != 2) return usage(err, translated(kConvertSelectionUsage));
  } else if (mode == "--quick-search") {
    if (args.size() != 2) return usage(err, translated(kQuickSearchUsage));
  } else if (mode == "--convert" || mode == "--fix-layout") {
    // The text modes read their own options, which follow the mode.
    if (args[1] != mode) return usage(err, textModeMessage(textmodes::kUsage));
  }
  return std::nullopt;
}

namespace {
KavrinMain::PreviewRenderer previewRenderer = nullptr;

// The text with its "%1" replaced by `value` byte for byte (a folder need not be UTF-8).
std::string withArgument(std::string text, const std::string& value) {
  if (auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// The command-line modes answer with their own lines only: Qt's warnings (a missing
// XDG_RUNTIME_DIR, a font it cannot find) are not theirs to print.
void dropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
}

constexpr std::string_view kQuietModes[] = {
    "--proofread",         "--diagnose",     "--render-preview", "--convert", "--fix-layout",
    "--convert-selection", "--quick-search", "--help",           "-h",        "--version"};
}  // namespace

void KavrinMain::setPreviewRenderer(PreviewRenderer renderer) {
  previewRenderer = renderer;
}

std::optional<int> KavrinMain::runRenderPreview(const std::vector<std::string>& args,
                                                std::ostream& out, std::ostream& err) {
  auto option = std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--render-preview");
  if (option == args.end()) return std::nullopt;
  const std::string folder = option + 1 != args.end() ? *(option + 1) : "design-previews";
  std::string error =
      translated(QT_TRANSLATE_NOOP("KavrinMain", "в этой сборке нет рендера превью"));
  if (previewRenderer && previewRenderer(folder, error)) {
    out << withArgument(translated(QT_TRANSLATE_NOOP("KavrinMain", "Превью сохранены: %1")), folder)
        << '\n';
    if (flushed(out)) return 0;
    error = translated(kStandardOutputFailure);
  }
  err << withArgument(translated(QT_TRANSLATE_NOOP("KavrinMain", "Ошибка рендера: %1")), error)
      << '\n';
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
  for (std::string_view quiet : kQuietModes) {
    if (contains(args, quiet)) qInstallMessageHandler(dropQtMessages);
  }
  i18n::install();
  if (std::optional<int> status = runArgumentCheck(args, std::cout, std::cerr)) return *status;
  if (std::optional<int> status = runProofread(args, std::cin, std::cout, std::cerr))
    return *status;
  if (std::optional<int> status = Headless::runDiagnose(args, std::cout)) return *status;
  if (std::optional<int> status = runRenderPreview(args, std::cout, std::cerr)) return *status;
  // The input method's engine, started by the IBus daemon.
  if (std::optional<int> status = IbusMode::run(args)) return *status;
  // The application without windows, on the real desktop.
  if (std::optional<int> status = Headless::run(args)) return *status;

  {
    TranslatingBuffer buffer(std::cerr);
    std::ostream err(&buffer);
    if (std::optional<int> status = textmodes::run(args, std::cin, std::cout, err)) return *status;
  }
  if (application.convertSelection) {
    if (std::optional<int> status = application.convertSelection(args)) return *status;
  }

  return runApplication(args);
}

}  // namespace kavrin

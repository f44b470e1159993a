#include "kavrin/app/kavrin_main.h"

#include <QString>

#include <exception>
#include <iostream>
#include <iterator>

#include "kavrin/app/local_text_assistant.h"

namespace kavrin {

namespace {

constexpr const char* kStandardInputFailure = "Не удалось прочитать стандартный ввод.";

}  // namespace

std::optional<int> KavrinMain::runProofread(const std::vector<std::string>& args, std::istream& in,
                                            std::ostream& out, std::ostream& err) {
  if (args.size() != 3 || args[1] != "--proofread") return std::nullopt;
  std::optional<LocalTextAssistant::Action> action = LocalTextAssistant::actionFromRaw(args[2]);
  if (!action) return std::nullopt;

  try {
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
      err << kStandardInputFailure << '\n';
      err.flush();
      return 1;
    }
    // Invalid sequences become U+FFFD rather than failing the call.
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString answer = LocalTextAssistant::generate(text, *action);
    out << answer.toStdString() << '\n';
    out.flush();
    return 0;
  } catch (const std::exception& failure) {
    err << failure.what() << '\n';
    err.flush();
    return 1;
  }
}

int KavrinMain::runApplication(const std::vector<std::string>& args) {
  (void)args;
  std::cerr << "kavrin: the desktop application is not available in this build\n";
  return 1;
}

int KavrinMain::main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  if (std::optional<int> status = runProofread(args, std::cin, std::cout, std::cerr)) return *status;

  // "--diagnose" and "--render-preview" come here once they exist; until then their
  // arguments start the application like any other unknown ones.

  // TEXT MODES: `--convert` and `--fix-layout` are wired here once kavrin::textmodes::run
  // is available from app/text.

  return runApplication(args);
}

}  // namespace kavrin

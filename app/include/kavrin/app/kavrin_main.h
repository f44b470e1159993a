// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kavrin {

// The program's entry: tries the command-line modes in order, then the application.
// Each mode answers nothing when its arguments do not select it, so the dispatcher
// simply asks them one after the other.
struct KavrinMain {
  // The tray application's modes, which live above this library: the executable's main
  // hands them in. Without them the application mode says it is not available.
  struct ApplicationMode {
    // "--convert-selection" and "--quick-search": ask the running application to convert
    // the selection or to open quick search.
    std::function<std::optional<int>(const std::vector<std::string>&)> convertSelection;
    // The tray application itself.
    std::function<int(int argc, char** argv)> run;
  };

  static int main(int argc, char** argv, const ApplicationMode& application = {});

  // "--proofread <action>" with exactly these two arguments: standard input through
  // the local model, the answer on `out`, a failure's message on `err` (status 1).
  static std::optional<int> runProofread(const std::vector<std::string>& args, std::istream& in,
                                         std::ostream& out, std::ostream& err);

  // What the arguments cannot mean, answered before any mode runs: --help and --version
  // (status 0), options of two modes together, --proofread without exactly one known
  // action, unknown --headless options, a text mode's option after another argument
  // (a usage line on `err`, status 2). None when a mode or the application may run.
  static std::optional<int> runArgumentCheck(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err);

  // The preview renderer, handed in by the executable's main: the pictures need Qt Quick,
  // which this library does not link. Answers false with a description on failure.
  using PreviewRenderer = bool (*)(const std::string& folder, std::string& error);
  static void setPreviewRenderer(PreviewRenderer renderer);

  // "--render-preview [FOLDER]" anywhere: the pictures into the argument after the first
  // such option, or "design-previews" when it is the last argument. Success prints
  // "Превью сохранены: " and the folder exactly as given (status 0); a failure writes
  // "Ошибка рендера: " and its description on `err` (status 1).
  static std::optional<int> runRenderPreview(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err);

  // Everything no command-line mode took.
  static int runApplication(const std::vector<std::string>& args);

 private:
  static const ApplicationMode* application_;
};

}  // namespace kavrin

#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::cli {

// The part of the command line that needs none of the application's libraries (no Qt):
// the `kavrin` executable answers the argument check, --help, --version and the text
// modes itself, so they start like any small tool, and hands --diagnose to
// `kavrin-diagnose` (X11 and the buses, no Qt) and every other mode to `kavrin-app` (the
// application with Qt), separately linked executables beside it in the build tree or in
// libexec/kavrin when installed, with the same arguments.

// What the arguments cannot mean, answered before any mode runs: --help and --version
// (status 0), options of two modes together, --proofread without exactly one known
// action, unknown --headless options, a text mode's option after another argument
// (a usage line on `err`, status 2). None when a mode or the application may run.
std::optional<int> argumentCheck(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err);

bool isProofreadAction(std::string_view raw);

// "--diagnose" anywhere: the input-source diagnostic, the accessibility state and the
// frontmost application, from the real desktop (neutral answers without a display).
std::optional<int> runDiagnose(const std::vector<std::string>& args, std::ostream& out);

// A standard stream the caller closed is given a /dev/null opened the wrong way round,
// so that reading or writing it fails instead of reaching a file opened later.
void reserveStandardDescriptors();

// Whether everything written to `out` has reached its file.
bool flushed(std::ostream& out);

// The `kavrin` executable: the argument check and the text modes here; --diagnose, any
// other mode and the application replace this process with the part that runs them.
int runFront(int argc, char** argv);

// Where the part named `part` is, for the executable at `self`: beside it (the build
// tree), or in ../libexec/kavrin (an installed tree). None when neither exists.
std::optional<std::string> partPath(const std::string& self, const std::string& part);

}  // namespace kavrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::cli {

// The `kavrin` executable, which links no Qt: `kavrin --convert` and `kavrin --fix-layout`
// (with their own options only), `kavrin --help` and `kavrin --version` run here;
// `kavrin --diagnose` replaces this process with `kavrin-diagnose`, `kavrin --ibus` with
// `kavrin-ibus`, every other command
// line with the application's part, `kavrin-app`, with the same arguments.
int runFront(int argc, char** argv);

// Whether this executable answers the command line itself (a text mode, --help, --version).
bool runsHere(const std::vector<std::string>& args);

// Where the part named `part` is, for the executable at `self`: beside it (the build
// tree), or in ../libexec/kavrin (an installed tree). None when neither exists.
std::optional<std::string> partPath(const std::string& self, const std::string& part);

// The language of the user's messages, read as the application reads it (LANGUAGE, then
// LC_ALL, LC_MESSAGES, LANG; "ru" when none names a translated language).
std::string userLanguage(const std::function<const char*(const char*)>& environment = {});

// "--diagnose" anywhere: the input-source diagnostic, the accessibility state, the
// frontmost application, the layout switch and the session (kavrin-diagnose).
std::optional<int> runDiagnose(const std::vector<std::string>& args, std::ostream& out);

// A text mode's message line in `language` (the line itself when it has no translation).
std::string textModeMessage(std::string_view line, std::string_view language);

}  // namespace kavrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kavrin {

// The application without any window: the application's controller (settings store,
// typing monitor, status refresh) on the real desktop, with one line printed each time
// its status changes. Onboarding counts as done. Quick search opens the search page
// in the default browser. SIGINT and SIGTERM end it cleanly (monitor stopped, keys
// released).
//
//   kavrin --headless            correction follows the "enabled" setting
//   kavrin --headless --enable   switches the setting on first
struct Headless {
  // Answers nothing unless an argument is "--headless".
  static std::optional<int> run(const std::vector<std::string>& args);

  // "--diagnose" anywhere: the input-source diagnostic, the accessibility state and the
  // frontmost application, from the real desktop (neutral answers without a display).
  static std::optional<int> runDiagnose(const std::vector<std::string>& args, std::ostream& out);

  // The search page opened by Option-Space, with an empty query: the base address is
  // KAVRIN_SEARCH_URL when set (an http or https address), otherwise the default engine.
  static std::string quickSearchURL();
};

}  // namespace kavrin

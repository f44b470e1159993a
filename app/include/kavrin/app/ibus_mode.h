// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavrin {

// `kavrin --ibus`: the process ibus-daemon starts for the "kavrin" input method. It
// serves the engine with the application's settings store (languages, personal words,
// excluded applications, the enabled switch, the correction counters) and the Hunspell
// dictionaries, until the daemon goes away.
struct IbusMode {
  // Answers nothing unless an argument is "--ibus".
  static std::optional<int> run(const std::vector<std::string>& args);
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kavrin::platform {

// The reverse-DNS prefix shared by the program's identifiers: its own application
// identifier, its input method and its log subsystem.
inline constexpr std::string_view kReverseDNSPrefix = "app.kavrin";

// Process identifiers as the desktop reports them.
using ProcessID = int;

}  // namespace kavrin::platform

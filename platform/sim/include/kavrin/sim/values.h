// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ranges the simulated fields count in: UTF-16 units, as the field interface does.

#include "kavrin/platform/focused_field.h"

namespace kavrin::sim {

using TextRange = platform::TextRange;

}  // namespace kavrin::sim

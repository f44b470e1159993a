// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <set>
#include <string>

#include "kavrin/core/keyboard_language.h"

namespace kavrin {

// Enabled languages travel as a set; ordered so that iteration follows declaration order.
using LanguageSet = std::set<KeyboardLanguage>;

// Personal words: lower-case words per language.
using CustomWords = std::map<KeyboardLanguage, std::set<std::u16string>>;

}  // namespace kavrin

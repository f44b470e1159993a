// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"

namespace kavrin {

// Turns the user's free-form text of personal words for one language into the set of
// words that detection treats as personal and spelling repair never touches.
struct CustomVocabulary {
  // Lower-case, NFC words of 2 to 32 letters found in `text`, split at spaces, tabs, line
  // breaks, commas and semicolons. Russian words are made only of а-я and ё; the words
  // of the other languages contain none of them. Pure; any input is accepted.
  static std::set<std::u16string> words(std::u16string_view text, KeyboardLanguage language);
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"

namespace kavrin {

// Repairs a word misspelled by one keystroke, when a dictionary's proposal is a single
// edit away and looks like an ordinary word of the language. Knows no dictionary itself.
struct SpellingRepair {
  // Asked at most once, with the lower-cased word; none when it has no proposal.
  using Suggest = std::function<std::optional<std::u16string>(std::u16string_view word)>;

  // The repaired word in the case pattern of `word`, or none to leave it alone.
  // Defined for English and Russian; other languages always give none. An empty
  // `suggest` counts as one that never has a proposal.
  static std::optional<std::u16string> corrected(std::u16string_view word,
                                                 KeyboardLanguage language,
                                                 const std::set<std::u16string>& protectedWords,
                                                 const Suggest& suggest);

  // One substitution, one insertion/deletion, or one swap of neighbouring characters;
  // characters compared by canonical equivalence.
  static bool isSingleEdit(std::u16string_view a, std::u16string_view b);
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_spell_checker.h"

namespace kavrin::testing {

// A language without a word list knows no words, so everything in it is misspelled.
bool FakeSpellChecker::isCorrectlySpelled(std::u16string_view word, std::string_view language) {
  ++checks;
  auto it = words.find(std::string(language));
  return it != words.end() && it->second.contains(std::u16string(word));
}

std::optional<std::u16string> FakeSpellChecker::correction(std::u16string_view word,
                                                           std::string_view language) {
  // Checked first, so a known word gets no suggestion even if one is listed. This also raises
  // `checks`, so one call here counts as one check.
  if (isCorrectlySpelled(word, language)) return std::nullopt;
  auto it = corrections.find(std::string(language));
  if (it == corrections.end()) return std::nullopt;
  auto found = it->second.find(std::u16string(word));
  if (found == it->second.end()) return std::nullopt;
  return found->second;
}

}  // namespace kavrin::testing

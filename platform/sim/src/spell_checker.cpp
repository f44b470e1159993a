// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/sim/spell_checker.h"

#include <algorithm>

#include "kavrin/core/unicode.h"

namespace kavrin::sim {

// Answers spelling questions from plain tables of languages, words and corrections. The three
// queries count themselves before any early return, so refused ones count too, while hasDictionary
// and knows count nothing and correction does not inflate checks.
bool SimSpellChecker::hasDictionary(std::string_view language) const {
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

bool SimSpellChecker::knows(std::u16string_view word, std::string_view language) const {
  if (word.empty() || !hasDictionary(language)) return false;
  auto it = words.find(std::string(language));
  if (it == words.end()) return false;
  // A stored "house" also accepts "House", but a stored "Paris" does not accept "paris".
  return it->second.contains(std::u16string(word)) || it->second.contains(unicode::toLower(word));
}

std::vector<std::string> SimSpellChecker::availableLanguages() {
  ++languageQueries;
  return languages;
}

bool SimSpellChecker::isCorrectlySpelled(std::u16string_view word, std::string_view language) {
  ++checks;
  return knows(word, language);
}

std::optional<std::u16string> SimSpellChecker::correction(std::u16string_view word,
                                                          std::string_view language) {
  ++correctionQueries;
  // A known word gets no correction even if the table lists one.
  if (word.empty() || !hasDictionary(language) || knows(word, language)) return std::nullopt;
  auto lang = corrections.find(std::string(language));
  if (lang == corrections.end()) return std::nullopt;
  // Matches the exact case, unlike knows.
  auto it = lang->second.find(std::u16string(word));
  if (it == lang->second.end()) return std::nullopt;
  return it->second;
}

}  // namespace kavrin::sim

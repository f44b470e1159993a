// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/sim/spell_checker.h"

#include <algorithm>

#include "kavrin/core/unicode.h"

namespace kavrin::sim {

void SimSpellChecker::addWords(const std::string& language,
                               const std::vector<std::u16string>& words) {
  words_[language].insert(words.begin(), words.end());
}

void SimSpellChecker::addCorrection(const std::string& language, std::u16string word,
                                    std::u16string correction) {
  fixes_[language][std::move(word)] = std::move(correction);
}

bool SimSpellChecker::hasDictionary(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

std::vector<std::string> SimSpellChecker::availableLanguages() {
  ++languageQueries_;
  return languages_;
}

bool SimSpellChecker::isCorrectlySpelled(std::u16string_view word, std::string_view language) {
  ++checks_;
  if (word.empty() || !hasDictionary(language)) return false;
  auto it = words_.find(language);
  if (it == words_.end()) return false;
  return it->second.count(std::u16string(word)) > 0 || it->second.count(unicode::toLower(word)) > 0;
}

std::optional<std::u16string> SimSpellChecker::correction(std::u16string_view word,
                                                          std::string_view language) {
  ++corrections_;
  if (word.empty() || !hasDictionary(language)) return std::nullopt;
  auto lang = fixes_.find(language);
  if (lang == fixes_.end()) return std::nullopt;
  auto it = lang->second.find(word);
  if (it == lang->second.end()) return std::nullopt;
  return it->second;
}

}  // namespace kavrin::sim

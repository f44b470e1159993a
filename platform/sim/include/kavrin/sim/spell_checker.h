// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one scripted spell checker of the tests and benchmarks: the test names the
// dictionaries, the words each knows and the corrections it offers, and reads back what
// it was asked. Enough to show the monitor's validator and spelling repair rules without
// a real dictionary.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kavrin/platform/spell_checker.h"

namespace kavrin::sim {

class SimSpellChecker : public platform::SpellChecker {
 public:
  // The dictionaries, in the checker's own order ("en", "en_GB", "ru_RU"...). A language
  // that is not listed knows no word and offers no correction.
  std::vector<std::string> languages;
  // The words each dictionary knows; a word also passes in any case when its lower-case
  // form is known (as Hunspell accepts "Hello" for "hello").
  std::map<std::string, std::set<std::u16string>> words;
  // The corrections each dictionary offers for words it does not know.
  std::map<std::string, std::map<std::u16string, std::u16string>> corrections;

  // What it was asked.
  int languageQueries = 0;
  int checks = 0;
  int correctionQueries = 0;
  std::vector<std::vector<std::string>> prepared;  // each prepare() call's languages

  void setLanguages(std::vector<std::string> list) { languages = std::move(list); }
  void addWords(const std::string& language, const std::vector<std::u16string>& list) {
    words[language].insert(list.begin(), list.end());
  }
  void addCorrection(const std::string& language, std::u16string word, std::u16string fixed) {
    corrections[language][std::move(word)] = std::move(fixed);
  }

  std::vector<std::string> availableLanguages() override;
  void prepare(const std::vector<std::string>& list) override { prepared.push_back(list); }
  bool isCorrectlySpelled(std::u16string_view word, std::string_view language) override;
  std::optional<std::u16string> correction(std::u16string_view word,
                                           std::string_view language) override;

 private:
  bool hasDictionary(std::string_view language) const;
  bool knows(std::u16string_view word, std::string_view language) const;
};

}  // namespace kavrin::sim

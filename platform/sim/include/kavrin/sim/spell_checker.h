// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted spell checker: the test names the dictionaries, the words each knows and the
// corrections it offers. Enough to show the monitor's validator and spelling repair
// rules without a real dictionary.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "kavrin/platform/spell_checker.h"

namespace kavrin::sim {

class SimSpellChecker : public platform::SpellChecker {
 public:
  // The dictionaries, in the checker's own order ("en", "en_GB", "ru_RU"...).
  void setLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
  // Words the dictionary of `language` knows; a word also passes in any case when its
  // lower-case form is known.
  void addWords(const std::string& language, const std::vector<std::u16string>& words);
  void addCorrection(const std::string& language, std::u16string word, std::u16string correction);

  std::vector<std::string> availableLanguages() override;
  bool isCorrectlySpelled(std::u16string_view word, std::string_view language) override;
  std::optional<std::u16string> correction(std::u16string_view word,
                                           std::string_view language) override;

  int languageQueries() const { return languageQueries_; }
  int checks() const { return checks_; }
  int correctionQueries() const { return corrections_; }

 private:
  bool hasDictionary(std::string_view language) const;
  std::vector<std::string> languages_;
  std::map<std::string, std::set<std::u16string>, std::less<>> words_;
  std::map<std::string, std::map<std::u16string, std::u16string, std::less<>>, std::less<>> fixes_;
  int languageQueries_ = 0;
  int checks_ = 0;
  int corrections_ = 0;
};

}  // namespace kavrin::sim

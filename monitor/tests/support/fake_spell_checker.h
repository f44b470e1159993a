// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kavrin/platform/spell_checker.h"

namespace kavrin::testing {

// A spell checker with a few words per dictionary and fixed corrections: enough to tell
// a known word from an unknown one and to offer one suggestion.
class FakeSpellChecker : public platform::SpellChecker {
 public:
  std::vector<std::string> languages = {"en", "ru"};
  std::map<std::string, std::set<std::u16string>> words;
  std::map<std::string, std::map<std::u16string, std::u16string>> corrections;
  int checks = 0;

  int languageQueries = 0;

  std::vector<std::string> availableLanguages() override {
    ++languageQueries;
    return languages;
  }
  bool isCorrectlySpelled(std::u16string_view word, std::string_view language) override;
  std::optional<std::u16string> correction(std::u16string_view word,
                                           std::string_view language) override;
};

}  // namespace kavrin::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_resolver.h"

namespace kavrin {

// Collects the key presses of the word being typed, shows it in the active layout and
// commits it through the resolver when the word ends. A plain value: the owner
// serialises its use.
class WordInputSession {
 public:
  static constexpr std::size_t maximumWordLength = 32;

  explicit WordInputSession(KeyboardLanguage activeLanguage);

  KeyboardLanguage activeLanguage() const { return activeLanguage_; }
  const std::vector<PhysicalKeyPress>& presses() const { return presses_; }
  bool isEmpty() const { return presses_.empty(); }

  // False, and nothing changes, when the word already has 32 presses.
  bool append(PhysicalKeyPress press);
  // False when there was nothing to delete.
  bool deleteLast();
  // Follows the layout only between words.
  void syncLanguageIfIdle(KeyboardLanguage language);
  // The presses read in the active layout, with their case; empty when a key has no
  // character there.
  std::u16string markedText() const;
  // Resolves the word and starts a new one; none without presses or when a key has no
  // character in the active layout (a word left alone still comes back, uncorrected).
  // After a resolution the next word starts in its language.
  std::optional<WordResolution> commit(const LanguageSet& enabledLanguages,
                                       const CustomWords& customWords,
                                       const WordValidator& additionalWordValidator = {});
  // Drops the word; the language stays.
  void cancel();

 private:
  WordResolver resolver_;
  KeyboardLanguage activeLanguage_;
  std::vector<PhysicalKeyPress> presses_;
};

}  // namespace kavrin

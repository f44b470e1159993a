// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/language_set.h"

namespace kavrin {

// What to do with one typed word.
struct WordResolution {
  std::u16string text;      // the word to show: the corrected word, or the word unchanged
  std::u16string original;  // the word as it was typed
  KeyboardLanguage language = KeyboardLanguage::english;  // language of `text`
  bool corrected = false;  // `text` is a reading in another language; switch the layout

  friend bool operator==(const WordResolution&, const WordResolution&) = default;
};

// Decides whether a finished word was typed in the wrong layout. Stateless: the
// operations are static, so both `WordResolver::resolve(...)` and
// `WordResolver{}.resolve(...)` work.
struct WordResolver {
  LanguageDetector detector;

  // Acronyms never converted, upper case, per language (English and Russian only).
  static const std::set<std::u16string>& commonAcronyms(KeyboardLanguage language);
  // The 11 characters of "!?,.:;…»”)]".
  static const std::u16string& closingPunctuation();

  // The word before the caret as found in the text (it may end in closing punctuation),
  // typed with the layout of `current` active. None: leave the text alone.
  static std::optional<WordResolution> resolve(std::u16string_view currentWord,
                                               KeyboardLanguage current,
                                               const LanguageSet& enabledLanguages,
                                               const CustomWords& customWords,
                                               const WordValidator& additionalWordValidator);

  // The same decision for collected key presses.
  static std::optional<WordResolution> resolve(std::span<const PhysicalKeyPress> presses,
                                               KeyboardLanguage current,
                                               const LanguageSet& enabledLanguages,
                                               const CustomWords& customWords,
                                               const WordValidator& additionalWordValidator);
  static std::optional<WordResolution> resolve(const std::vector<PhysicalKeyPress>& presses,
                                               KeyboardLanguage current,
                                               const LanguageSet& enabledLanguages,
                                               const CustomWords& customWords,
                                               const WordValidator& additionalWordValidator) {
    return resolve(std::span<const PhysicalKeyPress>(presses), current, enabledLanguages,
                   customWords, additionalWordValidator);
  }

  // The presses read in `language` with the case of each press; none when a key has no
  // entry in that layout. Shifted punctuation keys come out unshifted.
  static std::optional<std::u16string> markedText(std::span<const PhysicalKeyPress> presses,
                                                  KeyboardLanguage language);
  static std::optional<std::u16string> markedText(const std::vector<PhysicalKeyPress>& presses,
                                                  KeyboardLanguage language) {
    return markedText(std::span<const PhysicalKeyPress>(presses), language);
  }

  // Upper-cases each character whose press was upper case (pairs stop at the shorter).
  static std::u16string applyingCase(std::u16string_view text,
                                     std::span<const PhysicalKeyPress> presses);
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"

namespace kavrin {

// Answers whether a lower-case word (or, for Russian, the word with its first letter
// upper-cased, or a word typed with capitals in the case it was typed) is a word of a
// language that a person plausibly meant. An empty function means "no such source".
// It is called synchronously on the caller's thread and must be fast: it runs while a
// boundary key is held.
using WordValidator = std::function<bool(std::u16string_view word, KeyboardLanguage)>;

// The verdict of detection: the key codes of a word were meant in `language`.
struct Detection {
  KeyboardLanguage language = KeyboardLanguage::english;
  std::u16string replacement;  // reading in `language`, lower case
  std::u16string original;     // reading in the active layout's language, lower case

  friend bool operator==(const Detection&, const Detection&) = default;
};

// Key maps of the language table's layouts (key code -> character, letters lower case),
// the conversions that rest on them, and the detection of the language a word was meant
// in. Stateless; every table is built once on first use behind a function-local static.
class LanguageDetector {
 public:
  using KeyMap = std::unordered_map<std::uint16_t, char16_t>;
  using WordList = std::unordered_set<std::u16string>;

  // How well a reading is known, weakest first; compare with the usual operators.
  enum class WordConfidence : int { unknown = 0, systemDictionary = 1, builtIn = 2, personal = 3 };

  static const KeyMap& englishMap();
  static const KeyMap& russianMap();
  static const KeyMap& germanMap();
  static const KeyMap& spanishMap();
  static const KeyMap& frenchMap();
  static const KeyMap& map(KeyboardLanguage language);
  // Nine shifted US punctuation characters -> key code (used text -> presses only).
  static const std::unordered_map<char16_t, std::uint16_t>& shiftedEnglishKeys();

  // Built-in lower-case word lists (NFC), per language.
  static const std::map<KeyboardLanguage, WordList>& words();
  static const WordList& words(KeyboardLanguage language);

  std::optional<char16_t> character(std::uint16_t keyCode, KeyboardLanguage language) const;
  std::optional<std::u16string> word(std::span<const std::uint16_t> keyCodes,
                                     KeyboardLanguage language) const;
  std::optional<std::u16string> word(const std::vector<std::uint16_t>& keyCodes,
                                     KeyboardLanguage language) const {
    return word(std::span<const std::uint16_t>(keyCodes), language);
  }
  std::optional<std::vector<PhysicalKeyPress>> physicalPresses(std::u16string_view text,
                                                               KeyboardLanguage language) const;
  bool isLetterKey(std::uint16_t keyCode, const LanguageSet& languages) const;

  // The language the key codes of one word were meant in, when one other enabled
  // language is clearly better than the active one; none otherwise.
  std::optional<Detection> detect(std::span<const std::uint16_t> keyCodes, KeyboardLanguage current,
                                  const LanguageSet& enabledLanguages,
                                  const CustomWords& customWords,
                                  const WordValidator& additionalWordValidator) const;
  std::optional<Detection> detect(const std::vector<std::uint16_t>& keyCodes,
                                  KeyboardLanguage current, const LanguageSet& enabledLanguages,
                                  const CustomWords& customWords,
                                  const WordValidator& additionalWordValidator) const {
    return detect(std::span<const std::uint16_t>(keyCodes), current, enabledLanguages, customWords,
                  additionalWordValidator);
  }

  // The rating of one reading in a language.
  WordConfidence confidence(std::u16string_view reading, KeyboardLanguage language,
                            const CustomWords& customWords,
                            const WordValidator& additionalWordValidator) const;
};

}  // namespace kavrin

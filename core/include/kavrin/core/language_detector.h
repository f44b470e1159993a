#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"

namespace kavrin {

// Key maps of the five layouts (macOS virtual key code -> character, letters lower case)
// and the conversions that rest on them. Stateless; the tables are built once on first use.
class LanguageDetector {
 public:
  using KeyMap = std::unordered_map<std::uint16_t, char16_t>;

  static const KeyMap& englishMap();
  static const KeyMap& russianMap();
  static const KeyMap& germanMap();
  static const KeyMap& spanishMap();
  static const KeyMap& frenchMap();
  static const KeyMap& map(KeyboardLanguage language);
  // Nine shifted US punctuation characters -> key code (used text -> presses only).
  static const std::unordered_map<char16_t, std::uint16_t>& shiftedEnglishKeys();

  std::optional<char16_t> character(std::uint16_t keyCode, KeyboardLanguage language) const;
  std::optional<std::u16string> word(const std::vector<std::uint16_t>& keyCodes,
                                     KeyboardLanguage language) const;
  std::optional<std::vector<PhysicalKeyPress>> physicalPresses(std::u16string_view text,
                                                               KeyboardLanguage language) const;
  bool isLetterKey(std::uint16_t keyCode, const LanguageSet& languages) const;
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/keyboard_language.h"

#include "kavrin/core/language_table.h"

namespace kavrin {

std::string_view rawValue(KeyboardLanguage language) {
  return languageInfo(language).code;
}

std::string_view shortName(KeyboardLanguage language) {
  return languageInfo(language).shortName;
}

std::string_view nativeName(KeyboardLanguage language) {
  return languageInfo(language).nativeName;
}

// The match is exact and case-sensitive: "en" is found, "EN" gives none.
std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::string_view raw) {
  if (const LanguageInfo* row = languageInfoForCode(raw)) return row->language;
  return std::nullopt;
}

// The checks run before the narrowing casts. Without them U+0165 would shrink to 0x65, the letter
// e, and followed by n would name English. Two units suffice because every code in the table has
// two letters.
std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::u16string_view raw) {
  if (raw.size() != 2 || raw[0] > 0x7F || raw[1] > 0x7F) return std::nullopt;
  const char ascii[2] = {static_cast<char>(raw[0]), static_cast<char>(raw[1])};
  return keyboardLanguageFromRaw(std::string_view(ascii, 2));
}

}  // namespace kavrin

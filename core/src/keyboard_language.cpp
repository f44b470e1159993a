// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/keyboard_language.h"

namespace kavrin {

std::string_view rawValue(KeyboardLanguage language) {
  switch (language) {
    case KeyboardLanguage::english:
      return "en";
    case KeyboardLanguage::russian:
      return "ru";
    case KeyboardLanguage::german:
      return "de";
    case KeyboardLanguage::spanish:
      return "es";
    case KeyboardLanguage::french:
      return "fr";
  }
  return "en";
}

std::string_view shortName(KeyboardLanguage language) {
  switch (language) {
    case KeyboardLanguage::english:
      return "EN";
    case KeyboardLanguage::russian:
      return "RU";
    case KeyboardLanguage::german:
      return "DE";
    case KeyboardLanguage::spanish:
      return "ES";
    case KeyboardLanguage::french:
      return "FR";
  }
  return "EN";
}

std::string_view nativeName(KeyboardLanguage language) {
  switch (language) {
    case KeyboardLanguage::english:
      return "English";
    case KeyboardLanguage::russian:
      return "Русский";
    case KeyboardLanguage::german:
      return "Deutsch";
    case KeyboardLanguage::spanish:
      return "Español";
    case KeyboardLanguage::french:
      return "Français";
  }
  return "English";
}

std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::string_view raw) {
  for (KeyboardLanguage l : kAllKeyboardLanguages)
    if (rawValue(l) == raw) return l;
  return std::nullopt;
}

std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::u16string_view raw) {
  if (raw.size() != 2 || raw[0] > 0x7F || raw[1] > 0x7F) return std::nullopt;
  const char ascii[2] = {static_cast<char>(raw[0]), static_cast<char>(raw[1])};
  return keyboardLanguageFromRaw(std::string_view(ascii, 2));
}

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavrin {

// The languages the engine knows, in the order of their rows in the language table
// (language_table.h), which says everything else about each of them.
enum class KeyboardLanguage : std::uint8_t { english, russian, german, spanish, french, ukrainian };

inline constexpr std::size_t kKeyboardLanguageCount = 6;

// Every language, in declaration order.
inline constexpr std::array<KeyboardLanguage, kKeyboardLanguageCount> kAllKeyboardLanguages = [] {
  std::array<KeyboardLanguage, kKeyboardLanguageCount> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<KeyboardLanguage>(i);
  return all;
}();

// Raw value and id: "en", "ru", "de", "es", "fr", "uk".
std::string_view rawValue(KeyboardLanguage language);
inline std::string_view id(KeyboardLanguage language) {
  return rawValue(language);
}
// The raw value in upper case: "EN", "RU", ...
std::string_view shortName(KeyboardLanguage language);
// The language's own name, UTF-8: "English", "Русский", ...
std::string_view nativeName(KeyboardLanguage language);
// Exactly the table's two-letter codes, case-sensitive; anything else is no language.
std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::string_view raw);
std::optional<KeyboardLanguage> keyboardLanguageFromRaw(std::u16string_view raw);

// One key press: the physical key by evdev code (as the language table's key maps number
// it) and whether it produced upper case.
struct PhysicalKeyPress {
  std::uint16_t keyCode = 0;
  bool uppercase = false;

  friend bool operator==(const PhysicalKeyPress&, const PhysicalKeyPress&) = default;
};

}  // namespace kavrin

template <>
struct std::hash<kavrin::KeyboardLanguage> {
  std::size_t operator()(kavrin::KeyboardLanguage l) const noexcept {
    return static_cast<std::size_t>(l);
  }
};

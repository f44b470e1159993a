// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/language_detector.h"

#include <array>

#include "internal/key_tables.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using KeyMap = LanguageDetector::KeyMap;

// Function-local statics: built on first use, thread-safe by the language's guarantee.
const KeyMap& english() {
  static const KeyMap m = {{0, u'a'},  {1, u's'},   {2, u'd'},  {3, u'f'},  {4, u'h'},   {5, u'g'},
                           {6, u'z'},  {7, u'x'},   {8, u'c'},  {9, u'v'},  {11, u'b'},  {12, u'q'},
                           {13, u'w'}, {14, u'e'},  {15, u'r'}, {16, u'y'}, {17, u't'},  {30, u']'},
                           {31, u'o'}, {32, u'u'},  {33, u'['}, {34, u'i'}, {35, u'p'},  {37, u'l'},
                           {38, u'j'}, {39, u'\''}, {40, u'k'}, {41, u';'}, {42, u'\\'}, {43, u','},
                           {44, u'/'}, {45, u'n'},  {46, u'm'}, {47, u'.'}, {50, u'`'}};
  return m;
}

const KeyMap& russian() {
  static const KeyMap m = {{0, u'ф'},  {1, u'ы'},  {2, u'в'},  {3, u'а'},  {4, u'р'},  {5, u'п'},
                           {6, u'я'},  {7, u'ч'},  {8, u'с'},  {9, u'м'},  {11, u'и'}, {12, u'й'},
                           {13, u'ц'}, {14, u'у'}, {15, u'к'}, {16, u'н'}, {17, u'е'}, {30, u'ъ'},
                           {31, u'щ'}, {32, u'г'}, {33, u'х'}, {34, u'ш'}, {35, u'з'}, {37, u'д'},
                           {38, u'о'}, {39, u'э'}, {40, u'л'}, {41, u'ж'}, {43, u'б'}, {45, u'т'},
                           {46, u'ь'}, {47, u'ю'}, {50, u'ё'}};
  return m;
}

const KeyMap& german() {
  static const KeyMap m = [] {
    KeyMap g = english();
    g[6] = u'y';
    g[16] = u'z';
    g[33] = u'ü';
    g[41] = u'ö';
    g[39] = u'ä';
    return g;
  }();
  return m;
}

const KeyMap& spanish() {
  static const KeyMap m = [] {
    KeyMap s = english();
    s[41] = u'ñ';
    return s;
  }();
  return m;
}

const KeyMap& french() {
  static const KeyMap m = {{0, u'q'},  {1, u's'},  {2, u'd'},  {3, u'f'},  {4, u'h'},  {5, u'g'},
                           {6, u'w'},  {7, u'x'},  {8, u'c'},  {9, u'v'},  {11, u'b'}, {12, u'a'},
                           {13, u'z'}, {14, u'e'}, {15, u'r'}, {16, u'y'}, {17, u't'}, {31, u'o'},
                           {32, u'u'}, {34, u'i'}, {35, u'p'}, {37, u'l'}, {38, u'j'}, {40, u'k'},
                           {41, u'm'}, {45, u'n'}};
  return m;
}

// Every map as an array indexed by key code (all codes are below 64), 0 for no entry.
using Dense = std::array<char16_t, 64>;

const std::array<Dense, 5>& denseTables() {
  static const std::array<Dense, 5> tables = [] {
    std::array<Dense, 5> t{};
    for (KeyboardLanguage l : kAllKeyboardLanguages)
      for (const auto& [code, c] : LanguageDetector::map(l))
        t[static_cast<std::size_t>(l)][code] = c;
    return t;
  }();
  return tables;
}

// The reverse reading: key code + 1 for each character below U+0460 (every map entry is
// ASCII, Latin-1 or basic Cyrillic), 0 for none; index 5 holds the shifted US keys.
using Inverse = std::array<std::uint8_t, 0x460>;

const std::array<Inverse, 6>& inverseTables() {
  static const std::array<Inverse, 6> tables = [] {
    std::array<Inverse, 6> t{};
    for (KeyboardLanguage l : kAllKeyboardLanguages)
      for (const auto& [code, c] : LanguageDetector::map(l))
        if (c < 0x460) t[static_cast<std::size_t>(l)][c] = static_cast<std::uint8_t>(code + 1);
    for (const auto& [c, code] : LanguageDetector::shiftedEnglishKeys())
      t[5][c] = static_cast<std::uint8_t>(code + 1);
    return t;
  }();
  return tables;
}

}  // namespace

namespace detail {

char16_t keyCharacter(std::uint16_t keyCode, KeyboardLanguage language) {
  if (keyCode >= 64) return 0;
  return denseTables()[static_cast<std::size_t>(language)][keyCode];
}

std::optional<std::u16string> reading(std::span<const std::uint16_t> keyCodes,
                                      KeyboardLanguage language) {
  const Dense& table = denseTables()[static_cast<std::size_t>(language)];
  std::u16string out(keyCodes.size(), u'\0');
  for (std::size_t i = 0; i < keyCodes.size(); ++i) {
    const std::uint16_t code = keyCodes[i];
    const char16_t c = code < 64 ? table[code] : 0;
    if (c == 0) return std::nullopt;
    out[i] = c;
  }
  return out;
}

}  // namespace detail

const KeyMap& LanguageDetector::englishMap() {
  return english();
}
const KeyMap& LanguageDetector::russianMap() {
  return russian();
}
const KeyMap& LanguageDetector::germanMap() {
  return german();
}
const KeyMap& LanguageDetector::spanishMap() {
  return spanish();
}
const KeyMap& LanguageDetector::frenchMap() {
  return french();
}

const KeyMap& LanguageDetector::map(KeyboardLanguage language) {
  switch (language) {
    case KeyboardLanguage::english:
      return english();
    case KeyboardLanguage::russian:
      return russian();
    case KeyboardLanguage::german:
      return german();
    case KeyboardLanguage::spanish:
      return spanish();
    case KeyboardLanguage::french:
      return french();
  }
  return english();
}

const std::unordered_map<char16_t, std::uint16_t>& LanguageDetector::shiftedEnglishKeys() {
  static const std::unordered_map<char16_t, std::uint16_t> m = {{u'~', 50}, {u'{', 33}, {u'}', 30},
                                                                {u':', 41}, {u'"', 39}, {u'|', 42},
                                                                {u'<', 43}, {u'>', 47}, {u'?', 44}};
  return m;
}

std::optional<char16_t> LanguageDetector::character(std::uint16_t keyCode,
                                                    KeyboardLanguage language) const {
  const char16_t c = detail::keyCharacter(keyCode, language);
  if (c == 0) return std::nullopt;
  return c;
}

std::optional<std::u16string> LanguageDetector::word(std::span<const std::uint16_t> keyCodes,
                                                     KeyboardLanguage language) const {
  return detail::reading(keyCodes, language);
}

namespace {

// One character (a grapheme cluster) to its press, or none.
std::optional<PhysicalKeyPress> pressFor(std::u16string_view ch, const Inverse& inverse,
                                         const Inverse* shifted) {
  if (shifted != nullptr && ch.size() == 1 && ch[0] < shifted->size())
    if (const std::uint8_t k = (*shifted)[ch[0]]; k != 0)
      return PhysicalKeyPress{static_cast<std::uint16_t>(k - 1), true};
  char16_t lower = ch.size() == 1 ? unicode::simpleLower(ch[0]) : 0;
  if (lower == 0) {
    const std::u16string l = unicode::toLower(ch);
    if (l.size() != 1) return std::nullopt;  // every map entry is one BMP unit
    lower = l[0];
  }
  if (lower >= inverse.size() || inverse[lower] == 0) return std::nullopt;
  const bool upper =
      ch.size() == 1 ? unicode::isUppercase(ch[0]) : unicode::isUppercaseCharacter(ch);
  return PhysicalKeyPress{static_cast<std::uint16_t>(inverse[lower] - 1), upper};
}

}  // namespace

std::optional<std::vector<PhysicalKeyPress>> LanguageDetector::physicalPresses(
    std::u16string_view text, KeyboardLanguage language) const {
  const auto& inverse = inverseTables();
  const Inverse& table = inverse[static_cast<std::size_t>(language)];
  // Only the English layout is read back through its shifted punctuation.
  const Inverse* shifted = language == KeyboardLanguage::english ? &inverse[5] : nullptr;
  std::vector<PhysicalKeyPress> presses;
  presses.reserve(text.size());
  if (unicode::hasSimpleClusters(text)) {
    // One unit per character: read everything from the unit tables.
    const unicode::SimpleUnit* units = unicode::simpleUnits();
    for (char16_t c : text) {
      if (shifted != nullptr && c < 0x80 && (*shifted)[c] != 0) {
        presses.push_back({static_cast<std::uint16_t>((*shifted)[c] - 1), true});
        continue;
      }
      const char16_t lower = units[c].lower;
      if (lower == 0 && c != 0) {
        auto press = pressFor(std::u16string_view(&c, 1), table, shifted);
        if (!press) return std::nullopt;
        presses.push_back(*press);
        continue;
      }
      if (lower >= table.size() || table[lower] == 0) return std::nullopt;
      presses.push_back({static_cast<std::uint16_t>(table[lower] - 1), units[c].uppercase});
    }
    return presses;
  }
  for (std::u16string_view ch : unicode::graphemes(text)) {
    auto press = pressFor(ch, table, shifted);
    if (!press) return std::nullopt;
    presses.push_back(*press);
  }
  return presses;
}

bool LanguageDetector::isLetterKey(std::uint16_t keyCode, const LanguageSet& languages) const {
  for (KeyboardLanguage l : languages) {
    if (auto c = character(keyCode, l); c && unicode::isAlphabetic(*c)) return true;
  }
  return false;
}

}  // namespace kavrin

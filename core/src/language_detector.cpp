#include "kavrin/core/language_detector.h"

#include <array>

#include "kavrin/core/unicode.h"
#include "internal/key_tables.h"

namespace kavrin {
namespace {

using KeyMap = LanguageDetector::KeyMap;

// Function-local statics: built on first use, thread-safe by the language's guarantee.
const KeyMap& english() {
  static const KeyMap m = {
      {0, u'a'},  {1, u's'},  {2, u'd'},  {3, u'f'},  {4, u'h'},  {5, u'g'},  {6, u'z'},
      {7, u'x'},  {8, u'c'},  {9, u'v'},  {11, u'b'}, {12, u'q'}, {13, u'w'}, {14, u'e'},
      {15, u'r'}, {16, u'y'}, {17, u't'}, {30, u']'}, {31, u'o'}, {32, u'u'}, {33, u'['},
      {34, u'i'}, {35, u'p'}, {37, u'l'}, {38, u'j'}, {39, u'\''}, {40, u'k'}, {41, u';'},
      {42, u'\\'}, {43, u','}, {44, u'/'}, {45, u'n'}, {46, u'm'}, {47, u'.'}, {50, u'`'}};
  return m;
}

const KeyMap& russian() {
  static const KeyMap m = {
      {0, u'ф'},  {1, u'ы'},  {2, u'в'},  {3, u'а'},  {4, u'р'},  {5, u'п'},  {6, u'я'},
      {7, u'ч'},  {8, u'с'},  {9, u'м'},  {11, u'и'}, {12, u'й'}, {13, u'ц'}, {14, u'у'},
      {15, u'к'}, {16, u'н'}, {17, u'е'}, {30, u'ъ'}, {31, u'щ'}, {32, u'г'}, {33, u'х'},
      {34, u'ш'}, {35, u'з'}, {37, u'д'}, {38, u'о'}, {39, u'э'}, {40, u'л'}, {41, u'ж'},
      {43, u'б'}, {45, u'т'}, {46, u'ь'}, {47, u'ю'}, {50, u'ё'}};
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
  static const KeyMap m = {
      {0, u'q'},  {1, u's'},  {2, u'd'},  {3, u'f'},  {4, u'h'},  {5, u'g'},  {6, u'w'},
      {7, u'x'},  {8, u'c'},  {9, u'v'},  {11, u'b'}, {12, u'a'}, {13, u'z'}, {14, u'e'},
      {15, u'r'}, {16, u'y'}, {17, u't'}, {31, u'o'}, {32, u'u'}, {34, u'i'}, {35, u'p'},
      {37, u'l'}, {38, u'j'}, {40, u'k'}, {41, u'm'}, {45, u'n'}};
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

const KeyMap& LanguageDetector::englishMap() { return english(); }
const KeyMap& LanguageDetector::russianMap() { return russian(); }
const KeyMap& LanguageDetector::germanMap() { return german(); }
const KeyMap& LanguageDetector::spanishMap() { return spanish(); }
const KeyMap& LanguageDetector::frenchMap() { return french(); }

const KeyMap& LanguageDetector::map(KeyboardLanguage language) {
  switch (language) {
    case KeyboardLanguage::english: return english();
    case KeyboardLanguage::russian: return russian();
    case KeyboardLanguage::german: return german();
    case KeyboardLanguage::spanish: return spanish();
    case KeyboardLanguage::french: return french();
  }
  return english();
}

const std::unordered_map<char16_t, std::uint16_t>& LanguageDetector::shiftedEnglishKeys() {
  static const std::unordered_map<char16_t, std::uint16_t> m = {
      {u'~', 50}, {u'{', 33}, {u'}', 30}, {u':', 41}, {u'"', 39},
      {u'|', 42}, {u'<', 43}, {u'>', 47}, {u'?', 44}};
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

std::optional<std::vector<PhysicalKeyPress>> LanguageDetector::physicalPresses(
    std::u16string_view text, KeyboardLanguage language) const {
  const Dense& table = denseTables()[static_cast<std::size_t>(language)];
  std::vector<PhysicalKeyPress> presses;
  presses.reserve(text.size());
  for (std::u16string_view ch : unicode::graphemes(text)) {
    if (language == KeyboardLanguage::english && ch.size() == 1) {
      const auto& shifted = shiftedEnglishKeys();
      auto s = shifted.find(ch[0]);
      if (s != shifted.end()) {
        presses.push_back({s->second, true});
        continue;
      }
    }
    const std::u16string lower = unicode::toLower(ch);
    if (lower.size() != 1) return std::nullopt;  // every map entry is one BMP unit
    // At most 35 entries: a scan is cheaper than keeping inverse tables.
    std::uint16_t code = 0;
    while (code < table.size() && (table[code] == 0 || table[code] != lower[0])) ++code;
    if (code == table.size()) return std::nullopt;
    presses.push_back({code, unicode::isUppercaseCharacter(ch)});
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

#include "kavrin/core/language_detector.h"

#include "kavrin/core/unicode.h"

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

}  // namespace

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
  const KeyMap& m = map(language);
  auto it = m.find(keyCode);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

std::optional<std::u16string> LanguageDetector::word(std::span<const std::uint16_t> keyCodes,
                                                     KeyboardLanguage language) const {
  const KeyMap& m = map(language);
  std::u16string out;
  out.reserve(keyCodes.size());
  for (std::uint16_t code : keyCodes) {
    auto it = m.find(code);
    if (it == m.end()) return std::nullopt;
    out.push_back(it->second);
  }
  return out;
}

std::optional<std::vector<PhysicalKeyPress>> LanguageDetector::physicalPresses(
    std::u16string_view text, KeyboardLanguage language) const {
  const KeyMap& m = map(language);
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
    bool found = false;
    for (const auto& [code, c] : m) {
      if (c == lower[0]) {
        presses.push_back({code, unicode::isUppercaseCharacter(ch)});
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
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

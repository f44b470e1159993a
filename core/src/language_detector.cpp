// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/language_detector.h"

#include <array>

#include "internal/key_tables.h"
#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using KeyMap = LanguageDetector::KeyMap;

// Every map is built once from its row of the language table, on first use, behind a
// function-local static (thread-safe by the language's guarantee).
const std::array<KeyMap, kKeyboardLanguageCount>& maps() {
  static const std::array<KeyMap, kKeyboardLanguageCount> m = [] {
    std::array<KeyMap, kKeyboardLanguageCount> all;
    for (const LanguageInfo& row : languageTable())
      for (const LanguageKey& key : row.keys)
        all[static_cast<std::size_t>(row.language)][key.keyCode] = key.character;
    return all;
  }();
  return m;
}

// Every map as an array indexed by evdev code (the maps' keys are all below 64), 0 for no
// entry.
using Dense = std::array<char16_t, 64>;

// The arrays start zeroed, so a key the layout lacks, such as code 26 in French, stays 0 and reads
// as no character. The code is an unchecked index here, so a new row must keep its codes below 64.
const std::array<Dense, kKeyboardLanguageCount>& denseTables() {
  static const std::array<Dense, kKeyboardLanguageCount> tables = [] {
    std::array<Dense, kKeyboardLanguageCount> t{};
    for (KeyboardLanguage l : kAllKeyboardLanguages)
      for (const auto& [code, c] : LanguageDetector::map(l))
        t[static_cast<std::size_t>(l)][code] = c;
    return t;
  }();
  return tables;
}

// The reverse reading: key code + 1 for each character below U+0530 (every map entry is
// ASCII, Latin-1, Latin Extended-A or Cyrillic), 0 for none; the last table holds the
// shifted US keys.
using Inverse = std::array<std::uint8_t, 0x530>;
// One slot past the last language, so it can't collide with a language's own index.
constexpr std::size_t kShiftedUs = kKeyboardLanguageCount;

// Storing code + 1 leaves 0 free to mean no key: English a is code 30, is stored as 31, and the
// readers subtract 1 again. Within a row each character stands on one key, so inverting a map
// loses nothing.
const std::array<Inverse, kKeyboardLanguageCount + 1>& inverseTables() {
  static const std::array<Inverse, kKeyboardLanguageCount + 1> tables = [] {
    std::array<Inverse, kKeyboardLanguageCount + 1> t{};
    for (KeyboardLanguage l : kAllKeyboardLanguages)
      for (const auto& [code, c] : LanguageDetector::map(l))
        if (c < t[0].size())
          t[static_cast<std::size_t>(l)][c] = static_cast<std::uint8_t>(code + 1);
    for (const auto& [c, code] : LanguageDetector::shiftedEnglishKeys())
      t[kShiftedUs][c] = static_cast<std::uint8_t>(code + 1);
    return t;
  }();
  return tables;
}

}  // namespace

namespace detail {

// Codes from 64 up are treated as keys without a character. The language must be a declared value,
// since there is no fallback here as in map().
char16_t keyCharacter(std::uint16_t keyCode, KeyboardLanguage language) {
  if (keyCode >= 64) return 0;
  return denseTables()[static_cast<std::size_t>(language)][keyCode];
}

// All or nothing: one key without a character discards the whole reading, as code 43 does in
// Russian. Codes 34, 35, 48, 32, 20, 49 give "ghbdtn" in English and "привет" in Russian. An empty
// span gives an empty string, not none.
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
  return map(KeyboardLanguage::english);
}
const KeyMap& LanguageDetector::russianMap() {
  return map(KeyboardLanguage::russian);
}
const KeyMap& LanguageDetector::germanMap() {
  return map(KeyboardLanguage::german);
}
const KeyMap& LanguageDetector::spanishMap() {
  return map(KeyboardLanguage::spanish);
}
const KeyMap& LanguageDetector::frenchMap() {
  return map(KeyboardLanguage::french);
}

// A value outside the declared languages falls back to index 0, the English map. The reference
// stays valid for the rest of the run.
const KeyMap& LanguageDetector::map(KeyboardLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  return maps()[index < kKeyboardLanguageCount ? index : 0];
}

// Covers the nine punctuation keys of the English map with the same codes: 39 types ; there and :
// here. Shifted letters need no entry, because a press carries its case.
const std::unordered_map<char16_t, std::uint16_t>& LanguageDetector::shiftedEnglishKeys() {
  static const std::unordered_map<char16_t, std::uint16_t> m = {{u'~', 41}, {u'{', 26}, {u'}', 27},
                                                                {u':', 39}, {u'"', 40}, {u'|', 43},
                                                                {u'<', 51}, {u'>', 52}, {u'?', 53}};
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
  // Tried first because these characters are in no English map entry. A colon becomes key 39 with
  // the upper-case flag standing for Shift.
  if (shifted != nullptr && ch.size() == 1 && ch[0] < shifted->size())
    if (const std::uint8_t k = (*shifted)[ch[0]]; k != 0)
      return PhysicalKeyPress{static_cast<std::uint16_t>(k - 1), true};
  char16_t lower = ch.size() == 1 ? unicode::simpleLower(ch[0]) : 0;
  if (lower == 0) {
    const std::u16string l = unicode::toLower(ch);
    if (l.size() != 1) return std::nullopt;  // every map entry is one BMP unit
    lower = l[0];
  }
  // The size test must come first: a character from U+0530 up, such as the euro sign, would index
  // past the table.
  if (lower >= inverse.size() || inverse[lower] == 0) return std::nullopt;
  const bool upper =
      ch.size() == 1 ? unicode::isUppercase(ch[0]) : unicode::isUppercaseCharacter(ch);
  return PhysicalKeyPress{static_cast<std::uint16_t>(inverse[lower] - 1), upper};
}

}  // namespace

// Reverses reading() and adds the case of each press: "Дом" in Russian gives 38 upper case, 36 and
// 47, which the English layout reads as "ljv". One character without a key makes the whole result
// none.
std::optional<std::vector<PhysicalKeyPress>> LanguageDetector::physicalPresses(
    std::u16string_view text, KeyboardLanguage language) const {
  const auto& inverse = inverseTables();
  const Inverse& table = inverse[static_cast<std::size_t>(language)];
  // Only the English layout is read back through its shifted punctuation.
  const Inverse* shifted = language == KeyboardLanguage::english ? &inverse[kShiftedUs] : nullptr;
  std::vector<PhysicalKeyPress> presses;
  presses.reserve(text.size());
  // This branch only saves splitting the text into graphemes. It has to give the same presses as
  // the loop over pressFor() below, so a change to either rule belongs in both.
  if (unicode::hasSimpleClusters(text)) {
    // One unit per character: read everything from the unit tables.
    const unicode::SimpleUnit* units = unicode::simpleUnits();
    for (char16_t c : text) {
      if (shifted != nullptr && c < 0x80 && (*shifted)[c] != 0) {
        presses.push_back({static_cast<std::uint16_t>((*shifted)[c] - 1), true});
        continue;
      }
      const char16_t lower = units[c].lower;
      // A zero here means the unit table offers no lower-case unit, and pressFor() tries the full
      // mapping. U+0000 is left out because zero is its own value; it finds no key in the next
      // test and ends the call with none.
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

// One language with a letter on the key is enough. Code 39 is a semicolon in English but ж in
// Russian, so it counts once Russian is in the set. An empty set gives false.
bool LanguageDetector::isLetterKey(std::uint16_t keyCode, const LanguageSet& languages) const {
  for (KeyboardLanguage l : languages) {
    if (auto c = character(keyCode, l); c && unicode::isAlphabetic(*c)) return true;
  }
  return false;
}

}  // namespace kavrin

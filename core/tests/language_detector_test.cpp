// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/language_detector.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;

TEST(KeyboardLanguageTest, RawValuesAndNames) {
  EXPECT_EQ(rawValue(L::russian), "ru");
  EXPECT_EQ(shortName(L::french), "FR");
  EXPECT_EQ(nativeName(L::russian), "Русский");
  EXPECT_EQ(keyboardLanguageFromRaw("en"), L::english);
  EXPECT_EQ(keyboardLanguageFromRaw("EN"), std::nullopt);
  EXPECT_EQ(keyboardLanguageFromRaw("english"), std::nullopt);
  EXPECT_EQ(keyboardLanguageFromRaw(u"de"), L::german);
}

TEST(LanguageDetectorTest, NoCharacterTwiceInAMap) {
  for (L l : kAllKeyboardLanguages) {
    std::set<char16_t> seen;
    for (const auto& [code, c] : LanguageDetector::map(l)) EXPECT_TRUE(seen.insert(c).second);
  }
}

TEST(LanguageDetectorTest, MapSizes) {
  EXPECT_EQ(LanguageDetector::englishMap().size(), 35u);
  EXPECT_EQ(LanguageDetector::russianMap().size(), 33u);
  EXPECT_EQ(LanguageDetector::germanMap().size(), 35u);
  EXPECT_EQ(LanguageDetector::spanishMap().size(), 35u);
  EXPECT_EQ(LanguageDetector::frenchMap().size(), 26u);
}

struct WordCase {
  std::vector<std::uint16_t> codes;
  L language;
  std::optional<std::u16string> reading;
};

TEST(LanguageDetectorTest, Readings) {
  const std::vector<WordCase> cases = {
      {{35, 18, 38, 38, 24}, L::english, u"hello"},
      {{35, 18, 38, 38, 24}, L::russian, u"руддщ"},
      {{16, 17}, L::english, u"qw"},
      {{16, 17}, L::spanish, u"qw"},
      {{16, 17}, L::russian, u"йц"},
      {{16, 17}, L::french, u"az"},
      {{44}, L::german, u"y"},
      {{44}, L::french, u"w"},
      {{44}, L::russian, u"я"},
      {{21}, L::german, u"z"},
      {{27}, L::german, u"]"},
      {{39}, L::spanish, u"ñ"},
      {{2}, L::english, std::nullopt},
      {{35, 2}, L::russian, std::nullopt},
      {{50}, L::french, std::nullopt},
      {{43}, L::russian, std::nullopt},
      {{53}, L::russian, std::nullopt},
      {{}, L::english, u""},
  };
  LanguageDetector d;
  for (const auto& c : cases) EXPECT_EQ(d.word(c.codes, c.language), c.reading);
}

TEST(LanguageDetectorTest, PhysicalPresses) {
  LanguageDetector d;
  auto hello = d.physicalPresses(u"Hello", L::english);
  ASSERT_TRUE(hello);
  std::vector<PhysicalKeyPress> want = {
      {35, true}, {18, false}, {38, false}, {38, false}, {24, false}};
  EXPECT_EQ(*hello, want);
  EXPECT_EQ(d.physicalPresses(u"?", L::english), (std::vector<PhysicalKeyPress>{{53, true}}));
  EXPECT_EQ(d.physicalPresses(u":", L::english), (std::vector<PhysicalKeyPress>{{39, true}}));
  EXPECT_EQ(d.physicalPresses(u"!", L::english), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"a1", L::english), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"Ёж", L::russian),
            (std::vector<PhysicalKeyPress>{{41, true}, {39, false}}));
  EXPECT_EQ(d.physicalPresses(u"а,", L::russian), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u".", L::russian), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"?", L::russian), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"", L::french), std::vector<PhysicalKeyPress>{});
}

TEST(LanguageDetectorTest, LetterKeys) {
  LanguageDetector d;
  EXPECT_FALSE(d.isLetterKey(51, {L::english}));  // the comma key: "б" in Russian
  EXPECT_TRUE(d.isLetterKey(51, {L::english, L::russian}));
  EXPECT_FALSE(d.isLetterKey(53, {L::english, L::russian}));  // the slash key
  EXPECT_FALSE(d.isLetterKey(30, {}));
}

// The unit tables behind the fast paths must say exactly what ICU says in general.
TEST(UnicodeFastPathTest, UnitTablesAgreeWithGeneralMappings) {
  const unicode::SimpleUnit* units = unicode::simpleUnits();
  for (char16_t c = 0; c < unicode::kSimpleUnitLimit; ++c) {
    const std::u16string one(1, c);
    if (units[c].lower != 0 || c == 0) {
      EXPECT_EQ(std::u16string(1, units[c].lower), unicode::toLower(one));
    }
    if (units[c].upper != 0 || c == 0) {
      EXPECT_EQ(std::u16string(1, units[c].upper), unicode::toUpper(one));
    }
    EXPECT_EQ(units[c].uppercase, unicode::isUppercase(c));
  }
  // Contextual and expanding mappings stay on the general path.
  EXPECT_EQ(unicode::toLower(u"ΟΔΟΣ"), u"οδος");
  EXPECT_EQ(unicode::toLower(u"\u0130"), u"i\u0307");
  EXPECT_EQ(unicode::toUpper(u"straße"), u"STRASSE");
  EXPECT_EQ(unicode::graphemeCount(u"e\u0301a"), 2u);
  EXPECT_EQ(unicode::graphemeCount(u"\r\nab"), 3u);
  EXPECT_TRUE(unicode::hasSimpleClusters(u"привет, world"));
  EXPECT_FALSE(unicode::hasSimpleClusters(u"e\u0301"));
}

TEST(LanguageDetectorTest, PressesOfUnusualCharacters) {
  LanguageDetector d;
  // Decomposed "й" is one character whose lower-case form is two code points: no key.
  EXPECT_EQ(d.physicalPresses(u"\u0438\u0306", L::russian), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"\u0439", L::russian), (std::vector<PhysicalKeyPress>{{16, false}}));
  // KELVIN SIGN lowers to "k" and is upper case.
  EXPECT_EQ(d.physicalPresses(u"\u212A", L::english), (std::vector<PhysicalKeyPress>{{37, true}}));
  EXPECT_EQ(d.physicalPresses(u"Über", L::german),
            (std::vector<PhysicalKeyPress>{{26, true}, {48, false}, {18, false}, {19, false}}));
  // Shifted punctuation is an English affair only.
  EXPECT_EQ(d.physicalPresses(u"?", L::german), std::nullopt);
  EXPECT_EQ(d.physicalPresses(u"\xD800", L::english), std::nullopt);
}

// The presses of a text by the rule itself: one character at a time, the shifted US keys
// first (English only), then a scan of the map for the lower-case form.
std::optional<std::vector<PhysicalKeyPress>> pressesByTheRule(std::u16string_view text, L l) {
  std::vector<PhysicalKeyPress> out;
  for (std::u16string_view ch : unicode::graphemes(text)) {
    const auto& shifted = LanguageDetector::shiftedEnglishKeys();
    if (l == L::english && ch.size() == 1 && shifted.contains(ch[0])) {
      out.push_back({shifted.at(ch[0]), true});
      continue;
    }
    const std::u16string lower = unicode::toLower(ch);
    std::optional<std::uint16_t> code;
    for (const auto& [k, c] : LanguageDetector::map(l))
      if (lower == std::u16string(1, c)) code = k;
    if (!code) return std::nullopt;
    out.push_back({*code, unicode::isUppercaseCharacter(ch)});
  }
  return out;
}

// The unit-table fast path and the cluster path must both give what the rule gives, for
// texts mixing keys, shifted punctuation, expanding and contextual case mappings,
// combining marks, a Prepend, lone surrogates and NUL.
TEST(LanguageDetectorTest, PressesAgreeWithTheRuleOnRandomTexts) {
  std::u16string alphabet =
      u"aAzZqQ[]{};:'\"<>?,./`~|\\!1 \r\n\u0444\u0424\u0451\u0401\u0439\u0419\u0130\u03A3"
      u"\u00DF\u212A\u0301\u0308\u00FC\u00DC\u00F1\u00D1\u0435\u0415\u200D\u0600\u1E9E";
  alphabet += {char16_t(0xD800), char16_t(0xDC00), char16_t(0)};
  std::mt19937 random(7);
  const LanguageDetector d;
  for (int i = 0; i < 100000; ++i) {
    std::u16string text;
    for (unsigned n = random() % 6; n > 0; --n)
      text.push_back(alphabet[random() % alphabet.size()]);
    for (L l : kAllKeyboardLanguages)
      ASSERT_EQ(d.physicalPresses(text, l), pressesByTheRule(text, l))
          << unicode::toUtf8(text) << " in " << rawValue(l);
  }
}

}  // namespace
}  // namespace kavrin

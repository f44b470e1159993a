// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;
using C = LanguageDetector::WordConfidence;
using Codes = std::vector<std::uint16_t>;

const Codes kGhbdtn = {34, 35, 48, 32, 20, 49};  // "привет" on the Russian layout
const Codes kHello = {35, 18, 38, 38, 24};       // "hello" on the US layout
const LanguageSet kEnRu = {L::english, L::russian};

// Records every question asked, answers yes for the listed (word, language) pairs.
struct FakeValidator {
  std::vector<std::pair<std::u16string, L>> known;
  std::vector<std::pair<std::u16string, L>> asked;
  WordValidator fn() {
    return [this](std::u16string_view w, L l) {
      asked.emplace_back(std::u16string(w), l);
      for (const auto& [k, kl] : known)
        if (k == w && kl == l) return true;
      return false;
    };
  }
};

TEST(BuiltInWordsTest, ListSizesAndForms) {
  const auto& words = LanguageDetector::words();
  EXPECT_EQ(words.at(L::english).size(), 97u);
  EXPECT_EQ(words.at(L::russian).size(), 82u);
  EXPECT_EQ(words.at(L::german).size(), 54u);
  EXPECT_EQ(words.at(L::spanish).size(), 46u);
  EXPECT_EQ(words.at(L::french).size(), 41u);
  for (const auto& [language, list] : words)
    for (const auto& w : list) {
      EXPECT_EQ(unicode::nfc(w), w);
      EXPECT_EQ(unicode::toLower(w), w);
    }
  // Both spellings, never folded.
  EXPECT_TRUE(LanguageDetector::words(L::russian).contains(u"все"));
  EXPECT_TRUE(LanguageDetector::words(L::russian).contains(u"всё"));
  EXPECT_TRUE(LanguageDetector::words(L::german).contains(u"für"));
}

TEST(DetectionTest, WrongLayoutWordSwitches) {
  const LanguageDetector d;
  EXPECT_EQ(d.detect(kGhbdtn, L::english, kEnRu, {}, {}),
            (Detection{L::russian, u"привет", u"ghbdtn"}));
  EXPECT_EQ(d.detect(kHello, L::russian, kEnRu, {}, {}),
            (Detection{L::english, u"hello", u"руддщ"}));
  EXPECT_EQ(d.detect(kGhbdtn, L::russian, kEnRu, {}, {}), std::nullopt);
}

TEST(DetectionTest, NothingToDecide) {
  const LanguageDetector d;
  const Codes longWord(33, 0);
  const Codes withDigit = {34, 35, 48, 2, 20, 49};
  EXPECT_EQ(d.detect(Codes{5}, L::english, kEnRu, {}, {}), std::nullopt);
  EXPECT_EQ(d.detect(longWord, L::english, kEnRu, {}, {}), std::nullopt);
  EXPECT_EQ(d.detect(kGhbdtn, L::english, {L::russian, L::german}, {}, {}), std::nullopt);
  EXPECT_EQ(d.detect(kGhbdtn, L::english, {L::english}, {}, {}), std::nullopt);
  EXPECT_EQ(d.detect(withDigit, L::english, kEnRu, {}, {}), std::nullopt);
}

TEST(DetectionTest, CandidateWithoutKeyDropsOutAlone) {
  const LanguageDetector d;
  // "очень" uses key 46, which the French map lacks: French drops out, Russian still wins.
  const Codes ochen = {36, 45, 20, 21, 50};
  EXPECT_EQ(d.detect(ochen, L::english, {L::english, L::russian, L::french}, {}, {}),
            (Detection{L::russian, u"очень", u"jxtym"}));
  // The Russian map has no key 44: that candidate is gone and nothing is left.
  const Codes withSlash = {34, 35, 48, 32, 20, 49, 53};
  EXPECT_EQ(d.detect(withSlash, L::english, kEnRu, {{L::russian, {u"привет"}}}, {}), std::nullopt);
}

TEST(DetectionTest, PersonalWordsDecide) {
  const LanguageDetector d;
  // The English reading of the "привет" keys is made a built-in word's rival: a personal
  // Russian word overrides a built-in English one.
  const CustomWords ruPersonal = {{L::russian, {u"руддщ"}}};
  EXPECT_EQ(d.detect(kHello, L::english, kEnRu, ruPersonal, {}),
            (Detection{L::russian, u"руддщ", u"hello"}));
  // Both readings personal: never overridden.
  const CustomWords both = {{L::russian, {u"руддщ"}}, {L::english, {u"hello"}}};
  EXPECT_EQ(d.detect(kHello, L::english, kEnRu, both, {}), std::nullopt);
  // Stored with capitals never matches.
  const CustomWords capital = {{L::russian, {u"Руддщ"}}};
  EXPECT_EQ(d.detect(kHello, L::english, kEnRu, capital, {}), std::nullopt);
}

TEST(DetectionTest, TieAtTheTopIsLeftAlone) {
  const LanguageDetector d;
  const LanguageSet three = {L::russian, L::english, L::german};
  // "email" is built-in in English and German; the Russian reading is unknown.
  const Codes email = {18, 50, 30, 23, 38};
  EXPECT_EQ(d.detect(email, L::russian, three, {}, {}), std::nullopt);
  // A personal word on one side breaks the tie.
  EXPECT_EQ(d.detect(email, L::russian, three, {{L::german, {u"email"}}}, {}),
            (Detection{L::german, u"email", u"уьфшд"}));
  // With two languages the same keys switch.
  EXPECT_EQ(d.detect(email, L::russian, kEnRu, {}, {}),
            (Detection{L::english, u"email", u"уьфшд"}));
}

TEST(DetectionTest, ValidatorTierAndRussianCapitalisedNames) {
  const LanguageDetector d;
  FakeValidator v;
  v.known = {{u"Москва", L::russian}};
  const auto fn = v.fn();
  EXPECT_EQ(d.confidence(u"москва", L::russian, {}, fn), C::systemDictionary);
  EXPECT_EQ(d.confidence(u"москва", L::russian, {}, {}), C::unknown);
  v.known = {{u"Мы", L::russian}, {u"Мос1", L::russian}};
  EXPECT_EQ(d.confidence(u"мы", L::russian, {}, fn), C::unknown);
  EXPECT_EQ(d.confidence(u"мос1", L::russian, {}, fn), C::unknown);
  // Capitalised form asked for Russian only.
  v.known = {{u"London", L::english}};
  EXPECT_EQ(d.confidence(u"london", L::english, {}, fn), C::unknown);
  // Order of tiers: personal is never passed to the validator.
  v.asked.clear();
  EXPECT_EQ(d.confidence(u"Мой", L::russian, {{L::russian, {u"мой"}}}, fn), C::personal);
  EXPECT_TRUE(v.asked.empty());
  EXPECT_EQ(d.confidence(u"ПРИВЕТ", L::russian, {}, fn), C::builtIn);
  EXPECT_TRUE(v.asked.empty());
}

TEST(DetectionTest, ValidatorSwitchesAndIsAskedBoundedly) {
  const LanguageDetector d;
  FakeValidator v;
  v.known = {{u"ьщылгф", L::russian}};
  const Codes keys = {50, 24, 31, 37, 22, 30};  // "moskua" / "ьщылгф"
  const auto fn = v.fn();
  EXPECT_EQ(d.detect(keys, L::english, kEnRu, {}, fn),
            (Detection{L::russian, u"ьщылгф", u"moskua"}));
  EXPECT_LE(v.asked.size(), 4u);
  v.asked.clear();
  const LanguageSet all(kAllKeyboardLanguages.begin(), kAllKeyboardLanguages.end());
  d.detect(keys, L::english, all, {}, fn);
  EXPECT_LE(v.asked.size(), 10u);
  // Without a validator only built-in and personal words switch.
  EXPECT_EQ(d.detect(keys, L::english, kEnRu, {}, {}), std::nullopt);
}

}  // namespace
}  // namespace kavrin

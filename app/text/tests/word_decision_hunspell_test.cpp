// SPDX-License-Identifier: GPL-3.0-or-later
// WordDecision over the real Hunspell dictionaries: the decision the typing monitor and
// the text command line make on Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kavrin/core/unicode.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/monitor/word_decision.h"

namespace kavrin {
namespace {

const LanguageSet kEnRu = {KeyboardLanguage::english, KeyboardLanguage::russian};

// The real dictionaries: the decision the typing monitor makes on Linux.
class HunspellDecision : public ::testing::Test {
 protected:
  static WordDecision& decision() {
    static linux_desktop::HunspellSpellChecker spell(
        std::vector<std::filesystem::path>{"/usr/share/hunspell"});
    static WordDecision instance(spell);
    return instance;
  }
  std::u16string decide(std::u16string_view word, KeyboardLanguage current) {
    auto resolution = decision().resolve(word, current, kEnRu, {});
    if (!resolution) return std::u16string(word);
    // As the monitor writes it: the resolution's original is the end of the word.
    return std::u16string(word.substr(0, word.size() - resolution->original.size())) +
           decision().replacement(*resolution, {});
  }
};

TEST_F(HunspellDecision, LayoutAndSpelling) {
  EXPECT_EQ(decide(u"ghbdtn", KeyboardLanguage::english), u"привет");
  EXPECT_EQ(decide(u"rjirf", KeyboardLanguage::english), u"кошка");    // dictionary only
  EXPECT_EQ(decide(u"Vjcrdf", KeyboardLanguage::english), u"Москва");  // a proper name
  EXPECT_EQ(decide(u"руддщ", KeyboardLanguage::russian), u"hello");
  EXPECT_EQ(decide(u"hello", KeyboardLanguage::english), u"hello");
  EXPECT_EQ(decide(u"Helo", KeyboardLanguage::english), u"Hello");
  EXPECT_EQ(decide(u"превет", KeyboardLanguage::russian), u"привет");
  EXPECT_EQ(decide(u"USB", KeyboardLanguage::english), u"USB");
  EXPECT_EQ(decision().dictionaryIdentifier(KeyboardLanguage::english), "en_US");
  EXPECT_EQ(decision().dictionaryIdentifier(KeyboardLanguage::russian), "ru_RU");
}

// The most common words of one language typed in the other layout, which the dictionary of
// the active layout accepts as rare forms or abbreviations: the common word wins.
TEST_F(HunspellDecision, CommonWordsOfTheOtherLayoutOutweighRareForms) {
  struct Case {
    std::u16string_view typed;
    KeyboardLanguage current;
    std::u16string_view meant;
  };
  const Case cases[] = {
      {u"еру", KeyboardLanguage::russian, u"the"},
      {u"шт", KeyboardLanguage::russian, u"in"},
      {u"иге", KeyboardLanguage::russian, u"but"},
      {u"pf", KeyboardLanguage::english, u"за"},
      {u"bp", KeyboardLanguage::english, u"из"},
      {u"vs", KeyboardLanguage::english, u"мы"},
      {u"kb", KeyboardLanguage::english, u"ли"},
      {u"ult", KeyboardLanguage::english, u"где"},
      {u"tot", KeyboardLanguage::english, u"еще"},
      {u"Еру", KeyboardLanguage::russian, u"The"},
      {u"[jhjij", KeyboardLanguage::english, u"хорошо"},
      {u"[jnz", KeyboardLanguage::english, u"хотя"},
      {u"ghbdtn/", KeyboardLanguage::english, u"привет."},
      {u"ghbdtn?", KeyboardLanguage::english, u"привет,"},
      {u"ершыЖ", KeyboardLanguage::russian, u"this:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(unicode::toUtf8(c.typed));
    EXPECT_EQ(decide(c.typed, c.current), c.meant);
  }
}

// A word in common use in a language's writing counts there even if its dictionary lacks
// it ("the" in German text), unless it is two letters long ("ns" never outweighs "ты").
TEST_F(HunspellDecision, WordsInCommonUseOfTheirLanguagesWriting) {
  const LanguageSet deRu = {KeyboardLanguage::german, KeyboardLanguage::russian};
  auto r = decision().resolve(u"еру", KeyboardLanguage::russian, deRu, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, u"the");
  // ")" has no key in the maps, the key of "ю" after it is the full stop.
  r = decision().resolve(u"шые)ю", KeyboardLanguage::russian, deRu, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, u"ist).");
  EXPECT_EQ(decide(u"ты", KeyboardLanguage::russian), u"ты");
  EXPECT_EQ(decide(u"«Ты", KeyboardLanguage::russian), u"«Ты");
  // The other layout's reading may be a word quoted from another language's writing...
  const LanguageSet esRu = {KeyboardLanguage::spanish, KeyboardLanguage::russian};
  r = decision().resolve(u"зфслфпуы", KeyboardLanguage::russian, esRu, {});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, u"packages");
  // ... but the word as typed is not doubted for it: "nen" is "тут".
  EXPECT_EQ(decide(u"nen", KeyboardLanguage::english), u"тут");
}

// Right words stay, even where another layout reads a common word with a mark at its end
// ("шею" is "it." in English, "ею." is "t./").
TEST_F(HunspellDecision, RightWordsStay) {
  for (std::u16string_view word : {u"шею", u"ею.", u"ты", u"пью", u"за", u"где", u"еще"})
    EXPECT_EQ(decide(word, KeyboardLanguage::russian), word) << unicode::toUtf8(word);
  for (std::u16string_view word : {u"the", u"in", u"but", u"it.", u"gtk", u"TLS", u"GUI"})
    EXPECT_EQ(decide(word, KeyboardLanguage::english), word) << unicode::toUtf8(word);
}

// Words the dictionary knows only capitalised are checked as typed: names, nationalities.
TEST_F(HunspellDecision, CapitalisedWordsAreCheckedAsTyped) {
  EXPECT_EQ(decide(u"Фьукшсфт", KeyboardLanguage::russian), u"American");
  EXPECT_EQ(decide(u"Дштгч", KeyboardLanguage::russian), u"Linux");
  EXPECT_EQ(decide(u"Угкщзу", KeyboardLanguage::russian), u"Europe");
  EXPECT_EQ(decide(u"Fvthbrf", KeyboardLanguage::english), u"Америка");
  // Names stay as typed, in both scripts, wherever they stand.
  for (std::u16string_view name : {u"David", u"George", u"Linux", u"American"})
    EXPECT_EQ(decide(name, KeyboardLanguage::english), name);
  for (std::u16string_view name : {u"Адам", u"Мерфи", u"Москва"})
    EXPECT_EQ(decide(name, KeyboardLanguage::russian), name);
}

// "[" is the key of х: read with it first, and as a bracket only when that gives nothing.
TEST_F(HunspellDecision, OpeningBracketIsTheKeyOfKha) {
  EXPECT_EQ(decide(u"[jxtim", KeyboardLanguage::english), u"хочешь");
  EXPECT_EQ(decide(u"[link", KeyboardLanguage::english), u"[link");
  EXPECT_EQ(decide(u"[Ghbdtn", KeyboardLanguage::english), u"[Привет");
  EXPECT_EQ(decide(u"[hello]", KeyboardLanguage::english), u"[hello]");
}

// Spelling repair only where the repair is clearly the word meant.
TEST_F(HunspellDecision, SpellingRepairOnlyWhenClearlyMeant) {
  auto repair = [](std::u16string_view word, KeyboardLanguage language, std::u16string_view before,
                   bool atStart) {
    auto resolution = decision().resolve(word, language, kEnRu, {});
    EXPECT_TRUE(resolution);
    return decision().replacement(*resolution, {}, before, atStart);
  };
  const auto en = KeyboardLanguage::english;
  const auto ru = KeyboardLanguage::russian;
  EXPECT_EQ(repair(u"recieve", en, u"I ", true), u"receive");
  EXPECT_EQ(repair(u"recieve,", en, u"I ", true), u"receive,");  // marks stay
  EXPECT_EQ(repair(u"пакеты,", ru, u"все ", true), u"пакеты,");
  EXPECT_EQ(repair(u"пакнты,", ru, u"все ", true), u"пакеты,");
  // A capitalised word inside a sentence is a name; at the start of one it is repaired.
  EXPECT_EQ(repair(u"Recieve", en, u"we ", true), u"Recieve");
  EXPECT_EQ(repair(u"Recieve", en, u"done. ", true), u"Receive");
  EXPECT_EQ(repair(u"Recieve", en, u"", true), u"Receive");
  // Known in a case form, or a word in real use: left alone.
  EXPECT_EQ(repair(u"George", en, u"", true), u"George");
  EXPECT_EQ(repair(u"david", en, u"", true), u"david");
  EXPECT_EQ(repair(u"manpages", en, u"the ", true), u"manpages");
}

// German and French slips are repaired too; German nouns wherever they stand, as the
// dictionary knows them, capitalised. A word in use in another language's writing is
// quoted, not mistyped.
TEST_F(HunspellDecision, GermanAndFrenchSlips) {
  auto repair = [](std::u16string_view word, KeyboardLanguage language,
                   std::u16string_view before) {
    const LanguageSet languages = {language, KeyboardLanguage::russian};
    auto resolution = decision().resolve(word, language, languages, {});
    EXPECT_TRUE(resolution);
    return decision().replacement(*resolution, {}, before, true);
  };
  const auto de = KeyboardLanguage::german;
  const auto fr = KeyboardLanguage::french;
  EXPECT_EQ(repair(u"Dokumentatioon", de, u"die "), u"Dokumentation");
  EXPECT_EQ(repair(u"errreichen", de, u"zu "), u"erreichen");
  EXPECT_EQ(repair(u"days,", de, u"two "), u"days,");
  EXPECT_EQ(repair(u"Faber", de, u"Herr "), u"Faber");  // a name, not a noun
  EXPECT_EQ(repair(u"bonjuor", fr, u""), u"bonjour");
  EXPECT_EQ(repair(u"signed", fr, u"est "), u"signed");
  EXPECT_EQ(repair(u"holla", KeyboardLanguage::spanish, u""), u"holla");  // no repair
}

}  // namespace
}  // namespace kavrin

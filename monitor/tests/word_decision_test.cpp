// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/word_decision.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kavrin {
namespace {

using platform::SpellChecker;

// A spell checker with a word list per identifier and a table of corrections; it counts
// what it is asked so the tests can tell which calls were made.
class FakeSpellChecker : public SpellChecker {
 public:
  std::vector<std::string> languages = {"en", "ru_RU"};
  std::map<std::string, std::set<std::u16string>> words;
  std::map<std::u16string, std::u16string> corrections;
  int languageCalls = 0;
  int checkCalls = 0;
  int correctionCalls = 0;
  std::vector<std::string> prepared;

  std::vector<std::string> availableLanguages() override {
    ++languageCalls;
    return languages;
  }
  bool isCorrectlySpelled(std::u16string_view word, std::string_view language) override {
    ++checkCalls;
    auto it = words.find(std::string(language));
    return it != words.end() && it->second.contains(std::u16string(word));
  }
  void prepare(const std::vector<std::string>& identifiers) override { prepared = identifiers; }
  std::optional<std::u16string> correction(std::u16string_view word, std::string_view) override {
    ++correctionCalls;
    auto it = corrections.find(std::u16string(word));
    if (it == corrections.end()) return std::nullopt;
    return it->second;
  }
};

const LanguageSet kEnRu = {KeyboardLanguage::english, KeyboardLanguage::russian};

TEST(DictionaryIdentifier, ExactBeforeRegionalThenListOrder) {
  struct Case {
    std::vector<std::string> identifiers;
    std::string_view code;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {{"en_GB", "en"}, "en", "en"},
      {{"en_GB", "en_US"}, "en", "en_GB"},
      {{"EN-us"}, "en", "EN-us"},  // returned as listed
      {{"En"}, "en", "En"},
      {{"english", "enx"}, "en", std::nullopt},
      {{"de_DE", "ru_RU"}, "ru", "ru_RU"},
      {{}, "ru", std::nullopt},
      {{"fr_FR", "fr"}, "fr", "fr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dictionaryIdentifier(c.code, c.identifiers), c.expected) << c.code;
  }
}

TEST(WordDecision, ReadsTheLanguagesOnceAndMapsEachLanguage) {
  FakeSpellChecker spell;
  spell.languages = {"en_GB", "en", "de_DE"};
  WordDecision decision(spell);
  EXPECT_EQ(decision.dictionaryIdentifier(KeyboardLanguage::english), "en");
  EXPECT_EQ(decision.dictionaryIdentifier(KeyboardLanguage::german), "de_DE");
  EXPECT_EQ(decision.dictionaryIdentifier(KeyboardLanguage::russian), std::nullopt);
  decision.resolve(u"ghbdtn", KeyboardLanguage::english, kEnRu, {});
  decision.spellingSuggestion(u"helo", KeyboardLanguage::english);
  spell.languages = {"ru"};  // installed later: not seen
  EXPECT_EQ(decision.dictionaryIdentifier(KeyboardLanguage::russian), std::nullopt);
  EXPECT_EQ(spell.languageCalls, 1);
}

TEST(WordDecision, PreparesTheDictionariesOfTheEnabledLanguages) {
  FakeSpellChecker spell;
  spell.languages = {"ru_RU", "en_US", "de_DE"};
  WordDecision decision(spell);
  decision.prepare({KeyboardLanguage::english, KeyboardLanguage::russian,
                    KeyboardLanguage::french});  // no French dictionary: skipped
  EXPECT_EQ(spell.prepared, (std::vector<std::string>{"en_US", "ru_RU"}));
}

TEST(WordDecision, ResolvesWithTheSpellCheckerAsValidator) {
  FakeSpellChecker spell;
  spell.words["ru_RU"] = {u"кошка"};
  WordDecision decision(spell);
  // "rjirf" reads "кошка": not a built-in word, known only to the spell checker.
  auto resolution = decision.resolve(u"rjirf", KeyboardLanguage::english, kEnRu, {});
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->text, u"кошка");
  EXPECT_EQ(resolution->original, u"rjirf");
  EXPECT_TRUE(resolution->corrected);
  EXPECT_EQ(resolution->language, KeyboardLanguage::russian);

  // Without a Russian dictionary the validator answers false: the word stands.
  spell.languages = {"en"};
  WordDecision withoutRussian(spell);
  resolution = withoutRussian.resolve(u"rjirf", KeyboardLanguage::english, kEnRu, {});
  ASSERT_TRUE(resolution);
  EXPECT_FALSE(resolution->corrected);
  // ... while built-in words still switch.
  resolution = withoutRussian.resolve(u"ghbdtn", KeyboardLanguage::english, kEnRu, {});
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->text, u"привет");
}

TEST(WordDecision, ReplacementOfACorrectedWordIsItsReading) {
  FakeSpellChecker spell;
  WordDecision decision(spell);
  WordResolution resolution{u"привет", u"ghbdtn", KeyboardLanguage::russian, true};
  EXPECT_EQ(decision.replacement(resolution, {}), u"привет");
  EXPECT_EQ(spell.correctionCalls, 0);
}

TEST(WordDecision, ReplacementRepairsSpellingOneEditAway) {
  FakeSpellChecker spell;
  spell.corrections = {{u"helo", u"hello"}, {u"wrld", u"would"}};
  WordDecision decision(spell);
  auto stand = [](std::u16string word) {
    return WordResolution{word, word, KeyboardLanguage::english, false};
  };
  EXPECT_EQ(decision.replacement(stand(u"Helo"), {}), u"Hello");
  EXPECT_EQ(decision.replacement(stand(u"helo"), {u"helo"}), u"helo");  // personal word
  EXPECT_EQ(decision.replacement(stand(u"wrld"), {}), u"wrld");         // two edits away
  EXPECT_EQ(decision.replacement(stand(u"nothing"), {}), u"nothing");   // no correction
}

TEST(WordDecision, SuggestionOnlyForMisspelledWordsWithADictionary) {
  FakeSpellChecker spell;
  spell.words["en"] = {u"hello"};
  spell.corrections = {{u"hello", u"jello"}, {u"helo", u"hello"}};
  WordDecision decision(spell);
  EXPECT_EQ(decision.spellingSuggestion(u"hello", KeyboardLanguage::english), std::nullopt);
  EXPECT_EQ(spell.correctionCalls, 0);
  EXPECT_EQ(decision.spellingSuggestion(u"helo", KeyboardLanguage::english), u"hello");
  EXPECT_EQ(decision.spellingSuggestion(u"helo", KeyboardLanguage::french), std::nullopt);
  EXPECT_EQ(spell.correctionCalls, 1);
}

}  // namespace
}  // namespace kavrin

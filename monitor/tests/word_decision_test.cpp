// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/word_decision.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kavrin/sim/spell_checker.h"

namespace kavrin {
namespace {

// The scripted spell checker, with the dictionaries these cases start from.
struct FakeSpellChecker : sim::SimSpellChecker {
  // A test that needs other dictionaries replaces this list before it constructs its decision,
  // because a decision keeps the list it read and ignores later changes.
  FakeSpellChecker() { languages = {"en", "ru_RU"}; }
};

const LanguageSet kEnRu = {KeyboardLanguage::english, KeyboardLanguage::russian};

TEST(DictionaryIdentifier, ExactBeforeRegionalThenListOrder) {
  struct Case {
    std::vector<std::string> identifiers;
    std::string_view code;
    std::optional<std::string> expected;
  };
  // An exact code wins even when listed second, so {"en_GB", "en"} gives "en"; without one, the
  // first regional entry wins. Case is ignored, and both "_" and "-" may separate the region.
  // "english" and "enx" begin with "en" but have no separator after it, so they don't match.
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
  // The results are dropped on purpose: these two calls are here so that the query count below
  // also covers the paths through resolve and spellingSuggestion.
  decision.resolve(u"ghbdtn", KeyboardLanguage::english, kEnRu, {});
  decision.spellingSuggestion(u"helo", KeyboardLanguage::english);
  spell.languages = {"ru"};  // installed later: not seen
  EXPECT_EQ(decision.dictionaryIdentifier(KeyboardLanguage::russian), std::nullopt);
  EXPECT_EQ(spell.languageQueries, 1);
}

TEST(WordDecision, PreparesTheDictionariesOfTheEnabledLanguages) {
  FakeSpellChecker spell;
  spell.languages = {"ru_RU", "en_US", "de_DE"};
  WordDecision decision(spell);
  // German is installed but not enabled, so "de_DE" must be absent from the prepared list. The
  // expected order also differs from the installed one, which has "ru_RU" first.
  decision.prepare({KeyboardLanguage::english, KeyboardLanguage::russian,
                    KeyboardLanguage::french});  // no French dictionary: skipped
  // Stops the test here when nothing was prepared, since back() on an empty vector is undefined.
  ASSERT_FALSE(spell.prepared.empty());
  EXPECT_EQ(spell.prepared.back(), (std::vector<std::string>{"en_US", "ru_RU"}));
}

TEST(WordDecision, ResolvesWithTheSpellCheckerAsValidator) {
  FakeSpellChecker spell;
  // Words are keyed by the dictionary identifier, "ru_RU", not by the bare language code.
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
  // A new decision is needed to see the shorter list. The fake still holds "кошка" under "ru_RU",
  // so only the missing dictionary changes the outcome.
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
  // The word was already corrected by switching layout, so its text is used without asking for a
  // spelling correction.
  EXPECT_EQ(spell.correctionQueries, 0);
}

TEST(WordDecision, ReplacementRepairsSpellingOneEditAway) {
  FakeSpellChecker spell;
  spell.corrections["en"] = {{u"helo", u"hello"}, {u"wrld", u"would"}};
  WordDecision decision(spell);
  // Builds a word left as typed: text equals original and corrected is false, the case in which
  // replacement may repair spelling.
  auto stand = [](std::u16string word) {
    return WordResolution{word, word, KeyboardLanguage::english, false};
  };
  // The correction is scripted only for lowercase "helo", yet the capital of the typed word must
  // survive in the answer.
  EXPECT_EQ(decision.replacement(stand(u"Helo"), {}), u"Hello");
  EXPECT_EQ(decision.replacement(stand(u"helo"), {u"helo"}), u"helo");  // personal word
  // From "wrld" to "would" takes one substitution (r to o) and one insertion (u), while "helo" to
  // "hello" takes a single insertion.
  EXPECT_EQ(decision.replacement(stand(u"wrld"), {}), u"wrld");         // two edits away
  EXPECT_EQ(decision.replacement(stand(u"nothing"), {}), u"nothing");   // no correction
}

TEST(WordDecision, SuggestionOnlyForMisspelledWordsWithADictionary) {
  FakeSpellChecker spell;
  spell.words["en"] = {u"hello"};
  // The "jello" entry is a trap: it would surface if a correctly spelled word were sent for
  // correction.
  spell.corrections["en"] = {{u"hello", u"jello"}, {u"helo", u"hello"}};
  WordDecision decision(spell);
  EXPECT_EQ(decision.spellingSuggestion(u"hello", KeyboardLanguage::english), std::nullopt);
  EXPECT_EQ(spell.correctionQueries, 0);
  EXPECT_EQ(decision.spellingSuggestion(u"helo", KeyboardLanguage::english), u"hello");
  EXPECT_EQ(decision.spellingSuggestion(u"helo", KeyboardLanguage::french), std::nullopt);
  // Still one query, from the English "helo": French has no dictionary here, so that call ends
  // before asking for a correction.
  EXPECT_EQ(spell.correctionQueries, 1);
}

}  // namespace
}  // namespace kavrin

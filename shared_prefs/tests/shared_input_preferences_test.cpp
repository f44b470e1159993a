// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shared_prefs/shared_input_preferences.h"

#include <gtest/gtest.h>

// Header-only in-memory preferences of the simulated desktop.
#include "kavrin/sim/memory_preferences.h"

namespace kavrin {
namespace {

using platform::kSharedPreferencesDomain;
using platform::kStandardPreferencesDomain;
constexpr auto en = KeyboardLanguage::english;
constexpr auto ru = KeyboardLanguage::russian;

// Each test gets a fresh fixture and so a factory of its own. suite() reaches the shared domain
// directly, which lets a test plant raw values or check what was really stored without going
// through the code under test.
class SharedInputPreferencesTest : public testing::Test {
 protected:
  sim::MemoryPreferencesFactory factory;
  std::shared_ptr<sim::MemoryPreferencesDomain> suite() {
    return factory.domain(kSharedPreferencesDomain);
  }
};

// Spelled as literals instead of the constants, so changing a name that other processes read fails
// here.
TEST_F(SharedInputPreferencesTest, SuiteNameIsTheSharedDomain) {
  EXPECT_EQ(SharedInputPreferences::suiteName, "app.kavrin.shared");
  EXPECT_EQ(SharedInputPreferences::customWordsKey(en), "customWords.en");
}

// Goes through the ways a read can miss: nothing stored, an unknown code, a code in the wrong case
// and a value of another type. Only the exact "de" is accepted.
TEST_F(SharedInputPreferencesTest, ActiveLanguageReadsRussianUnlessAValidCodeIsStored) {
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), ru);
  suite()->setText("activeLanguage", "xx");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), ru);
  suite()->setText("activeLanguage", "DE");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), ru);
  // Replaces the text under the same key with a number, which must read as no text at all.
  suite()->setInteger("activeLanguage", 1);
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), ru);
  suite()->setText("activeLanguage", "de");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), KeyboardLanguage::german);
}

TEST_F(SharedInputPreferencesTest, ActiveLanguageIsStoredAsItsCode) {
  SharedInputPreferences::setActiveLanguage(factory, en);
  EXPECT_EQ(suite()->text("activeLanguage"), "en");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), en);
}

// The set already iterates as a, b, c, so this checks the stored form and the way back;
// SortIsByCodePointAfterNfc covers an order that differs from the set's.
TEST_F(SharedInputPreferencesTest, CustomWordsAreStoredSorted) {
  SharedInputPreferences::setCustomWords(factory, {u"b", u"a", u"c"}, en);
  EXPECT_EQ(suite()->textArray("customWords.en"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SharedInputPreferences::customWords(factory, en),
            (std::set<std::u16string>{u"a", u"b", u"c"}));
  // Clearing the words leaves an empty array under the key, which differs from no value.
  SharedInputPreferences::setCustomWords(factory, {}, en);
  EXPECT_EQ(suite()->textArray("customWords.en"), std::vector<std::string>{});
}

TEST_F(SharedInputPreferencesTest, SortIsByCodePointAfterNfc) {
  // U+FF41 sorts before U+1D400 by code point, after it by UTF-16 unit.
  SharedInputPreferences::setCustomWords(factory, {u"\U0001D400", u"\uFF41", u"e\u0301", u"\u00E9"},
                                         KeyboardLanguage::french);
  // Four words go in and three come out, as both spellings of U+00E9 merge. By first UTF-8 byte
  // the order is C3, EF, F0; in UTF-16, U+1D400 starts with the unit D835 and would come before
  // FF41.
  EXPECT_EQ(suite()->textArray("customWords.fr"),
            (std::vector<std::string>{"\u00E9", "\uFF41", "\U0001D400"}));
}

TEST_F(SharedInputPreferencesTest, MissingOrMistypedWordsReadEmpty) {
  EXPECT_TRUE(SharedInputPreferences::customWords(factory, ru).empty());
  // A single text where an array belongs is not taken as a list of one word.
  suite()->setText("customWords.ru", "\u043C\u0438\u0440");
  EXPECT_TRUE(SharedInputPreferences::customWords(factory, ru).empty());
}

TEST_F(SharedInputPreferencesTest, AutomaticCustomWordsHoldEnglishAndRussianOnly) {
  // German words are stored to show that they do not add a third entry to the map.
  SharedInputPreferences::setCustomWords(factory, {u"wort"}, KeyboardLanguage::german);
  auto words = SharedInputPreferences::automaticCustomWords(factory);
  EXPECT_EQ(words.size(), 2u);
  // at() throws for a missing key, so this also proves that the empty entries exist.
  EXPECT_TRUE(words.at(en).empty());
  EXPECT_TRUE(words.at(ru).empty());
  SharedInputPreferences::setCustomWords(factory, {u"\u043C\u0438\u0440"}, ru);
  words = SharedInputPreferences::automaticCustomWords(factory);
  EXPECT_EQ(words.at(ru), std::set<std::u16string>{u"\u043C\u0438\u0440"});
}

TEST_F(SharedInputPreferencesTest, EveryOperationOpensTheSuiteAnew) {
  // Compared as a difference, so the check does not depend on opens made earlier.
  const auto before = factory.openCount();
  SharedInputPreferences::activeLanguage(factory);
  SharedInputPreferences::activeLanguage(factory);
  EXPECT_EQ(factory.openCount(), before + 2);
  // A write by another party is seen at once: nothing is cached.
  suite()->setText("activeLanguage", "fr");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), KeyboardLanguage::french);
}

TEST_F(SharedInputPreferencesTest, FallsBackToTheStandardDomain) {
  factory.setUnavailable(kSharedPreferencesDomain, true);
  SharedInputPreferences::setActiveLanguage(factory, en);
  SharedInputPreferences::setCustomWords(factory, {u"x1"}, en);
  // Looks into the standard domain itself; the reads below would also pass if the values had
  // landed elsewhere, as they take the same route as the writes.
  EXPECT_EQ(factory.domain(kStandardPreferencesDomain)->text("activeLanguage"), "en");
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), en);
  EXPECT_EQ(SharedInputPreferences::customWords(factory, en), std::set<std::u16string>{u"x1"});
}

TEST_F(SharedInputPreferencesTest, NothingOpensGivesNeutralValues) {
  factory.setUnavailable(kSharedPreferencesDomain, true);
  factory.setUnavailable(kStandardPreferencesDomain, true);
  // Both writes must return quietly with no domain to write to; the reads after them show that
  // nothing was kept.
  SharedInputPreferences::setActiveLanguage(factory, en);
  SharedInputPreferences::setCustomWords(factory, {u"ab"}, en);
  EXPECT_EQ(SharedInputPreferences::activeLanguage(factory), ru);
  EXPECT_TRUE(SharedInputPreferences::customWords(factory, en).empty());
  // Both entries are present even though neither read could open a domain.
  EXPECT_EQ(SharedInputPreferences::automaticCustomWords(factory).size(), 2u);
}

}  // namespace
}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// Ukrainian on the simulated desktop: a layout typing "uk" beside the US and Russian ones,
// words typed in the wrong one corrected at the boundary and the layout selected.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;

constexpr const char* kUkrainian = "xkb:ua";

class UkrainianLayout : public MonitorFixture {
 protected:
  void SetUp() override {
    desktop->addLayout(kUkrainian, "uk");
    spell.languages = {"en", "ru", "uk_UA"};
    spell.words["uk_UA"] = {u"привіт", u"світ", u"текст"};
    spell.words["ru_RU"] = {};
  }

  // Types the keys with the layout `source` and ends the word with Space.
  std::string typed(const char* keysTyped, const char* source) {
    sim::Element& field = focusedField();
    desktop->setCurrentLayout(source);
    EXPECT_TRUE(desktop->typeText(std::string_view(keysTyped)));
    desktop->typeKey(keys::space);
    desktop->advance(0.05);
    return text(field);
  }
};

TEST_F(UkrainianLayout, EnglishAndUkrainian) {
  languages = {KeyboardLanguage::english, KeyboardLanguage::ukrainian};
  ASSERT_TRUE(monitor->start());
  EXPECT_EQ(monitor->dictionaryIdentifier(KeyboardLanguage::ukrainian), "uk_UA");
  EXPECT_EQ(typed("ghbdsn", kUS), "привіт ");
  EXPECT_EQ(layout(), kUkrainian);
  EXPECT_EQ(corrections, 1);
  // Typed right in the Ukrainian layout, it stays; English typed there goes back.
  EXPECT_EQ(typed("світ", kUkrainian), "світ ");
  EXPECT_EQ(typed("руддщ", kUkrainian), "hello ");
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(corrections, 2);
}

TEST_F(UkrainianLayout, WithRussianEachWordGoesToItsLanguage) {
  languages = {KeyboardLanguage::english, KeyboardLanguage::russian, KeyboardLanguage::ukrainian};
  ASSERT_TRUE(monitor->start());
  EXPECT_EQ(typed("ghbdtn", kUS), "привет ");
  EXPECT_EQ(layout(), kRussian);
  EXPECT_EQ(typed("ghbdsn", kUS), "привіт ");
  EXPECT_EQ(layout(), kUkrainian);
  // Typed with the Russian layout, the Ukrainian word is still found by its keys.
  EXPECT_EQ(typed("привыт", kRussian), "привіт ");
  EXPECT_EQ(layout(), kUkrainian);
  // Both Cyrillic layouts type it alike: right as typed, in either.
  EXPECT_EQ(typed("текст", kUkrainian), "текст ");
  EXPECT_EQ(typed("текст", kRussian), "текст ");
  EXPECT_EQ(corrections, 3);
}

TEST_F(UkrainianLayout, NotEnabledByDefault) {
  ASSERT_TRUE(monitor->start());  // English and Russian
  EXPECT_EQ(typed("ghbdsn", kUS), "ghbdsn ");
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(corrections, 0);
}

}  // namespace
}  // namespace kavrin::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/word_input.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

constexpr auto en = KeyboardLanguage::english;
constexpr auto ru = KeyboardLanguage::russian;

PhysicalKeyPress key(std::uint16_t code, bool upper = false) {
  return {code, upper};
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the calling
// test still runs on.
void type(WordInputSession& s, std::initializer_list<std::uint16_t> codes) {
  for (auto c : codes) ASSERT_TRUE(s.append(key(c)));
}

TEST(WordInputSessionTest, StartsEmptyInTheGivenLanguage) {
  WordInputSession s(ru);
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.activeLanguage(), ru);
  EXPECT_TRUE(s.presses().empty());
}

TEST(WordInputSessionTest, AppendStopsAtThirtyTwoPresses) {
  WordInputSession s(en);
  for (std::size_t i = 0; i < WordInputSession::maximumWordLength; ++i)
    EXPECT_TRUE(s.append(key(30)));
  // The refused press uses another key, so the check of the last press below shows that it neither
  // replaced nor followed the earlier ones.
  EXPECT_FALSE(s.append(key(31)));
  EXPECT_EQ(s.presses().size(), 32u);
  EXPECT_EQ(s.presses().back(), key(30));
}

TEST(WordInputSessionTest, DeleteLastRemovesOnePress) {
  WordInputSession s(en);
  EXPECT_FALSE(s.deleteLast());
  type(s, {35, 18});
  EXPECT_TRUE(s.deleteLast());
  EXPECT_EQ(s.presses(), std::vector<PhysicalKeyPress>{key(35)});
  EXPECT_TRUE(s.deleteLast());
  EXPECT_TRUE(s.isEmpty());
  EXPECT_FALSE(s.deleteLast());
}

TEST(WordInputSessionTest, LanguageFollowsTheLayoutOnlyBetweenWords) {
  WordInputSession s(en);
  s.syncLanguageIfIdle(ru);
  EXPECT_EQ(s.activeLanguage(), ru);
  type(s, {35});
  // A press is pending, so the request is dropped rather than kept for later: after the cancel
  // below the language is still Russian.
  s.syncLanguageIfIdle(en);
  EXPECT_EQ(s.activeLanguage(), ru);
  s.cancel();
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.activeLanguage(), ru);
  // With no presses left, the same request now takes effect.
  s.syncLanguageIfIdle(en);
  EXPECT_EQ(s.activeLanguage(), en);
}

TEST(WordInputSessionTest, MarkedTextReadsTheActiveLayout) {
  WordInputSession s(en);
  EXPECT_EQ(s.markedText(), u"");
  s.append(key(35, true));
  s.append(key(18));
  EXPECT_EQ(s.markedText(), u"He");
  // The digit 1 has no key in any layout.
  s.append(key(2));
  // One unreadable press empties the whole text; the readable "He" before it is not shown alone.
  EXPECT_EQ(s.markedText(), u"");
}

TEST(WordInputSessionTest, CommitWithoutPressesChangesNothing) {
  WordInputSession s(en);
  // Nothing was typed, so there is no resolution and the active language stays as it was.
  EXPECT_EQ(s.commit({en, ru}, {}), std::nullopt);
  EXPECT_EQ(s.activeLanguage(), en);
}

TEST(WordInputSessionTest, CommitCorrectsAndSwitchesLanguage) {
  WordInputSession s(en);
  type(s, {34, 35, 48, 32, 20, 49});  // ghbdtn
  const auto resolution = s.commit({en, ru}, {});
  ASSERT_TRUE(resolution);
  EXPECT_EQ(resolution->text, u"\u043F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(resolution->language, ru);
  EXPECT_TRUE(resolution->corrected);
  // The session takes over the language of the resolution, so the next word starts in Russian
  // without a call to syncLanguageIfIdle.
  EXPECT_EQ(s.activeLanguage(), ru);
  EXPECT_TRUE(s.isEmpty());
}

TEST(WordInputSessionTest, CommitOfAnUnresolvableWordClearsThePresses) {
  WordInputSession s(en);
  type(s, {2, 3});  // digits: no reading in any layout
  // Unlike a commit with no presses, this one had input. The presses are dropped even though
  // nothing came of them, so they cannot run into the next word, and the language stays.
  EXPECT_EQ(s.commit({en, ru}, {}), std::nullopt);
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(s.activeLanguage(), en);
}

}  // namespace
}  // namespace kavrin

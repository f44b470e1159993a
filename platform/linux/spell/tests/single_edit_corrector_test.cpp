// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/single_edit_corrector.h"

#include <gtest/gtest.h>

#include <set>

namespace kavrin::linux_desktop {
namespace {

// A word list instead of a dictionary, to pin the order of plausibility down.
std::optional<std::u32string> best(std::u32string_view word, std::set<std::u32string> known) {
  SingleEditCorrector corrector(U"etaoinshrdlcumwfgypbvkjxqz", keyboardRowsFor("en_US"));
  return corrector.correct(word, [&](const std::u32string& c) { return known.contains(c); });
}

TEST(SingleEditCorrector, TiersDecideBetweenValidCandidates) {
  // swap beats everything
  EXPECT_EQ(best(U"teh", {U"the", U"ten", U"tech"}), U"the");
  // a missed double letter beats a neighbouring key
  EXPECT_EQ(best(U"helo", {U"help", U"hello", U"hero"}), U"hello");
  // a neighbouring key beats a far one
  EXPECT_EQ(best(U"hallo", {U"hullo", U"hello"}), U"hello");  // both far: e is more frequent
  EXPECT_EQ(best(U"hrllo", {U"hello", U"hallo"}), U"hello");  // r-e neighbours
  // an extra key beside its neighbour beats a missing letter elsewhere
  EXPECT_EQ(best(U"cart", {U"cat", U"carte"}), U"cat");
}

TEST(SingleEditCorrector, FrequencyOrderThenPositionBreakTies) {
  // e comes before a in the alphabet's frequency order
  EXPECT_EQ(best(U"bd", {U"bad", U"bed"}), U"bed");
  // same letter, same tier: the edit nearer the end wins
  EXPECT_EQ(best(U"xax", {U"xaa", U"aax"}), U"xaa");
}

TEST(SingleEditCorrector, KeepsTheCasePattern) {
  EXPECT_EQ(best(U"Helo", {U"Hello"}), U"Hello");
  EXPECT_EQ(best(U"HELO", {U"HELLO"}), U"HELLO");
  EXPECT_EQ(best(U"helo", {U"Hello"}), std::nullopt);  // never capitalises by itself
}

TEST(SingleEditCorrector, NothingOrTooLong) {
  EXPECT_EQ(best(U"zzzz", {U"hello"}), std::nullopt);
  EXPECT_EQ(best(U"", {U"a"}), std::nullopt);
  EXPECT_EQ(best(std::u32string(SingleEditCorrector::kMaximumLength + 1, U'a'), {U"a"}),
            std::nullopt);
}

TEST(SingleEditCorrector, StaggeredNeighbours) {
  SingleEditCorrector corrector(U"", keyboardRowsFor("en_US"));
  EXPECT_TRUE(corrector.areNeighbours(U'a', U'q'));
  EXPECT_TRUE(corrector.areNeighbours(U'a', U'w'));
  EXPECT_TRUE(corrector.areNeighbours(U'a', U'z'));
  EXPECT_TRUE(corrector.areNeighbours(U'o', U'l'));
  EXPECT_FALSE(corrector.areNeighbours(U'a', U'e'));
  SingleEditCorrector russian(U"", keyboardRowsFor("ru_RU"));
  EXPECT_TRUE(russian.areNeighbours(U'е', U'н'));
  EXPECT_TRUE(keyboardRowsFor("xx").empty());
}

}  // namespace
}  // namespace kavrin::linux_desktop

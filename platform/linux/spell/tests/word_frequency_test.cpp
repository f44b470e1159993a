// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/word_frequency.h"

#include <gtest/gtest.h>

#include "kavrin/linux/single_edit_corrector.h"

namespace kavrin::linux_desktop {
namespace {

TEST(WordFrequency, ParsesCountsPerMillionInAnyCase) {
  const auto table = WordFrequency::parse(
      "# comment\nthe\t600\nof\t300\nbroken line\nzero\tx\nnaïve\t100\n", false);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.totalWords(), 1000u);
  EXPECT_DOUBLE_EQ(table.perMillion(u"the"), 600000.0);
  EXPECT_DOUBLE_EQ(table.perMillion(u"The"), 600000.0);
  EXPECT_DOUBLE_EQ(table.perMillion(u"NAÏVE"), 100000.0);
  EXPECT_EQ(table.perMillion(u"zero"), 0.0);
  EXPECT_EQ(table.perMillion(u""), 0.0);
  EXPECT_EQ(WordFrequency::parse("", false).perMillion(u"the"), 0.0);
}

TEST(WordFrequency, RussianYoAndYeAreOneLetter) {
  const auto table = WordFrequency::parse("ещё\t3\nеще\t1\n", true);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_DOUBLE_EQ(table.perMillion(u"еще"), 1e6);
  EXPECT_DOUBLE_EQ(table.perMillion(u"ЕЩЁ"), 1e6);
}

// The tables built into the program: common words far above rare forms.
TEST(WordFrequency, BuiltInTables) {
  const WordFrequency* en = WordFrequency::forLanguage("en_US");
  const WordFrequency* ru = WordFrequency::forLanguage("ru");
  ASSERT_TRUE(en && ru);
  EXPECT_EQ(WordFrequency::forLanguage("ru_RU"), ru);
  EXPECT_EQ(WordFrequency::forLanguage("xx"), nullptr);
  for (const char* code : {"de", "es", "fr"}) EXPECT_NE(WordFrequency::forLanguage(code), nullptr);
  EXPECT_GT(en->perMillion(u"the"), 10000.0);
  EXPECT_GT(ru->perMillion(u"за"), 100 * std::max(0.5, en->perMillion(u"pf")));
  EXPECT_GT(en->perMillion(u"the"), 100 * std::max(0.5, ru->perMillion(u"еру")));
  EXPECT_GT(ru->perMillion(u"еще"), 10.0);  // written "ещё" in the documents
}

TEST(SingleEditCorrector, MostLikelyWeighsFrequencyAndSlip) {
  SingleEditCorrector corrector(U"etaoinshrdlcumwfgypbvkjxqz", keyboardRowsFor("en_US"));
  auto known = [](const std::u32string& c) {
    for (std::u32string_view w : {U"tine", U"time", U"tone", U"Tine", U"Time", U"Tone"})
      if (c == w) return true;
    return false;
  };
  auto common = [](const std::u32string& c) {
    return c == U"time" ? 500.0 : c == U"tine" ? 1.0 : 0.0;
  };
  // "tihe": n and h are neighbours, m is too; the commoner word wins, the unused one never.
  EXPECT_EQ(corrector.mostLikely(U"tihe", known, common), U"time");
  EXPECT_EQ(corrector.mostLikely(U"Tihe", known, common), U"Time");
  // Without any scored candidate there is no correction, whatever the dictionary knows.
  EXPECT_EQ(corrector.mostLikely(U"tkne", known, [](const std::u32string&) { return 0.0; }),
            std::nullopt);
  // Below the minimum weighed score: none.
  EXPECT_EQ(corrector.mostLikely(U"tihe", known, common, {}, 1e6), std::nullopt);
}

}  // namespace
}  // namespace kavrin::linux_desktop

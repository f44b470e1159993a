// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/keyboard_word_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrin {
namespace {

using Lang = std::optional<KeyboardLanguage>;
constexpr auto en = KeyboardLanguage::english;
constexpr auto ru = KeyboardLanguage::russian;

// An `expected` of nullopt means there is no usable word before the caret, which differs from a
// word that is merely unknown.
struct PrecedingCase {
  const char* name;
  std::u16string text;
  // Tells whether `text` starts where the field starts. Without that, "ghbdtn" alone is refused,
  // since its real beginning may lie further left; a separator inside the text settles the
  // question too.
  bool atBeginning;
  // The active layout decides which leading marks are skipped; nullopt stands for no known layout.
  Lang language;
  std::optional<std::u16string> expected;
};

class PrecedingWordTest : public testing::TestWithParam<PrecedingCase> {};

TEST_P(PrecedingWordTest, ExtractsTheWordBeforeTheCaret) {
  const auto& c = GetParam();
  EXPECT_EQ(KeyboardWordEdit::precedingWord(c.text, c.atBeginning, c.language), c.expected);
}

// Leading marks are skipped until one may be a letter typed on the wrong layout. With English
// active, the quote in "\"nj" stays because its key gives a Russian letter, while in "([jhjij" the
// round bracket goes and the square one stays. Limits apply to what remains: "(g" leaves one
// character, which is too few, and "12345" has no letter, but "a1" passes. Trailing punctuation is
// kept, as in "ghbdtn,".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrecedingWordTest,
    testing::Values(
        PrecedingCase{"afterSpace", u"hello ghbdtn", false, en, u"ghbdtn"},
        PrecedingCase{"wholeTextNotAtStart", u"ghbdtn", false, en, std::nullopt},
        PrecedingCase{"wholeTextAtStart", u"ghbdtn", true, en, u"ghbdtn"},
        PrecedingCase{"caretAfterSpace", u"hello ", true, en, std::nullopt},
        PrecedingCase{"caretAfterNoBreakSpace", u"hello\u00A0", true, en, std::nullopt},
        PrecedingCase{"empty", u"", true, en, std::nullopt},
        PrecedingCase{"guillemetRussian", u"say \u00ABghbdtn", false, ru, u"ghbdtn"},
        PrecedingCase{"quoteSkippedInRussian", u"x \"ghbdtn", false, ru, u"ghbdtn"},
        PrecedingCase{"quoteKeptInEnglish", u"x \"nj", false, en, u"\"nj"},
        PrecedingCase{"braceKeptInEnglish", u"x {ghbdtn", false, en, u"{ghbdtn"},
        PrecedingCase{"braceSkippedWithoutLanguage", u"x {ghbdtn", false, std::nullopt, u"ghbdtn"},
        PrecedingCase{"severalMarks", u"x (\u201C\u00ABword", false, en, u"word"},
        // With English active "[" is the key of х: it stays on the word for the resolver.
        PrecedingCase{"bracketKeptInEnglish", u"x ([jhjij", false, en, u"[jhjij"},
        PrecedingCase{"bracketSkippedInRussian", u"x [ghbdtn", false, ru, u"ghbdtn"},
        PrecedingCase{"closingPunctuationStays", u"x ghbdtn,", false, en, u"ghbdtn,"},
        PrecedingCase{"tabAndLineBreakSplit", u"a\tb\nghbdtn", false, en, u"ghbdtn"},
        PrecedingCase{"oneCharacter", u"x g", false, en, std::nullopt},
        PrecedingCase{"markPlusOneLetter", u"x (g", false, en, std::nullopt},
        PrecedingCase{"onlyDigits", u"x 12345", false, en, std::nullopt},
        PrecedingCase{"onlyMarks", u"x ((((", false, en, std::nullopt},
        PrecedingCase{"letterAndDigit", u"x a1", false, en, u"a1"},
        PrecedingCase{"thirtyTwo", u"x " + std::u16string(32, u'a'), false, en,
                      std::u16string(32, u'a')},
        PrecedingCase{"thirtyThree", u"x " + std::u16string(33, u'a'), false, en, std::nullopt},
        // Characters, not code units: 32 letters outside the BMP are 64 units.
        PrecedingCase{"supplementaryLetters", u"x \U0001D400\U0001D401", false, en,
                      u"\U0001D400\U0001D401"},
        // A lone surrogate is neither whitespace nor a letter: no crash, sound answer.
        PrecedingCase{"loneSurrogate", std::u16string(u"x ") + char16_t(0xD800) + u"a", false, en,
                      std::u16string(1, char16_t(0xD800)) + u"a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first argument is the caret offset and the result is location and length. Caret 10 with a
// six-unit word gives 10 - 6 - 1 = 3 and length 7, the extra unit being the one before the word.
TEST(VerificationRangeTest, CoversTheWordAndOneUnitBefore) {
  EXPECT_EQ(KeyboardWordEdit::verificationRange(10, u"ghbdtn"), (Utf16Range{3, 7}));
  // The word starts the field, so there is no unit before it and the range shrinks to the word
  // itself.
  EXPECT_EQ(KeyboardWordEdit::verificationRange(6, u"ghbdtn"), (Utf16Range{0, 6}));
  EXPECT_EQ(KeyboardWordEdit::verificationRange(7, u"ghbdtn"), (Utf16Range{0, 7}));
  // Six units cannot end at offset 5, so there is no range, rather than one clamped to zero.
  EXPECT_EQ(KeyboardWordEdit::verificationRange(5, u"ghbdtn"), std::nullopt);
  EXPECT_EQ(KeyboardWordEdit::verificationRange(10, u""), std::nullopt);
  EXPECT_EQ(KeyboardWordEdit::verificationRange(KeyboardWordEdit::notFound, u"ghbdtn"),
            std::nullopt);
  EXPECT_EQ(KeyboardWordEdit::verificationRange(-1, u"ghbdtn"), std::nullopt);
  // Length counts UTF-16 units.
  EXPECT_EQ(KeyboardWordEdit::verificationRange(5, u"\U0001D400\U0001D401"), (Utf16Range{0, 5}));
}

// The text read back must equal the word, ignoring case, with at most one separator unit in front.
// The word alone is accepted because at the start of a field there is nothing before it to read.
TEST(MatchesTest, AcceptsTheWordAloneOrAfterASeparator) {
  EXPECT_TRUE(KeyboardWordEdit::matches(u" Ghbdtn", u"ghbdtn"));
  // An opening brace counts as a separator here, although `precedingWord` may keep it as part of
  // the word when English is active.
  EXPECT_TRUE(KeyboardWordEdit::matches(u"{ghbdtn", u"ghbdtn"));
  EXPECT_TRUE(KeyboardWordEdit::matches(u"\"ghbdtn", u"ghbdtn"));
  EXPECT_TRUE(KeyboardWordEdit::matches(u"\u00ABghbdtn", u"ghbdtn"));
  EXPECT_TRUE(KeyboardWordEdit::matches(u"\nghbdtn", u"ghbdtn"));
  EXPECT_TRUE(KeyboardWordEdit::matches(u"GHBDTN", u"ghbdtn"));
  EXPECT_TRUE(KeyboardWordEdit::matches(u"\u041F\u0420\u0418", u"\u043F\u0440\u0438"));

  // A letter in front means the field now holds a longer word, so the match must fail.
  EXPECT_FALSE(KeyboardWordEdit::matches(u"xghbdtn", u"ghbdtn"));
  EXPECT_FALSE(KeyboardWordEdit::matches(u" ghbdt", u"ghbdtn"));
  EXPECT_FALSE(KeyboardWordEdit::matches(u"", u"ghbdtn"));
  // Two leading spaces fail even though both are separators, since the range never covers more
  // than one unit before the word.
  EXPECT_FALSE(KeyboardWordEdit::matches(u"  ghbdtn", u"ghbdtn"));
  // Half of a surrogate pair before the word is not a separator.
  EXPECT_FALSE(
      KeyboardWordEdit::matches(std::u16string(1, char16_t(0xDC00)) + u"ghbdtn", u"ghbdtn"));
}

// Ties the two functions together: what the range selects must be accepted by `matches`. The field
// has 10 units and the word 6, so the range is {3, 7} and the text read is " ghbdtn".
TEST(MatchesTest, RoundTripsWithVerificationRange) {
  const std::u16string field = u"say ghbdtn";
  const std::u16string word = u"ghbdtn";
  const auto range =
      KeyboardWordEdit::verificationRange(static_cast<std::int64_t>(field.size()), word);
  // Must be an ASSERT, because the next statement dereferences the optional.
  ASSERT_TRUE(range);
  // `substr` takes unsigned values, so the casts rely on the range never being negative.
  const auto read = field.substr(static_cast<std::size_t>(range->location),
                                 static_cast<std::size_t>(range->length));
  EXPECT_TRUE(KeyboardWordEdit::matches(read, word));
}

}  // namespace
}  // namespace kavrin

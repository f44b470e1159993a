// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/custom_vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrin {
namespace {

using Words = std::set<std::u16string>;
constexpr auto en = KeyboardLanguage::english;
constexpr auto ru = KeyboardLanguage::russian;

// Because `expected` is a set, a case fixes which words come out but says nothing about their
// order or how often each occurred.
struct VocabularyCase {
  // Becomes the last part of the generated test name, so it must be unique within the list and use
  // only ASCII letters, digits and underscores.
  const char* name;
  std::u16string text;
  KeyboardLanguage language;
  Words expected;
};

class CustomVocabularyTest : public testing::TestWithParam<VocabularyCase> {};

TEST_P(CustomVocabularyTest, ParsesPersonalWords) {
  const auto& c = GetParam();
  EXPECT_EQ(CustomVocabulary::words(c.text, c.language), c.expected);
}

// A token is kept or dropped whole, never trimmed to its valid part: "e-mail" does not yield
// "mail", and a lone surrogate after "ab" loses "ab" while "cd" survives. In "lengths", one letter
// is too short and 33 are too many, while 32 pass; "ok" shows that two are enough. Letters must
// belong to the given language, and results are lower-case and composed, so "e" plus U+0301 comes
// back as the single unit U+00E9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomVocabularyTest,
    testing::Values(
        VocabularyCase{
            "separators", u"Hello, world;  foo\nbar", en, {u"hello", u"world", u"foo", u"bar"}},
        VocabularyCase{"otherSeparators",
                       u"one\u2028two\u00A0three\u0085four\rfive\vsix",
                       en,
                       {u"one", u"two", u"three", u"four", u"five", u"six"}},
        VocabularyCase{"lengths",
                       u"a " + std::u16string(33, u'b') + u" " + std::u16string(32, u'c'),
                       en,
                       {std::u16string(32, u'c')}},
        VocabularyCase{"nonLetters", u"e-mail don't abc123 ok", en, {u"ok"}},
        VocabularyCase{"russian",
                       u"\u041F\u0440\u0438\u0432\u0435\u0442, \u041C\u0438\u0440",
                       ru,
                       {u"\u043F\u0440\u0438\u0432\u0435\u0442", u"\u043C\u0438\u0440"}},
        VocabularyCase{"russianForEnglish",
                       u"\u041F\u0440\u0438\u0432\u0435\u0442, \u041C\u0438\u0440",
                       en,
                       {}},
        VocabularyCase{"englishForRussian", u"hello", ru, {}},
        VocabularyCase{"yo", u"\u0401\u043B\u043A\u0430", ru, {u"\u0451\u043B\u043A\u0430"}},
        VocabularyCase{"ukrainianLetter", u"\u0456\u043C\u044F", ru, {}},
        VocabularyCase{"mixedScriptForEnglish", u"hi\u0436", en, {}},
        VocabularyCase{"french", u"caf\u00E9", KeyboardLanguage::french, {u"caf\u00E9"}},
        VocabularyCase{"decomposedFrench", u"cafe\u0301", KeyboardLanguage::french, {u"caf\u00E9"}},
        VocabularyCase{
            "decomposedRussianShortI", u"\u0438\u0306\u043E\u0434", ru, {u"\u0439\u043E\u0434"}},
        VocabularyCase{"german", u"Stra\u00DFe", KeyboardLanguage::german, {u"stra\u00DFe"}},
        VocabularyCase{"collapse", u"Word word WORD", en, {u"word"}},
        VocabularyCase{"empty", u"", en, {}}, VocabularyCase{"onlySeparators", u" ,;\n\t", en, {}},
        VocabularyCase{
            "loneSurrogate", std::u16string(u"ab") + char16_t(0xD800) + u" cd", en, {u"cd"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 200,000 repeats of six units plus the long tail make 2.2 million units, enough for quadratic
// work to make the run drag noticeably.
TEST(CustomVocabularyTest, HugeTextIsParsedLinearly) {
  std::u16string text;
  for (int i = 0; i < 200000; ++i) text += u"word, ";
  // Follows the last space, so it is a token of its own, far over the 32-letter limit, and must
  // add nothing to the result.
  text += std::u16string(1'000'000, u'x');
  EXPECT_EQ(CustomVocabulary::words(text, en), Words{u"word"});
}

}  // namespace
}  // namespace kavrin

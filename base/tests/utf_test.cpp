// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/base/utf.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <random>
#include <string>
#include <vector>

namespace kavrin::utf {
namespace {

// ICU is the reference the decoder must agree with (it follows the same practice).
std::u16string icuFromUtf8(std::string_view text) {
  // UTF-16 never needs more units than the UTF-8 has bytes; the extra one leaves room for the
  // terminator ICU writes. The string is cut to the real length afterwards.
  std::u16string out(text.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                       &status);
  EXPECT_TRUE(U_SUCCESS(status));
  out.resize(static_cast<std::size_t>(length));
  return out;
}

TEST(Utf8Decode, StepsOverWellAndIllFormedSequences) {
  struct Case {
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
    bool valid;
  };
  // The ill-formed cases pin the length as well as the replacement: E0 80 80 takes one byte,
  // because 80 is already outside the range allowed after E0, while E2 82 before "A" takes two.
  // That literal is split so that the hex escape does not swallow the "A".
  const std::vector<Case> cases = {
      {"A", U'A', 1, true},
      {"\xD0\xBF", U'п', 2, true},
      {"\xE2\x82\xAC", U'€', 3, true},
      {"\xF0\x9F\x98\x80", U'😀', 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"\x80", kReplacement, 1, false},              // a continuation alone
      {"\xC0\x80", kReplacement, 1, false},          // overlong lead
      {"\xE0\x80\x80", kReplacement, 1, false},      // overlong three-byte form
      {"\xED\xA0\x80", kReplacement, 1, false},      // a surrogate
      {"\xF4\x90\x80\x80", kReplacement, 1, false},  // above U+10FFFF
      {"\xF5\x80", kReplacement, 1, false},
      {"\xE2\x82"
       "A",
       kReplacement, 2, false},                  // maximal subpart: two bytes, one U+FFFD
      {"\xF0\x9F\x98", kReplacement, 3, false},  // cut off by the end
  };
  for (const Case& c : cases) {
    const Utf8Step step = decodeUtf8(c.bytes);
    EXPECT_EQ(step.codePoint, c.codePoint) << c.bytes;
    EXPECT_EQ(step.length, c.length) << c.bytes;
    EXPECT_EQ(step.valid, c.valid) << c.bytes;
  }
  // Not at the end yet: an unfinished sequence waits for more.
  EXPECT_EQ(decodeUtf8("\xF0\x9F\x98", false).length, 0u);
  // The third byte is present and wrong, so there is nothing to wait for: the two good bytes are
  // taken even though the end is not reached.
  EXPECT_EQ(decodeUtf8("\xF0\x9F\x41", false).length, 2u);
  EXPECT_EQ(decodeUtf8("", true).length, 0u);
}

TEST(Utf8Decode, AgreesWithIcuOnRandomBytes) {
  // The fixed seed gives the same texts on each run, so a reported round can be repeated.
  std::mt19937 random(8);
  // Bytes weighted towards the interesting ones: leads, continuations and ASCII.
  const std::vector<unsigned char> alphabet = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                               0xBF, 0xC0, 0xC2, 0xD0, 0xDF, 0xE0, 0xE2,
                                               0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    // Lengths run from 0 to 11, so empty texts and sequences cut off by the end come up too.
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k)
      text.push_back(static_cast<char>(alphabet[random() % alphabet.size()]));
    ASSERT_EQ(utf8ToUtf16(text), icuFromUtf8(text)) << round;
    // Checks the UTF-32 path against the same reference by encoding its code points as UTF-16.
    const std::u32string points = utf8ToUtf32(text);
    std::u16string again;
    for (char32_t c : points) appendUtf16(again, c);
    ASSERT_EQ(again, icuFromUtf8(text)) << round;
    // Ill-formed text cannot survive the round trip, since its bad bytes come back as EF BF BD,
    // while well-formed text returns byte for byte. Equality is thus a second way to tell whether
    // the text was well-formed.
    EXPECT_EQ(isWellFormedUtf8(text), utf16ToUtf8(utf8ToUtf16(text)) == text) << round;
  }
}

TEST(Utf16, LoneSurrogatesStayOrBecomeReplacement) {
  // The literals are split because "b" and "c" are hex digits and would otherwise be read as part
  // of the escape before them.
  const std::u16string text =
      u"a\xD83D\xDE00"
      u"b\xD800"
      u"c\xDC00";
  EXPECT_EQ(utf16ToUtf32(text), (std::u32string{U'a', 0x1F600, U'b', 0xD800, U'c', 0xDC00}));
  EXPECT_EQ(utf16ToUtf8(text),
            "a\xF0\x9F\x98\x80"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD");
  EXPECT_FALSE(isWellFormedUtf16(text));
  EXPECT_TRUE(isWellFormedUtf16(u"a\xD83D\xDE00п"));
  // Here a surrogate does not come through as itself: both it and the value just above U+10FFFF
  // become U+FFFD.
  EXPECT_EQ(utf32ToUtf16(std::u32string{U'п', 0x1F600, 0xD800, 0x110000}),
            u"п\xD83D\xDE00\xFFFD\xFFFD");
  EXPECT_EQ(decodeUtf16(u"\xD83D").valid, false);
  EXPECT_EQ(decodeUtf16(u"\xD83D\xDE00").length, 2u);
}

TEST(Utf8Encode, EveryLengthRoundTrips) {
  // Takes the values on both sides of each change of length, such as U+7FF with two bytes and
  // U+800 with three, and U+FFFF with one UTF-16 unit and U+10000 with two.
  for (char32_t c : {U'\0', U'A', U'\x7F', U'\x80', U'п', U'\x7FF', U'\x800', U'€', U'\xFFFF',
                     U'\x10000', U'😀', U'\x10FFFF'}) {
    std::string bytes;
    appendUtf8(bytes, c);
    ASSERT_EQ(bytes.size(), utf8Length(c));
    const Utf8Step step = decodeUtf8(bytes);
    EXPECT_TRUE(step.valid);
    EXPECT_EQ(step.codePoint, c);
    EXPECT_EQ(step.length, bytes.size());
    std::u16string units;
    appendUtf16(units, c);
    EXPECT_EQ(units.size(), utf16Length(c));
    EXPECT_EQ(utf16ToUtf32(units), std::u32string(1, c));
  }
}

TEST(Utf8Sanitizer, SameResultWhateverTheSplit) {
  // Mixes whole sequences with stray, overlong, surrogate and too large ones, and leads followed
  // by a wrong byte. It ends in F0 9F 98, so `finish` has something left to settle.
  const std::string input =
      "a\xD0\xBF\xFF\xE2\x82\xAC\xF0\x9F\x98\x80\xE0\x80\xED\xA0\x80\xF4\x90\x80\x80"
      "\xD0\xBF\xD1\x80\xD0"
      "A\xD0\xBF\xC2\xC3\xF0\x9F\x98";
  std::string whole;
  {
    Utf8Sanitizer s;
    s.feed(input, whole);
    s.finish(whole);
  }
  // The plain converter has none of the sanitizer's runs or carry, so it serves as an independent
  // check of the single-chunk result.
  EXPECT_EQ(utf8ToUtf16(whole), utf8ToUtf16(input));
  EXPECT_TRUE(isWellFormedUtf8(whole));
  EXPECT_EQ(sanitizeUtf8(input), whole);
  // Tries each pair of cuts, equal ones and those at the ends included, so chunks may be empty and
  // one sequence may be spread over three of them.
  for (std::size_t a = 0; a <= input.size(); ++a) {
    for (std::size_t b = a; b <= input.size(); ++b) {
      Utf8Sanitizer s;
      std::string out;
      s.feed(std::string_view(input).substr(0, a), out);
      s.feed(std::string_view(input).substr(a, b - a), out);
      s.feed(std::string_view(input).substr(b), out);
      s.finish(out);
      ASSERT_EQ(out, whole) << a << " " << b;
    }
  }
}

}  // namespace
}  // namespace kavrin::utf

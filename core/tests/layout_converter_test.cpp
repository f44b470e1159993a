// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/layout_converter.h"

#include <gtest/gtest.h>

#include <random>

#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using D = LayoutDirection;

// The conversion rule applied one extended grapheme cluster at a time, written from its
// definition with no tables: what the fast paths must agree with.
std::u16string referenceConvert(std::u16string_view text, D d) {
  const bool toRussian = d == D::englishToRussian;
  const auto& table =
      toRussian ? LayoutConverter::englishToRussian() : LayoutConverter::russianToEnglish();
  std::u16string out;
  for (std::u16string_view c : unicode::graphemes(text)) {
    const std::u16string l = unicode::toLower(c);
    const bool eligible =
        l.size() == 1 &&
        (unicode::isAlphabetic(l[0]) ||
         (toRussian && std::u16string_view(u"[];'").find(l[0]) != std::u16string_view::npos));
    auto it = eligible ? table.find(l[0]) : table.end();
    if (it == table.end()) {
      out += c;
    } else {
      const std::u16string e(1, it->second);
      out += unicode::isUppercaseCharacter(c) ? unicode::toUpper(e) : e;
    }
  }
  return out;
}

// Letters of either table in the text, counted cluster by cluster.
std::pair<std::size_t, std::size_t> referenceCounts(std::u16string_view text) {
  std::size_t e = 0, r = 0;
  for (std::u16string_view c : unicode::graphemes(text)) {
    const std::u16string l = unicode::toLower(c);
    if (l.size() != 1 || !unicode::isAlphabetic(l[0])) continue;
    e += LayoutConverter::englishToRussian().contains(l[0]);
    r += LayoutConverter::russianToEnglish().contains(l[0]);
  }
  return {e, r};
}

TEST(LayoutConverterTest, Tables) {
  EXPECT_EQ(LayoutConverter::english().size(), 34u);
  EXPECT_EQ(LayoutConverter::russian().size(), 34u);
  EXPECT_EQ(LayoutConverter::englishToRussian().size(), 34u);
  EXPECT_EQ(LayoutConverter::russianToEnglish().size(), 34u);
  EXPECT_EQ(LayoutConverter::englishToRussian().at(u'`'), u'ё');
  EXPECT_EQ(LayoutConverter::englishToRussian().at(u'/'), u'.');
  EXPECT_EQ(LayoutConverter::russianToEnglish().at(u'.'), u'/');
  // Built from the detector's key maps; these are the keys as a user sees them.
  EXPECT_EQ(LayoutConverter::english(), u"`qwertyuiop[]asdfghjkl;'zxcvbnm,./");
  EXPECT_EQ(LayoutConverter::russian(), u"ёйцукенгшщзхъфывапролджэячсмитьбю.");
}

// Wherever the detector reads a key in both layouts, the converter pairs the same two
// characters; the converter's pairs are exactly those plus the slash key's full stop.
TEST(LayoutConverterTest, PairsAgreeWithTheDetectorsKeyMaps) {
  std::size_t shared = 0;
  for (const auto& [code, english] : LanguageDetector::englishMap()) {
    auto russian = LanguageDetector::russianMap().find(code);
    if (russian == LanguageDetector::russianMap().end()) continue;
    ++shared;
    ASSERT_TRUE(LayoutConverter::englishToRussian().contains(english)) << code;
    EXPECT_EQ(LayoutConverter::englishToRussian().at(english), russian->second) << code;
    EXPECT_EQ(LayoutConverter::russianToEnglish().at(russian->second), english) << code;
  }
  EXPECT_EQ(shared + 1, LayoutConverter::englishToRussian().size());
  EXPECT_EQ(LayoutConverter::englishToRussian().at(u'/'), u'.');
}

// The getters answer for the input so far, its undecided tail included, whenever asked.
TEST(LayoutLetterCounterTest, GettersCountTheUndecidedTail) {
  LayoutLetterCounter counter;
  counter.add("ab\xD0");  // an unfinished sequence waits for the next chunk
  EXPECT_EQ(counter.englishLetters(), 2u);
  EXPECT_EQ(counter.russianLetters(), 0u);
  EXPECT_TRUE(counter.sawIllFormedUtf8());
  counter.add("\xBF\xD1\x80");  // "пр"
  EXPECT_EQ(counter.englishLetters(), 2u);
  EXPECT_EQ(counter.russianLetters(), 2u);
  EXPECT_FALSE(counter.sawIllFormedUtf8());
  EXPECT_EQ(counter.direction(), LayoutDirection::englishToRussian);
  counter.add("\xD1\x8F");
  EXPECT_EQ(counter.direction(), LayoutDirection::russianToEnglish);
}

struct Case {
  std::u16string in;
  std::optional<D> direction;
  std::u16string out;
};

TEST(LayoutConverterTest, Conversions) {
  const std::vector<Case> cases = {
      {u"ghbdtn", {}, u"привет"},
      {u"Ghbdtn", {}, u"Привет"},
      {u"руддщ", {}, u"hello"},
      {u"ghbdtn, rfr ltkf?", {}, u"привет, как дела?"},
      {u"[jhjij", {}, u"хорошо"},
      {u",elet", {}, u",удуе"},
      {u"hello мир", {}, u"руддщ мир"},
      {u"ab вг", {}, u"фи вг"},
      {u"123 !?", {}, u"123 !?"},
      {u"hello", D::russianToEnglish, u"hello"},
      {u"Ё", {}, u"`"},
      {u"ю", {}, u"."},
      {u"Х", {}, u"["},
      {u"съешь.", {}, u"c]tim."},
      {u"`,./;'[]", D::englishToRussian, u"`,./жэхъ"},
      {u"", {}, u""},
      {u"line\r\nnext\tÄ", {}, u"дшту\r\nтуче\tÄ"},
      // A letter with a combining mark is not a key: it passes through whole.
      {u"e\u0301ab", {}, u"e\u0301фи"},
      {u"\u041A\u0301\u043E\u0442", {}, u"\u041A\u0301jn"},
      // KELVIN SIGN lowers to "k" and is upper case.
      {u"\u212A", {}, u"Л"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutConverter::convert(c.in, c.direction), c.out) << unicode::toUtf8(c.in);
    EXPECT_EQ(LayoutConverter::convertUtf8(unicode::toUtf8(c.in), c.direction),
              unicode::toUtf8(c.out))
        << unicode::toUtf8(c.in);
  }
  EXPECT_EQ(LayoutConverter::inferredDirection(u"123 !?"), std::nullopt);
  EXPECT_EQ(LayoutConverter::inferredDirection(u"ab вг"), D::englishToRussian);
  EXPECT_EQ(LayoutConverter::inferredDirection(u"a вг"), D::russianToEnglish);
  // Brackets and the like are keys but not letters: they do not count.
  EXPECT_EQ(LayoutConverter::inferredDirection(u"[];' ю"), D::russianToEnglish);
}

// Every code point on its own converts as the rule says; this also holds that the
// converter knows every code point whose lower-case form is a key.
TEST(LayoutConverterTest, EveryCodePointAlone) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::u16string s;
    if (cp < 0x10000) {
      s.push_back(static_cast<char16_t>(cp));
    } else {
      s.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
      s.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    }
    for (D d : {D::englishToRussian, D::russianToEnglish})
      ASSERT_EQ(LayoutConverter::convert(s, d), referenceConvert(s, d))
          << std::hex << static_cast<std::uint32_t>(cp);
  }
}

// Random mixtures of keys, marks, prepends, CR LF, invalid bytes: the table-driven passes
// agree with cluster-by-cluster conversion, and chunking never changes the result.
TEST(LayoutConverterTest, AgreesWithClustersAndChunks) {
  const std::u16string alphabet =
      u"aZk[;'`,./ёЁюХъфЯ.\u0301\u0483\u200D\u0903\u0600\r\n \u212A\u00E9\U0001F600\u05D0";
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    const int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) {
      const std::size_t k = rng() % alphabet.size();
      if (alphabet[k] >= 0xD800 && alphabet[k] <= 0xDBFF) {
        text += std::u16string_view(alphabet).substr(k, 2);
      } else if (alphabet[k] < 0xDC00 || alphabet[k] > 0xDFFF) {
        text += alphabet[k];
      }
    }
    const std::string utf8 = unicode::toUtf8(text);
    for (D d : {D::englishToRussian, D::russianToEnglish}) {
      const std::u16string want = referenceConvert(text, d);
      ASSERT_EQ(LayoutConverter::convert(text, d), want) << utf8;
      const std::string whole = LayoutConverter::convertUtf8(utf8, d);
      ASSERT_EQ(whole, unicode::toUtf8(want)) << utf8;
      // Split at every byte offset pair, in three chunks.
      LayoutStreamConverter stream(d);
      for (std::size_t a = 0; a <= utf8.size(); a += 1 + rng() % 3) {
        const std::size_t b = a + (utf8.size() - a) / 2;
        std::string out;
        stream.convert(std::string_view(utf8).substr(0, a), out);
        stream.convert(std::string_view(utf8).substr(a, b - a), out);
        stream.convert(std::string_view(utf8).substr(b), out);
        stream.finish(out);
        ASSERT_EQ(out, whole) << utf8 << " split " << a << "," << b;
      }
    }
    LayoutLetterCounter counter;
    for (char c : utf8) counter.add(std::string_view(&c, 1));
    ASSERT_EQ(counter.direction(), LayoutConverter::inferredDirection(text)) << utf8;
    ASSERT_EQ(LayoutConverter::inferredDirectionUtf8(utf8),
              LayoutConverter::inferredDirection(text));
  }
}

// Long texts of mostly plain letters, where the block path runs, with the odd mark,
// Prepend, invalid byte or wide character dropped in at random places.
TEST(LayoutConverterTest, LongTextsAgreeWithClusters) {
  const std::u16string plain = u"abcxyzABCXYZ[];',./` фывапролджэхъёЁЮБЯЖ  \n-1";
  const std::u16string rare = u"\u0301\u0483\u0600\u200D\u212A\u0903\u0400\u045F\u00E9";
  std::mt19937 rng(11);
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const int len = 1 + static_cast<int>(rng() % 300);
    const unsigned rareEvery = 5 + rng() % 60;
    for (int i = 0; i < len; ++i)
      text += (rng() % rareEvery == 0) ? rare[rng() % rare.size()] : plain[rng() % plain.size()];
    std::string utf8 = unicode::toUtf8(text);
    if (round % 4 == 0 && !utf8.empty()) utf8[rng() % utf8.size()] = static_cast<char>(0xFF);
    const std::u16string decoded = unicode::fromUtf8(utf8);
    for (D d : {D::englishToRussian, D::russianToEnglish}) {
      const std::u16string want = referenceConvert(decoded, d);
      ASSERT_EQ(LayoutConverter::convert(decoded, d), want) << utf8;
      const std::string whole = LayoutConverter::convertUtf8(utf8, d);
      ASSERT_EQ(unicode::fromUtf8(whole), want) << utf8;
      LayoutStreamConverter stream(d);
      std::string out;
      for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t step = 1 + rng() % 40;
        stream.convert(std::string_view(utf8).substr(at, step), out);
        at += step;
      }
      stream.finish(out);
      ASSERT_EQ(out, whole) << utf8;
    }
    const auto [e, r] = referenceCounts(decoded);
    LayoutLetterCounter counter;
    for (std::size_t at = 0; at < utf8.size(); at += 33)
      counter.add(std::string_view(utf8).substr(at, 33));
    ASSERT_EQ(counter.englishLetters(), e) << utf8;
    ASSERT_EQ(counter.russianLetters(), r) << utf8;
  }
}

// Texts long enough that the counting runs over many thousands of blocks in one call.
TEST(LayoutConverterTest, CountsOfLongTextsCountedWhole) {
  const std::u16string plain = u"abcxyzABCXYZ[];',./` фывапролджэхъёЁЮБЯЖ  \n-1\u0400\u045F";
  std::mt19937 rng(13);
  for (int round = 0; round < 6; ++round) {
    std::u16string text;
    const int len = 20000 + static_cast<int>(rng() % 40000);
    for (int i = 0; i < len; ++i) text += plain[rng() % plain.size()];
    if (round % 2 == 1) text[rng() % text.size()] = u'\u0301';
    const std::string utf8 = unicode::toUtf8(text);
    const auto [e, r] = referenceCounts(text);
    LayoutLetterCounter counter;
    counter.add(utf8);
    ASSERT_EQ(counter.englishLetters(), e);
    ASSERT_EQ(counter.russianLetters(), r);
  }
}

TEST(LayoutConverterTest, CounterTellsIllFormedUtf8) {
  std::string longText;
  while (longText.size() < 5000) longText += "ghbdtn руддщ ";
  std::string longBad = longText;
  longBad[3001] = static_cast<char>(0xC0);
  struct Case {
    std::vector<std::string> chunks;
    bool illFormed;
  };
  const Case cases[] = {
      {{""}, false},
      {{"abc", "\xD0\xB9"}, false},
      {{"ab\xD0", "\xB9z"}, false},  // a sequence split between chunks
      {{"\xFF"}, true},
      {{"ab\xD0"}, true},  // cut short by the end
      {{"\xED\xA0\x80"}, true},
      {{longText}, false},
      {{longBad}, true},
  };
  for (const auto& c : cases) {
    LayoutLetterCounter counter;
    for (const auto& chunk : c.chunks) counter.add(chunk);
    EXPECT_EQ(counter.sawIllFormedUtf8(), c.illFormed) << c.chunks[0].substr(0, 20);
  }
}

TEST(LayoutConverterTest, InvalidUtf8IsKeptAndMatchesReplacement) {
  const std::vector<std::string> inputs = {
      "ab\xFF"
      "cd",
      "\xD0"
      "a",
      "\xE2\x84"
      "a",
      "a\xCC",
      "\xF0\x9F\x98",
      "q\xED\xA0\x80w",
      "\xC0\xAF"
      "z"};
  for (const std::string& in : inputs) {
    for (D d : {D::englishToRussian, D::russianToEnglish}) {
      const std::string out = LayoutConverter::convertUtf8(in, d);
      EXPECT_EQ(unicode::fromUtf8(out), LayoutConverter::convert(unicode::fromUtf8(in), d)) << in;
    }
  }
  EXPECT_EQ(LayoutConverter::convertUtf8("ab\xFF"
                                         "cd"),
            "фи\xFF"
            "св");
}

TEST(LayoutConverterTest, StreamCarriesAMarkAcrossChunks) {
  LayoutStreamConverter stream(D::englishToRussian);
  std::string out;
  stream.convert("ab", out);
  stream.convert("\xCC", out);  // first byte of U+0301
  stream.convert(
      "\x81"
      "c",
      out);
  stream.finish(out);
  EXPECT_EQ(out,
            "ф"
            "b\xCC\x81"
            "с");
  LayoutLetterCounter counter;
  counter.add("ghbdtn ");
  counter.add("мир");
  EXPECT_EQ(counter.englishLetters(), 6u);
  EXPECT_EQ(counter.russianLetters(), 3u);
  EXPECT_EQ(counter.direction(), D::englishToRussian);
  EXPECT_EQ(LayoutLetterCounter().direction(), std::nullopt);
}

}  // namespace
}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/language_table.h"

#include <gtest/gtest.h>

#include <set>

#include "kavrin/core/custom_vocabulary.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/spelling_repair.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;

// What every row must hold for the layers that read it.
TEST(LanguageTableTest, EveryRowIsComplete) {
  std::set<std::string_view> codes, layouts, names;
  ASSERT_EQ(languageTable().size(), kKeyboardLanguageCount);
  for (const LanguageInfo& row : languageTable()) {
    SCOPED_TRACE(std::string(row.code));
    EXPECT_EQ(&languageInfo(row.language), &row);
    EXPECT_EQ(row.code.size(), 2u);
    EXPECT_TRUE(codes.insert(row.code).second);
    EXPECT_TRUE(layouts.insert(row.xkbLayout).second);
    EXPECT_TRUE(names.insert(row.englishName).second);
    EXPECT_FALSE(row.nativeName.empty());
    EXPECT_EQ(languageInfoForCode(row.code), &row);
    EXPECT_EQ(languageInfoForXkbLayout(row.xkbLayout), &row);
    EXPECT_EQ(languageInfoForDictionary(row.dictionary), &row);
    EXPECT_EQ(keyboardLanguageFromRaw(row.code), row.language);
    EXPECT_EQ(rawValue(row.language), row.code);
    EXPECT_EQ(shortName(row.language), row.shortName);
    EXPECT_FALSE(LanguageDetector::words(row.language).empty());
    // Every letter of the key map and of the rows belongs to the alphabet, and every
    // built-in word is written in it.
    std::set<char16_t> seen;
    for (const LanguageKey& key : row.keys) {
      EXPECT_TRUE(seen.insert(key.character).second) << "twice: " << key.keyCode;
      if (unicode::isAlphabetic(key.character)) {
        EXPECT_NE(row.alphabet.find(key.character), std::u16string_view::npos) << key.keyCode;
      }
    }
    for (std::u32string_view line : row.rows)
      for (char32_t c : line)
        EXPECT_NE(row.alphabet.find(static_cast<char16_t>(c)), std::u16string_view::npos);
    for (const std::u16string& word : LanguageDetector::words(row.language))
      EXPECT_EQ(CustomVocabulary::words(word, row.language).size(), 1u) << unicode::toUtf8(word);
  }
}

TEST(LanguageTableTest, LookupsByLayoutAndDictionary) {
  EXPECT_EQ(languageInfoForXkbLayout("ua")->language, L::ukrainian);
  EXPECT_EQ(languageInfoForXkbLayout("gb")->language, L::english);
  EXPECT_EQ(languageInfoForXkbLayout("latam")->language, L::spanish);
  EXPECT_EQ(languageInfoForXkbLayout("g"), nullptr);
  EXPECT_EQ(languageInfoForXkbLayout(""), nullptr);
  EXPECT_EQ(languageInfoForDictionary("uk_UA")->language, L::ukrainian);
  EXPECT_EQ(languageInfoForDictionary("RU-ru")->language, L::russian);
  EXPECT_EQ(languageInfoForDictionary("en_US")->language, L::english);
  EXPECT_EQ(languageInfoForDictionary("pt_BR"), nullptr);
  EXPECT_EQ(languageInfoForDictionary("_US"), nullptr);
  EXPECT_EQ(languageInfoForCode("UK"), nullptr);
  EXPECT_EQ(keyboardLanguageFromRaw(u"uk"), L::ukrainian);
  EXPECT_EQ(nativeName(L::ukrainian), "Українська");
}

// The XKB "ua" layout: the Russian keys but for і ї є ґ and the apostrophe.
TEST(LanguageTableTest, UkrainianKeyMap) {
  const LanguageDetector detector;
  const auto presses = detector.physicalPresses(u"ghbdsn", L::english);
  ASSERT_TRUE(presses);
  EXPECT_EQ(WordResolver::markedText(*presses, L::ukrainian), u"привіт");
  EXPECT_EQ(WordResolver::markedText(*presses, L::russian), u"привыт");
  // ] ' \ ` are ї є ґ and the apostrophe; upper case is carried.
  const auto more = detector.physicalPresses(u"]'\\`", L::english);
  ASSERT_TRUE(more);
  EXPECT_EQ(WordResolver::markedText(*more, L::ukrainian), u"їєґ'");
  const auto back = detector.physicalPresses(u"Ґанок", L::ukrainian);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->front(), (PhysicalKeyPress{43, true}));
  EXPECT_EQ(WordResolver::markedText(*back, L::english), u"\\fyjr");
}

TEST(LanguageTableTest, UkrainianResolution) {
  const LanguageSet enUk = {L::english, L::ukrainian};
  const LanguageSet enRuUk = {L::english, L::russian, L::ukrainian};
  struct Case {
    std::u16string word;
    L current;
    LanguageSet languages;
    std::u16string text;
    L language;
  };
  const std::vector<Case> cases = {
      {u"ghbdsn", L::english, enUk, u"привіт", L::ukrainian},
      {u"Ghbdsn/", L::english, enUk, u"Привіт.", L::ukrainian},
      {u"ntrcn", L::english, enUk, u"текст", L::ukrainian},
      {u"руддщ", L::ukrainian, enUk, u"hello", L::english},
      // With Russian too: each reading goes to the language that knows it.
      {u"ghbdsn", L::english, enRuUk, u"привіт", L::ukrainian},
      {u"ghbdtn", L::english, enRuUk, u"привет", L::russian},
      // Typed with the Russian layout, the Ukrainian word is found through the keys.
      {u"привыт", L::russian, enRuUk, u"привіт", L::ukrainian},
      // A Russian word typed with the Ukrainian layout keeps its text and takes its layout.
      {u"привет", L::ukrainian, enRuUk, u"привет", L::russian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(unicode::toUtf8(c.word));
    const auto r = WordResolver::resolve(c.word, c.current, c.languages, {}, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, c.text);
    EXPECT_EQ(r->language, c.language);
  }
  // Both Cyrillic layouts type "текст": one family of layouts agreeing on the text is no
  // tie, the word is corrected (to the first of them).
  const auto same = WordResolver::resolve(u"ntrcn", L::english, enRuUk, {}, {});
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->corrected);
  EXPECT_EQ(same->text, u"текст");
  EXPECT_EQ(same->language, L::russian);
  // Different words rated alike are a tie: a personal word in each leaves the keys alone.
  CustomWords personal = {{L::russian, {u"сыр"}}, {L::ukrainian, {u"сір"}}};
  const auto tie = WordResolver::resolve(u"cshr", L::english, enRuUk, personal, {});
  ASSERT_TRUE(tie);
  EXPECT_FALSE(tie->corrected);
}

TEST(LanguageTableTest, UkrainianPersonalWordsAndRepair) {
  EXPECT_EQ(CustomVocabulary::words(u"Їжак, ґанок; привіт", L::ukrainian),
            (std::set<std::u16string>{u"їжак", u"ґанок", u"привіт"}));
  // Russian letters are not Ukrainian and the other way round; Latin holds no Cyrillic.
  EXPECT_TRUE(CustomVocabulary::words(u"съел", L::ukrainian).empty());
  EXPECT_TRUE(CustomVocabulary::words(u"їжак", L::russian).empty());
  EXPECT_TRUE(CustomVocabulary::words(u"їжак", L::english).empty());
  EXPECT_EQ(CustomVocabulary::words(u"über", L::german).size(), 1u);
  // The table switches repair off for Ukrainian: the dictionary is not even asked.
  bool asked = false;
  const auto suggest = [&asked](std::u16string_view) -> std::optional<std::u16string> {
    asked = true;
    return u"привіт";
  };
  EXPECT_FALSE(SpellingRepair::corrected(u"пивіт", L::ukrainian, {}, suggest));
  EXPECT_FALSE(asked);
  EXPECT_EQ(
      SpellingRepair::corrected(u"првиет", L::russian, {},
                                [](std::u16string_view) { return std::u16string(u"привет"); }),
      u"привет");
}

}  // namespace
}  // namespace kavrin

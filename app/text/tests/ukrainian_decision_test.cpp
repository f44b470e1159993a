// SPDX-License-Identifier: GPL-3.0-or-later
// Ukrainian beside English and Russian, decided over the real Hunspell dictionaries
// (Debian's hunspell-uk): the decision the typing monitor, the input method and
// --fix-layout make. Russian and Ukrainian share most keys, so with both enabled a word
// must still go to the language that knows it, and words typed right stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kavrin/core/unicode.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/monitor/word_decision.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;

const LanguageSet kEnUk = {L::english, L::ukrainian};
const LanguageSet kEnRuUk = {L::english, L::russian, L::ukrainian};

class UkrainianDecision : public ::testing::Test {
 protected:
  static WordDecision& decision() {
    static linux_desktop::HunspellSpellChecker spell(
        std::vector<std::filesystem::path>{"/usr/share/hunspell"});
    static WordDecision instance(spell);
    return instance;
  }
  // The word as the monitor writes it, and the language it leaves selected.
  static std::pair<std::u16string, L> decide(std::u16string_view word, L current,
                                             const LanguageSet& languages) {
    auto resolution = decision().resolve(word, current, languages, {});
    if (!resolution) return {std::u16string(word), current};
    return {std::u16string(word.substr(0, word.size() - resolution->original.size())) +
                decision().replacement(*resolution, {}),
            resolution->language};
  }

  struct Case {
    std::u16string_view typed;
    L current;
    std::u16string_view meant;
    L language;
  };
  static void check(const std::vector<Case>& cases, const LanguageSet& languages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(unicode::toUtf8(c.typed));
      const auto [text, language] = decide(c.typed, c.current, languages);
      EXPECT_EQ(unicode::toUtf8(text), unicode::toUtf8(c.meant));
      EXPECT_EQ(language, c.language);
    }
  }
};

TEST_F(UkrainianDecision, TheDictionaryIsFound) {
  EXPECT_EQ(decision().dictionaryIdentifier(L::ukrainian), "uk_UA");
  EXPECT_TRUE(decision().isKnownWord(u"привіт", L::ukrainian));
  EXPECT_FALSE(decision().isKnownWord(u"привет", L::ukrainian));
}

TEST_F(UkrainianDecision, EnglishAndUkrainian) {
  check(
      {
          {u"ghbdsn", L::english, u"привіт", L::ukrainian},
          {u"Ghbdsn", L::english, u"Привіт", L::ukrainian},
          {u"ghbdsn/", L::english, u"привіт.", L::ukrainian},
          {u"lzre.", L::english, u"дякую", L::ukrainian},
          {u"rkfdsfnehf", L::english, u"клавіатура", L::ukrainian},  // built-in
          {u"vscnj", L::english, u"місто", L::ukrainian},            // dictionary
          {u"Rb]d", L::english, u"Київ", L::ukrainian},              // a proper name
          {u"руддщ", L::ukrainian, u"hello", L::english},
          {u"цщкдв", L::ukrainian, u"world", L::english},
          // Typed right, they stay.
          {u"привіт", L::ukrainian, u"привіт", L::ukrainian},
          {u"hello", L::english, u"hello", L::english},
          {u"the", L::english, u"the", L::english},
          {u"місто", L::ukrainian, u"місто", L::ukrainian},
      },
      kEnUk);
}

TEST_F(UkrainianDecision, RussianAndUkrainianTogether) {
  check(
      {
          // The same keys read a Russian and a Ukrainian word: each goes to its own.
          {u"ghbdsn", L::english, u"привіт", L::ukrainian},
          {u"ghbdtn", L::english, u"привет", L::russian},
          {u"lzre.", L::english, u"дякую", L::ukrainian},
          {u"cgfcb,j", L::english, u"спасибо", L::russian},
          // Typed with the sibling layout, the word is put in its own.
          {u"привыт", L::russian, u"привіт", L::ukrainian},
          {u"ghbdsn", L::russian, u"ghbdsn", L::russian},
          // Words typed right stay, in both Cyrillic layouts, short ones too.
          {u"ты", L::russian, u"ты", L::russian},
          {u"мы", L::russian, u"мы", L::russian},
          {u"вы", L::russian, u"вы", L::russian},
          {u"это", L::russian, u"это", L::russian},
          {u"сыр", L::russian, u"сыр", L::russian},
          {u"привет", L::russian, u"привет", L::russian},
          {u"ти", L::ukrainian, u"ти", L::ukrainian},
          {u"ми", L::ukrainian, u"ми", L::ukrainian},
          {u"це", L::ukrainian, u"це", L::ukrainian},
          {u"він", L::ukrainian, u"він", L::ukrainian},
          {u"місто", L::ukrainian, u"місто", L::ukrainian},
          {u"текст", L::ukrainian, u"текст", L::ukrainian},
          {u"текст", L::russian, u"текст", L::russian},
          // English stays English.
          {u"hello", L::english, u"hello", L::english},
          {u"the", L::english, u"the", L::english},
          {u"is", L::english, u"is", L::english},
      },
      kEnRuUk);
  // A word both Cyrillic layouts type alike is corrected, not left as a tie.
  const auto [text, language] = decide(u"ntrcn", L::english, kEnRuUk);
  EXPECT_EQ(text, u"текст");
  EXPECT_TRUE(language == L::russian || language == L::ukrainian);
}

}  // namespace
}  // namespace kavrin

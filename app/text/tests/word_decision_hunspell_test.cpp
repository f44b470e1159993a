// WordDecision over the real Hunspell dictionaries: the decision the typing monitor and
// the text command line make on Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/monitor/word_decision.h"

namespace kavrin {
namespace {

const LanguageSet kEnRu = {KeyboardLanguage::english, KeyboardLanguage::russian};

// The real dictionaries: the decision the typing monitor makes on Linux.
class HunspellDecision : public ::testing::Test {
 protected:
  static WordDecision& decision() {
    static linux_desktop::HunspellSpellChecker spell(
        std::vector<std::filesystem::path>{"/usr/share/hunspell"});
    static WordDecision instance(spell);
    return instance;
  }
  std::u16string decide(std::u16string_view word, KeyboardLanguage current) {
    auto resolution = decision().resolve(word, current, kEnRu, {});
    if (!resolution) return std::u16string(word);
    return decision().replacement(*resolution, {});
  }
};

TEST_F(HunspellDecision, LayoutAndSpelling) {
  EXPECT_EQ(decide(u"ghbdtn", KeyboardLanguage::english), u"привет");
  EXPECT_EQ(decide(u"rjirf", KeyboardLanguage::english), u"кошка");    // dictionary only
  EXPECT_EQ(decide(u"Vjcrdf", KeyboardLanguage::english), u"Москва");  // a proper name
  EXPECT_EQ(decide(u"руддщ", KeyboardLanguage::russian), u"hello");
  EXPECT_EQ(decide(u"hello", KeyboardLanguage::english), u"hello");
  EXPECT_EQ(decide(u"Helo", KeyboardLanguage::english), u"Hello");
  EXPECT_EQ(decide(u"превет", KeyboardLanguage::russian), u"привет");
  EXPECT_EQ(decide(u"USB", KeyboardLanguage::english), u"USB");
  EXPECT_EQ(decision().dictionaryIdentifier(KeyboardLanguage::english), "en_US");
  EXPECT_EQ(decision().dictionaryIdentifier(KeyboardLanguage::russian), "ru_RU");
}

}  // namespace
}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// The short words right before a corrected word change with it, in the same verified edit:
// the field checks cover the whole range and the undo key takes all of it back.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;

class EarlierWordsTest : public MonitorFixture {
 protected:
  void SetUp() override {
    monitor->learnFromUndo = [] { return true; };
    monitor->undoKeyEnabled = [] { return true; };
    monitor->learnWord = [this](KeyboardLanguage language, const std::u16string& word) {
      learned.push_back({language, word});
      personal[language].insert(word);
    };
    ASSERT_TRUE(monitor->start());
  }

  // Types the words with the current layout, each ended by a Space (a "\n" in `words`
  // is typed as Return).
  void typeWords(std::string_view words) {
    std::string word;
    auto end = [&](std::uint16_t key) {
      if (!word.empty()) ASSERT_TRUE(desktop->typeText(std::string_view(word)));
      word.clear();
      desktop->typeKey(key);
      desktop->advance(0.05);
    };
    for (char c : words) {
      if (c == ' ')
        end(keys::space);
      else if (c == '\n')
        end(keys::returnKey);
      else
        word.push_back(c);
    }
    if (!word.empty()) end(keys::space);
  }

  std::vector<std::pair<KeyboardLanguage, std::u16string>> learned;
};

struct EarlierCase {
  const char* name;
  const char* before;  // the field before typing
  const char* typed;   // with the US layout
  const char* after;
  int corrections;
};

class EarlierWordsTable : public EarlierWordsTest,
                          public ::testing::WithParamInterface<EarlierCase> {};

TEST_P(EarlierWordsTable, ChangeInTheSameEdit) {
  const EarlierCase& c = GetParam();
  sim::Element& field = focusedField(unicode::fromUtf8(c.before));
  typeWords(c.typed);
  EXPECT_EQ(text(field), c.after);
  EXPECT_EQ(corrections, c.corrections);
  EXPECT_EQ(desktop->logCount("Verified word edit applied"),
            static_cast<std::size_t>(c.corrections));
  EXPECT_EQ(layout(), c.corrections > 0 ? kRussian : kUS);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlierWordsTable,
    ::testing::Values(
        // "z" is "я", "b" is "и": the words of one letter of Russian.
        EarlierCase{"OneLetter", "", "z ghbdtn", "я привет ", 1},
        EarlierCase{"TwoWords", "", "b z ghbdtn", "и я привет ", 1},
        EarlierCase{"NoMoreThanTwo", "", "b b z ghbdtn", "b и я привет ", 1},
        EarlierCase{"AfterOtherText", "Say ", "z ghbdtn", "Say я привет ", 1},
        EarlierCase{"CapitalKept", "", "Z ghbdtn", "Я привет ", 1},
        // What reads no Russian word, or stands in another sentence or line, stays.
        EarlierCase{"EnglishWordStays", "", "a ghbdtn", "a привет ", 1},
        EarlierCase{"LongWordStops", "", "z hello ghbdtn", "z hello привет ", 1},
        EarlierCase{"OtherSentence", "", "z. ghbdtn", "z. привет ", 1},
        EarlierCase{"OtherLine", "", "z\nghbdtn", "z\nпривет ", 1},
        EarlierCase{"NothingCorrected", "", "z hello", "z hello ", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EarlierWordsTest, WordsTypedBeforeTheLayoutWasSwitchedJoinTheWordAfterIt) {
  // "Ш" is "I" on the same key: typed with the Russian layout, then the layout switched.
  sim::Element& field = focusedField();
  desktop->setCurrentLayout(kRussian);
  typeWords("Ш");
  desktop->setCurrentLayout(kUS);
  typeWords("hello");
  EXPECT_EQ(text(field), "I hello ");
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(desktop->layoutSelections(), 0);  // the layout stays as the user chose
  // Taken back, nothing is learned: the word itself was not changed.
  desktop->typeKey(keys::pause);
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "Ш hello ");
  EXPECT_TRUE(learned.empty());
}

TEST_F(EarlierWordsTest, TheUndoKeyTakesAllOfItBack) {
  sim::Element& field = focusedField(u"Say ");
  typeWords("b z ghbdtn");
  ASSERT_EQ(text(field), "Say и я привет ");
  desktop->typeKey(keys::pause);
  desktop->advance(0.05);
  EXPECT_EQ(text(field), "Say b z ghbdtn ");
  EXPECT_EQ(field.caret(), static_cast<std::int64_t>(field.text().size()));
  EXPECT_EQ(layout(), kUS);
  // Only the word itself is learned.
  ASSERT_EQ(learned.size(), 1u);
  EXPECT_EQ(learned[0].first, KeyboardLanguage::english);
  EXPECT_EQ(learned[0].second, u"ghbdtn");
}

TEST_F(EarlierWordsTest, TheFieldChecksCoverTheWholeRange) {
  // The word before was changed by someone else between the read and the edit: nothing is
  // written.
  sim::Element& field = focusedField(u"z ghbdtn");
  platform::Field handle = desktop->handle(field);
  field.setText(u"x ghbdtn");
  field.setSelection(8);
  EXPECT_EQ(monitor->replaceVerifiedWord(u"z ghbdtn", u"я привет", handle, 8, 8),
            EventMonitor::WordEditResult::unverified);
  EXPECT_EQ(text(field), "x ghbdtn");

  // A field that refuses the edit keeps all of it, caret in place.
  for (auto behave : std::vector<std::function<void(sim::FieldBehaviour&)>>{
           [](sim::FieldBehaviour& b) { b.refuseWrite = true; },
           [](sim::FieldBehaviour& b) { b.ignoreSelection = true; }}) {
    desktop->clearLog();
    sim::Element& refusing = focusedField(u"z ghbdtn");
    behave(refusing.behaviour());
    desktop->typeKey(keys::space);
    EXPECT_EQ(text(refusing), "z ghbdtn ");
    EXPECT_EQ(refusing.caret(), 9);
    EXPECT_TRUE(desktop->logged("The focused field rejected a verified word edit"));
  }
  EXPECT_EQ(corrections, 0);
}

TEST_F(EarlierWordsTest, APersonalWordBeforeStays) {
  personal[KeyboardLanguage::english] = {u"z"};
  sim::Element& field = focusedField();
  typeWords("z ghbdtn");
  EXPECT_EQ(text(field), "z привет ");
}

}  // namespace
}  // namespace kavrin::testing

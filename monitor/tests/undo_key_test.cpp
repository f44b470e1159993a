// SPDX-License-Identifier: GPL-3.0-or-later
// The undo key (Pause): right after a correction it takes it back and learns the typed
// word; with nothing to take back it converts the word before the caret.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;

// Shared ground for the undo key tests. A test types a word and a boundary, checks the correction,
// then calls pressUndo() and compares field, caret, layout and learned words. The members are
// public because the lambdas in the case tables and correctedWord() reach them through a reference
// from outside the class.
class UndoKeyTest : public MonitorFixture {
 public:
  void SetUp() override {
    // English knows just this one word, and "helllo" has it as its repair, so a spelling
    // correction can be told from a layout correction.
    spell.words["en"] = {u"hello"};
    spell.corrections["en"][u"helllo"] = u"hello";
    // The callbacks read the fields at the moment of the call, so a test can flip learning or
    // undoOn after the monitor has started.
    monitor->learnFromUndo = [this] { return learning; };
    monitor->undoKeyEnabled = [this] { return undoOn; };
    // Does two things: it records the call for the assertions and adds the word to the personal
    // words. Without the second step the monitor would correct the same keys again, and the last
    // check of TakeBack would fail.
    monitor->learnWord = [this](KeyboardLanguage language, const std::u16string& word) {
      learned.push_back({language, word});
      personal[language].insert(word);
    };
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a monitor
    // that did not start.
    ASSERT_TRUE(monitor->start());
  }

  // One press of the undo key; true when the program kept it from the application.
  bool pressUndo(std::uint64_t flags = 0) {
    // The list may already hold keys swallowed earlier in the test, so the answer comes from
    // whether it grew during this press, not from whether it is empty.
    const std::size_t swallowed = desktop->swallowedEvents().size();
    desktop->typeKey(keys::pause, flags);
    desktop->advance(0.05);
    return desktop->swallowedEvents().size() > swallowed;
  }

  // Types `word` with the current layout and ends it with `boundary`.
  void typeWord(const char* word, std::uint16_t boundary = keys::space) {
    // ASSERT_TRUE needs a function returning void and leaves just this helper. The calling test
    // runs on after the failure, which is why the tests check the field text again themselves.
    ASSERT_TRUE(desktop->typeText(std::string_view(word)));
    desktop->typeKey(boundary);
    desktop->advance(0.05);
  }

  bool learning = true;
  bool undoOn = true;
  // Each learnWord call in order, with its language. Empty means the undo key taught nothing.
  std::vector<std::pair<KeyboardLanguage, std::u16string>> learned;
};

// --- taking a correction back --------------------------------------------------------

struct UndoCase {
  const char* name;
  // Current while the word is typed, and expected to be current again after the undo.
  const char* layoutTyped;
  const char* typed;
  std::uint16_t boundary;
  const char* corrected;  // the field after the boundary
  const char* undone;     // the field after the undo key
  KeyboardLanguage learnedIn;
  // The bare word in lower case: typing "Ghbdtn," must teach "ghbdtn", without the capital and the
  // comma.
  const char* learnedWord;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class TakeBack : public UndoKeyTest, public ::testing::WithParamInterface<UndoCase> {};

// Checks the whole round trip: the correction, the undo with its caret and layout, the learned
// word, and then the same keys once more to prove that learning has an effect.
TEST_P(TakeBack, RestoresWhatWasTypedAndLearnsIt) {
  const UndoCase& c = GetParam();
  desktop->setCurrentLayout(c.layoutTyped);
  // The text before the word shows that the edit touches the word alone. Its four characters are
  // also what substr(4) cuts off below.
  sim::Element& field = focusedField(u"Say ");
  typeWord(c.typed, c.boundary);
  // Fatal, because without a correction the key would convert the last word instead and the later
  // checks would mean nothing.
  ASSERT_EQ(text(field), c.corrected);

  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), c.undone);
  // The caret belongs after the boundary, at the very end, counted in UTF-16 units and not in the
  // UTF-8 bytes that text() returns.
  EXPECT_EQ(field.caret(), static_cast<std::int64_t>(field.text().size()));
  EXPECT_EQ(layout(), c.layoutTyped);
  ASSERT_EQ(learned.size(), 1u);
  EXPECT_EQ(learned[0].first, c.learnedIn);
  EXPECT_EQ(unicode::toUtf8(learned[0].second), c.learnedWord);
  EXPECT_TRUE(desktop->logged("Undo key took the last correction back"));

  // Learned: the same keys are not corrected again.
  typeWord(c.typed, c.boundary);
  // The second word is appended as typed: "Say ghbdtn " plus "ghbdtn " gives "Say ghbdtn ghbdtn ".
  // Cutting four bytes is right for the Cyrillic row too, since "Say " is plain ASCII.
  EXPECT_EQ(text(field), std::string(c.undone) + std::string(c.undone).substr(4));
}

// The name of a row becomes part of the test name, so names must be unique and hold just letters,
// digits and underscores. In the layout rows the undo must also bring the layout back; in the
// spelling row it was never switched.
INSTANTIATE_TEST_SUITE_P(
    Table, TakeBack,
    ::testing::Values(UndoCase{"LayoutFixSpace", kUS, "ghbdtn", keys::space, "Say привет ",
                               "Say ghbdtn ", KeyboardLanguage::english, "ghbdtn"},
                      UndoCase{"LayoutFixReturn", kUS, "ghbdtn", keys::returnKey, "Say привет\n",
                               "Say ghbdtn\n", KeyboardLanguage::english, "ghbdtn"},
                      UndoCase{"CapitalisedWithPunctuation", kUS, "Ghbdtn,", keys::space,
                               "Say Привет, ", "Say Ghbdtn, ", KeyboardLanguage::english, "ghbdtn"},
                      UndoCase{"RussianKeysForEnglish", kRussian, "руддщ", keys::space,
                               "Say hello ", "Say руддщ ", KeyboardLanguage::russian, "руддщ"},
                      UndoCase{"SpellingFix", kUS, "helllo", keys::space, "Say hello ",
                               "Say helllo ", KeyboardLanguage::english, "helllo"}),
    [](const auto& info) { return std::string(info.param.name); });

// With learning off the text and layout still go back, but the word does not become personal.
// Typing it again therefore gives "привет " after the restored "ghbdtn ".
TEST_F(UndoKeyTest, LearningOffTakesBackWithoutLearning) {
  learning = false;
  sim::Element& field = focusedField();
  typeWord("ghbdtn");
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(layout(), kUS);
  EXPECT_TRUE(learned.empty());
  // Not learned: the next time the word is corrected again.
  typeWord("ghbdtn");
  EXPECT_EQ(text(field), "ghbdtn привет ");
}

// What may come between the correction and the key, and what the key then does.
struct InterruptedCase {
  const char* name;
  // Runs after the correction and before the undo key. It gets the test itself as well as the
  // field, so a row can press keys on the desktop.
  std::function<void(UndoKeyTest&, sim::Element&)> between;
  bool swallowed;     // the key did something
  const char* after;  // the field after the key
  // Russian where the correction stands, US where the key converted the word back.
  const char* layoutAfter;
};

class Interrupted : public UndoKeyTest, public ::testing::WithParamInterface<InterruptedCase> {};

// A conversion can leave the same text as a take-back, "Say ghbdtn " in both. The empty learned
// list and the absent log line are what tell the two apart.
TEST_P(Interrupted, NothingIsTakenBackOrLearned) {
  const InterruptedCase& c = GetParam();
  sim::Element& field = focusedField(u"Say ");
  typeWord("ghbdtn");
  ASSERT_EQ(text(field), "Say привет ");
  c.between(*this, field);
  desktop->advance(0.05);
  EXPECT_EQ(pressUndo(), c.swallowed);
  EXPECT_EQ(text(field), c.after);
  EXPECT_EQ(layout(), c.layoutAfter);
  EXPECT_TRUE(learned.empty());
  EXPECT_FALSE(desktop->logged("Undo key took the last correction back"));
}

// Rows with a changed field or a moved caret expect the key to pass through with no edit. Rows
// with another key expect a conversion. In RangeSelected the range of 6 units from 4 covers
// exactly "привет", and even that is not edited.
INSTANTIATE_TEST_SUITE_P(
    Table, Interrupted,
    ::testing::Values(
        // The application changed the text without a key: the correction is gone.
        InterruptedCase{"FieldChanged",
                        [](UndoKeyTest&, sim::Element& f) { f.setText(u"Say приветик "); }, false,
                        "Say приветик ", kRussian},
        // A click elsewhere: the key does nothing rather than edit another place.
        InterruptedCase{"CaretMoved", [](UndoKeyTest&, sim::Element& f) { f.setSelection(2); },
                        false, "Say привет ", kRussian},
        InterruptedCase{"RangeSelected",
                        [](UndoKeyTest&, sim::Element& f) { f.setSelection(4, 6); }, false,
                        "Say привет ", kRussian},
        // Another key: nothing to take back any more; the key converts the last word,
        // which teaches nothing.
        InterruptedCase{"AnotherKey",
                        [](UndoKeyTest& t, sim::Element&) { t.desktop->typeKey(keys::escape); },
                        true, "Say ghbdtn ", kUS},
        InterruptedCase{"ShiftPause",
                        [](UndoKeyTest& t, sim::Element&) {
                          // Shift+Pause is not the undo command, so it counts as another key and
                          // ends the chance to take back. The plain Pause that follows converts
                          // the word.
                          t.desktop->typeKey(keys::pause, sim::flags::shift);
                        },
                        true, "Say ghbdtn ", kUS},
        // A second separator: the word is no longer right before the caret.
        InterruptedCase{"AnotherSpace",
                        [](UndoKeyTest& t, sim::Element&) { t.desktop->typeKey(keys::space); },
                        false, "Say привет  ", kRussian}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields that refuse the edit keep what they show; the key reaches the application.
struct RefusedCase {
  const char* name;
  // Changes the behaviour of a field that has already accepted one edit.
  std::function<void(sim::FieldBehaviour&)> refuse;
};

class RefusedWrite : public UndoKeyTest, public ::testing::WithParamInterface<RefusedCase> {};

// Covers both uses of the key on a field that stops accepting edits: first the take-back, then the
// conversion of a word.
TEST_P(RefusedWrite, LeavesTheFieldAsItWas) {
  sim::Element& field = focusedField(u"Say ");
  typeWord("ghbdtn");
  ASSERT_EQ(text(field), "Say привет ");
  // Set after the correction, which has to succeed first: otherwise there would be nothing to take
  // back.
  GetParam().refuse(field.behaviour());
  EXPECT_FALSE(pressUndo());
  EXPECT_EQ(text(field), "Say привет ");
  // 4 for "Say ", 6 for the word and 1 for the space make 11. A length above 0 would mean the
  // failed edit left the word selected, and the next key typed would replace it.
  EXPECT_EQ(field.selection().location, 11);
  EXPECT_EQ(field.selection().length, 0);
  EXPECT_EQ(layout(), kRussian);
  EXPECT_TRUE(learned.empty());

  // The conversion of a word is refused the same way.
  field.setText(u"Say еру", 7);
  // The caret is at 7, right after the word, where an accepting field would turn "еру" into "the".
  // A false result means the key went on to the application.
  EXPECT_FALSE(pressUndo());
  EXPECT_EQ(text(field), "Say еру");
  EXPECT_EQ(field.caret(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedWrite,
    ::testing::Values(
        RefusedCase{"Selection", [](sim::FieldBehaviour& b) { b.refuseSelection = true; }},
        RefusedCase{"SelectionIgnored", [](sim::FieldBehaviour& b) { b.ignoreSelection = true; }},
        RefusedCase{"Text", [](sim::FieldBehaviour& b) { b.refuseWrite = true; }},
        RefusedCase{"NotSettable", [](sim::FieldBehaviour& b) { b.editable = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- converting the last word --------------------------------------------------------

struct ConvertCase {
  const char* name;
  const char* layoutBefore;
  // Put into the field and not typed, so the monitor has no correction to take back and the key
  // must convert.
  const char16_t* text;  // the field, caret at the end
  const char* converted;
  const char* layoutAfter;
};

class ConvertLastWord : public UndoKeyTest, public ::testing::WithParamInterface<ConvertCase> {};

// With the two default languages the second press completes the cycle, so text and layout must be
// exactly those from before. Neither press may teach a word or count as a correction.
TEST_P(ConvertLastWord, ConvertsAndPressedAgainConvertsBack) {
  const ConvertCase& c = GetParam();
  desktop->setCurrentLayout(c.layoutBefore);
  sim::Element& field = focusedField(c.text);
  const std::string before = text(field);

  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), c.converted);
  EXPECT_EQ(field.caret(), static_cast<std::int64_t>(field.text().size()));
  EXPECT_EQ(layout(), c.layoutAfter);

  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), before);
  EXPECT_EQ(layout(), c.layoutBefore);
  EXPECT_TRUE(learned.empty());
  EXPECT_EQ(corrections, 0);
}

// KnownWordToo shows that no dictionary holds a conversion back: "hello" is a known English word
// and still becomes "руддщ". One separator between word and caret is allowed and kept; the
// bracket, the exclamation mark and the capital stay in place as well.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertLastWord,
    ::testing::Values(
        // A word automatic correction leaves alone is converted all the same.
        ConvertCase{"RussianKeysToEnglish", kRussian, u"Say еру", "Say the", kUS},
        ConvertCase{"EnglishKeysToRussian", kUS, u"Say ghbdtn", "Say привет", kRussian},
        ConvertCase{"KnownWordToo", kUS, u"hello", "руддщ", kRussian},
        ConvertCase{"AfterOneSeparator", kUS, u"Say ghbdtn ", "Say привет ", kRussian},
        ConvertCase{"AfterNewLine", kUS, u"Say ghbdtn\n", "Say привет\n", kRussian},
        ConvertCase{"CaseAndPunctuationKept", kUS, u"(Ghbdtn!", "(Привет!", kRussian}),
    [](const auto& info) { return std::string(info.param.name); });

// The first press uses up the correction and learns "ghbdtn". The second finds nothing to take
// back and converts the word although it is now personal, without learning a second time.
TEST_F(UndoKeyTest, AfterTakingBackThePressConvertsAgain) {
  sim::Element& field = focusedField();
  typeWord("ghbdtn");
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "привет ");
  EXPECT_EQ(layout(), kRussian);
  EXPECT_EQ(learned.size(), 1u);
}

// Each press moves to the next reading, the best rated first, and after the last one returns to
// the text as typed: yuk, zuk, нгл, yuk. The layout follows the reading at every step.
TEST_F(UndoKeyTest, MoreLanguagesCycleBestRatedFirst) {
  desktop->addLayout("xkb:de", "de");
  languages = {KeyboardLanguage::english, KeyboardLanguage::russian, KeyboardLanguage::german};
  // The German reading is a personal word, the Russian one is not known at all.
  personal[KeyboardLanguage::german] = {u"zuk"};
  // Leaves "нгл" unknown, so the personal German word is rated above it although Russian comes
  // earlier in the list of languages.
  spell.words["ru"] = {};
  sim::Element& field = focusedField(u"yuk");  // "zuk" on German keys, "нгл" on Russian
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "zuk");
  EXPECT_EQ(layout(), "xkb:de");
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "нгл");
  EXPECT_EQ(layout(), kRussian);
  EXPECT_TRUE(pressUndo());
  EXPECT_EQ(text(field), "yuk");
  EXPECT_EQ(layout(), kUS);
}

// --- when the key is not the program's -----------------------------------------------

struct PassCase {
  const char* name;
  // Returns the field that the test compares. The lambdas spell out the reference as their return
  // type, because a deduced one would be a plain value and not fit this signature.
  std::function<sim::Element&(UndoKeyTest&)> arrange;
  std::uint64_t flags = 0;
};

class PassesOn : public UndoKeyTest, public ::testing::WithParamInterface<PassCase> {};

// Compares the text before and after the press and looks at the last delivered event, which must
// be Pause with the flags it was pressed with.
TEST_P(PassesOn, TheKeyReachesTheApplicationUnchanged) {
  sim::Element& field = GetParam().arrange(*this);
  const std::u16string before = field.text();
  EXPECT_FALSE(pressUndo(GetParam().flags));
  EXPECT_EQ(field.text(), before);
  const auto& delivered = desktop->deliveredEvents();
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.back().event.keyCode, keys::pause);
  EXPECT_EQ(delivered.back().event.flags, GetParam().flags);
  EXPECT_TRUE(learned.empty());
}

// Leaves a correction that a plain Pause would take back, so a row built on it shows that its
// condition stops the key. It uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
// that returns a value.
sim::Element& correctedWord(UndoKeyTest& t) {
  sim::Element& field = t.focusedField();
  EXPECT_TRUE(t.desktop->typeText(std::string_view("ghbdtn")));
  t.desktop->typeKey(keys::space);
  return field;
}

// The first rows have no word to act on. The others have a word or a fresh correction, and a
// modifier, a setting or a protected place keeps the key from being used.
INSTANTIATE_TEST_SUITE_P(
    Table, PassesOn,
    ::testing::Values(
        PassCase{"EmptyField", [](UndoKeyTest& t) -> sim::Element& { return t.focusedField(); }},
        PassCase{"NoLetters",
                 [](UndoKeyTest& t) -> sim::Element& { return t.focusedField(u"12 34"); }},
        PassCase{"CaretInsideWord",
                 [](UndoKeyTest& t) -> sim::Element& {
                   sim::Element& f = t.focusedField(u"ghbdtn");
                   // Between "ghb" and "dtn": letters follow the caret, so no word ends there to
                   // be converted.
                   f.setSelection(3);
                   return f;
                 }},
        PassCase{"ShiftPauseIsAnotherCommand", correctedWord, sim::flags::shift},
        PassCase{"ControlPause", correctedWord, sim::flags::control},
        PassCase{"SwitchedOff",
                 [](UndoKeyTest& t) -> sim::Element& {
                   sim::Element& f = correctedWord(t);
                   // Switched off after the correction, so the setting has to be asked at the time
                   // of the press.
                   t.undoOn = false;
                   return f;
                 }},
        PassCase{"CorrectionOff",
                 [](UndoKeyTest& t) -> sim::Element& {
                   // No correction is involved here: switching correction off must stop the
                   // conversion of the last word too.
                   sim::Element& f = t.focusedField(u"ghbdtn");
                   t.enabled = false;
                   return f;
                 }},
        PassCase{"ExcludedApplication",
                 [](UndoKeyTest& t) -> sim::Element& {
                   sim::Element& f = correctedWord(t);
                   // Excluded after the correction: even the monitor's own earlier edit is not
                   // taken back in an excluded application.
                   t.excluded.insert("com.example.editor");
                   return f;
                 }},
        PassCase{"SecureInput",
                 [](UndoKeyTest& t) -> sim::Element& {
                   sim::Element& f = correctedWord(t);
                   t.desktop->setSecureInput(true);
                   return f;
                 }},
        PassCase{"PasswordField",
                 [](UndoKeyTest& t) -> sim::Element& {
                   sim::Element& f = t.editor.addPasswordField();
                   // The same text is converted in an ordinary field, so the password field is
                   // what makes the difference.
                   f.setText(u"ghbdtn");
                   t.desktop->focus(f);
                   return f;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrin::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The ordinary path: a boundary key held while the word before the caret is replaced.

#include <gtest/gtest.h>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

namespace keys = sim::keys;

// Starts the monitor with the fixture's default languages, English and Russian. Tests change
// dictionaries, personal words, languages or field behaviour after that, press a boundary key, and
// compare the field text, the layout and the number of corrections.
class WordCorrection : public MonitorFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(monitor->start()); }
};

struct BoundaryCase {
  const char* name;
  std::uint16_t key;
  const char* typed;        // typed with the English layout
  const char* before;       // field text before typing
  const char* after;        // field text after the boundary key
  const char* layoutAfter;  // current layout afterwards
  // Also the expected number of sounds and of "Verified word edit applied" log lines: each applied
  // edit must show up once in all three.
  int corrections;
};

class BoundaryKeys : public WordCorrection, public ::testing::WithParamInterface<BoundaryCase> {};

// Types real keys into a field that may already hold text, then checks the result together with
// its side effects, so a correction that is reported twice or not at all fails here as well.
TEST_P(BoundaryKeys, CorrectsTheWordBeforeTheCaret) {
  const BoundaryCase& c = GetParam();
  sim::Element& field = focusedField(unicode::fromUtf8(c.before));
  ASSERT_TRUE(desktop->typeText(std::string_view(c.typed)));
  desktop->typeKey(c.key);
  desktop->advance(0.05);
  EXPECT_EQ(text(field), c.after);
  EXPECT_EQ(layout(), c.layoutAfter);
  EXPECT_EQ(corrections, c.corrections);
  EXPECT_EQ(sounds, c.corrections);
  EXPECT_EQ(desktop->logCount("Verified word edit applied"),
            static_cast<std::size_t>(c.corrections));
}

// The correcting rows must keep the boundary as well as replace the word: a space stays a space,
// and both Return and keypad Enter leave a new line. Tab and comma are typed into the field but
// start no correction, so the layout stays US.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundaryKeys,
    ::testing::Values(
        BoundaryCase{"Space", keys::space, "ghbdtn", "", "привет ", kRussian, 1},
        BoundaryCase{"Return", keys::returnKey, "ghbdtn", "", "привет\n", kRussian, 1},
        BoundaryCase{"KeypadEnter", keys::keypadEnter, "ghbdtn", "", "привет\n", kRussian, 1},
        BoundaryCase{"AfterOtherText", keys::space, "ghbdtn", "Hello ", "Hello привет ", kRussian,
                     1},
        BoundaryCase{"Capitalised", keys::space, "Ghbdtn", "", "Привет ", kRussian, 1},
        BoundaryCase{"EnglishWordStays", keys::space, "hello", "", "hello ", kUS, 0},
        BoundaryCase{"TabIsNoBoundary", keys::tab, "ghbdtn", "", "ghbdtn\t", kUS, 0},
        BoundaryCase{"CommaIsNoBoundary", keys::comma, "ghbdtn", "", "ghbdtn,", kUS, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The opposite direction: the word goes from Cyrillic to Latin and the layout has to switch back
// to US.
TEST_F(WordCorrection, RussianLayoutWordTypedForEnglish) {
  sim::Element& field = focusedField();
  desktop->setCurrentLayout(kRussian);
  ASSERT_TRUE(desktop->typeText(std::string_view("руддщ")));  // "hello" on Russian keys
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "hello ");
  EXPECT_EQ(layout(), kUS);
}

// Return and Space held with Shift, Control or Super may be commands of the application, so
// neither may start a correction.
TEST_F(WordCorrection, ModifiedBoundariesAreLeftAlone) {
  for (std::uint64_t flags : {sim::flags::shift, sim::flags::control, sim::flags::super}) {
    sim::Element& field = focusedField();
    ASSERT_TRUE(desktop->typeText(std::string_view("ghbdtn")));
    desktop->typeKey(keys::returnKey, flags);
    desktop->typeKey(keys::space, flags);
    // Compares just the first six units, the word itself. What a modified key adds after it is not
    // the subject of this test.
    EXPECT_EQ(field.text().substr(0, 6), u"ghbdtn") << flags;
  }
  EXPECT_EQ(corrections, 0);
}

// Two reasons to leave a word alone. "ghbdtn" would become "привет" but is listed as a personal
// word; "USA" is listed nowhere and stays because it is an acronym.
TEST_F(WordCorrection, PersonalWordAndAcronymAreLeftAlone) {
  personal[KeyboardLanguage::english] = {u"ghbdtn"};
  sim::Element& field = focusedField();
  ASSERT_TRUE(desktop->typeText(std::string_view("ghbdtn")));
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "ghbdtn ");

  // A second field takes the focus, so the text of the first one cannot influence this word.
  sim::Element& other = focusedField();
  ASSERT_TRUE(desktop->typeText(std::string_view("USA")));
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(other), "USA ");
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(corrections, 0);
}

// A word repaired within its own language counts and sounds like any other correction, but has no
// reason to touch the layout.
TEST_F(WordCorrection, SpellingRepairKeepsTheLayout) {
  spell.words["en"] = {u"hello"};
  spell.corrections["en"][u"helllo"] = u"hello";
  sim::Element& field = focusedField();
  ASSERT_TRUE(desktop->typeText(std::string_view("helllo")));
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "hello ");
  EXPECT_EQ(layout(), kUS);
  EXPECT_EQ(corrections, 1);
  EXPECT_EQ(sounds, 1);
  // Stronger than comparing the layout at the end: a switch to another layout and back would pass
  // that check and fail this one.
  EXPECT_EQ(desktop->layoutSelections(), 0);
}

// The speller offers "hello" exactly as in the test above. The one difference is the personal
// word, and it wins.
TEST_F(WordCorrection, PersonalWordIsNeverSpellingRepaired) {
  spell.words["en"] = {u"hello"};
  spell.corrections["en"][u"helllo"] = u"hello";
  personal[KeyboardLanguage::english] = {u"helllo"};
  sim::Element& field = focusedField();
  ASSERT_TRUE(desktop->typeText(std::string_view("helllo")));
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "helllo ");
  EXPECT_EQ(corrections, 0);
}

struct LeftAloneCase {
  const char* name;
  // Runs once the field holds "ghbdtn" and has the focus, and may change the field, the desktop or
  // the settings.
  std::function<void(MonitorFixture&, sim::Element&)> arrange;
  // An empty string means that the row makes no claim about the log.
  const char* log;  // the debug line, or empty
  // Plain Space unless a row says otherwise, so most rows differ from a working correction in
  // their arrangement alone.
  std::uint16_t key = keys::space;
  std::uint64_t flags = 0;
};

class LeftAlone : public WordCorrection, public ::testing::WithParamInterface<LeftAloneCase> {};

// Each row starts from a word that would be corrected and breaks one condition. The checks are
// loose on purpose, because the rows end with different texts and layouts.
TEST_P(LeftAlone, TheFieldIsUntouched) {
  sim::Element& field = focusedField(u"ghbdtn");
  GetParam().arrange(*this, field);
  // The focus timer has read the caret, as it has whenever the user pauses: the separator
  // the key types must not be taken for one that came without a key press.
  desktop->advance(0.19);
  desktop->typeKey(GetParam().key, GetParam().flags);
  desktop->advance(0.05);
  // Looks for the replacement and not for an exact text: with the whole word selected, for
  // instance, the Space rightly replaces it.
  EXPECT_EQ(field.text().find(u"привет"), std::u16string::npos);
  EXPECT_EQ(corrections, 0);
  // Not compared with US, because one row selects a Ukrainian layout and stays in it.
  EXPECT_NE(layout(), kRussian);
  if (*GetParam().log) {
    EXPECT_TRUE(desktop->logged(GetParam().log)) << GetParam().log;
  }
}

// The expected line tells which kind of check stopped the key. Secure input, an excluded
// application, the switch and the program's own windows give "inactive or protected field". A
// secret or disabled field, a caret at 0, a selected range and missing accessibility rights give
// "no editable caret".
INSTANTIATE_TEST_SUITE_P(Table, LeftAlone,
                         ::testing::Values(
                             LeftAloneCase{
                                 "Password",
                                 [](MonitorFixture&, sim::Element& f) { f.setSecret(true); },
                                 "Boundary left alone: no editable caret"},
                             LeftAloneCase{"PasswordOfAnyRole",
                                           [](MonitorFixture&, sim::Element& f) {
                                             // The secret mark has to be enough by itself,
                                             // whatever role the field reports.
                                             f.setSecret(true).setRole(platform::FieldRole::other);
                                           },
                                           "Boundary left alone: no editable caret"},
                             LeftAloneCase{
                                 "Disabled",
                                 [](MonitorFixture&, sim::Element& f) { f.setEnabled(false); },
                                 "Boundary left alone: no editable caret"},
                             LeftAloneCase{"SecureInput",
                                           [](MonitorFixture& t, sim::Element&) {
                                             t.desktop->setSecureInput(true);
                                           },
                                           "Boundary left alone: inactive or protected field"},
                             LeftAloneCase{"ExcludedApplication",
                                           [](MonitorFixture& t, sim::Element&) {
                                             t.excluded.insert("com.example.editor");
                                           },
                                           "Boundary left alone: inactive or protected field"},
                             LeftAloneCase{
                                 "CorrectionSwitchedOff",
                                 [](MonitorFixture& t, sim::Element&) { t.enabled = false; },
                                 "Boundary left alone: inactive or protected field"},
                             LeftAloneCase{"OwnApplication",
                                           [](MonitorFixture& t, sim::Element&) {
                                             // Makes the editor count as the program itself, whose
                                             // own fields are not corrected.
                                             t.desktop->setOwnApplicationId("com.example.editor");
                                           },
                                           "Boundary left alone: inactive or protected field"},
                             LeftAloneCase{
                                 "CaretAtTheStart",
                                 [](MonitorFixture&, sim::Element& f) { f.setSelection(0); },
                                 "Boundary left alone: no editable caret"},
                             LeftAloneCase{
                                 "SelectedRange",
                                 [](MonitorFixture&, sim::Element& f) { f.setSelection(0, 6); },
                                 "Boundary left alone: no editable caret"},
                             LeftAloneCase{"CaretInsideWord",
                                           [](MonitorFixture&, sim::Element& f) {
                                             // The caret at 6 has "abc" right behind it, so
                                             // "ghbdtn" is only the first part of a longer word.
                                             f.setText(u"ghbdtnabc", 6);
                                           },
                                           ""},
                             LeftAloneCase{
                                 "CaretBeforeUnderscore",
                                 [](MonitorFixture&, sim::Element& f) { f.setText(u"ghbdtn_", 6); },
                                 ""},
                             LeftAloneCase{"ShiftSpace", [](MonitorFixture&, sim::Element&) {}, "",
                                           keys::space, sim::flags::shift},
                             LeftAloneCase{"ShiftReturn", [](MonitorFixture&, sim::Element&) {}, "",
                                           keys::returnKey, sim::flags::shift},
                             LeftAloneCase{"ControlReturn", [](MonitorFixture&, sim::Element&) {},
                                           "", keys::returnKey, sim::flags::control},
                             LeftAloneCase{
                                 "OptionSpaceWithSearchOff",
                                 [](MonitorFixture& t, sim::Element&) { t.searchOn = false; },
                                 "", keys::space, sim::flags::alt},
                             LeftAloneCase{"UnsupportedLayout",
                                           [](MonitorFixture& t, sim::Element&) {
                                             // The layout exists and is current, but Ukrainian is
                                             // not among the enabled languages.
                                             t.desktop->addLayout("xkb:ua", "uk");
                                             t.desktop->setCurrentLayout("xkb:ua");
                                           },
                                           ""},
                             LeftAloneCase{"LanguageNotEnabled",
                                           [](MonitorFixture& t, sim::Element&) {
                                             // The current layout is US, and English is missing
                                             // from this list. Russian alone being enabled is not
                                             // enough to read the keys as Russian.
                                             t.languages = {KeyboardLanguage::russian,
                                                            KeyboardLanguage::german};
                                           },
                                           ""},
                             LeftAloneCase{
                                 "NotTrusted",
                                 [](MonitorFixture& t,
                                    sim::Element&) { t.desktop->setAccessibilityTrusted(false); },
                                 "Boundary left alone: no editable caret"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the complete list of messages: the key is noted as a boundary and no reason for leaving
// the word follows.
TEST_F(WordCorrection, UnsupportedLayoutPassesWithoutALog) {
  focusedField(u"ghbdtn");
  desktop->addLayout("xkb:pl", "pl");
  desktop->setCurrentLayout("xkb:pl");
  desktop->typeKey(keys::space);
  EXPECT_EQ(messages(), std::vector<std::string>{"Keyboard boundary received"});
}

// Whatever step of the edit fails, the field must end as if the monitor had not tried: the Space
// arrives after the word, nothing is selected, and neither layout nor count has changed.
TEST_F(WordCorrection, FieldThatRefusesTheEditIsRestored) {
  struct Case {
    const char* name;
    std::function<void(sim::FieldBehaviour&)> behave;
  };
  const std::vector<Case> cases = {
      {"refuseSelection", [](sim::FieldBehaviour& b) { b.refuseSelection = true; }},
      {"ignoreSelection", [](sim::FieldBehaviour& b) { b.ignoreSelection = true; }},
      // The write of the word's selection timed out, yet the field selects the word: the
      // Space let through after the failed edit would replace it.
      {"selectionTimesOut", [](sim::FieldBehaviour& b) { b.selectionTimesOut = true; }},
      {"notSettable", [](sim::FieldBehaviour& b) { b.editable = false; }},
      {"refuseWrite", [](sim::FieldBehaviour& b) { b.refuseWrite = true; }},
  };
  for (const auto& c : cases) {
    // The log is shared by all cases. Without clearing it, the rejection of one case would satisfy
    // the check of the next.
    desktop->clearLog();
    sim::Element& field = focusedField(u"ghbdtn");
    c.behave(field.behaviour());
    desktop->typeKey(keys::space);
    // Also proves that the selection was given up before the Space arrived. Had the word still
    // been selected, the Space would have replaced it and left " ".
    EXPECT_EQ(text(field), "ghbdtn ") << c.name;
    // Six letters and the space.
    EXPECT_EQ(field.caret(), 7) << c.name;
    EXPECT_EQ(field.selection().length, 0) << c.name;
    EXPECT_TRUE(desktop->logged("The focused field rejected a verified word edit")) << c.name;
    EXPECT_FALSE(desktop->logged("Verified word edit applied")) << c.name;
  }
  EXPECT_EQ(corrections, 0);
  EXPECT_EQ(layout(), kUS);
}

// The field stores "привед" whatever is written to it. That is as long as "привет", so a
// comparison of lengths would not notice; the content has to match before the layout is switched
// and the correction counted.
TEST_F(WordCorrection, EditorAutocorrectionIsUnverified) {
  sim::Element& field = focusedField(u"ghbdtn");
  field.behaviour().rewrite = [](std::u16string_view) { return std::u16string(u"привед"); };
  desktop->typeKey(keys::space);
  EXPECT_TRUE(desktop->logged("The focused field rejected a verified word edit"));
  EXPECT_EQ(corrections, 0);
  EXPECT_EQ(layout(), kUS);
}

// Calls the edit directly with positions that are out of date: the word ends at 6 and the caret is
// expected at 6, but it is really at 3. The edit must refuse and must not move the caret back.
TEST_F(WordCorrection, CaretMovedBetweenReadAndEditIsUnverified) {
  sim::Element& field = focusedField(u"ghbdtn");
  platform::Field handle = desktop->handle(field);
  field.setSelection(3);  // the user clicked into the word after it was read at 6
  EXPECT_EQ(monitor->replaceVerifiedWord(u"ghbdtn", u"привет", handle, 6, 6),
            EventMonitor::WordEditResult::unverified);
  EXPECT_EQ(text(field), "ghbdtn");
  EXPECT_EQ(field.caret(), 3);
}

// Two separate reasons to refuse. First the focus is right but the text ends in "x" instead of
// "n"; then the text is right but another field has the focus.
TEST_F(WordCorrection, ChangedTextOrFocusIsUnverified) {
  sim::Element& field = focusedField(u"ghbdtx");
  // Keeps pointing at the first field after the focus has moved on, which the second half of the
  // test needs.
  platform::Field handle = desktop->handle(field);
  EXPECT_EQ(monitor->replaceVerifiedWord(u"ghbdtn", u"привет", handle, 6, 6),
            EventMonitor::WordEditResult::unverified);
  field.setText(u"ghbdtn");
  focusedField(u"other");
  EXPECT_EQ(monitor->replaceVerifiedWord(u"ghbdtn", u"привет", handle, 6, 6),
            EventMonitor::WordEditResult::unverified);
  EXPECT_EQ(text(field), "ghbdtn");
}

// The case where the separator is already in the field: the word ends at 6 while the caret is at
// 7. Units 0 to 6 are replaced, the space and "more" stay, and the caret comes back to 7.
TEST_F(WordCorrection, ReplacementAfterAnInsertedSeparatorPutsTheCaretAfterIt) {
  sim::Element& field = focusedField(u"ghbdtn more");
  field.setSelection(7);
  platform::Field handle = desktop->handle(field);
  EXPECT_EQ(monitor->replaceVerifiedWord(u"ghbdtn", u"привет", handle, 6, 7),
            EventMonitor::WordEditResult::applied);
  EXPECT_EQ(text(field), "привет more");
  EXPECT_EQ(field.selection(), (sim::TextRange{7, 0}));
}

TEST_F(WordCorrection, LayoutSwitchedBeforeTheBoundaryDecides) {
  // Typed with English, then the user switched to Russian before the Space: the word is
  // read as if typed with the Russian layout, where it is no Russian reading at all.
  sim::Element& field = focusedField(u"ghbdtn");
  // The one difference from a word that is corrected: under the US layout the same text and the
  // same Space give "привет ".
  desktop->setCurrentLayout(kRussian);
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "ghbdtn ");
  EXPECT_EQ(corrections, 0);
}

// The result must not depend on how much text comes before the word. The offsets 33 and 34 are
// neighbours, so a shift by one unit in the part that is read would show up.
TEST_F(WordCorrection, LongDocumentIsReadOnlyNearTheCaret) {
  // The word at the start of a document, and the same word after 100 units of text.
  for (std::size_t before : {std::size_t{0}, std::size_t{33}, std::size_t{34}, std::size_t{100}}) {
    // The prefix is exactly `before` units long: 33 gives 32 letters and a space. Zero is handled
    // apart because before - 1 is unsigned and would wrap round to a huge length.
    const std::u16string prefix = before ? std::u16string(before - 1, u'a') + u" " : u"";
    sim::Element& field = focusedField(prefix + u"ghbdtn");
    // Each correction leaves the Russian layout selected, under which the next "ghbdtn" would stay
    // as it is.
    desktop->setCurrentLayout(kUS);
    desktop->typeKey(keys::space);
    EXPECT_EQ(field.text(), prefix + u"привет ") << before;
  }
}

// The key may not be lost when the application does not answer: the Space arrives and the word
// stays as typed.
TEST_F(WordCorrection, AHungApplicationIsLeftAloneAndTheTapSurvives) {
  sim::Element& field = focusedField(u"ghbdtn");
  editor.setHung(true);
  desktop->typeKey(keys::space);
  EXPECT_EQ(text(field), "ghbdtn ");
  // However long that took, the tap is back for the next word.
  editor.setHung(false);
  ASSERT_TRUE(desktop->typeText(std::string_view("ghbdtn")));
  desktop->typeKey(keys::space);
  // The second word is corrected and the first is not made up for, since the edit concerns the
  // word before the caret.
  EXPECT_EQ(text(field), "ghbdtn привет ");
}

// The list is set after start() and still takes effect, so it is read when first needed and kept
// from then on.
TEST_F(WordCorrection, SpellCheckerLanguagesAreReadOnce) {
  spell.languages = {"en_GB", "en", "ru_RU"};
  // The plain "en" is chosen although "en_GB" comes first in the list. For Russian there is just
  // the regional form, and that is accepted.
  EXPECT_EQ(monitor->dictionaryIdentifier(KeyboardLanguage::english), "en");
  EXPECT_EQ(monitor->dictionaryIdentifier(KeyboardLanguage::russian), "ru_RU");
  EXPECT_FALSE(monitor->dictionaryIdentifier(KeyboardLanguage::german).has_value());
  // Three corrections in a row, each needing the dictionaries, to show that looking words up does
  // not ask for the list again.
  for (int i = 0; i < 3; ++i) {
    sim::Element& field = focusedField(u"ghbdtn");
    desktop->setCurrentLayout(kUS);
    desktop->typeKey(keys::space);
    EXPECT_EQ(text(field), "привет ");
  }
  spell.languages = {"de"};  // installed later: not seen until a restart
  EXPECT_FALSE(monitor->dictionaryIdentifier(KeyboardLanguage::german).has_value());
  EXPECT_EQ(spell.languageQueries, 1);
}

// Repeats one correction 31 times with the click 1 ms later each time, so that it falls into every
// stage of the edit, and sorts the runs by the text they leave.
TEST_F(WordCorrection, ACaretMovedAtAnyMomentWhileTheKeyIsHeld) {
  // Every accessibility call takes 1 ms; the user clicks into the word (caret to 3) at
  // some moment while the boundary is held. Before the edit the word is left alone, after
  // it the correction stands. The one call between reading the word selection back and
  // writing the text cannot be closed through this API (the write replaces whatever is
  // selected then): the monitor must at least notice it and report no correction.
  editor.setResponseDelay(0.001);
  int rejected = 0;
  int applied = 0;
  int unclean = 0;
  for (int ms = 0; ms <= 30; ++ms) {
    // Log, layout and count are reset for each run, because the checks below are about this run
    // alone.
    desktop->clearLog();
    desktop->setCurrentLayout(kUS);
    corrections = 0;
    sim::Element& field = focusedField(u"ghbdtn");
    // Half a millisecond keeps the click off the whole-millisecond marks at which calls end. The
    // latest click comes at 30.5 ms, and the 50 ms advanced below carry the run past it, so none
    // reaches into the next run.
    desktop->scheduleWorld(0.0005 + ms / 1000.0, [&field] { field.setSelection(3); });
    desktop->typeKey(keys::space);
    desktop->advance(0.05);
    const std::string result = text(field);
    const bool rejection = desktop->logged("The focused field rejected a verified word edit");
    // Where the Space lands depends on the click. A click after the edit but before the Space puts
    // it at 3, which gives "при вет"; a later one finds "привет " complete.
    if (result == "привет " || result == "при вет") {  // the click came after the edit
      ++applied;
      EXPECT_EQ(layout(), kRussian) << ms;
      EXPECT_EQ(corrections, 1) << ms;
    } else if (result == "ghb dtn" || result == "ghbdtn ") {  // before it: left alone
      EXPECT_EQ(layout(), kUS) << ms;
      EXPECT_EQ(corrections, 0) << ms;
      // Not every run left alone has a rejected edit behind it, so those with the log line are
      // counted separately.
      if (rejection) ++rejected;
    } else {
      ++unclean;
      // The text is neither the old nor the corrected one, so the log must say that the edit was
      // not verified.
      EXPECT_TRUE(rejection) << ms << " " << result;
      EXPECT_EQ(corrections, 0) << ms;
      EXPECT_EQ(layout(), kUS) << ms;
    }
  }
  // These two make sure that the range of moments really reaches both sides of the edit. Otherwise
  // the test could pass without having tried one of them.
  EXPECT_GT(rejected, 0);
  EXPECT_GT(applied, 0);
  // Clicks are 1 ms apart and a call takes 1 ms, so the one gap that cannot be closed is hit by at
  // most one run.
  EXPECT_LE(unclean, 1);
}

}  // namespace
}  // namespace kavrin::testing

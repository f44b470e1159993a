// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kavrin/sim/desktop.h"

namespace kavrin::sim {
namespace {

using platform::KeyVerdict;
using platform::PressedKey;

// The smallest key handler a test needs: notes every press, answers what `decide` says.
struct GrabScript {
  // Runs on every press through the handler, so a test may replace it after the handler is made.
  // Left alone, it holds nothing back.
  std::function<KeyVerdict(const PressedKey&)> decide = [](const PressedKey&) {
    return KeyVerdict::pass;
  };
  // In order of arrival, including presses that `decide` goes on to swallow, since the press is
  // stored before the verdict is asked for.
  std::vector<PressedKey> seen;
  platform::KeyHandler handler() {
    // Captures the script itself, not a copy: a later `seen.clear()` or a new `decide` takes
    // effect at once. The script must therefore outlive every press that can reach this handler.
    return [this](const PressedKey& press) {
      seen.push_back(press);
      return decide(press);
    };
  }
};

// googletest builds a new fixture for each test, so taken keys, forced failures and the simulated
// clock start afresh. Time begins at zero, which is what lets tests compare `now()` with plain
// sums of their own steps.
class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest()
      : desktop(Desktop::standard()), app(desktop->addApplication("org.example.Editor")) {}

  // The caret starts behind the text: a field made with "one two" reads as {7, 0}. A second call
  // adds another field and moves the focus there; the earlier one keeps its text.
  Element& focusedField(std::u16string_view text = u"") {
    Element& f = app.addTextField(text);
    desktop->focus(f);
    return f;
  }

  bool startGrab(GrabScript& script) { return desktop->keyGrab().start(script.handler()); }

  // Must stay declared above `app`: members are initialised in declaration order, and the
  // initialiser of `app` calls through this pointer.
  std::unique_ptr<Desktop> desktop;
  App& app;
};

// --- keys and layouts ---------------------------------------------------------------

struct KeyCase {
  // Serves both as the layout's id and as the suffix of the test's name, so it has to be unique in
  // the table and made of letters, digits or underscores.
  const char* layout;
  // Ids such as "Digits" or "Shortcut" name no layout, so the tag is what tells the desktop which
  // characters the keys give. Regional tags like "es-419" and "fr-CA" have to work too.
  std::string language;
  // evdev codes, which name positions on the keyboard and not characters: 34 is the key that types
  // "g" in English and "п" in Russian.
  std::vector<std::uint16_t> keys;
  // Applied to every key of the case alike.
  std::uint64_t flags;
  std::u16string expected;
};

class LayoutTyping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LayoutTyping, KeysTypeTheLayoutsCharacters) {
  const KeyCase& c = GetParam();
  // A bare desktop, not the standard one of the fixture: the case adds and selects its own layout.
  Desktop desktop;
  desktop.addLayout(c.layout, c.language);
  desktop.setCurrentLayout(c.layout);
  App& app = desktop.addApplication("org.example.Editor");
  Element& field = app.addTextField();
  desktop.focus(field);
  for (auto key : c.keys) desktop.typeKey(key, c.flags);
  EXPECT_EQ(field.text(), c.expected);
  // Both sides count UTF-16 units, and the field began empty, so the caret ends at the length of
  // the text. For the shortcut case that is 0: nothing was typed and nothing moved.
  EXPECT_EQ(field.caret(), static_cast<std::int64_t>(c.expected.size()));
}

// The first two rows press the same six keys, so only the layout makes the difference. Key 39
// shows it again: "Ж" with Caps Lock in Russian, "ö" in German, "ñ" in Spanish, "m" in French.
// Caps Lock must also raise "ё", Alt+Space gives a no-break space, and a key pressed with Super
// types nothing.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTyping,
    ::testing::Values(
        KeyCase{"US", {"en"}, {34, 35, 48, 32, 20, 49}, 0, u"ghbdtn"},
        KeyCase{"Russian", {"ru"}, {34, 35, 48, 32, 20, 49}, 0, u"привет"},
        KeyCase{"RussianShift", {"ru"}, {34, 35, 48, 32, 20, 49}, flags::shift, u"ПРИВЕТ"},
        KeyCase{"RussianCaps", {"ru"}, {39, 41}, flags::capsLock, u"ЖЁ"},
        KeyCase{"German", {"de"}, {44, 21, 26, 39, 40}, 0, u"yzüöä"},
        KeyCase{"Spanish", {"es-419"}, {49, 39, 24}, 0, u"nño"},
        KeyCase{"French", {"fr-CA"}, {16, 17, 30, 39}, 0, u"azqm"},
        KeyCase{"USShift", {"en"}, {51, 52, 53}, flags::shift, u"<>?"},
        KeyCase{"Digits", {"ru"}, {2, 11, 12}, 0, u"10-"},
        KeyCase{"Spaces", {"en"}, {57}, flags::alt, u"\u00A0"},
        KeyCase{"Shortcut", {"en"}, {30, 46}, flags::super, u""}),
    [](const auto& info) { return std::string(info.param.layout); });

// The text is four units long: a, e, accent, b. Left takes the caret from 4 to 3; Backspace then
// removes units 1 and 2 together and leaves it at 1. Removing a single unit would strip the accent
// and keep the "e".
TEST_F(DesktopTest, EditingKeysMoveTheCaretAndDeleteWholeCharacters) {
  Element& field = focusedField(u"ae\u0301b");  // e with a combining accent
  desktop->typeKey(keys::left);
  EXPECT_EQ(field.caret(), 3);
  desktop->typeKey(keys::backspace);
  EXPECT_EQ(field.text(), u"ab");
  EXPECT_EQ(field.caret(), 1);
  desktop->typeKey(keys::home);
  desktop->typeKey(keys::deleteForward);
  EXPECT_EQ(field.text(), u"b");
}

TEST_F(DesktopTest, ReturnBreaksTheLineOnlyInATextArea) {
  Element& line = focusedField(u"a");
  desktop->typeKey(keys::returnKey);
  desktop->typeKey(keys::keypadEnter);
  EXPECT_EQ(line.text(), u"a");
  Element& area = app.addTextArea(u"a");
  desktop->focus(area);
  desktop->typeKey(keys::returnKey);
  EXPECT_EQ(area.text(), u"a\n");
}

TEST_F(DesktopTest, TypeTextPicksTheKeysOfTheCurrentLayout) {
  Element& field = focusedField();
  // Capital "H" and "?" need Shift on the English layout, so the typing has to find modifiers as
  // well as keys.
  EXPECT_TRUE(desktop->typeText(u"Hi, you? "));
  EXPECT_EQ(field.text(), u"Hi, you? ");
  desktop->setCurrentLayout("xkb:ru");
  EXPECT_TRUE(desktop->typeText(u"Ёж"));
  EXPECT_EQ(field.text(), u"Hi, you? Ёж");
  // Takes the keys that would spell the text in English but presses them under the current Russian
  // layout, which is how a word typed in the wrong layout comes about.
  EXPECT_TRUE(desktop->typeKeysOf(u" ghbdtn", KeyboardLanguage::english));
  EXPECT_EQ(field.text(), u"Hi, you? Ёж привет");
  // A character without a key in this layout types nothing at all.
  EXPECT_FALSE(desktop->typeText(u"жq"));
  EXPECT_EQ(field.text(), u"Hi, you? Ёж привет");
}

// --- the key grab -------------------------------------------------------------------

TEST_F(DesktopTest, ASwallowedHeldKeyNeverArrives) {
  Element& field = focusedField();
  GrabScript script;
  script.decide = [](const PressedKey&) { return KeyVerdict::swallow; };
  ASSERT_TRUE(startGrab(script));
  desktop->typeText(u"ab cd");
  // Letters only pass by; the Space is held, and swallowed.
  EXPECT_EQ(field.text(), u"abcd");
  // One report for each press, releases not included: "ab cd" gives five, and index 2 is the
  // Space.
  ASSERT_EQ(script.seen.size(), 5u);
  EXPECT_FALSE(script.seen[0].held);
  EXPECT_TRUE(script.seen[2].held);
  // The handler answered swallow to all five presses, but the verdict counts only for a held key.
  // So one event is swallowed and the four letters are delivered.
  ASSERT_EQ(desktop->swallowedEvents().size(), 1u);
  EXPECT_EQ(desktop->deliveredEvents().size(), 4u);
  EXPECT_EQ(desktop->deliveredText(), u"abcd");
}

TEST_F(DesktopTest, TheGrabReportsEvdevKeysAndHoldsTheBoundaries) {
  focusedField();
  GrabScript script;
  ASSERT_TRUE(startGrab(script));
  struct Case {
    std::uint16_t key;
    std::uint64_t flags;
    std::uint32_t evdev;
    std::optional<platform::Boundary> boundary;
    bool held;
  };
  // Held are the three boundary keys without Shift, Alt+Space, and Pause without Shift. Caps Lock
  // does not change that. Being held and being a boundary are separate: Pause is held without a
  // boundary, while Shift+Space is a boundary that is not held.
  for (const Case& c : {
           Case{keys::space, 0, platform::key::kSpace, platform::Boundary::space, true},
           Case{keys::returnKey, 0, platform::key::kEnter, platform::Boundary::returnKey, true},
           Case{keys::keypadEnter, 0, platform::key::kKeypadEnter, platform::Boundary::keypadEnter,
                true},
           Case{keys::space, flags::shift, platform::key::kSpace, platform::Boundary::space, false},
           Case{keys::space, flags::alt, platform::key::kSpace, platform::Boundary::space, true},
           Case{keys::space, flags::capsLock, platform::key::kSpace, platform::Boundary::space,
                true},
           Case{keys::pause, 0, platform::key::kPause, std::nullopt, true},
           Case{keys::pause, flags::shift, platform::key::kPause, std::nullopt, false},
           Case{keys::tab, 0, platform::key::kTab, std::nullopt, false},
           Case{30, 0, 30, std::nullopt, false},  // "a"
       }) {
    // The grab keeps running through the whole table, so the list is emptied to leave each case
    // with its own single press.
    script.seen.clear();
    desktop->typeKey(c.key, c.flags);
    ASSERT_EQ(script.seen.size(), 1u) << c.key;
    EXPECT_EQ(script.seen[0].key, c.evdev) << c.key;
    EXPECT_EQ(script.seen[0].boundary(), c.boundary) << c.key;
    EXPECT_EQ(script.seen[0].held, c.held) << c.key << " " << c.flags;
    // Modifiers are passed on as they were, Caps Lock included; telling shortcut modifiers from
    // the rest is left to the receiver.
    EXPECT_EQ(script.seen[0].modifiers, c.flags) << c.key;
  }
}

TEST_F(DesktopTest, KeysOtherProgramsHoldAreOnlySeen) {
  focusedField();
  GrabScript script;
  desktop->setUndoKeyTaken(true);
  desktop->setSearchShortcutTaken(true);
  // Starts although two of its keys are taken: losing the undo key or the search shortcut costs
  // just that key.
  ASSERT_TRUE(startGrab(script));
  EXPECT_FALSE(desktop->keyGrab().claimSearchShortcut());
  desktop->typeKey(keys::pause);
  // Alt+Space goes to the program that holds it: neither the field nor the handler sees it.
  desktop->typeKey(keys::space, flags::alt);
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_EQ(script.seen[0].key, 0u);  // not the undo key to the handler
  EXPECT_FALSE(script.seen[0].held);
  // This one is the Pause, which went on to the application because the grab could not hold it.
  EXPECT_EQ(desktop->deliveredEvents().size(), 1u);
  desktop->setSearchShortcutTaken(false);
  // The claim can be repeated while the grab runs, so a shortcut that becomes free later is picked
  // up without a restart.
  EXPECT_TRUE(desktop->keyGrab().claimSearchShortcut());
}

TEST_F(DesktopTest, AStoppedGrabSeesNothingAndAFailedOneNeverStarts) {
  Element& field = focusedField();
  GrabScript script;
  ASSERT_TRUE(startGrab(script));
  EXPECT_TRUE(desktop->keyGrab().running());
  desktop->typeKey(30);
  desktop->keyGrab().stop();
  // Stopping twice is allowed and changes nothing.
  desktop->keyGrab().stop();
  EXPECT_FALSE(desktop->keyGrab().running());
  desktop->typeKey(30);
  EXPECT_EQ(script.seen.size(), 1u);
  // Both presses reached the field, the second with no grab running, while the handler saw just
  // the first.
  EXPECT_EQ(field.text(), u"aa");
  desktop->setKeyGrabFails(true);
  EXPECT_FALSE(startGrab(script));
  EXPECT_FALSE(desktop->keyGrab().running());
  EXPECT_TRUE(desktop->keyGrab().claimSearchShortcut());  // nothing running, nothing missing
}

TEST_F(DesktopTest, TypedTextArrivesInOrderAndIsNeverReported) {
  Element& field = focusedField(u"ab");
  GrabScript script;
  ASSERT_TRUE(startGrab(script));
  auto& grab = desktop->keyGrab();
  // Typing from inside a main queue block shows that the text is posted for later: both calls
  // return true while the field still reads "ab".
  desktop->mainQueue().async([&] {
    EXPECT_TRUE(grab.typeText(app.pid(), u"x"));
    EXPECT_TRUE(grab.typeText(app.pid(), u"y "));
    EXPECT_EQ(field.text(), u"ab");  // nothing arrives inside the typing block
  });
  // Advancing by zero runs the block and also the deliveries it queued, since both are due at the
  // present time.
  desktop->advance(0);
  EXPECT_EQ(field.text(), u"abxy ");
  EXPECT_TRUE(script.seen.empty());
  EXPECT_TRUE(desktop->deliveredEvents().back().posted);
  // Two calls make four events, so "y " travels as one press carrying both characters and is not
  // split into two.
  EXPECT_EQ(desktop->postedEvents().size(), 4u);  // a press and a release each
  // Only into the application with the keyboard, and not where typing fails.
  App& other = desktop->addApplication("org.example.Other");
  EXPECT_FALSE(grab.typeText(other.pid(), u"z"));
  desktop->setTypingFails(true);
  EXPECT_FALSE(grab.typeText(app.pid(), u"z"));
  // Gives anything wrongly queued by the two refused calls the chance to arrive before the text is
  // compared.
  desktop->advance(0);
  EXPECT_EQ(field.text(), u"abxy ");
}

// --- time ---------------------------------------------------------------------------

TEST_F(DesktopTest, DelayedWorkRunsInTimeOrderAndCanBeCancelled) {
  auto& queue = desktop->mainQueue();
  std::vector<std::string> ran;
  // Shared, so the test keeps a handle to cancel with after the queue has been given the item.
  auto cancelled = std::make_shared<platform::WorkItem>([&] { ran.push_back("cancelled"); });
  queue.asyncAfter(0.012, [&] { ran.push_back("12ms"); });
  queue.asyncAfter(0.006, [&] {
    ran.push_back("6ms");
    queue.asyncAfter(0.006, [&] { ran.push_back("6+6ms"); });  // same time, scheduled later
  });
  queue.asyncAfter(0.006, cancelled);
  queue.async([&] { ran.push_back("now"); });
  EXPECT_TRUE(ran.empty());  // never inside the call that schedules
  cancelled->cancel();
  // Stops one millisecond short of 12 ms. The work due at 6 ms has run and has queued its own
  // follow-up for 12 ms, behind the item already waiting for that moment.
  desktop->advance(0.011);
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "6ms"}));
  desktop->advance(0.001);
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "6ms", "12ms", "6+6ms"}));
  EXPECT_DOUBLE_EQ(queue.now(), 0.012);
}

TEST_F(DesktopTest, RepeatingTimerTicksUntilInvalidated) {
  auto& queue = desktop->mainQueue();
  int ticks = 0;
  auto timer = queue.scheduledRepeatingTimer(0.18, [&] { ++ticks; });
  desktop->advance(0.179);
  EXPECT_EQ(ticks, 0);
  desktop->advance(0.37);  // 0.549: ticks at 0.18, 0.36, 0.54
  EXPECT_EQ(ticks, 3);
  queue.invalidate(timer);
  // A timer still running would tick five more times by 1.549 s, from 0.72 to 1.44.
  desktop->advance(1);
  EXPECT_EQ(ticks, 3);
}

TEST_F(DesktopTest, ABlockingSleepMovesTimeButRunsNoMainQueueWork) {
  Element& field = app.addWebField(u"", std::nullopt, 0.005);
  desktop->focus(field);
  bool ran = false;
  desktop->mainQueue().asyncAfter(0.001, [&] { ran = true; });
  desktop->typeKey(30);
  // Passes both due times: the application's 5 ms update happens, while the main queue item due at
  // 1 ms stays waiting until the queue is next run.
  desktop->mainQueue().sleep(0.006);
  EXPECT_FALSE(ran);
  EXPECT_EQ(field.text(), u"a");  // the application moved on meanwhile
  desktop->advance(0);
  EXPECT_TRUE(ran);
}

// --- web content --------------------------------------------------------------------

TEST_F(DesktopTest, WebFieldShowsTheTypedSpaceOnlyAfterItsDelay) {
  Element& field = app.addWebField(u"ghbdtn", std::nullopt, 0.020);
  desktop->focus(field);
  std::vector<std::int64_t> carets;
  // Queues itself again through a reference to this variable, so the variable must live until the
  // sixth check, at 36 ms. The 100 ms advance below covers that.
  std::function<void()> check = [&] {
    carets.push_back(field.caret());
    if (carets.size() < 6) desktop->mainQueue().asyncAfter(0.006, check);
  };
  desktop->typeKey(keys::space);
  desktop->mainQueue().asyncAfter(0.006, check);
  desktop->advance(0.1);
  // Checks at 6, 12 and 18 ms see the old caret; 24 ms and later see the space.
  EXPECT_EQ(carets, (std::vector<std::int64_t>{6, 6, 6, 7, 7, 7}));
  EXPECT_EQ(field.text(), u"ghbdtn ");
}

TEST_F(DesktopTest, KeysTypedIntoWebContentEditTheEditableAncestor) {
  Element& editor = app.addWebField(u"ab");
  // The focused element holds no text of its own here; its link to the editor is what leads the
  // typed "d" to the end of "ab".
  Element& run = app.addElement(&editor).setEditableAncestor(&editor);
  desktop->focus(run);
  desktop->typeKey(32);
  EXPECT_EQ(editor.text(), u"abd");
}

TEST_F(DesktopTest, SelectionDelayShowsTheNewSelectionLater) {
  Element& field = app.addWebField(u"abc ", std::nullopt);
  field.behaviour().selectionDelay = 0.009;
  desktop->focus(field);
  auto& fields = desktop->accessibility();
  // True means the request was accepted, not that it already shows: the old caret at 4 can be read
  // until 9 ms have passed. Code that goes on to replace the selection has to read it back first.
  ASSERT_TRUE(fields.select(desktop->handle(field), TextRange{0, 4}));
  EXPECT_EQ(field.selection(), (TextRange{4, 0}));
  desktop->mainQueue().sleep(0.006);
  EXPECT_EQ(field.selection(), (TextRange{4, 0}));
  desktop->mainQueue().sleep(0.003);
  EXPECT_EQ(field.selection(), (TextRange{0, 4}));
}

// --- fields that do not cooperate ---------------------------------------------------

TEST_F(DesktopTest, FieldsThatRefuseOrIgnoreSelectionAndWrites) {
  auto& fields = desktop->accessibility();
  Element& refusing = focusedField(u"one two");
  refusing.behaviour().refuseSelection = true;
  refusing.behaviour().editable = false;
  auto h = desktop->handle(refusing);
  EXPECT_FALSE(fields.select(h, TextRange{0, 3}));
  EXPECT_FALSE(fields.isEditable(h));
  EXPECT_FALSE(fields.replaceSelection(h, u"x"));

  Element& ignoring = focusedField(u"one two");
  ignoring.behaviour().ignoreSelection = true;
  h = desktop->handle(ignoring);
  EXPECT_TRUE(fields.select(h, TextRange{0, 3}));
  // A field may accept the call and do nothing, so success from `select` proves little until the
  // selection is read again.
  EXPECT_EQ(fields.selection(h), (TextRange{7, 0}));

  Element& writeFails = focusedField(u"one");
  writeFails.behaviour().refuseWrite = true;
  h = desktop->handle(writeFails);
  // A field can call itself editable and still refuse the write; the result of the write has to be
  // checked as well.
  EXPECT_TRUE(fields.isEditable(h));
  EXPECT_FALSE(fields.replaceSelection(h, u"x"));
  EXPECT_EQ(writeFails.text(), u"one");
}

TEST_F(DesktopTest, AnEditorThatAutocorrectsWritesSomethingElse) {
  Element& field = focusedField(u"ghbdtn");
  field.behaviour().rewrite = [](std::u16string_view) { return std::u16string(u"приветик"); };
  auto& fields = desktop->accessibility();
  auto h = desktop->handle(field);
  ASSERT_TRUE(fields.select(h, TextRange{0, 6}));
  // Reports that a write took place, not what was written: the field now holds eight units where
  // six were asked for.
  ASSERT_TRUE(fields.replaceSelection(h, u"привет"));
  EXPECT_EQ(field.text(), u"приветик");
  // What it wrote is read back: a replacement the editor changed does not count.
  field.behaviour().rewrite = [](std::u16string_view) { return std::u16string(u"превед"); };
  // The range covers all eight units of "приветик". The editor then stores "превед", the
  // comparison with "привет" fails, and the caller learns of it, unlike with `replaceSelection`.
  EXPECT_EQ(fields.replaceRange(h, TextRange{0, 8}, u"привет", 8),
            platform::FocusedField::Replaced::notVerified);
}

TEST_F(DesktopTest, ASlowApplicationAnswersLateAndAHungOneTimesOut) {
  Element& field = focusedField(u"abc");
  auto& fields = desktop->accessibility();
  app.setResponseDelay(0.05);
  EXPECT_TRUE(fields.wholeText(desktop->handle(field)));
  // The wait is charged to the simulated clock, one delay for the one call.
  EXPECT_NEAR(desktop->now(), 0.05, 1e-9);
  app.setHung(true);
  EXPECT_FALSE(fields.focused(app.pid()));
  // A hung application costs the full timeout, without the response delay on top, and answers with
  // an empty field.
  EXPECT_NEAR(desktop->now(), 0.05 + App::kCallTimeout, 1e-9);
}

TEST_F(DesktopTest, FailingQueriesAnswerNothing) {
  Element& field = focusedField(u"abc");
  auto& fields = desktop->accessibility();
  auto h = desktop->handle(field);
  field.fail(Query::role).fail(Query::text);
  EXPECT_FALSE(fields.role(h));
  EXPECT_FALSE(fields.wholeText(h));
  // Failing the text query cuts off both the whole text and ranges of it, while the selection
  // still answers.
  EXPECT_FALSE(fields.text(h, TextRange{0, 1}));
  EXPECT_EQ(fields.selection(h), (TextRange{3, 0}));
  field.answerSelection(TextRange{-1, 0});
  // An impossible location comes through unchanged, so callers must check the range before using
  // it as an index.
  EXPECT_EQ(fields.selection(h), (TextRange{-1, 0}));
  field.answerSelection(std::nullopt).fail(Query::selection);
  EXPECT_FALSE(fields.selection(h));
  field.fail(Query::role, false);
  // Passing false lifts the failure for this one query.
  EXPECT_EQ(fields.role(h), platform::FieldRole::textField);
}

TEST_F(DesktopTest, TheFocusedFieldIsFoundFromWhatHasFocus) {
  auto& fields = desktop->accessibility();
  Element& web = app.addElement();
  Element& editor = app.addElement(&web).setEditableFlag(true);
  Element& text = app.addElement(&editor).setEditableAncestor(&editor);
  desktop->focus(text);
  // Found through the editable ancestor named by the focused text, not the focused element itself.
  EXPECT_EQ(fields.focused(app.pid()), desktop->handle(editor));
  Element& area = app.addTextArea(u"x");
  Element& inner = app.addElement(&area);
  desktop->focus(inner);
  // No ancestor is named here; the text area is reached as the parent of the focused element.
  EXPECT_EQ(fields.focused(app.pid()), desktop->handle(area));
  App& other = desktop->addApplication("org.example.Other");
  EXPECT_FALSE(fields.focused(other.pid()));
  EXPECT_FALSE(fields.focused(4242));
  Element& password = app.addPasswordField();
  desktop->focus(password);
  EXPECT_TRUE(fields.isSecret(fields.focused(app.pid())));
  desktop->setAccessibilityTrusted(false);
  EXPECT_FALSE(fields.focused(app.pid()));
  EXPECT_FALSE(fields.accessGranted());
  EXPECT_FALSE(fields.requestAccess());
  // One prompt in total: looking up the focus and asking whether access is granted must not bring
  // one up.
  EXPECT_EQ(desktop->accessibilityPrompts(), 1);
}

// --- the text watch -----------------------------------------------------------------

TEST_F(DesktopTest, TextChangesReachTheWatchOnTheMainThread) {
  Element& field = focusedField(u"ab");
  Element& other = app.addTextField(u"");
  auto& fields = desktop->accessibility();
  std::vector<platform::Field> seen;
  ASSERT_TRUE(fields.watchText(desktop->handle(field),
                               [&](const platform::Field& changed) { seen.push_back(changed); }));
  EXPECT_EQ(desktop->textWatches(), 1u);
  desktop->typeKey(30);
  // A change in another field of the same application, which must not reach the watch: the count
  // below stays at one.
  other.setText(u"elsewhere");
  desktop->advance(0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], desktop->handle(field));
  EXPECT_TRUE(desktop->paste(u"xyz"));  // one change, however long
  desktop->advance(0);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(field.text(), u"abaxyz");
  fields.unwatchText();
  EXPECT_EQ(desktop->textWatches(), 0u);
  desktop->typeKey(30);
  desktop->advance(0);
  EXPECT_EQ(seen.size(), 2u);
  desktop->setTextWatchFails(true);
  EXPECT_FALSE(fields.watchText(desktop->handle(field), [](const platform::Field&) {}));
}

// --- layouts, workspace, log --------------------------------------------------

TEST_F(DesktopTest, LayoutsListSelectAndFail) {
  auto& layouts = desktop->layouts();
  desktop->addLayout("xkb:ru(winkeys)", "ru").selectable = false;
  desktop->addInputMethod("org.example.inputmethod.pinyin");

  auto list = layouts.list();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);  // the input method is no layout
  // Only the id and the language were given, so the middle two names come from the id:
  // "ru(winkeys)" splits into layout "ru" and variant "winkeys".
  EXPECT_EQ((*list)[2], (platform::Layout{"xkb:ru(winkeys)", "ru", "winkeys", "ru"}));

  EXPECT_FALSE(layouts.select("xkb:ru(winkeys)"));                 // refuses
  EXPECT_FALSE(layouts.select("org.example.inputmethod.pinyin"));  // not a layout
  EXPECT_FALSE(layouts.select("xkb:de"));                          // not there
  // Three refused selections leave the first layout current.
  EXPECT_EQ(layouts.current(), (*list)[0]);
  EXPECT_TRUE(layouts.select("xkb:ru"));
  EXPECT_EQ(layouts.current(), (*list)[1]);
  EXPECT_EQ(desktop->typingLanguage(), KeyboardLanguage::russian);
  // Counts attempts, not successes: three refused and one accepted.
  EXPECT_EQ(desktop->layoutSelections(), 4);

  desktop->setCurrentLayout("org.example.inputmethod.pinyin");  // the user's choice
  // An input method can be in use without being a layout, so the current layout may be empty even
  // though the list still answers.
  EXPECT_FALSE(layouts.current());
  desktop->setLayoutListFails(true);
  EXPECT_FALSE(layouts.list());
  desktop->setNoCurrentLayout();
  EXPECT_FALSE(layouts.current());
}

TEST_F(DesktopTest, WorkspaceAndLogReportWhatTheTestSet) {
  auto& ws = desktop->workspace();
  desktop->setOwnApplicationId("app.kavrin.Kavrin");
  desktop->setSecureInput(true);
  ASSERT_TRUE(ws.frontmostApplication());
  // The test never brings the application forward; adding it to the desktop was enough.
  EXPECT_EQ(ws.frontmostApplication()->processIdentifier, app.pid());
  EXPECT_EQ(ws.ownApplicationId(), std::optional<std::string>("app.kavrin.Kavrin"));
  EXPECT_TRUE(ws.secureInputActive());
  desktop->setFrontmost(nullptr);
  EXPECT_FALSE(ws.frontmostApplication());

  desktop->logService().write({"app.kavrin.monitor", "EventMonitor"}, platform::LogLevel::debug,
                              "Keyboard boundary received");
  ASSERT_EQ(desktop->logLines().size(), 1u);
  EXPECT_EQ(desktop->logLines()[0].level, platform::LogLevel::debug);
  EXPECT_EQ(desktop->logLines()[0].category, "EventMonitor");
  EXPECT_EQ(desktop->logCount("Keyboard boundary received"), 1u);
}

}  // namespace
}  // namespace kavrin::sim

namespace kavrin::sim {
namespace {

TEST(SimSpellChecker, KnowsItsWordsAndOffersItsCorrections) {
  Desktop desktop;
  SimSpellChecker& spell = desktop.spellChecker();
  spell.setLanguages({"en_GB", "en"});
  spell.addWords("en", {u"hello", u"Moscow"});
  spell.addCorrection("en", u"helo", u"hello");
  // The same checker seen through the platform's interface, so calls made here show up in the
  // counters of `spell`.
  platform::SpellChecker& checker = desktop.platform().spell;
  EXPECT_EQ(checker.availableLanguages(), (std::vector<std::string>{"en_GB", "en"}));
  // A capital is accepted on a word stored in lower case, but not the reverse: "moscow" fails
  // because the stored word has a capital.
  EXPECT_TRUE(checker.isCorrectlySpelled(u"Hello", "en"));
  EXPECT_FALSE(checker.isCorrectlySpelled(u"moscow", "en"));
  // Each language has its own words: "en_GB" is available yet does not borrow from "en".
  EXPECT_FALSE(checker.isCorrectlySpelled(u"hello", "en_GB"));
  EXPECT_FALSE(checker.isCorrectlySpelled(u"hello", "ru"));
  EXPECT_EQ(checker.correction(u"helo", "en"), std::optional<std::u16string>(u"hello"));
  EXPECT_FALSE(checker.correction(u"helo", "ru"));
  // Counts every query, also those for a language without words. The correction asked for last
  // comes after the counters are read, so it is not among the two.
  EXPECT_EQ(spell.checks, 4);
  EXPECT_EQ(spell.correctionQueries, 2);
  EXPECT_FALSE(checker.correction(u"Hello", "en")) << "a known word has no correction";
}

}  // namespace
}  // namespace kavrin::sim

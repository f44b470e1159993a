// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The contract every backend keeps: what the typing monitor relies on, checked the same
// way against the simulated desktop and against a real one. Only what a real backend can
// do is asked: read the value, the caret, the selection and a range; select and replace
// text and read it back; find the focused element; tell a password field; list the
// keyboard layouts, read the current one and select each; grab the boundary keys, hold them while
// the handler decides, swallow or pass them, and type text.
//
// Use: include this header in exactly one test file of a test executable, write a
// ContractDesktop for the backend and instantiate both suites with a factory, inside
// namespace kavrin::contract (the macros need the fixture's own namespace; the key grab
// has a suite of its own, KeyGrabContract):
//
//   INSTANTIATE_TEST_SUITE_P(Sim, FocusedFieldContract,
//                            ::testing::Values(ContractBackend{"sim", makeSimDesktop}),
//                            contractBackendName);
//
// The factory builds a desktop whose frontmost application has keyboard focus in a plain,
// single-line, editable text field holding `text` with the caret at `caret` (UTF-16
// units), and whose keyboard layouts include English (XKB "us") and Russian (XKB "ru").

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/key_grab.h"
#include "kavrin/platform/keys.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/platform/workspace.h"

namespace kavrin::contract {

class ContractDesktop {
 public:
  virtual ~ContractDesktop() = default;
  virtual platform::FocusedField& focusedField() = 0;
  virtual platform::Layouts& layouts() = 0;
  virtual platform::Workspace& workspace() = 0;
  virtual platform::KeyGrab& keyGrab() = 0;
  // The user presses a physical key (evdev code), with Shift or without.
  virtual void pressKey(std::uint32_t key, bool shift = false) = 0;
  // Another program takes the boundary keys (true) or lets them go (false); false when
  // the backend cannot arrange that (the test is then skipped).
  virtual bool holdBoundaryKeysElsewhere(bool held) = 0;
  // Lets the applications catch up with what was just done: a real desktop handles its
  // pending events, the simulated one moves its clock on.
  virtual void settle() = 0;
  // Moves the keyboard focus to a password field of the same application; false when
  // the backend has none to offer (the test is then skipped).
  virtual bool focusPasswordField() = 0;
};

using ContractFactory =
    std::function<std::unique_ptr<ContractDesktop>(std::u16string_view text, std::int64_t caret)>;

struct ContractBackend {
  std::string name;
  ContractFactory make;
};

inline void PrintTo(const ContractBackend& backend, std::ostream* os) {
  *os << backend.name;
}

inline std::string contractBackendName(const ::testing::TestParamInfo<ContractBackend>& info) {
  return info.param.name;
}

// What the monitor asks of a field, in the monitor's own terms.
class ContractFixture : public ::testing::TestWithParam<ContractBackend> {
 protected:
  // False when the backend could not build the desktop.
  [[nodiscard]] bool open(std::u16string_view text, std::int64_t caret) {
    desktop_ = GetParam().make(text, caret);
    return desktop_ != nullptr;
  }
  platform::FocusedField& fields() { return desktop_->focusedField(); }
  platform::Layouts& layouts() { return desktop_->layouts(); }
  void settle() { desktop_->settle(); }

  // The field with the keyboard focus in the frontmost application.
  platform::Field focused() {
    auto app = desktop_->workspace().frontmostApplication();
    return app ? fields().focused(app->processIdentifier) : platform::Field();
  }

  std::optional<std::u16string> value(const platform::Field& f) { return fields().wholeText(f); }
  std::optional<platform::TextRange> selection(const platform::Field& f) {
    return fields().selection(f);
  }
  std::optional<std::u16string> textOf(const platform::Field& f, std::int64_t location,
                                       std::int64_t length) {
    return fields().text(f, platform::TextRange{location, length});
  }
  bool select(const platform::Field& f, std::int64_t location, std::int64_t length) {
    return fields().select(f, platform::TextRange{location, length});
  }

  // The two-letter language code of a layout's tag, lower case ("de-CH" -> "de").
  static std::string languageCode(const platform::Layout& layout) {
    std::string code = layout.language.substr(0, 2);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
  }
  std::optional<std::string> currentId() {
    auto current = layouts().current();
    return current ? std::optional<std::string>(current->id) : std::nullopt;
  }

  std::unique_ptr<ContractDesktop> desktop_;
};

class FocusedFieldContract : public ContractFixture {};
class LayoutContract : public ContractFixture {};
class KeyGrabContract : public ContractFixture {
 protected:
  // A handler that notes every press with the field's value when it came, and answers
  // `verdict` for held keys.
  platform::KeyHandler recorder(platform::KeyVerdict verdict = platform::KeyVerdict::pass) {
    return [this, verdict](const platform::PressedKey& press) {
      presses.push_back(press);
      valuesSeen.push_back(value());
      return press.held ? verdict : platform::KeyVerdict::pass;
    };
  }
  std::u16string value() {
    const platform::Field field = focused();
    return field ? ContractFixture::value(field).value_or(u"<unreadable>") : u"<none>";
  }
  // The value once it is `expected`, or as it is after a second of settling: a loaded
  // machine may show a key a little late.
  std::u16string valueOnce(const std::u16string& expected) {
    for (int i = 0; i < 16 && value() != expected; ++i) settle();
    return value();
  }
  std::vector<platform::PressedKey> presses;
  std::vector<std::u16string> valuesSeen;
};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FocusedFieldContract);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LayoutContract);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KeyGrabContract);

// --- the focused field --------------------------------------------------------------

TEST_P(FocusedFieldContract, TheFocusedFieldIsAnEnabledEditableTextField) {
  ASSERT_TRUE(open(u"hello", 5));
  const platform::Field field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(focused(), field) << "two reads of the focus must name the same field";
  const auto role = fields().role(field);
  ASSERT_TRUE(role);
  EXPECT_NE(*role, platform::FieldRole::other);
  EXPECT_FALSE(fields().isSecret(field));
  EXPECT_TRUE(fields().isEnabled(field));
  EXPECT_TRUE(fields().isEditable(field));
  auto app = desktop_->workspace().frontmostApplication();
  ASSERT_TRUE(app);
  EXPECT_FALSE(fields().focused(app->processIdentifier + 100000))
      << "another process never answers with this field";
}

struct FieldCase {
  std::u16string text;
  std::int64_t caret;
};

TEST_P(FocusedFieldContract, ReadsTheTextAndTheCaretInUtf16Units) {
  for (const FieldCase& c : {FieldCase{u"ghbdtn", 6}, FieldCase{u"ghbdtn", 2},
                             FieldCase{u"\U0001F600 ghbdtn", 9}, FieldCase{u"", 0}}) {
    SCOPED_TRACE(static_cast<int>(c.caret));
    ASSERT_TRUE(open(c.text, c.caret));
    const platform::Field field = focused();
    ASSERT_TRUE(field);
    EXPECT_EQ(value(field), std::optional<std::u16string>(c.text));
    EXPECT_EQ(selection(field), (std::optional<platform::TextRange>({c.caret, 0})));
  }
}

TEST_P(FocusedFieldContract, ReadsARangeInUtf16Units) {
  ASSERT_TRUE(open(u"\U0001F600 привет", 9));
  const platform::Field field = focused();
  ASSERT_TRUE(field);
  EXPECT_EQ(textOf(field, 3, 6), std::optional<std::u16string>(u"привет"));
  EXPECT_EQ(textOf(field, 0, 2), std::optional<std::u16string>(u"\U0001F600"));
  EXPECT_EQ(textOf(field, 8, 1), std::optional<std::u16string>(u"т"));
  EXPECT_EQ(textOf(field, 2, 1), std::optional<std::u16string>(u" "));
  // After the last character there is nothing to read: no answer or an empty one.
  const auto past = textOf(field, 9, 1);
  EXPECT_TRUE(!past || past->empty());
}

TEST_P(FocusedFieldContract, SelectsARangeAndReadsItBack) {
  ASSERT_TRUE(open(u"one two", 7));
  const platform::Field field = focused();
  ASSERT_TRUE(field);
  ASSERT_TRUE(select(field, 4, 3));
  settle();
  EXPECT_EQ(selection(field), (std::optional<platform::TextRange>({4, 3})));
  EXPECT_EQ(textOf(field, 4, 3), std::optional<std::u16string>(u"two"));
  ASSERT_TRUE(select(field, 2, 0));
  settle();
  EXPECT_EQ(selection(field), (std::optional<platform::TextRange>({2, 0})));
}

TEST_P(FocusedFieldContract, ReplacesTheSelectedWordAndPlacesTheCaret) {
  for (const FieldCase& c : {FieldCase{u"xx ghbdtn", 9}, FieldCase{u"\U0001F600ghbdtn", 8}}) {
    SCOPED_TRACE(static_cast<int>(c.caret));
    ASSERT_TRUE(open(c.text, c.caret));
    const platform::Field field = focused();
    ASSERT_TRUE(field);
    const std::int64_t start = c.caret - 6;
    ASSERT_TRUE(select(field, start, 6));
    settle();
    ASSERT_EQ(selection(field), (std::optional<platform::TextRange>({start, 6})));
    ASSERT_TRUE(fields().replaceSelection(field, u"привет"));
    settle();
    EXPECT_EQ(textOf(field, start, 6), std::optional<std::u16string>(u"привет"));
    EXPECT_EQ(value(field), std::optional<std::u16string>(c.text.substr(0, start) + u"привет"));
    ASSERT_TRUE(select(field, c.caret, 0));
    settle();
    EXPECT_EQ(selection(field), (std::optional<platform::TextRange>({c.caret, 0})));
  }
}

TEST_P(FocusedFieldContract, ReplacesARangeItHasReadBack) {
  for (const FieldCase& c : {FieldCase{u"ab ghbdtn", 9}, FieldCase{u"\U0001F600 ghbdtn x", 9}}) {
    SCOPED_TRACE(static_cast<int>(c.caret));
    ASSERT_TRUE(open(c.text, c.caret));
    const platform::Field field = focused();
    ASSERT_TRUE(field);
    const platform::TextRange word{c.caret - 6, 6};
    EXPECT_EQ(fields().replaceRange(field, word, u"привет", c.caret),
              platform::FocusedField::Replaced::yes);
    settle();
    std::u16string expected = c.text;
    expected.replace(static_cast<std::size_t>(word.location), 6, u"привет");
    EXPECT_EQ(value(field), std::optional<std::u16string>(expected));
    EXPECT_EQ(selection(field), (std::optional<platform::TextRange>({c.caret, 0})));
  }
}

TEST_P(FocusedFieldContract, AWatchedFieldTellsOfItsTextChanges) {
  ASSERT_TRUE(open(u"ab", 2));
  const platform::Field field = focused();
  ASSERT_TRUE(field);
  int changes = 0;
  ASSERT_TRUE(fields().watchText(field, [&](const platform::Field& changed) {
    EXPECT_EQ(changed, field);
    ++changes;
  }));
  desktop_->pressKey(46);  // "c"
  for (int i = 0; i < 16 && changes == 0; ++i) settle();
  EXPECT_GT(changes, 0);
  fields().unwatchText();
  settle();
  const int seen = changes;
  desktop_->pressKey(46);
  for (int i = 0; i < 16 && value(field) != u"abcc"; ++i) settle();
  settle();
  EXPECT_EQ(value(field), std::optional<std::u16string>(u"abcc"));
  EXPECT_EQ(changes, seen) << "an unwatched field tells nothing";
}

TEST_P(FocusedFieldContract, APasswordFieldSaysItIsSecret) {
  ASSERT_TRUE(open(u"", 0));
  if (!desktop_->focusPasswordField()) GTEST_SKIP() << "no password field on this backend";
  settle();
  const platform::Field field = focused();
  ASSERT_TRUE(field);
  EXPECT_TRUE(fields().isSecret(field));
}

// --- keyboard layouts ---------------------------------------------------------------

TEST_P(LayoutContract, ListsEnglishAndRussianWithTheirXkbNames) {
  ASSERT_TRUE(open(u"", 0));
  auto list = layouts().list();
  ASSERT_TRUE(list);
  const platform::Layout* english = nullptr;
  const platform::Layout* russian = nullptr;
  for (const auto& layout : *list) {
    EXPECT_FALSE(layout.id.empty());
    EXPECT_EQ(std::count_if(list->begin(), list->end(),
                            [&](const auto& other) { return other.id == layout.id; }),
              1)
        << layout.id << " is listed once";
    if (!english && languageCode(layout) == "en") english = &layout;
    if (!russian && languageCode(layout) == "ru") russian = &layout;
  }
  ASSERT_TRUE(english);
  ASSERT_TRUE(russian);
  EXPECT_EQ(english->xkbLayout, "us");
  EXPECT_EQ(russian->xkbLayout, "ru");
  EXPECT_EQ(russian->xkbVariant, "");
}

TEST_P(LayoutContract, TheCurrentLayoutIsOneOfTheList) {
  ASSERT_TRUE(open(u"", 0));
  const auto current = layouts().current();
  ASSERT_TRUE(current);
  auto list = layouts().list();
  ASSERT_TRUE(list);
  EXPECT_TRUE(std::find(list->begin(), list->end(), *current) != list->end())
      << current->id << " is listed with the same names";
}

TEST_P(LayoutContract, SelectsEveryLayoutAndReadsItBack) {
  ASSERT_TRUE(open(u"", 0));
  const auto original = currentId();
  ASSERT_TRUE(original);
  auto list = layouts().list();
  ASSERT_TRUE(list);
  for (const auto& layout : *list) {
    ASSERT_TRUE(layouts().select(layout.id)) << layout.id;
    settle();
    EXPECT_EQ(currentId(), layout.id);
  }
  EXPECT_TRUE(layouts().select(*original));
  settle();
  EXPECT_EQ(currentId(), original);
}

TEST_P(LayoutContract, AnIdNotInTheListIsNotSelected) {
  ASSERT_TRUE(open(u"", 0));
  const auto original = currentId();
  ASSERT_TRUE(original);
  EXPECT_FALSE(layouts().select("xkb:no-such-layout"));
  EXPECT_FALSE(layouts().select(""));
  settle();
  EXPECT_EQ(currentId(), original);
}

// --- key grab -----------------------------------------------------------------------

TEST_P(KeyGrabContract, StartsStopsAndStartsAgain) {
  ASSERT_TRUE(open(u"ab", 2));
  platform::KeyGrab& grab = desktop_->keyGrab();
  EXPECT_FALSE(grab.running());
  EXPECT_TRUE(grab.claimSearchShortcut()) << "nothing runs, nothing is missing";
  ASSERT_TRUE(grab.start(recorder()));
  EXPECT_TRUE(grab.running());
  EXPECT_TRUE(grab.start(recorder())) << "a running grab only takes the new handler";
  grab.stop();
  grab.stop();
  EXPECT_FALSE(grab.running());
  desktop_->pressKey(platform::key::kSpace);
  settle();
  EXPECT_TRUE(presses.empty()) << "a stopped grab reports nothing";
  EXPECT_EQ(valueOnce(u"ab "), u"ab ");
  ASSERT_TRUE(grab.start(recorder()));
  grab.stop();
}

TEST_P(KeyGrabContract, HoldsABoundaryKeyUntilTheHandlerPassesIt) {
  ASSERT_TRUE(open(u"ab", 2));
  ASSERT_TRUE(desktop_->keyGrab().start(recorder()));
  desktop_->pressKey(platform::key::kSpace);
  EXPECT_EQ(valueOnce(u"ab "), u"ab ");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].key, platform::key::kSpace);
  EXPECT_EQ(presses[0].boundary(), platform::Boundary::space);
  EXPECT_EQ(presses[0].shortcutModifiers(), 0u);
  EXPECT_TRUE(presses[0].held);
  EXPECT_EQ(valuesSeen[0], u"ab") << "the field had the Space before the handler";
  desktop_->keyGrab().stop();
}

TEST_P(KeyGrabContract, ASwallowedBoundaryKeyNeverArrives) {
  ASSERT_TRUE(open(u"ab", 2));
  ASSERT_TRUE(desktop_->keyGrab().start(recorder(platform::KeyVerdict::swallow)));
  desktop_->pressKey(platform::key::kSpace);
  settle();
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(valueOnce(u"ab"), u"ab");
  desktop_->keyGrab().stop();
}

TEST_P(KeyGrabContract, OtherKeysAndShiftedBoundariesAreOnlySeen) {
  ASSERT_TRUE(open(u"ab", 2));
  // Even a handler that swallows everything holds back only the grabbed keys.
  ASSERT_TRUE(desktop_->keyGrab().start(recorder(platform::KeyVerdict::swallow)));
  desktop_->pressKey(46);  // "c"
  settle();
  desktop_->pressKey(platform::key::kSpace, /*shift=*/true);
  valueOnce(u"abc ");
  settle();
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].key, 46u);
  EXPECT_FALSE(presses[0].held);
  EXPECT_FALSE(presses[0].boundary());
  EXPECT_EQ(presses[1].boundary(), platform::Boundary::space);
  EXPECT_EQ(presses[1].shortcutModifiers(), platform::kShift);
  EXPECT_FALSE(presses[1].held);
  EXPECT_EQ(valueOnce(u"abc "), u"abc ");
  desktop_->keyGrab().stop();
}

TEST_P(KeyGrabContract, TypesTextIntoTheFocusedApplicationUnreported) {
  ASSERT_TRUE(open(u"ab ", 3));
  ASSERT_TRUE(desktop_->keyGrab().start(recorder()));
  auto front = desktop_->workspace().frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_TRUE(desktop_->keyGrab().typeText(front->processIdentifier, u"hello "));
  settle();
  EXPECT_EQ(valueOnce(u"ab hello "), u"ab hello ");
  EXPECT_TRUE(presses.empty()) << "the program's own keys are never reported";
  EXPECT_FALSE(desktop_->keyGrab().typeText(front->processIdentifier + 100000, u"x"))
      << "only the application with the keyboard is typed into";
  desktop_->keyGrab().stop();
}

TEST_P(KeyGrabContract, BoundaryKeysHeldElsewhereKeepTheGrabFromStarting) {
  ASSERT_TRUE(open(u"", 0));
  if (!desktop_->holdBoundaryKeysElsewhere(true)) GTEST_SKIP() << "no other program here";
  EXPECT_FALSE(desktop_->keyGrab().start(recorder()));
  EXPECT_FALSE(desktop_->keyGrab().running());
  desktop_->holdBoundaryKeysElsewhere(false);
  EXPECT_TRUE(desktop_->keyGrab().start(recorder()));
  desktop_->keyGrab().stop();
}

}  // namespace kavrin::contract

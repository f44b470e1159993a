// SPDX-License-Identifier: GPL-3.0-or-later
// Selection conversion on the simulated desktop: in place through accessibility, and
// through the clipboard where the field refuses the edit or nothing accessible has the
// focus, with the user's clipboard given back.
#include "kavrin/app/selection_conversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/app/layout_service_provider.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/memory_preferences.h"

namespace kavrin {
namespace {

using Outcome = SelectionConversion::Outcome;

// Fills the autostart slot in AppSettings::Services, so that the tests leave the real login items
// alone.
class NoAutostart : public AutostartService {
 public:
  bool isEnabled() const override { return false; }
  std::optional<QString> registerItem() override { return std::nullopt; }
  std::optional<QString> unregisterItem() override { return std::nullopt; }
};

// A clipboard in memory whose saved contents are whatever text it held.
class FakeClipboard : public ConversionClipboard {
 public:
  struct Saved : Contents {
    explicit Saved(std::optional<QString> t) : text(std::move(t)) {}
    std::optional<QString> text;
  };
  std::optional<QString> text() const override { return text_; }
  // Each write moves the change count, even when the text is the same as before. A copy can thus
  // be noticed by its count alone.
  void setText(const QString& text) override {
    text_ = text;
    ++changes_;
  }
  std::shared_ptr<Contents> save() const override {
    // An empty clipboard is saved as a null pointer, which restore below turns back into an empty
    // clipboard.
    return text_ ? std::make_shared<Saved>(text_) : nullptr;
  }
  void restore(const std::shared_ptr<Contents>& contents) override {
    // The cast gives null both for a null pointer and for contents of another type; either way the
    // clipboard ends up empty.
    auto* saved = dynamic_cast<Saved*>(contents.get());
    text_ = saved ? saved->text : std::nullopt;
    // Giving the contents back is a change too, so the count moves here as it does in setText.
    ++changes_;
    ++restores;
  }
  std::uint64_t changeCount() const override { return changes_; }
  int restores = 0;

 private:
  std::optional<QString> text_;
  std::uint64_t changes_ = 0;
};

class SelectionConversionTest : public ::testing::Test {
 protected:
  // The initialisers rely on the order in which the members are declared: settings takes
  // references from prefs, desktop and login, provider takes settings, and app comes from desktop.
  // Moving a member can leave one of these using an object that is not built yet.
  SelectionConversionTest()
      : desktop(sim::Desktop::standard()),
        settings(
            AppSettings::Services{prefs, desktop->accessibility(), desktop->layouts(), login, {}}),
        provider(&settings, nullptr),
        app(desktop->addApplication("org.example.Editor")) {
    desktop->setFrontmost(&app);
  }

  // The conversion wired to the simulated desktop: the focused element from it, copy
  // and paste done by a pretend editor on `field` (unless the test says otherwise).
  std::unique_ptr<SelectionConversion> conversion(bool accessibleFocus = true) {
    // The callbacks capture the fixture, so the conversion must not outlive the test; the tests
    // hold it in a local variable.
    return std::make_unique<SelectionConversion>(
        provider,
        SelectionConversion::Services{
            desktop->accessibility(),
            [this, accessibleFocus]() -> platform::Field {
              // An empty Field stands for a program whose focused element cannot be reached
              // through accessibility, which sends the conversion down the copy and paste path.
              if (!accessibleFocus || !app.focused()) return {};
              return desktop->handle(*app.focused());
            },
            clipboard,
            [this](EditKey key) {
              // Recorded before anything else, so tests see each key that was sent, whether or not
              // the pretend editor acts on it.
              keys.push_back(key);
              if (!field || !editorAnswers) return true;
              sim::TextRange sel = field->selection();
              if (key == EditKey::copy) {
                // Copying with nothing selected leaves the clipboard and its change count alone.
                // This is how the conversion comes to find that there was no selection.
                if (sel.length > 0)
                  clipboard.setText(
                      QString::fromStdU16String(field->text().substr(sel.location, sel.length)));
              } else {
                std::u16string paste = clipboard.text().value_or(QString()).toStdU16String();
                // The editor reads the clipboard a moment later, as a real one does.
                desktop->scheduleWorld(0.05, [this, sel, paste] {
                  std::u16string t = field->text();
                  // Replaces the selection as it was when the key was pressed and puts the caret
                  // after the new text: with "ghbdtn" selected from 0 and "привет" pasted, the
                  // caret lands at 6. Positions count UTF-16 units.
                  t.replace(sel.location, sel.length, paste);
                  field->setText(t, sel.location + static_cast<std::int64_t>(paste.size()));
                });
              }
              return true;
            },
            desktop->mainQueue(), [this](const QString& message) { messages << message; }});
  }

  // Runs one conversion to its end on the virtual clock.
  std::optional<Outcome> runOnce(SelectionConversion& c) {
    std::optional<Outcome> outcome;
    c.run([&](Outcome o) { outcome = o; });
    // At most 200 steps of 0.01 s, which is two virtual seconds and takes hardly any real time. A
    // conversion that has not reported by then gives nullopt, which equals no Outcome, so the
    // caller's check fails.
    for (int i = 0; i < 200 && !outcome; ++i) desktop->advance(0.01);
    return outcome;
  }

  sim::MemoryPreferencesFactory prefs;
  std::unique_ptr<sim::Desktop> desktop;
  NoAutostart login;
  AppSettings settings;
  LayoutServiceProvider provider;
  sim::App& app;
  sim::Element* field = nullptr;
  FakeClipboard clipboard;
  std::vector<EditKey> keys;
  QStringList messages;
  bool editorAnswers = true;
};

TEST_F(SelectionConversionTest, SelectionIsReplacedInPlaceAndStaysSelected) {
  field = &app.addTextField(u"say ghbdtn vbh now");
  // Position 4 skips "say ", and the 10 units are "ghbdtn vbh". The result "привет мир" is also 6
  // + 1 + 3 = 10 units long, so the selection checked below keeps both its numbers.
  field->setSelection(4, 10);
  app.focus(*field);
  auto c = conversion();
  EXPECT_EQ(runOnce(*c), Outcome::inPlace);
  EXPECT_EQ(field->textUtf8(), "say привет мир now");
  EXPECT_EQ(field->selection().location, 4);
  EXPECT_EQ(field->selection().length, 10);
  // No keys and no restore: the accessible path must leave the clipboard out of it altogether.
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(clipboard.restores, 0);
  EXPECT_EQ(settings.correctionsToday(), 1);
  // Once more converts it back, and counts again.
  EXPECT_EQ(runOnce(*c), Outcome::inPlace);
  EXPECT_EQ(field->textUtf8(), "say ghbdtn vbh now");
  EXPECT_EQ(settings.correctionsToday(), 2);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SelectionConversionTest, RefusedEditGoesThroughTheClipboardAndGivesItBack) {
  field = &app.addTextField(u"ghbdtn vbh");
  field->setSelection(0, 10);
  // The selection can still be read but the write is refused, so the conversion already has its
  // text and needs only a paste, with no copy before it.
  field->behaviour().refuseWrite = true;
  app.focus(*field);
  clipboard.setText(QStringLiteral("the user's own"));
  auto c = conversion();
  EXPECT_EQ(runOnce(*c), Outcome::throughClipboard);
  // Read straight after the outcome, so success may be reported only once the paste, which lands
  // 0.05 s after the key, has reached the field.
  EXPECT_EQ(field->textUtf8(), "привет мир");
  EXPECT_EQ(keys, std::vector<EditKey>{EditKey::paste});
  // The converted text was on the clipboard for the paste, so finding the user's own text here
  // means it was put back afterwards.
  EXPECT_EQ(clipboard.text(), QStringLiteral("the user's own"));
  EXPECT_EQ(settings.correctionsToday(), 1);
}

TEST_F(SelectionConversionTest, WithoutAccessibleFocusTheSelectionIsCopiedConvertedAndPasted) {
  field = &app.addTextField(u"ghbdtn");
  field->setSelection(0, 6);
  app.focus(*field);
  auto c = conversion(/*accessibleFocus=*/false);
  EXPECT_EQ(runOnce(*c), Outcome::throughClipboard);
  EXPECT_EQ(field->textUtf8(), "привет");
  // The copy has to come first, because without an accessible field the clipboard is the only way
  // to learn what is selected.
  EXPECT_EQ(keys, (std::vector<EditKey>{EditKey::copy, EditKey::paste}));
  EXPECT_EQ(clipboard.text(), std::nullopt);  // it was empty before
  EXPECT_EQ(settings.correctionsToday(), 1);
}

TEST_F(SelectionConversionTest, FailuresSayWhyAndChangeNothing) {
  struct Case {
    const char16_t* text;
    std::int64_t selected;
    bool accessibleFocus;
    const char* message;
    std::vector<EditKey> keys;
  } cases[] = {
      {u"ghbdtn", 0, true, "Сначала выделите текст.", {}},
      {u"123 !?", 6, true, "В выделении нет русских или английских букв.", {}},
      // Nothing copied in time: nothing was selected.
      {u"ghbdtn", 0, false, "Сначала выделите текст.", {EditKey::copy}},
      {u"42", 2, false, "В выделении нет русских или английских букв.", {EditKey::copy}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(QString::fromStdU16String(k.text).toStdString());
    // The fixture is shared by all four passes, so what the previous one recorded is cleared and a
    // new field takes the focus.
    messages.clear();
    keys.clear();
    clipboard.setText(QStringLiteral("mine"));
    field = &app.addTextField(k.text);
    field->setSelection(0, k.selected);
    app.focus(*field);
    auto c = conversion(k.accessibleFocus);
    EXPECT_EQ(runOnce(*c), Outcome::failed);
    EXPECT_EQ(messages, QStringList{QString::fromUtf8(k.message)});
    EXPECT_EQ(field->text(), std::u16string(k.text));
    EXPECT_EQ(keys, k.keys);
    // In the last row the copy replaced "mine" with "42", so the clipboard has to be given back
    // even when the conversion fails.
    EXPECT_EQ(clipboard.text(), QStringLiteral("mine"));
  }
  // Still zero after four failures: only a conversion that changed text is counted.
  EXPECT_EQ(settings.correctionsToday(), 0);
}

TEST_F(SelectionConversionTest, ASecondRequestWhileOneWaitsIsBusy) {
  field = &app.addTextField(u"ghbdtn");
  field->setSelection(0, 6);
  app.focus(*field);
  // Without accessible focus the first request has to wait for its copy, which keeps it open while
  // the second one arrives.
  auto c = conversion(false);
  std::optional<Outcome> first, second;
  c->run([&](Outcome o) { first = o; });
  c->run([&](Outcome o) { second = o; });
  // Checked before the clock moves, so the refusal must be reported from within run itself and not
  // queued for later.
  EXPECT_EQ(second, Outcome::busy);
  for (int i = 0; i < 200 && !first; ++i) desktop->advance(0.01);
  // The refused request must not disturb the waiting one, which still runs to its normal end.
  EXPECT_EQ(first, Outcome::throughClipboard);
}

}  // namespace
}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux backend against a live private desktop: XKB layouts, AT-SPI fields of real
// GTK 3 and Qt 5 windows, and the key tap's grab of the boundary keys.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kavrin/linux/linux_desktop.h"
#include "support/live_desktop.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
using linux_desktop::LinuxDesktop;
using platform::Field;
using platform::TextRange;

class LiveBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    std::string error;
    desktop = LinuxDesktop::open(&error);
    ASSERT_TRUE(desktop) << error;
  }

  Field focusedField(platform::ProcessID pid) {
    Field found;
    pumpUntil([&] {
      Field field = desktop->accessibility().focused(pid);
      if (!field) return false;
      auto role = desktop->accessibility().role(field);
      if (role != platform::FieldRole::textField && role != platform::FieldRole::textArea)
        return false;
      found = field;
      return true;
    });
    return found;
  }

  std::unique_ptr<LinuxDesktop> desktop;
};

TEST_F(LiveBackend, KeymapGroupsAreTheLayouts) {
  auto& layouts = desktop->layouts();
  auto list = layouts.list();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0], (platform::Layout{"xkb:us", "us", "", "en"}));
  EXPECT_EQ((*list)[1], (platform::Layout{"xkb:ru", "ru", "", "ru"}));

  Keyboard keyboard;
  keyboard.lockGroup(0);
  EXPECT_EQ(layouts.current(), (*list)[0]);
  EXPECT_TRUE(layouts.select("xkb:ru"));
  EXPECT_EQ(keyboard.group(), 1);
  EXPECT_EQ(layouts.current(), (*list)[1]);
  EXPECT_TRUE(layouts.select("xkb:us"));
  EXPECT_EQ(keyboard.group(), 0);
  EXPECT_FALSE(layouts.select("xkb:de"));
  EXPECT_EQ(keyboard.group(), 0);
}

TEST_F(LiveBackend, KeymapChangesAreSeen) {
  ASSERT_EQ(std::system("setxkbmap -layout us,ru,de -variant ,phonetic,"), 0);
  pumpUntil([&] {
    auto list = desktop->layouts().list();
    return list && list->size() == 3;
  });
  auto list = desktop->layouts().list();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[1], (platform::Layout{"xkb:ru(phonetic)", "ru", "phonetic", "ru"}));
  EXPECT_EQ((*list)[2], (platform::Layout{"xkb:de", "de", "", "de"}));
  // A layout the keymap no longer holds is not selected.
  ASSERT_EQ(std::system("setxkbmap -layout us,ru -variant ,"), 0);
  pumpUntil([&] {
    auto now = desktop->layouts().list();
    return now && now->size() == 2;
  });
  EXPECT_FALSE(desktop->layouts().select("xkb:de"));
  EXPECT_FALSE(desktop->layouts().select("xkb:ru(phonetic)"));
}

class LiveFields : public LiveBackend, public ::testing::WithParamInterface<Toolkit> {};

// A character outside the Basic Multilingual Plane before the word: GTK counts it as one
// position, Qt as two; the backend must answer in UTF-16 for both.
TEST_P(LiveFields, PositionsAreUtf16AndEditsLandWhereAsked) {
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  app.setText("entry",
              "x\xF0\x9F\x98\x80"
              "ab");  // "x😀ab"
  app.focus("entry");
  auto field = focusedField(app.pid());
  ASSERT_TRUE(field);
  auto& fields = desktop->accessibility();

  EXPECT_EQ(fields.selection(field), (TextRange{5, 0}));
  EXPECT_EQ(fields.text(field, TextRange{3, 2}), u"ab");
  EXPECT_EQ(fields.text(field, TextRange{1, 2}), u"\U0001F600");
  EXPECT_FALSE(fields.text(field, TextRange{4, 5})) << "a range past the end is a failed read";

  ASSERT_TRUE(fields.isEditable(field));
  ASSERT_TRUE(fields.select(field, TextRange{3, 2}));
  EXPECT_EQ(fields.selection(field), (TextRange{3, 2}));
  ASSERT_TRUE(fields.replaceSelection(field, u"привет"));
  EXPECT_EQ(app.text("entry"), "x\xF0\x9F\x98\x80привет");
  EXPECT_EQ(fields.selection(field), (TextRange{9, 0}));
  EXPECT_EQ(app.caret("entry"), GetParam() == Toolkit::gtk ? 8 : 9);
}

TEST_P(LiveFields, PasswordFieldsAreSecure) {
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  app.focus("password");
  Field field;
  ASSERT_TRUE(pumpUntil([&] {
    field = desktop->accessibility().focused(app.pid());
    return field && desktop->accessibility().isSecret(field);
  }));
  EXPECT_TRUE(desktop->workspace().secureInputActive());
  app.focus("entry");
  ASSERT_TRUE(focusedField(app.pid()));
  pumpFor(50ms);
  EXPECT_FALSE(desktop->workspace().secureInputActive());
}

TEST_P(LiveFields, FrontmostApplicationIsTheFocusedWindow) {
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  auto front = desktop->workspace().frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->processIdentifier, app.pid());
  ASSERT_TRUE(front->applicationId);
  EXPECT_FALSE(front->applicationId->empty());
}

// What the key handler saw, and what it answered.
struct GrabProbe {
  std::vector<std::uint32_t> keys;
  std::vector<std::string> fieldAtBoundary;
  FieldApp* app = nullptr;
  bool swallow = false;
  platform::KeyHandler handler() {
    return [this](const platform::PressedKey& press) {
      keys.push_back(press.key);
      if (press.boundary() && app) {
        fieldAtBoundary.push_back(app->text("entry"));
        if (press.modifiers == platform::kAlt && swallow) return platform::KeyVerdict::swallow;
      }
      return platform::KeyVerdict::pass;
    };
  }
};

TEST_P(LiveFields, BoundaryKeysWaitForTheHandlerAndAltSpaceCanBeSwallowed) {
  FieldApp app(GetParam());
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  ASSERT_TRUE(focusedField(app.pid()));
  GrabProbe probe;
  probe.app = &app;
  probe.swallow = true;
  auto& grab = desktop->keys();
  ASSERT_TRUE(grab.start(probe.handler()));

  Keyboard keyboard;
  keyboard.type("ab");
  keyboard.space();
  keyboard.type("c");
  keyboard.altSpace();
  keyboard.type("d");
  ASSERT_TRUE(pumpUntil([&] { return app.text("entry") == "ab cd"; })) << app.text("entry");
  ASSERT_EQ(probe.fieldAtBoundary.size(), 2u);
  EXPECT_EQ(probe.fieldAtBoundary[0], "ab") << "the space reached the field before the handler";
  // Letters are seen too (raw key events): a, b, Space, c, Alt+Space, d, as evdev codes.
  // The last may reach us a moment after the field shows it.
  pumpUntil([&] { return probe.keys.size() >= 6; }, 1000ms);
  EXPECT_EQ(probe.keys, (std::vector<std::uint32_t>{30, 48, 57, 46, 57, 32}));

  probe.swallow = false;
  keyboard.altSpace();
  if (GetParam() == Toolkit::qt) {
    ASSERT_TRUE(pumpUntil([&] { return app.text("entry") == "ab cd "; })) << app.text("entry");
  } else {
    // A GTK entry types nothing for Alt+Space; that the key went on is all there is.
    ASSERT_TRUE(pumpUntil([&] { return probe.fieldAtBoundary.size() == 3; }));
  }
  grab.stop();
  EXPECT_FALSE(grab.running());
}

TEST_F(LiveBackend, AGrabHeldByAnotherClientFailsTheGrab) {
  // xdotool-free: a second backend on its own connection takes the keys first.
  std::string error;
  auto other = LinuxDesktop::open(&error);
  ASSERT_TRUE(other);
  GrabProbe probe;
  ASSERT_TRUE(other->keys().start(probe.handler()));
  EXPECT_FALSE(desktop->keys().start(probe.handler()));
  EXPECT_FALSE(desktop->keys().running());
  other->keys().stop();
  EXPECT_TRUE(desktop->keys().start(probe.handler()));
  desktop->keys().stop();
}

INSTANTIATE_TEST_SUITE_P(Toolkits, LiveFields, ::testing::Values(Toolkit::gtk, Toolkit::qt),
                         [](const auto& info) { return std::string(toolkitName(info.param)); });

}  // namespace
}  // namespace kavrin::desktop_test

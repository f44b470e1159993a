// SPDX-License-Identifier: GPL-3.0-or-later
// The tray application on a live private desktop: the real `kavrin` with a tray host on
// the private session bus (tests/desktop/tray_host.py), real GTK 3 and Qt 5 fields,
// keys through XTest.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kavrin/platform/keys.h"
#include "support/live_desktop.h"
#include "support/tray_session.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class TrayApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    if (!fs::exists(kavrinPath())) GTEST_SKIP() << "kavrin is not built";
    home = std::getenv("HOME");
    config = fs::path(std::getenv("XDG_CONFIG_HOME")) / "kavrin";
    fs::remove_all(config);
    fs::create_directories(config);
    fs::remove_all(fs::path(std::getenv("XDG_DATA_HOME")) / "applications");
    // The tray icon installed as a package installs it, in the private data home.
    fs::path icons = fs::path(std::getenv("XDG_DATA_HOME")) / "icons/hicolor/scalable/apps";
    fs::create_directories(icons);
    fs::copy_file(fs::path(KAVRIN_SOURCE_DIR) / "resources/icons/app.kavrin.Kavrin-symbolic.svg",
                  icons / "app.kavrin.Kavrin-symbolic.svg", fs::copy_options::overwrite_existing);
    log = (home / "kavrin.log").string();
    host = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/python3",
                                 std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/tray_host.py"},
        true);
    ASSERT_EQ(host->readLine(10s), "ready");
  }
  void TearDown() override {
    kavrin.reset();
    host.reset();
  }

  // The settings file as the application writes it: {"format": 1, "values": {...}}.
  // The store reads "enabled" only once its layout-flow migration has run.
  void writeSettings(const std::string& values) {
    std::string migrated = values == "{}"
                               ? values
                               : R"({"nativeLayoutFlowV1": {"boolean": true}, )" + values.substr(1);
    std::ofstream(config / "app.kavrin.json") << R"({"format": 1, "values": )" << migrated << "}";
  }

  void launch() {
    kavrin = std::make_unique<Child>(std::vector<std::string>{kavrinPath()}, false, log);
    ASSERT_TRUE(eventually([&] { return host->command("items") != "items []"; }, 10s))
        << "no tray item";
  }

  void closeDashboard() {
    ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
    windows.close(windows.find("Kavrin"));
    ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  }

  std::string toolTip() { return host->command("tooltip").substr(std::string("tooltip ").size()); }
  bool toolTipBecomes(const std::string& wanted) {
    return eventually([&] { return toolTip() == wanted; }, 8s);
  }

  fs::path home;
  fs::path config;
  std::string log;
  std::unique_ptr<Child> host;
  std::unique_ptr<Child> kavrin;
  Windows windows;
};

constexpr const char* kOnboardedPaused =
    R"({"onboardingComplete": {"boolean": true}, "enabled": {"boolean": false}})";
// The tray item's menu as the host reads it, correction paused.
constexpr const char* kMenu =
    "[ ] Исправление включено|-|Настройки|Быстрый поиск|Проверить или перевести текст|"
    "Перевести выделение в другую раскладку|-|Завершить";
constexpr const char* kRunning =
    R"({"onboardingComplete": {"boolean": true}, "enabled": {"boolean": true}})";

TEST_F(TrayApp, TheTrayItemsToolTipFollowsTheStatus) {
  struct Case {
    const char* settings;
    const char* tip;
    const char* window;
  } cases[] = {
      {"{}", "Kavrin · завершите настройку", "Настройка Kavrin"},
      {kOnboardedPaused, "Kavrin · на паузе", "Kavrin"},
      {kRunning, "Kavrin · работает · EN", "Kavrin"},
  };
  Keyboard keyboard;
  keyboard.lockGroup(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    writeSettings(c.settings);
    launch();
    EXPECT_TRUE(toolTipBecomes(c.tip)) << toolTip();
    // First launch opens the onboarding, every later one the dashboard.
    EXPECT_TRUE(eventually([&] { return windows.find(c.window) != 0; }));
    EXPECT_EQ(kavrin->stop(), 0);
    kavrin.reset();
  }
}

TEST_F(TrayApp, ActivatingTheTrayItemTogglesThePanel) {
  writeSettings(kOnboardedPaused);
  launch();
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  Window dashboard = windows.find("Kavrin");
  auto isPanel = [&](Window w) { return w && windows.size(w) == std::make_pair(360, 560); };
  auto panel = [&]() -> Window {
    // The dashboard and the panel share the title; the panel is the one of its size.
    Window w = windows.find("Kavrin");
    if (isPanel(w)) return w;
    windows.close(dashboard);
    return 0;
  };
  // The dashboard out of the way first, so the panel is the one window titled Kavrin.
  windows.close(dashboard);
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  EXPECT_EQ(host->command("activate"), "ok");
  ASSERT_TRUE(eventually([&] { return panel() != 0; }));
  EXPECT_EQ(host->command("activate"), "ok");
  EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  // Escape closes it too.
  EXPECT_EQ(host->command("activate"), "ok");
  ASSERT_TRUE(eventually([&] { return panel() != 0; }));
  Keyboard keyboard;
  std::this_thread::sleep_for(100ms);
  keyboard.tap(9);
  EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
}

TEST_F(TrayApp, ATrayHostStartedLaterStillGetsTheItem) {
  host.reset();  // no tray host when Kavrin starts
  writeSettings(kOnboardedPaused);
  kavrin = std::make_unique<Child>(std::vector<std::string>{kavrinPath()}, false, log);
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  windows.close(windows.find("Kavrin"));
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  host = std::make_unique<Child>(
      std::vector<std::string>{"/usr/bin/python3",
                               std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/tray_host.py"},
      true);
  ASSERT_EQ(host->readLine(10s), "ready");
  ASSERT_TRUE(eventually([&] { return host->command("items") != "items []"; }, 10s))
      << "no tray item";
  EXPECT_TRUE(toolTipBecomes("Kavrin · на паузе")) << toolTip();
  // Kavrin's own item: its name, its themed icon and the same menu as Qt's item.
  EXPECT_EQ(host->command("property Title"), "property Kavrin");
  EXPECT_EQ(host->command("property IconName"), "property app.kavrin.Kavrin-symbolic");
  EXPECT_EQ(host->command("menu"), std::string("menu ") + kMenu);
  EXPECT_EQ(host->command("click Исправление включено"), "ok");
  EXPECT_TRUE(eventually([&] { return toolTip() != "Kavrin · на паузе"; })) << toolTip();
  EXPECT_TRUE(eventually([&] { return host->command("menu").find("[x] ") != std::string::npos; }));
  EXPECT_EQ(host->command("activate"), "ok");
  EXPECT_TRUE(eventually([&] {
    Window w = windows.find("Kavrin");
    return w && windows.size(w) == std::make_pair(360, 560);
  }));
}

TEST_F(TrayApp, TheTrayItemsMenuSwitchesCorrectionAndOpensTheWindows) {
  writeSettings(kOnboardedPaused);
  launch();
  closeDashboard();
  // Qt's item: its name, its themed icon and its menu.
  EXPECT_EQ(host->command("property Title"), "property Kavrin");
  EXPECT_EQ(host->command("property IconName"), "property app.kavrin.Kavrin-symbolic");
  EXPECT_EQ(host->command("menu"), std::string("menu ") + kMenu);
  EXPECT_EQ(host->command("click Исправление включено"), "ok");
  EXPECT_TRUE(eventually([&] { return toolTip() != "Kavrin · на паузе"; })) << toolTip();
  EXPECT_TRUE(eventually([&] { return host->command("menu").find("[x] ") != std::string::npos; }));
  EXPECT_EQ(host->command("click Проверить или перевести текст"), "ok");
  EXPECT_TRUE(eventually([&] { return windows.find("Проверка и перевод · Kavrin") != 0; }));
  EXPECT_EQ(host->command("click Настройки"), "ok");
  EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  EXPECT_EQ(host->command("click Завершить"), "ok");
  EXPECT_TRUE(eventually([&] { return host->command("items") == "items []"; }, 10s));
}

TEST_F(TrayApp, ASecondLaunchReopensTheDashboardAndExitsZero) {
  writeSettings(kOnboardedPaused);
  launch();
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  windows.close(windows.find("Kavrin"));
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  Child second({kavrinPath()}, false, log);
  EXPECT_EQ(second.waitFor(10s), 0);
  EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  Window dashboard = windows.find("Kavrin");
  EXPECT_EQ(windows.size(dashboard), std::make_pair(560, 620));
  // The first one still runs.
  EXPECT_EQ(kill(kavrin->pid(), 0), 0);
}

TEST_F(TrayApp, ClosingEveryWindowLeavesCorrectionWorking) {
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  writeSettings(kRunning);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  windows.close(windows.find("Kavrin"));
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  // Past the moment the closed views are let go (a second after the last window).
  std::this_thread::sleep_for(1500ms);
  app.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);
  keyboard.type("ghbdtn");
  keyboard.space();
  EXPECT_TRUE(eventually([&] { return app.text("entry") == "привет "; })) << app.text("entry");
}

TEST_F(TrayApp, TheQuickSearchCommandOpensQuickSearchInTheRunningApplication) {
  writeSettings(kRunning);
  launch();
  closeDashboard();
  EXPECT_EQ(std::system((kavrinPath() + " --quick-search").c_str()), 0);
  EXPECT_TRUE(eventually([&] { return windows.find("Быстрый поиск") != 0; }));
  kavrin.reset();
  // With no Kavrin running (and no activation file here) it fails with a message.
  EXPECT_NE(std::system((kavrinPath() + " --quick-search 2>/dev/null").c_str()), 0);
}

TEST_F(TrayApp, AltSpaceOpensQuickSearchAboveTheOthers) {
  writeSettings(kRunning);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  // Kavrin leaves its own windows alone: the shortcut is pressed in another application.
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  Keyboard keyboard;
  keyboard.altSpace();
  ASSERT_TRUE(eventually([&] { return windows.find("Быстрый поиск") != 0; }));
  EXPECT_EQ(windows.size(windows.find("Быстрый поиск")), std::make_pair(420, 190));
  EXPECT_EQ(app.text("entry"), "");
}

TEST_F(TrayApp, QuickSearchSendsTheTrimmedQueryToTheDesktopsOpener) {
  // A fake opener first on PATH records the address it is given.
  fs::path bin = home / "fake-bin";
  fs::create_directories(bin);
  fs::path opened = home / "opened.txt";
  fs::remove(opened);
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  std::string path = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  writeSettings(kRunning);
  launch();
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);
  keyboard.altSpace();
  ASSERT_TRUE(eventually([&] { return windows.find("Быстрый поиск") != 0; }));
  std::this_thread::sleep_for(300ms);
  // "  привет & roll  ": Cyrillic typed in the Russian layout, the rest in English.
  keyboard.type("  ");
  // A layout switch reaches the application a moment later, as a person's does.
  keyboard.lockGroup(1);
  std::this_thread::sleep_for(200ms);
  keyboard.type("ghbdtn");
  keyboard.lockGroup(0);
  std::this_thread::sleep_for(200ms);
  keyboard.type(" & roll  ");
  keyboard.returnKey();
  keyboard.sync();
  auto read = [&] {
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    return line;
  };
  EXPECT_TRUE(eventually([&] { return !read().empty(); })) << "nothing was opened";
  EXPECT_EQ(read(),
            "https://www.google.com/search?q=%D0%BF%D1%80%D0%B8%D0%B2%D0%B5%D1%82%20%26%20roll");
  // Sending closes the panel; the next opening starts empty.
  EXPECT_TRUE(eventually([&] { return windows.find("Быстрый поиск") == 0; }));
  app.focus("entry");
  keyboard.altSpace();
  ASSERT_TRUE(eventually([&] { return windows.find("Быстрый поиск") != 0; }));
  std::this_thread::sleep_for(300ms);
  keyboard.returnKey();  // an empty query sends nothing
  std::this_thread::sleep_for(300ms);
  EXPECT_NE(windows.find("Быстрый поиск"), 0u);
  EXPECT_EQ(std::count(std::istreambuf_iterator<char>(std::ifstream(opened).rdbuf()), {}, '\n'), 1);
  EXPECT_EQ(app.text("entry"), "");
}

// Clicks at a point of a window, through XTest.
void click(Display* display, Window window, int x, int y) {
  Window child;
  int rootX = 0, rootY = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

TEST_F(TrayApp, ThePanelsSwitchStopsAndRestartsCorrection) {
  writeSettings(kRunning);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  Keyboard keyboard;
  keyboard.lockGroup(0);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    // A click on the tray item right after the panel lost its focus only closes it.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(host->command("activate"), "ok");
    ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
    Window panel = windows.find("Kavrin");
    ASSERT_EQ(windows.size(panel), std::make_pair(360, 560));
    std::this_thread::sleep_for(300ms);
    click(display, panel, 298, 96);  // the switch in the status card
    EXPECT_TRUE(toolTipBecomes(on ? "Kavrin · работает · EN" : "Kavrin · на паузе")) << toolTip();
    // Focus moves to the field: the panel closes by itself.
    app.setText("entry", "");
    app.focus("entry");
    EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
    keyboard.type("ghbdtn");
    keyboard.space();
    std::string wanted = on ? "привет " : "ghbdtn ";
    EXPECT_TRUE(eventually([&] { return app.text("entry") == wanted; })) << app.text("entry");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(app.text("entry"), wanted);
    keyboard.lockGroup(0);
  }
  XCloseDisplay(display);
}

TEST_F(TrayApp, FinishingTheOnboardingOpensTheDashboard) {
  writeSettings("{}");
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · завершите настройку")) << toolTip();
  ASSERT_TRUE(eventually([&] { return windows.find("Настройка Kavrin") != 0; }));
  // The next button has the focus: Return through the five chapters, as a user would.
  Keyboard keyboard;
  for (int chapter = 0; chapter < 5; ++chapter) {
    std::this_thread::sleep_for(300ms);
    keyboard.returnKey();
    keyboard.sync();
  }
  EXPECT_TRUE(eventually([&] { return windows.find("Настройка Kavrin") == 0; }));
  EXPECT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  EXPECT_EQ(windows.size(windows.find("Kavrin")), std::make_pair(560, 620));
  // The refresh ran: correction now only waits for its switch.
  EXPECT_TRUE(toolTipBecomes("Kavrin · на паузе")) << toolTip();
}

TEST_F(TrayApp, ThePanelsAccessButtonSwitchesTheDesktopsAccessibilityOn) {
  const std::string property =
      "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "
      "--method org.freedesktop.DBus.Properties.";
  auto setEnabled = [&](bool on) {
    return std::system((property + "Set org.a11y.Status IsEnabled '<" + (on ? "true" : "false") +
                        ">' >/dev/null")
                           .c_str()) == 0;
  };
  ASSERT_TRUE(setEnabled(false));
  writeSettings(kRunning);
  launch();
  bool asked = toolTipBecomes("Kavrin · нужен универсальный доступ");
  if (!asked) setEnabled(true);
  ASSERT_TRUE(asked) << toolTip();
  closeDashboard();
  EXPECT_EQ(host->command("activate"), "ok");
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  std::this_thread::sleep_for(300ms);
  Display* display = XOpenDisplay(nullptr);
  click(display, windows.find("Kavrin"), 178, 370);  // "Включить универсальный доступ"
  XCloseDisplay(display);
  bool running = toolTipBecomes("Kavrin · работает · EN");
  std::string enabled = capture(property + "Get org.a11y.Status IsEnabled");
  // The desktop is shared by the tests that follow: its switch is on again whatever happened.
  setEnabled(true);
  EXPECT_TRUE(running) << toolTip();
  EXPECT_EQ(enabled, "(<true>,)\n");
}

// Shift+Pause: Shift down, Pause pressed and let go, Shift let go, as a person does it.
void shiftPause(Keyboard& keyboard) {
  keyboard.press(50);
  keyboard.tap(127);
  keyboard.release(50);
  keyboard.sync();
}

void selectAll(Keyboard& keyboard) {
  keyboard.press(37);
  keyboard.tap(38);
  keyboard.release(37);
  keyboard.sync();
}

TEST_F(TrayApp, ShiftPauseConvertsTheSelectionInPlace) {
  writeSettings(kOnboardedPaused);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · на паузе")) << toolTip();
  for (Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
    SCOPED_TRACE(toolkitName(toolkit));
    FieldApp app(toolkit);
    ASSERT_TRUE(app.ready());
    app.setText("entry", "ghbdtn vbh");
    app.focus("entry");
    Keyboard keyboard;
    selectAll(keyboard);
    std::this_thread::sleep_for(100ms);
    shiftPause(keyboard);
    EXPECT_TRUE(eventually([&] { return app.text("entry") == "привет мир"; })) << app.text("entry");
    // The new text stays selected: asked from the command line, the same selection
    // converts back.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(std::system((kavrinPath() + " --convert-selection").c_str()), 0);
    EXPECT_TRUE(eventually([&] { return app.text("entry") == "ghbdtn vbh"; })) << app.text("entry");
  }
}

TEST_F(TrayApp, ConversionFailuresAreShownAndTheBusMethodConverts) {
  writeSettings(kOnboardedPaused);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · на паузе")) << toolTip();
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.setText("entry", "ghbdtn");
  app.focus("entry");
  Keyboard keyboard;
  shiftPause(keyboard);
  EXPECT_TRUE(eventually(
      [&] { return host->command("notifications") == "notifications Сначала выделите текст."; }));
  EXPECT_EQ(app.text("entry"), "ghbdtn");

  std::string call =
      "gdbus call --session --dest app.kavrin.Kavrin --object-path /app/kavrin/Kavrin "
      "--method app.kavrin.Kavrin.ConvertLayout ";
  EXPECT_EQ(capture(call + "'ghbdtn, rfr ltkf?'"), "('привет, как дела?',)\n");
  std::string failure = capture(call + "'123' 2>&1");
  EXPECT_NE(failure.find("app.kavrin.Kavrin.Error.NothingToConvert"), std::string::npos) << failure;
  EXPECT_NE(failure.find("В выделении нет русских или английских букв."), std::string::npos)
      << failure;

  // Asked from the command line, nothing selected: the same message, and a failure.
  app.focus("entry");
  EXPECT_EQ(capture(kavrinPath() + " --convert-selection 2>&1; echo status $?"),
            "kavrin: Сначала выделите текст.\nstatus 1\n");
  EXPECT_EQ(app.text("entry"), "ghbdtn");
}

// Settings that cannot be saved (a file where the settings folder should be) are said in
// the tool tip, with the path and the reason, under the status line.
TEST_F(TrayApp, SettingsThatCannotBeSavedAreSaidInTheToolTip) {
  fs::remove_all(config);
  std::ofstream(config) << "not a folder";
  launch();
  EXPECT_TRUE(eventually(
      [&] {
        const std::string tip = toolTip();
        return tip.find("\\nНастройки не сохраняются: " + config.string() + " (") !=
               std::string::npos;
      },
      10s))
      << toolTip();
  EXPECT_EQ(toolTip().rfind("Kavrin · завершите настройку", 0), 0u) << toolTip();
  EXPECT_EQ(kavrin->stop(), 0);
  kavrin.reset();
  fs::remove(config);
}

// The session bus going away ends the tray application with a message and status 1.
TEST_F(TrayApp, TheSessionBusGoingAwayEndsItWithAFailure) {
  writeSettings(kOnboardedPaused);
  std::string out = capture("dbus-daemon --session --fork --print-address=1 --print-pid=1");
  const auto newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos) << out;
  const std::string address = out.substr(0, newline);
  const pid_t daemon = std::atoi(out.c_str() + newline + 1);
  const std::string before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  kavrin = std::make_unique<Child>(std::vector<std::string>{kavrinPath()}, false, log);
  setenv("DBUS_SESSION_BUS_ADDRESS", before.c_str(), 1);
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }, 10s)) << "no dashboard";
  EXPECT_EQ(kavrin->waitFor(300ms), -2);
  kill(daemon, SIGTERM);
  EXPECT_EQ(kavrin->waitFor(5s), 1);
  std::ifstream in(log);
  std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("kavrin: the session bus has gone"), std::string::npos) << said;
}

// Any process of the user may flood the bus method: typing is still corrected at once,
// every conversion is counted (in a few coalesced writes), and a text too large for the
// method gets a clear error instead of a conversion.
TEST_F(TrayApp, AFloodOfBusCallsNeitherStallsTypingNorLosesCounts) {
  writeSettings(kRunning);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  FieldApp gtk(Toolkit::gtk);
  ASSERT_TRUE(gtk.ready());
  gtk.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);

  constexpr int kCalls = 3000;
  const std::string flood = std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/bus_flood.py";
  Child flooding({"/usr/bin/python3", flood, std::to_string(kCalls)}, true);
  std::this_thread::sleep_for(150ms);  // the calls are on their way
  keyboard.type("ghbdtn");
  const auto typed = std::chrono::steady_clock::now();
  keyboard.space();
  // Before the bus calls left the main thread this took 3.9 s.
  EXPECT_TRUE(eventually([&] { return gtk.text("entry") == "привет "; }, 1500ms))
      << gtk.text("entry");
  const auto corrected = std::chrono::steady_clock::now() - typed;
  std::optional<std::string> done = flooding.readLine(60s);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->rfind("done " + std::to_string(kCalls) + " 0 ", 0), 0u) << *done;
  std::printf("corrected %lld ms after Space during the flood; flood: %s\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(corrected).count()),
              done->c_str());

  // Every call and the word typed are counted, within a few seconds.
  auto total = [&] {
    std::ifstream in(config / "app.kavrin.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("\"integer\": " + std::to_string(kCalls + 1)) != std::string::npos;
  };
  EXPECT_TRUE(eventually(total, 8s));

  std::string tooLarge = capture("/usr/bin/python3 " + flood + " error 1000001");
  EXPECT_EQ(tooLarge.rfind("error app.kavrin.Kavrin.Error.TextTooLarge Текст слишком длинный", 0),
            0u)
      << tooLarge;
  EXPECT_EQ(capture("/usr/bin/python3 " + flood + " error 1000000"), "ok 1000000\n");
}

// Pause takes back the text and the layout in the tray application too.
TEST_F(TrayApp, PauseTakesBackTheLayoutAsWellAsTheText) {
  writeSettings(kRunning);
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  struct Case {
    Toolkit toolkit;
    const char* typed;
    const char* corrected;
  } cases[] = {{Toolkit::gtk, "ghbdtn ", "привет "}, {Toolkit::qt, "cjkywt ", "солнце "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(toolkitName(c.toolkit));
    FieldApp app(c.toolkit);
    ASSERT_TRUE(app.ready());
    app.focus("entry");
    Keyboard keyboard;
    keyboard.lockGroup(0);
    std::this_thread::sleep_for(300ms);
    std::string word = c.typed;
    word.pop_back();
    keyboard.type(word);
    keyboard.space();
    ASSERT_TRUE(eventually([&] { return app.text("entry") == c.corrected; })) << app.text("entry");
    EXPECT_TRUE(eventually([&] { return keyboard.group() == 1; }));
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_TRUE(eventually([&] { return app.text("entry") == c.typed; })) << app.text("entry");
    EXPECT_TRUE(eventually([&] { return keyboard.group() == 0; })) << "the layout stayed Russian";
    EXPECT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(keyboard.group(), 0) << "the layout went back to Russian";
    // The last word converted and back, the layout following.
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_TRUE(eventually([&] { return app.text("entry") == c.corrected; })) << app.text("entry");
    EXPECT_TRUE(eventually([&] { return keyboard.group() == 1; }));
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_TRUE(eventually([&] { return app.text("entry") == c.typed; })) << app.text("entry");
    EXPECT_TRUE(eventually([&] { return keyboard.group() == 0; }));
  }
}

TEST_F(TrayApp, AnExcludedApplicationIsLeftAlone) {
  // The chooser offers this entry; the workspace maps the GTK window's class to it.
  fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
  fs::create_directories(applications);
  std::ofstream(applications / "org.kavrin.TestFields.desktop")
      << "[Desktop Entry]\nType=Application\nName=Test "
         "fields\nExec=true\nStartupWMClass=Gtk_fields.py\n";
  writeSettings(R"({"onboardingComplete": {"boolean": true}, "enabled": {"boolean": true},
                    "excludedAppIDs": {"textArray": ["org.kavrin.TestFields"]}})");
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN")) << toolTip();
  closeDashboard();
  FieldApp gtk(Toolkit::gtk);
  FieldApp qt(Toolkit::qt);
  ASSERT_TRUE(gtk.ready() && qt.ready());
  Keyboard keyboard;
  keyboard.lockGroup(0);
  // Correction runs: the Qt field, not excluded, is corrected.
  qt.focus("entry");
  keyboard.type("ghbdtn");
  keyboard.space();
  EXPECT_TRUE(eventually([&] { return qt.text("entry") == "привет "; })) << qt.text("entry");
  keyboard.lockGroup(0);
  gtk.focus("entry");
  keyboard.type("ghbdtn");
  keyboard.space();
  EXPECT_TRUE(eventually([&] { return gtk.text("entry") == "ghbdtn "; }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(gtk.text("entry"), "ghbdtn ");
  EXPECT_EQ(keyboard.group(), 0);
}

TEST_F(TrayApp, ASelectedLanguageWithoutALayoutLeavesCorrectionBetweenTheOthers) {
  // This desktop has English and Russian layouts, no German one.
  writeSettings(R"({"onboardingComplete": {"boolean": true}, "enabled": {"boolean": true},
                    "selectedLanguages": {"textArray": ["de", "en", "ru"]}})");
  launch();
  ASSERT_TRUE(toolTipBecomes("Kavrin · работает · EN · добавьте DE")) << toolTip();
  closeDashboard();
  FieldApp qt(Toolkit::qt);
  ASSERT_TRUE(qt.ready());
  Keyboard keyboard;
  keyboard.lockGroup(0);
  qt.focus("entry");
  keyboard.type("ghbdtn");
  keyboard.space();
  EXPECT_TRUE(eventually([&] { return qt.text("entry") == "привет "; })) << qt.text("entry");
}

}  // namespace
}  // namespace kavrin::desktop_test

namespace kavrin::desktop_test {
namespace {

// A keyboard-only walk through one window (tests/desktop/keyboard_walk.py): the controls
// Tab reached, those reported disabled, and the problems found.
struct Walk {
  std::vector<std::string> reached;
  std::vector<std::string> disabled;
  std::vector<std::string> problems;
  bool finished = false;
};

Walk walk(const std::string& arguments) {
  Walk result;
  std::string out = capture("/usr/bin/python3 " + std::string(KAVRIN_SOURCE_DIR) +
                            "/tests/desktop/keyboard_walk.py " + arguments + " 2>&1");
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    start = end + 1;
    auto take = [&](const std::string& prefix, std::vector<std::string>& into) {
      if (line.rfind(prefix, 0) != 0) return false;
      into.push_back(line.substr(prefix.size()));
      return true;
    };
    if (take("reached ", result.reached) || take("disabled ", result.disabled) ||
        take("problem ", result.problems))
      continue;
    if (line == "done")
      result.finished = true;
    else if (line.rfind("control ", 0) != 0)
      result.problems.push_back("walker: " + line);
  }
  return result;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return all;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

#define EXPECT_CLEAN_WALK(w)                                   \
  do {                                                         \
    EXPECT_TRUE((w).finished);                                 \
    EXPECT_TRUE((w).problems.empty()) << joined((w).problems); \
  } while (0)

TEST_F(TrayApp, AKeyboardAloneWalksEveryControlOfEveryWindow) {
  writeSettings(kOnboardedPaused);
  launch();
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") != 0; }));
  const std::string dashboard = "Kavrin --size 560x620 --toggle";
  // Every page of the dashboard: focus always on a showing control of the window, every
  // control reached, every switch flipped with Space.
  Walk home = walk(dashboard);
  EXPECT_CLEAN_WALK(home);
  EXPECT_TRUE(has(home.reached, "check box|Звук после исправления")) << joined(home.reached);
  EXPECT_TRUE(has(home.reached, "page tab|Правила")) << joined(home.reached);
  Walk rules = walk(dashboard + " --open Правила");
  EXPECT_CLEAN_WALK(rules);
  Walk profile = walk(dashboard + " --open Профиль");
  EXPECT_CLEAN_WALK(profile);
  EXPECT_TRUE(has(profile.reached, "combo box|Чем проверять и переводить"))
      << joined(profile.reached);

  // Closed, it keeps no focused control.
  windows.close(windows.find("Kavrin"));
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  EXPECT_CLEAN_WALK(walk("--hidden-focus"));

  // The tray panel.
  EXPECT_EQ(host->command("activate"), "ok");
  Walk panel = walk("Kavrin --size 360x560 --toggle");
  EXPECT_CLEAN_WALK(panel);
  EXPECT_TRUE(has(panel.reached, "push button|Завершить")) << joined(panel.reached);
  Keyboard keyboard;
  keyboard.tap(9);  // Escape
  ASSERT_TRUE(eventually([&] { return windows.find("Kavrin") == 0; }));
  EXPECT_CLEAN_WALK(walk("--hidden-focus"));

  // The text assistant: with no text yet, "Выполнить" is reported disabled and Tab
  // passes it by.
  EXPECT_EQ(host->command("click Проверить или перевести текст"), "ok");
  Walk assistant = walk("'Проверка и перевод · Kavrin'");
  EXPECT_CLEAN_WALK(assistant);
  EXPECT_TRUE(has(assistant.disabled, "push button|Выполнить")) << joined(assistant.disabled);
  EXPECT_FALSE(has(assistant.reached, "push button|Выполнить"));
  EXPECT_TRUE(has(assistant.reached, "combo box|Действие")) << joined(assistant.reached);
  windows.close(windows.find("Проверка и перевод · Kavrin"));

  // Quick search.
  EXPECT_EQ(host->command("click Быстрый поиск"), "ok");
  Walk search = walk("'Быстрый поиск'");
  EXPECT_CLEAN_WALK(search);
  keyboard.tap(9);
  ASSERT_TRUE(eventually([&] { return windows.find("Быстрый поиск") == 0; }));
  EXPECT_CLEAN_WALK(walk("--hidden-focus"));
}

TEST_F(TrayApp, AKeyboardAloneWalksEveryChapterOfTheOnboarding) {
  writeSettings("{}");
  launch();
  ASSERT_TRUE(eventually([&] { return windows.find("Настройка Kavrin") != 0; }));
  // Each chapter, reached from the one before with its button pressed by Space.
  const char* next[] = {"", "Да, это знакомо", "Вернуть фокус", "Показать результат",
                        "Хочу так же"};
  for (const char* button : next) {
    std::string arguments = "'Настройка Kavrin' --toggle";
    if (*button) arguments += std::string(" --open '") + button + "'";
    Walk chapter = walk(arguments);
    SCOPED_TRACE(std::string("after ") + button);
    EXPECT_CLEAN_WALK(chapter);
    EXPECT_FALSE(chapter.reached.empty()) << "after " << button;
    if (*button) {
      EXPECT_TRUE(has(chapter.reached, "push button|← Назад"))
          << "after " << button << joined(chapter.reached);
    }
  }
  // The last one ends with the button that finishes it.
  Walk last = walk("'Настройка Kavrin'");
  EXPECT_CLEAN_WALK(last);
  EXPECT_TRUE(has(last.reached, "push button|Начать печатать")) << joined(last.reached);
}

}  // namespace
}  // namespace kavrin::desktop_test

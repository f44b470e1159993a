// SPDX-License-Identifier: GPL-3.0-or-later
// The tray application's rules that need no desktop: the tool tip for each state, the
// search address, the tray picture, and the desktop entries behind the application
// chooser and the workspace's application ids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/linux/desktop_entries.h"
#include "kavrin/shell/desktop_services.h"
#include "kavrin/shell/kavrin_delegate.h"
#include "kavrin/shell/resident_trim.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/memory_preferences.h"

namespace kavrin {
namespace {

// Calls the shell's functions directly and compares whole results. The tool tip tests build
// AppSettings over simulated services, put one state in through its setters and refreshes, and
// then read the tip; this stub stands in for the login-item service there. The desktop entry tests
// write small .desktop files into a folder of their own and point the XDG variables at it before
// they ask for the list or the index. The search, path and drawing tests need no set-up beyond
// their inputs.
class NoAutostart : public AutostartService {
 public:
  bool isEnabled() const override { return false; }
  std::optional<QString> registerItem() override { return std::nullopt; }
  std::optional<QString> unregisterItem() override { return std::nullopt; }
};

TEST(StatusToolTip, FirstMatchingRowOfTheStatusTable) {
  // Several rows also fit a later line, which pins the order: the first is running with everything
  // granted, yet the unfinished setup is what the tip says.
  struct Case {
    bool onboarded, enabled, trusted;
    // Rows that add no language write false here, which converts to 0.
    int extra;  // 1: German added, without a layout; 2: also French, and Russian taken off
    bool running;
    // The text itself does not reach the tip. With it a stopped monitor asks for access to be
    // restarted; the otherwise equal last row, without it, says that it is starting.
    std::optional<QString> issue;
    bool russianActive;
    const char* tip;
  } cases[] = {
      {false, true, true, false, true, std::nullopt, false, "Kavrin · завершите настройку"},
      {true, false, true, false, false, std::nullopt, false, "Kavrin · на паузе"},
      {true, true, false, false, false, std::nullopt, false, "Kavrin · нужен универсальный доступ"},
      // Fewer than two selected languages have a layout: correction cannot run.
      {true, true, true, 2, false, std::nullopt, false, "Kavrin · добавьте EN · DE · FR"},
      {true, true, true, false, false, QStringLiteral("x"), false,
       "Kavrin · нужно перезапустить доступ"},
      {true, true, true, false, true, std::nullopt, false, "Kavrin · работает · EN"},
      {true, true, true, false, true, std::nullopt, true, "Kavrin · работает · RU"},
      // It runs between English and Russian, and says which layout is missing.
      {true, true, true, 1, true, std::nullopt, false, "Kavrin · работает · EN · добавьте DE"},
      {true, true, true, false, false, std::nullopt, false, "Kavrin · запускается"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    // A fresh desktop and store for each row, so no setting carries over from the row before.
    auto desktop = sim::Desktop::standard();
    sim::MemoryPreferencesFactory prefs;
    NoAutostart login;
    // Declared after the services it is given, so it is destroyed before them.
    AppSettings settings(
        AppSettings::Services{prefs, desktop->accessibility(), desktop->layouts(), login, {}});
    // Trust is changed on the simulated desktop, not on the settings, so it has to come before
    // refreshSystemStatus below.
    desktop->setAccessibilityTrusted(c.trusted);
    settings.setOnboardingComplete(c.onboarded);
    settings.setEnabled(c.enabled);
    // A row with 2 passes both conditions and ends with English, German and French, of which only
    // English has a layout. A row with 1 keeps English and Russian, so two layouts remain and only
    // DE is asked for.
    if (c.extra >= 1) settings.setLanguage(KeyboardLanguage::german, true);
    if (c.extra >= 2) {
      settings.setLanguage(KeyboardLanguage::french, true);
      settings.setLanguage(KeyboardLanguage::russian, false);
    }
    if (c.russianActive) settings.setActiveInputLanguage(KeyboardLanguage::russian);
    settings.refreshActiveInputLanguage();
    settings.refreshSystemStatus();
    settings.updateMonitorStatus(c.running, c.issue);
    EXPECT_EQ(KavrinDelegate::toolTipFor(settings).toStdString(), c.tip);
  }
}

TEST(StatusToolTip, WithoutAnXDisplayTheInputMethodCorrects) {
  auto desktop = sim::Desktop::standard();
  sim::MemoryPreferencesFactory prefs;
  NoAutostart login;
  AppSettings::DesktopActions actions;
  // Reports a Wayland session without an X display. It is set before the actions are handed to the
  // settings.
  actions.read = [] {
    AppSettings::DesktopIntegration state;
    state.waylandSession = true;
    state.noX11Display = true;
    return state;
  };
  AppSettings settings(AppSettings::Services{
      prefs, desktop->accessibility(), desktop->layouts(), login, {}, actions});
  settings.setOnboardingComplete(true);
  settings.setEnabled(true);
  settings.refreshSystemStatus();
  // The same stopped monitor and issue give the restart tip in the table above; here the missing
  // display has to be named instead.
  settings.updateMonitorStatus(false, QStringLiteral("x"));
  EXPECT_EQ(KavrinDelegate::toolTipFor(settings).toStdString(),
            "Kavrin · нет дисплея X11: исправляет метод ввода");
  // Paused is still said first.
  settings.setEnabled(false);
  EXPECT_EQ(KavrinDelegate::toolTipFor(settings).toStdString(), "Kavrin · на паузе");
}

// Each query goes out through searchURL and comes back through Qt's own URL parser, so a character
// that was not escaped shows up as a changed structure or value.
TEST(QuickSearch, TheQueryIsTheOneEncodedItemQ) {
  struct Case {
    const char* query;
    const char* decoded;
  } cases[] = {
      {"привет мир", "привет мир"},
      {"rock & roll?", "rock & roll?"},
      {"a+b=c#d", "a+b=c#d"},
  };
  for (const Case& c : cases) {
    QString url = searchURL(QString::fromUtf8(c.query));
    QUrl parsed(url);
    EXPECT_EQ(parsed.scheme(), QStringLiteral("https")) << url.toStdString();
    EXPECT_EQ(parsed.path(), QStringLiteral("/search"));
    QUrlQuery items(parsed);
    // A bare ampersand in "rock & roll?" would split the query into two items, and a bare # in
    // "a+b=c#d" would end it early.
    ASSERT_EQ(items.queryItems().size(), 1) << url.toStdString();
    // FullyDecoded is needed because Qt's default form may leave escapes such as %26 in the value.
    EXPECT_EQ(items.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).toStdString(),
              c.decoded);
    // Nothing but percent escapes outside ASCII letters and digits: safe for any opener.
    EXPECT_FALSE(url.contains(QLatin1Char(' ')));
  }
  // Pins the exact form too: a space becomes %20, not a plus sign, and nothing follows the query.
  EXPECT_TRUE(
      searchURL(QStringLiteral("rock & roll")).endsWith(QStringLiteral("?q=rock%20%26%20roll")));
}

// Gives each test a user and a system data folder with six entries, chosen so that each of the
// three left out of the chooser's list has a different reason.
class DesktopEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per process: ctest runs this suite's tests side by side.
    root = std::filesystem::path(std::getenv("HOME")) / ("entries-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(root);
    write(
        "user/applications/org.example.Editor.desktop",
        "[Desktop "
        "Entry]\nType=Application\nName=Editor\nName[ru]=Редактор\nIcon=accessories-text-editor\n");
    // The same id as the user's entry above. The user's folder comes first, so the name "Old
    // editor" must not appear.
    write("system/applications/org.example.Editor.desktop",
          "[Desktop Entry]\nType=Application\nName=Old editor\n");
    // In a subfolder: the slash becomes a dash, so the id is kde-konsole.
    write("system/applications/kde/konsole.desktop",
          "[Desktop Entry]\nType=Application\nName=Konsole\nStartupWMClass=KonsoleWindow\n");
    // Left out of the chooser, but still found by the index over all entries.
    write("system/applications/hidden.desktop",
          "[Desktop Entry]\nType=Application\nName=Gone\nNoDisplay=true\n");
    write("system/applications/link.desktop", "[Desktop Entry]\nType=Link\nName=Web\n");
    // Has no StartupWMClass, so a window class can lead to it only through its id.
    write("system/applications/org.example.Gedit.desktop",
          "[Desktop Entry]\nType=Application\nName=Gedit\n");
    setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    // Replaces the system's folders, so applications installed on the machine cannot get into the
    // results.
    setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    // The stream is a temporary: it is closed, and the text written out, at the end of this
    // statement, before anything reads the file.
    std::ofstream(root / relative) << text;
  }
  std::filesystem::path root;
};

TEST_F(DesktopEntriesTest, ChooserListsShownApplicationsOncePerIdWithLocalNames) {
  auto apps = linux_desktop::installedApplications();
  // Pairs in a vector check order and duplicates as well as content. The order follows the shown
  // names; by id, kde-konsole would come first.
  std::vector<std::pair<std::string, std::string>> seen;
  for (const auto& e : apps) seen.emplace_back(e.id, e.name);
  std::vector<std::pair<std::string, std::string>> expected = {{"org.example.Gedit", "Gedit"},
                                                               {"kde-konsole", "Konsole"},
                                                               {"org.example.Editor", "Редактор"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(DesktopEntriesTest, EntriesAreReadByTheDesktopEntryRules) {
  // The doubled backslash puts \s into the file, the desktop entry escape for a space.
  write("system/applications/org.example.Text.desktop",
        "[Desktop Entry]\nType=Application\nName=Text\\sEditor\nName[de]=Texteditor\n"
        "Name[sr@latin]=Uredjivac\nExec=true\n");
  write("system/applications/org.example.Missing.desktop",
        "[Desktop Entry]\nType=Application\nName=Missing\nTryExec=kavrin-no-such-program\n"
        "Exec=kavrin-no-such-program\n");
  // Same shape as the entry above but with a program that exists, so only TryExec can explain why
  // the other one is missing.
  write("system/applications/org.example.Present.desktop",
        "[Desktop Entry]\nType=Application\nName=Present\nTryExec=sh\nExec=sh\n");
  // Lists the applications anew on every call, so a language variable changed between two calls
  // takes effect.
  auto nameOf = [](const std::string& id) {
    for (const auto& e : linux_desktop::installedApplications())
      if (e.id == id) return e.name;
    return std::string("(none)");
  };
  // No Name key fits this locale, so the plain Name is used.
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(nameOf("org.example.Text"), "Text Editor");  // an escaped space
  // LANGUAGE comes before LANG, and a modifier is a language of its own.
  setenv("LANGUAGE", "de", 1);
  EXPECT_EQ(nameOf("org.example.Text"), "Texteditor");
  setenv("LANGUAGE", "sr@latin", 1);
  EXPECT_EQ(nameOf("org.example.Text"), "Uredjivac");
  // Left set, it would override LANG for tests that run later in the same process.
  unsetenv("LANGUAGE");
  // An application whose TryExec program is not installed is not offered.
  EXPECT_EQ(nameOf("org.example.Missing"), "(none)");
  EXPECT_EQ(nameOf("org.example.Present"), "Present");
}

TEST_F(DesktopEntriesTest, WindowClassesMapToTheIdsTheChooserReturns) {
  // Built from all entries, not from the chooser's list, which lacks the hidden one.
  linux_desktop::DesktopEntryIndex index(linux_desktop::allApplicationEntries());
  // Found through StartupWMClass; nothing in the id matches this class.
  EXPECT_EQ(index.idForWindowClass("KonsoleWindow"), "kde-konsole");
  // Differs from the id in case only.
  EXPECT_EQ(index.idForWindowClass("Org.example.editor"), "org.example.Editor");
  // Neither name is the full id; they match its last part, Gedit.
  EXPECT_EQ(index.idForWindowClass("Gedit", "gedit"), "org.example.Gedit");
  EXPECT_EQ(index.idForWindowClass("hidden"), "hidden");  // an excluded app may hide itself
  // An unknown class gives no id rather than a near match.
  EXPECT_EQ(index.idForWindowClass("Unknown"), std::nullopt);
  EXPECT_EQ(index.entry("org.example.Editor")->name, "Редактор");
}

}  // namespace
}  // namespace kavrin

namespace kavrin {
namespace {

// Qt's libraries fall on both sides: Gui, Qml and Quick count as the interface's, Core does not,
// so a test for the common libQt6 prefix would not do.
TEST(ResidentTrim, OnlyTheInterfacesLibrariesAndFonts) {
  struct Case {
    const char* path;
    bool interface;
  };
  const Case cases[] = {
      {"/usr/lib/x86_64-linux-gnu/libQt6Quick.so.6.4.2", true},
      {"/usr/lib/x86_64-linux-gnu/libQt6QuickTemplates2.so.6.4.2", true},
      {"/usr/lib/x86_64-linux-gnu/libQt6Qml.so.6.4.2", true},
      {"/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6.4.2", true},
      {"/usr/lib/x86_64-linux-gnu/qt6/qml/QtQuick/Controls/Basic/"
       "libqtquickcontrols2basicstyleplugin.so",
       true},
      {"/usr/share/fonts/opentype/inter/Inter-Regular.otf", true},
      {"/usr/lib/x86_64-linux-gnu/libharfbuzz.so.0.60000.0", true},
      // The typing path's: kept resident.
      {"/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2", false},
      {"/usr/lib/x86_64-linux-gnu/libhunspell-1.7.so.0.0.1", false},
      {"/usr/lib/x86_64-linux-gnu/libicuuc.so.72.1", false},
      {"/usr/lib/x86_64-linux-gnu/libatspi.so.0.0.1", false},
      {"/usr/lib/x86_64-linux-gnu/libX11.so.6.4.0", false},
      {"/usr/lib/x86_64-linux-gnu/libc.so.6", false},
      {"/usr/share/hunspell/ru_RU.dic", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResidentTrim::isInterfacePath(c.path), c.interface) << c.path;
}

// What was given back comes back unchanged: the same drawing before and after.
TEST(ResidentTrim, DroppedPagesComeBackAsTheyWere) {
  // Starts from a new image each time with fixed inputs, so two results can differ only through
  // the code that draws them.
  auto draw = [] {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(46, 102, 245));
    // Fractional coordinates with antialiasing give blended edge pixels, which the comparison
    // covers too.
    painter.drawEllipse(QRectF(4.5, 6.25, 50, 41));
    // Ends painting before the image is returned, while the painter still exists.
    painter.end();
    return image;
  };
  QImage before = draw();
  EXPECT_GT(ResidentTrim::interfaceLibraries(), 0u);  // Qt Gui's drawing code at least
  // QImage compares the pixels here, not the identity of the buffers.
  EXPECT_EQ(draw(), before);
  EXPECT_EQ(draw(), before);
}

}  // namespace
}  // namespace kavrin

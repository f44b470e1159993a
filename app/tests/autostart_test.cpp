// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/autostart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

using kavrin::XdgAutostart;

namespace {

// Checks the autostart entry as a real file on disk. The fixture's temporary folder plays the
// configuration root, and entryPath names the one file below it that the tests write, read or
// block. Tests either let XdgAutostart create the entry and then inspect its text, or plant a text
// with writeEntry and ask isEnabled about it. An empty optional from registerItem or
// unregisterItem means success; otherwise it holds the error message.
class XdgAutostartTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root.isValid()); }
  QString entryPath() const {
    return root.filePath(QStringLiteral("autostart/app.kavrin.desktop"));
  }
  void writeEntry(const QByteArray& text) {
    // QFile does not create missing folders, so the parent must exist before the open.
    QDir().mkpath(root.filePath(QStringLiteral("autostart")));
    QFile file(entryPath());
    // WriteOnly truncates, so a loop can call this repeatedly and each text fully replaces the one
    // before.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QTemporaryDir root;
};

TEST_F(XdgAutostartTest, DefaultEntryLivesInTheUserAutostartFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable; later it serves only as a null test.
  std::string savedValue = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()).constData(), 1);
  EXPECT_EQ(XdgAutostart::defaultEntryPath(), entryPath());
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(XdgAutostart::defaultEntryPath(),
            QDir::homePath() + QStringLiteral("/.config/autostart/app.kavrin.desktop"));
  if (saved) ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
}

TEST_F(XdgAutostartTest, SwitchingOnWritesTheEntryAndOffRemovesIt) {
  XdgAutostart item(entryPath(), QStringLiteral("/opt/Kavrin App/bin/kavrin"));
  EXPECT_FALSE(item.isEnabled());
  EXPECT_EQ(item.unregisterItem(), std::nullopt);  // nothing to remove is fine

  EXPECT_EQ(item.registerItem(), std::nullopt);
  EXPECT_TRUE(item.isEnabled());
  QFile file(entryPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray entry = file.readAll();
  EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
  EXPECT_TRUE(entry.contains("\nType=Application\n"));
  EXPECT_TRUE(entry.contains("\nExec=\"/opt/Kavrin App/bin/kavrin\"\n")) << entry.toStdString();

  EXPECT_EQ(item.unregisterItem(), std::nullopt);
  EXPECT_FALSE(QFile::exists(entryPath()));
  EXPECT_FALSE(item.isEnabled());
}

TEST_F(XdgAutostartTest, HiddenOrSwitchedOffEntriesDoNotCount) {
  XdgAutostart item(entryPath(), QStringLiteral("/usr/bin/kavrin"));
  // Only the [Desktop Entry] group counts: Hidden=true under [Desktop Action x] leaves the entry
  // on. A file without that group is off, so existence alone is not enough.
  struct Case {
    const char* entry;
    bool enabled;
  } cases[] = {
      {"[Desktop Entry]\nType=Application\nExec=kavrin\n", true},
      {"[Desktop Entry]\nType=Application\nHidden=true\n", false},
      {"[Desktop Entry]\nHidden=false\nX-GNOME-Autostart-enabled=true\n", true},
      {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
      {"[Desktop Action x]\nHidden=true\n[Desktop Entry]\nExec=kavrin\n", true},
      {"not a desktop entry at all\n", false},
  };
  for (const Case& c : cases) {
    writeEntry(c.entry);
    EXPECT_EQ(item.isEnabled(), c.enabled) << c.entry;
  }
}

TEST_F(XdgAutostartTest, ExecValueIsQuotedForDesktopEntries) {
  EXPECT_EQ(XdgAutostart::execValue(QStringLiteral("/usr/bin/kavrin")),
            QStringLiteral("\"/usr/bin/kavrin\""));
  // Two escapings stack up: quoting turns a double quote into \", then the string rule doubles
  // that backslash, giving \\". A lone backslash becomes two and then four, and % becomes %%.
  EXPECT_EQ(XdgAutostart::execValue(QStringLiteral("/a\"b$c`d\\e%f")),
            QStringLiteral("\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\""));
}

TEST_F(XdgAutostartTest, UnwritableFolderIsReported) {
  // A file where the autostart folder should be: no user, not even root, can write there.
  QFile blocker(root.filePath(QStringLiteral("autostart")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  XdgAutostart item(entryPath(), QStringLiteral("/usr/bin/kavrin"));
  std::optional<QString> error = item.registerItem();
  ASSERT_TRUE(error.has_value());
  EXPECT_FALSE(error->isEmpty());
  EXPECT_FALSE(item.isEnabled());
}

}  // namespace

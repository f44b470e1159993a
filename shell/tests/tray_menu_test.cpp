// SPDX-License-Identifier: GPL-3.0-or-later
// The tray item's menu as both tray paths offer it, and the panel brightness that its
// glyph follows, without a desktop.
#include "kavrin/shell/tray_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusVariant>
#include <QMenu>
#include <QPalette>
#include <QSignalSpy>
#include <memory>

#include "kavrin/shell/desktop_appearance.h"

namespace kavrin {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "tray_menu_test";
  static char* argv[] = {name, nullptr};
  // Made once and never destroyed: the views' engine statics outlive any test.
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never the user's bus: no portal answers here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kavrin-test-bus");
    return new QApplication(argc, argv);
  }();
  return *app;
}

struct Menu {
  bool enabled = false;
  int opened = 0;
  TrayMenu entries{
      {TrayMenuEntry::Kind::toggle, QStringLiteral("Исправление включено"),
       [this] { enabled = !enabled; }, [this] { return enabled; }},
      {TrayMenuEntry::Kind::separator, {}, {}, {}},
      {TrayMenuEntry::Kind::command, QStringLiteral("Настройки & co_1"), [this] { ++opened; }, {}},
  };
};

TEST(TrayMenu, TheDBusLayoutHasTheEntriesAndTheirCheckMarks) {
  application();
  Menu state;
  DBusMenu menu(state.entries);
  DBusMenuLayoutItem root = menu.layout();
  ASSERT_EQ(root.children.size(), 3);
  EXPECT_EQ(root.children[0].properties.value("toggle-type").toString(), "checkmark");
  EXPECT_EQ(root.children[0].properties.value("toggle-state").toInt(), 0);
  EXPECT_EQ(root.children[1].properties.value("type").toString(), "separator");
  // Underscores are doubled: the host shows them instead of taking them as mnemonics.
  EXPECT_EQ(root.children[2].properties.value("label").toString(), "Настройки & co__1");

  QSignalSpy updated(&menu, &DBusMenu::LayoutUpdated);
  EXPECT_TRUE(menu.activate(1, QStringLiteral("clicked")));
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(menu.layout().children[0].properties.value("toggle-state").toInt(), 1);
  EXPECT_EQ(updated.count(), 1);
  EXPECT_FALSE(menu.activate(3, QStringLiteral("hovered")));  // only clicks act
  EXPECT_FALSE(menu.activate(2, QStringLiteral("clicked")));  // the line
  EXPECT_FALSE(menu.activate(9, QStringLiteral("clicked")));
  EXPECT_TRUE(menu.activate(3, QStringLiteral("clicked")));
  EXPECT_EQ(state.opened, 1);
}

TEST(TrayMenu, TheWidgetMenuReadsItsCheckMarksWhenItOpens) {
  application();
  Menu state;
  std::unique_ptr<QMenu> menu(makeWidgetMenu(state.entries));
  QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), "Настройки && co_1");  // a literal ampersand
  EXPECT_FALSE(actions[0]->isChecked());
  state.enabled = true;  // switched elsewhere, in the panel
  emit menu->aboutToShow();
  EXPECT_TRUE(actions[0]->isChecked());
  actions[0]->trigger();
  EXPECT_FALSE(state.enabled);
  actions[2]->trigger();
  EXPECT_EQ(state.opened, 1);
}

TEST(DesktopAppearance, FollowsThePortalsColourSchemeAndElseThePalette) {
  QApplication& app = application();
  QPalette light = app.palette();
  light.setColor(QPalette::Window, Qt::white);
  app.setPalette(light);
  DesktopAppearance appearance;  // no portal on this bus
  EXPECT_FALSE(appearance.prefersDark());
  QSignalSpy changed(&appearance, &DesktopAppearance::changed);

  // Without a portal, the palette's change is followed.
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  app.setPalette(dark);
  QCoreApplication::processEvents();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_TRUE(changed.last().first().toBool());

  // The portal's word wins over the palette, and other settings are not taken for it.
  const QString group = QStringLiteral("org.freedesktop.appearance");
  appearance.settingChanged(QStringLiteral("org.gnome.desktop.interface"),
                            QStringLiteral("color-scheme"), QDBusVariant(2u));
  appearance.settingChanged(group, QStringLiteral("accent-color"), QDBusVariant(2u));
  EXPECT_TRUE(appearance.prefersDark());
  appearance.settingChanged(group, QStringLiteral("color-scheme"), QDBusVariant(2u));
  EXPECT_FALSE(appearance.prefersDark());
  app.setPalette(dark);  // the palette no longer decides
  app.setPalette(light);
  app.setPalette(dark);
  QCoreApplication::processEvents();
  EXPECT_FALSE(appearance.prefersDark());
  appearance.settingChanged(group, QStringLiteral("color-scheme"),
                            QDBusVariant(QVariant::fromValue(QDBusVariant(1u))));
  EXPECT_TRUE(appearance.prefersDark());
  EXPECT_EQ(changed.count(), 3);
  app.setPalette(light);
}

}  // namespace
}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// The windows that host the views, offscreen: which keys close them, and what a hidden
// window reports as focused.
#include "kavrin/shell/view_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "kavrin/shell/application_chooser.h"

namespace kavrin {
namespace {

// Sends synthetic keys to real windows and dialogs and checks visibility, focus and results. The
// application object must exist before any window, widget or engine: Hosted ensures this through
// its member order, and the chooser test calls this function itself. Hosted loads one view and
// waits for its window to be exposed, so a test can send keys at once. The chooser test writes its
// own desktop entries before it makes the dialog.
QApplication& application() {
  // QApplication keeps references to argc and argv, so they must live as long as it does.
  static int argc = 1;
  static char name[] = "view_window_test";
  static char* argv[] = {name, nullptr};
  // Made once and never destroyed: the views' engine statics outlive any test.
  static QApplication* app = [] {
    // Set before the constructor runs, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lets Qt Quick draw without a graphics card.
    qputenv("QT_QUICK_BACKEND", "software");
    return new QApplication(argc, argv);
  }();
  return *app;
}

struct Hosted {
  QApplication& app = application();  // before the engine
  QQmlEngine engine;
  // Declared after the engine, so the window is destroyed while its engine still exists.
  std::unique_ptr<ViewWindow> window;
  explicit Hosted(ViewWindow::Kind kind) {
    window = std::make_unique<ViewWindow>(&engine, kind, QStringLiteral("Kavrin"), QSize(600, 520));
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(window->load(QStringLiteral("TextAssistantView"), {}));
    window->present();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // Gives null when the view has no item of that name, so callers check before use.
  QQuickItem* named(const char* name) const {
    return window->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
};

TEST(ViewWindow, EscapeAndControlWCloseAStandardWindow) {
  for (auto [key, modifiers] :
       {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_W, Qt::ControlModifier}}) {
    Hosted hosted(ViewWindow::Kind::standard);
    int hidden = 0;
    // Counted, not just noted: one close must report exactly one hide.
    QObject::connect(hosted.window.get(), &ViewWindow::hidden, [&] { ++hidden; });
    QTest::keyClick(hosted.window.get(), key, modifiers);  // the text editor has the focus
    EXPECT_FALSE(hosted.window->isVisible());
    EXPECT_EQ(hidden, 1);
  }
}

TEST(ViewWindow, EscapeOnAnOpenListClosesOnlyTheList) {
  Hosted hosted(ViewWindow::Kind::standard);
  QQuickItem* picker = hosted.named("actionPicker");
  ASSERT_NE(picker, nullptr);
  picker->forceActiveFocus(Qt::TabFocusReason);
  // Space opens the focused picker's list.
  QTest::keyClick(hosted.window.get(), Qt::Key_Space);
  auto* popup = picker->property("popup").value<QObject*>();
  // The null check comes first, so a picker without a popup fails the test instead of crashing it.
  ASSERT_TRUE(popup && popup->property("visible").toBool());
  QTest::keyClick(hosted.window.get(), Qt::Key_Escape);
  EXPECT_FALSE(popup->property("visible").toBool());
  EXPECT_TRUE(hosted.window->isVisible());
  // With the list closed, the same key now reaches the window.
  QTest::keyClick(hosted.window.get(), Qt::Key_Escape);
  EXPECT_FALSE(hosted.window->isVisible());
}

TEST(ViewWindow, AHiddenWindowHasNoFocusedControlAndGetsItBack) {
  Hosted hosted(ViewWindow::Kind::standard);
  QQuickItem* editor = hosted.named("sourceEditor");
  ASSERT_NE(editor, nullptr);
  editor->forceActiveFocus();
  ASSERT_TRUE(editor->hasActiveFocus());
  // Closing only hides the window; the object stays and is presented again below.
  hosted.window->close();
  EXPECT_FALSE(editor->hasActiveFocus());
  EXPECT_EQ(hosted.window->activeFocusItem(), hosted.window->contentItem());
  hosted.window->present();
  // The test never focuses the editor again, so present() has to bring the focus back.
  EXPECT_TRUE(editor->hasActiveFocus());
}

TEST(ApplicationChooser, DownFromTheSearchFieldChoosesAndEnterAdds) {
  application();
  namespace fs = std::filesystem;
  const fs::path data = fs::path(std::getenv("HOME")) / ("chooser-" + std::to_string(getpid()));
  fs::create_directories(data / "applications");
  std::ofstream(data / "applications/org.example.Editor.desktop")
      << "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n";  // no icon
  // Names an icon file that does not exist; its row must still get an icon.
  std::ofstream(data / "applications/org.example.Viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true\nIcon=/nonexistent.png\n";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // A folder that is never created, so the list holds just the two entries above.
  setenv("XDG_DATA_DIRS", (data / "none").c_str(), 1);
  std::unique_ptr<QDialog> dialog = ApplicationChooser::make(QStringLiteral("Выберите"));
  auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("filter"));
  auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
  auto* add = dialog->findChild<QPushButton*>(QStringLiteral("addButton"));
  ASSERT_TRUE(filter && list && add);
  ASSERT_EQ(list->count(), 2);
  // Rows with and without an icon keep their names in one column.
  for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->icon().isNull()) << i;
  dialog->show();
  filter->setFocus();
  QTest::keyClicks(filter, QStringLiteral("view"));
  // Filtering alone chooses nothing, even with a single row left.
  EXPECT_FALSE(add->isEnabled());
  QTest::keyClick(filter, Qt::Key_Down);  // the one shown row
  ASSERT_NE(list->currentItem(), nullptr);
  // The row carries the application's id, not its shown name.
  EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(),
            QStringLiteral("org.example.Viewer"));
  EXPECT_TRUE(add->isEnabled());
  EXPECT_NE(QApplication::focusWidget(), list);  // the field keeps the keys: typing goes on
  // Sent to the search field, which must accept the dialog with the chosen row.
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  fs::remove_all(data);
}

}  // namespace
}  // namespace kavrin

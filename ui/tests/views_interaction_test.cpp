// SPDX-License-Identifier: GPL-3.0-or-later
// Real QML items clicked and typed into: the store (and its JSON file) changes, and the
// view redraws from the store.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <functional>

#include "../../app/tests/support/fake_chat_server.h"
#include "support/view_test_support.h"

using namespace kavrin;
using namespace kavrin::ui;
using namespace kavrin::ui::testing;

namespace {

// Clicks and types into the tray panel, dashboard, onboarding, quick search and assistant views,
// then checks the settings object, the JSON file under it, the item properties and the drawn
// pixels. A test builds a ViewFixture, which holds the settings store and signal spies, prepares
// the store, loads a view by name into an OffscreenView and sends events to its window. State
// flows both ways: a click must reach the settings, and a change made on the settings must reach
// the view. After a change made from C++, settle() runs before the view is read. Items are found
// by objectName, so renaming one in QML breaks the lookups here.
QByteArray fileText(const QString& path) {
  QFile file(path);
  // A file that can't be opened reads as empty bytes. QJsonDocument::fromJson makes a null
  // document of those, so stored() returns a null value and the comparison fails with a readable
  // message.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A value as the settings file holds it: {"values": {"enabled": {"boolean": true}}}.
QJsonValue stored(ViewFixture& f, const char* key) {
  QJsonObject values =
      QJsonDocument::fromJson(fileText(f.store->settingsFile())).object()["values"].toObject();
  // The inner key names the type and differs from setting to setting, so the first entry is taken
  // whatever its key: {"boolean": true} gives true. A key that is absent gives an empty object and
  // so a null value.
  QJsonObject typed = values[QLatin1String(key)].toObject();
  return typed.isEmpty() ? QJsonValue() : typed.begin().value();
}

// Scrolls the dashboard's page so that an item below the fold can be clicked.
void scrollTo(OffscreenView& view, QQuickItem* item) {
  // The item named "page" must have contentItem and contentY properties, as a Flickable has.
  QQuickItem* page = view.item("page");
  auto* content = page->property("contentItem").value<QQuickItem*>();
  // Measured in the content's own coordinates, so the result doesn't depend on how far the page is
  // scrolled already.
  qreal y = item->mapToItem(content, QPointF(0, 0)).y();
  // Leaves 120 pixels above the item and doesn't scroll past the top: an item at y 500 gives
  // contentY 380, one at y 80 gives -40 and so 0.
  page->setProperty("contentY", std::max<qreal>(0, y - 120));
  view.settle();
}

// Types text key by key, as a keyboard with the right layout would.
void typeText(QWindow* window, const QString& text) {
  // The characters travel as the event's text, so Cyrillic needs no key code of its own. Space
  // does get its real code, for handlers that look at the key and not at the text. The receiving
  // item must have the focus beforehand.
  for (QChar ch : text) {
    QTest::sendKeyEvent(QTest::Click, window,
                        ch == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown, QString(ch),
                        Qt::NoModifier);
  }
  QCoreApplication::processEvents();
}

// Samples the colour 6 pixels in from the item's left edge at half its height, near the edge and
// away from a label in the middle. An item 40 high is read at (6, 20). The item must exist, since
// its height is read without a check.
QColor face(OffscreenView& view, const char* name) {
  QQuickItem* item = view.item(QString::fromLatin1(name));
  return pixelAt(view.grab(), item, QPointF(6, item->height() / 2));
}

// Follows one switch through the three layers: the settings object, the saved file and the card's
// colour, white when off and yellow when on.
TEST(ViewInteraction, PanelSwitchWritesTheStoreAndTheCardRedraws) {
  ViewFixture f;
  // Starts with correction switched off, so that the first click has to turn it on.
  f.store->makeReady(false);
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  EXPECT_TRUE(near(face(view, "mainCard"), palette("white")));
  click(view.item("enabledSwitch"));
  EXPECT_TRUE(f.settings().enabled());
  EXPECT_EQ(stored(f, "enabled"), QJsonValue(true));
  EXPECT_TRUE(near(face(view, "mainCard"), palette("yellow")));
  // Space on the focused switch flips it back.
  view.item("enabledSwitch")->forceActiveFocus();
  // The key is sent to the window, which hands it to the item with the active focus; without the
  // line before, the switch might not get it.
  QTest::keyClick(view.window(), Qt::Key_Space);
  EXPECT_FALSE(f.settings().enabled());
  EXPECT_TRUE(near(face(view, "mainCard"), palette("white")));
}

// Covers both chip rows: mode chips choose the active input language, language chips choose which
// languages are selected. A selection of two can't shrink, so the click on a locked chip must
// change nothing.
TEST(ViewInteraction, PanelChipsChangeLanguagesAndMode) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  click(view.item("modeChip_ru"));
  EXPECT_EQ(f.settings().activeInputLanguage(), KeyboardLanguage::russian);
  EXPECT_TRUE(near(face(view, "modeChip_ru"), palette("yellow")));
  click(view.item("languageChip_ru"));  // locked with two languages
  EXPECT_EQ(f.settings().selectedLanguageSummary(), QStringLiteral("EN · RU"));
  // A third language lifts the lock: with EN, RU and DE selected, the same click that did nothing
  // above now removes Russian and leaves EN · DE.
  f.settings().setLanguage(KeyboardLanguage::german, true);
  click(view.item("languageChip_ru"));
  EXPECT_EQ(f.settings().selectedLanguageSummary(), QStringLiteral("EN · DE"));
  // Looks for the code with its quotes, so that the letters "de" inside a longer word of the file
  // don't count as a match.
  EXPECT_TRUE(fileText(f.store->settingsFile()).contains("\"de\""));  // the stored selection
  EXPECT_TRUE(near(face(view, "languageChip_ru"), palette("white")));
  click(view.item("modeChip_en"));
  EXPECT_EQ(f.settings().activeInputLanguage(), KeyboardLanguage::english);
  EXPECT_TRUE(near(face(view, "modeChip_en"), palette("yellow")));
  click(view.item("quitButton"));
  EXPECT_EQ(f.quit.count(), 1);
}

TEST(ViewInteraction, TabReachesEveryPanelControlInOrder) {
  ViewFixture f;
  f.store->makeReady();
  f.settings().setLanguage(KeyboardLanguage::german, true);  // three: both chips usable
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  view.window()->requestActivate();
  QStringList order;
  // One Tab for each of the 11 names expected below. A press that leaves nothing focused is
  // recorded as an empty string, so it shows up in the comparison and doesn't crash the loop.
  for (int i = 0; i < 11; ++i) {
    QTest::keyClick(view.window(), Qt::Key_Tab);
    QQuickItem* focused = view.window()->activeFocusItem();
    order << (focused ? focused->objectName() : QString());
  }
  // One mode chip per selected language, German included.
  EXPECT_EQ(order,
            (QStringList{"enabledSwitch", "languageChip_ru", "languageChip_en", "modeChip_ru",
                         "modeChip_en", "modeChip_de", "searchButton", "settingsButton",
                         "assistantButton", "onboardingButton", "quitButton"}));
  // Space and Enter act on the focused control.
  QTest::keyClick(view.window(), Qt::Key_Space);
  // The last Tab left the focus on quitButton, so this key and the next each press it once. The
  // spy's count adds up, hence 1 and then 2.
  EXPECT_EQ(f.quit.count(), 1);
  QTest::keyClick(view.window(), Qt::Key_Return);
  EXPECT_EQ(f.quit.count(), 2);
}

// Walks through the three tabs in one window and flips a switch on each. The number given to
// dashboardProperties is the tab that is open at the start.
TEST(ViewInteraction, DashboardTabsAndSwitches) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(0))) << view.errors().toStdString();
  scrollTo(view, view.item("soundSwitch"));
  click(view.item("soundSwitch"));
  EXPECT_TRUE(f.settings().soundEnabled());
  EXPECT_EQ(stored(f, "soundEnabled"), QJsonValue(true));
  click(view.item("tab_2"));
  // The selected tab is kept by the view's model object, so it is read there and not from the tab
  // item.
  EXPECT_EQ(view.root()->property("model").value<QObject*>()->property("selectedTab").toInt(), 2);
  EXPECT_TRUE(near(face(view, "tab_2"), palette("yellow")));
  EXPECT_TRUE(view.item("launchSwitch")->isVisible());
  click(view.item("launchSwitch"));
  EXPECT_TRUE(f.settings().launchAtLogin());
  click(view.item("tab_1"));
  EXPECT_TRUE(near(face(view, "tab_1"), palette("yellow")));
  // The hot keys card: learning from the undo key is on until switched off.
  EXPECT_TRUE(f.settings().learnFromUndo());
  scrollTo(view, view.item("learnFromUndoSwitch"));
  click(view.item("learnFromUndoSwitch"));
  EXPECT_FALSE(f.settings().learnFromUndo());
  EXPECT_EQ(stored(f, "learnFromUndo"), QJsonValue(false));
  // The German editor is in the item tree even while German isn't selected; it is only hidden.
  // That is why it can be looked up here and is tested for visibility, not for null.
  EXPECT_FALSE(view.item("editor_de")->isVisible());
  click(view.item("languageRow_ru"));  // locked
  EXPECT_EQ(f.settings().selectedLanguageSummary(), QStringLiteral("EN · RU"));
  f.settings().setLanguage(KeyboardLanguage::german, true);
  // The language was added through the settings and not by a click, so the view needs time to
  // follow before it is read.
  view.settle();
  EXPECT_TRUE(view.item("editor_de")->isVisible());
}

TEST(ViewInteraction, ATakenSearchShortcutIsSaidOnTheHomePage) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(0))) << view.errors().toStdString();
  ASSERT_TRUE(view.item("searchFunction"));
  // Looks the item up again on each call, so the text compared is the current one and not a copy
  // from before the change.
  auto detail = [&] { return view.item("searchFunction")->property("detail").toString(); };
  EXPECT_EQ(detail(), QStringLiteral("Нажмите Alt+Пробел в любом приложении"));
  // The flag is set directly; no real shortcut is taken. The text must then say so and name the
  // command that opens the search without the shortcut.
  f.settings().updateSearchShortcutAvailable(false);
  view.settle();
  EXPECT_TRUE(detail().startsWith(QStringLiteral("Alt+Пробел сейчас занято другой программой")));
  EXPECT_TRUE(detail().contains(QStringLiteral("kavrin --quick-search")));
}

TEST(ViewInteraction, ATakenSelectionShortcutIsSaidOnTheHotKeysCard) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  auto text = [&] { return view.item("shortcutText_1")->property("text").toString(); };
  // The lambda above reads the item without a null check, so this has to come before its first
  // call.
  ASSERT_TRUE(view.item("shortcutText_1"));
  // Keeps the card's usual text as found. The warning must be added after it, and once the
  // shortcut is free again the text must be exactly this.
  const QString plain = text();
  EXPECT_FALSE(plain.contains(QStringLiteral("занято")));
  f.settings().updateSelectionShortcutAvailable(false);
  view.settle();
  EXPECT_TRUE(text().startsWith(plain));
  EXPECT_TRUE(text().contains(QStringLiteral("kavrin --convert-selection")));
  f.settings().updateSelectionShortcutAvailable(true);
  view.settle();
  EXPECT_EQ(text(), plain);
}

TEST(ViewInteraction, TypingPersonalWordsAndAnIdentifier) {
  ViewFixture f;
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  // Searches below editor_ru alone: the name wordsEditor is shared by the language editors, so a
  // search from the root could find another language's.
  QQuickItem* editor = OffscreenView::item(view.item("editor_ru"), "wordsEditor");
  ASSERT_NE(editor, nullptr);
  editor->forceActiveFocus();
  typeText(view.window(), QStringLiteral("каврин"));
  EXPECT_EQ(f.settings().customText(KeyboardLanguage::russian), QStringLiteral("каврин"));
  EXPECT_EQ(f.settings().customWords(KeyboardLanguage::russian).size(), 1u);
  EXPECT_TRUE(fileText(f.store->settingsFile()).contains("каврин"));
  QTest::keyClick(view.window(), Qt::Key_Tab);  // moves on, inserts nothing
  EXPECT_FALSE(editor->hasActiveFocus());
  // The same text as before Tab shows that the editor passed the key on and took no tab character
  // into the words.
  EXPECT_EQ(f.settings().customText(KeyboardLanguage::russian), QStringLiteral("каврин"));

  scrollTo(view, view.item("advancedToggle"));
  click(view.item("advancedToggle"));
  QQuickItem* field = view.item("appIdField");
  ASSERT_TRUE(field->isVisible());
  EXPECT_FALSE(view.item("addAppIdButton")->isEnabled());
  field->forceActiveFocus();
  typeText(view.window(), QStringLiteral("  "));
  // Two spaces aren't an identifier: the button looks at the trimmed text, so it stays disabled.
  EXPECT_FALSE(view.item("addAppIdButton")->isEnabled());
  typeText(view.window(), QStringLiteral("org.gnome.Terminal "));
  EXPECT_TRUE(view.item("addAppIdButton")->isEnabled());
  scrollTo(view, view.item("addAppIdButton"));
  click(view.item("addAppIdButton"));
  // The field held two leading spaces from the first typing and one trailing space from the
  // second. Only the bare identifier is stored, and the field is emptied for the next one.
  EXPECT_EQ(f.settings().excludedAppIDs(), QStringList{QStringLiteral("org.gnome.Terminal")});
  EXPECT_EQ(field->property("text").toString(), QString());
}

TEST(ViewInteraction, OnboardingButtons) {
  ViewFixture f;
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("OnboardingView", f.onboardingProperties())) << view.errors().toStdString();
  // Four clicks lead to the last step, numbered 4. The next button is the same item throughout; on
  // the last step it finishes the story and doesn't advance.
  for (int i = 0; i < 4; ++i) click(view.item("nextButton"));
  EXPECT_EQ(view.root()->property("step").toInt(), 4);
  click(view.item("backButton"));
  EXPECT_EQ(view.root()->property("step").toInt(), 3);
  click(view.item("nextButton"));
  // Going back to 3 and forward again puts the view on step 4 with the focus on the next button,
  // so Return presses it and finish is counted once.
  QTest::keyClick(view.window(), Qt::Key_Return);  // the focused next button
  EXPECT_EQ(f.finish.count(), 1);
}

// Runs the last onboarding chapter against a pretend desktop, once for each outcome: enabled,
// failed, declined and left alone. The extension may be enabled only by a click on its button, and
// the story must be able to end whatever was chosen.
TEST(ViewInteraction, OnboardingOffersTheGnomeExtensionAndEnablesItOnlyOnYes) {
  // GNOME Shell with the extension installed but not enabled; the desktop takes the call.
  struct Run {
    const char* click;  // "enableExtensionButton", "declineExtensionButton" or nothing
    bool takes;         // whether the desktop enables it
    int calls;
    // Picks the checks further down: 0 means the card is gone, 1 that it still offers its button,
    // 2 that it reports success, 3 that it reports failure. A run that fails has calls 1 and offer
    // 3: the desktop was asked, but refused.
    int offerAfter;  // OnboardingModel::ExtensionOffer
  } runs[] = {
      {"enableExtensionButton", true, 1, 2},
      {"enableExtensionButton", false, 1, 3},
      {"declineExtensionButton", true, 0, 0},
      {nullptr, true, 0, 1},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.click ? run.click : "no choice");
    // A new fixture for each run, so that neither settings nor the finish count carry over from
    // the run before.
    ViewFixture f;
    AppSettings::DesktopIntegration state;
    state.layoutSwitch = QStringLiteral("gnome-shortcut");
    state.layoutExtensionOffered = true;
    int calls = 0;
    AppSettings::DesktopActions actions;
    // Reads the shared state by reference, so once enableLayoutExtension has changed it, the next
    // read reports the extension in use and no longer on offer.
    actions.read = [&] { return state; };
    actions.enableLayoutExtension = [&] {
      ++calls;
      if (run.takes) {
        state.layoutSwitch = QStringLiteral("gnome-extension");
        state.layoutExtensionOffered = false;
      }
      // The model learns of success or failure from this result. On failure the state above is
      // left as it was, as on a desktop that ignored the call.
      return run.takes;
    };
    f.settings().setDesktopActions(actions);
    OffscreenView view(QSize(560, 620));
    ASSERT_TRUE(view.load("OnboardingView", f.onboardingProperties()))
        << view.errors().toStdString();
    // Not before the last chapter, and never without a click.
    EXPECT_FALSE(view.item("extensionCard")->isVisible());
    for (int i = 0; i < 4; ++i) click(view.item("nextButton"));
    view.settle();
    ASSERT_TRUE(view.item("extensionCard")->isVisible());
    // Scrolled into view: its buttons can be clicked where they are shown.
    QQuickItem* scroller = view.item("storyScroller");
    // The visible window of the scroller in scene coordinates. The whole button must lie inside
    // it, since isVisible() is also true for an item scrolled out of sight.
    const QRectF shown =
        scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    QQuickItem* yes = view.item("enableExtensionButton");
    EXPECT_TRUE(shown.contains(yes->mapRectToScene(QRectF(0, 0, yes->width(), yes->height()))));
    EXPECT_TRUE(view.item("extensionText")
                    ->property("text")
                    .toString()
                    .contains(QStringLiteral("GNOME Shell")));
    // Showing the card must not call the desktop by itself; this is checked before any choice is
    // made.
    EXPECT_EQ(calls, 0);
    if (run.click) click(view.item(run.click));
    view.settle();
    EXPECT_EQ(calls, run.calls);
    const int offer = run.offerAfter;
    EXPECT_EQ(view.item("extensionCard")->isVisible(), offer != 0);
    EXPECT_EQ(view.item("enableExtensionButton")->isVisible(), offer == 1);
    if (offer == 2)
      EXPECT_EQ(view.item("extensionText")->property("text").toString(),
                QStringLiteral("Расширение Kavrin для GNOME Shell включено."));
    if (offer == 3)
      EXPECT_TRUE(view.item("extensionText")
                      ->property("text")
                      .toString()
                      .startsWith(QStringLiteral("Не удалось включить расширение")));
    // The story ends as always.
    click(view.item("nextButton"));
    EXPECT_EQ(f.finish.count(), 1);
  }
  // Elsewhere (bare X11, KDE, or the extension answering already) nothing is offered.
  ViewFixture f;
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("OnboardingView", f.onboardingProperties())) << view.errors().toStdString();
  for (int i = 0; i < 4; ++i) click(view.item("nextButton"));
  // This fixture got no desktop actions of the kind used above, so the last chapter is reached
  // with no extension on offer.
  EXPECT_FALSE(view.item("extensionCard")->isVisible());
}

TEST(ViewInteraction, QuickSearchSendsTrimmedAndEscapeCloses) {
  ViewFixture f;
  OffscreenView view(QSize(420, 190));
  ASSERT_TRUE(view.load("QuickSearchView", f.searchProperties())) << view.errors().toStdString();
  // No item is given the focus by hand: the view must put it into its text field on loading, or
  // the typing below would be lost.
  QTest::keyClick(view.window(), Qt::Key_Return);  // empty: nothing
  EXPECT_EQ(f.submit.count(), 0);
  typeText(view.window(), QStringLiteral("  привет & мир  "));
  EXPECT_TRUE(view.item("sendButton")->isEnabled());
  QTest::keyClick(view.window(), Qt::Key_Return);
  EXPECT_EQ(f.submit.count(), 1);
  // Only the outer spaces go; the inner ones and the ampersand are sent as typed.
  EXPECT_EQ(f.submit.last(), QStringLiteral("привет & мир"));
  QTest::keyClick(view.window(), Qt::Key_Escape);
  EXPECT_EQ(f.close.count(), 1);
  click(view.item("closeButton"));
  // The spy only counts close requests and the view stays up, so the button can still be clicked
  // after Escape.
  EXPECT_EQ(f.close.count(), 2);
}

}  // namespace

namespace {

// An item's rectangle in the view's coordinates.
QRectF sceneRect(QQuickItem* item) {
  // The result includes the page's scroll position at the time of the call. Compare tops and
  // bottoms only between rectangles taken without scrolling in between.
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Saves a screenshot of the view when KAVRIN_SCREENSHOTS names a folder, for a look by eye.
void keepScreenshot(OffscreenView& view, const QString& name) {
  // An unset variable reads as an empty string and nothing is saved. Saving creates no folder, so
  // the one named must exist already.
  const QString folder = qEnvironmentVariable("KAVRIN_SCREENSHOTS");
  if (!folder.isEmpty())
    view.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST(ViewInteraction, AFreshDashboardFillsItsWindowAndItsSwitchesDoNotOverlap) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(560, 620));  // the dashboard window's size
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(0))) << view.errors().toStdString();
  keepScreenshot(view, QStringLiteral("dashboard-fresh-home"));
  scrollTo(view, view.item("searchSwitch"));
  // Both rectangles are taken after the same scroll, so the gap between them is real. A switch
  // pair closer than 20 pixels fails, and so does an overlap, where the gap is negative.
  const QRectF sound = sceneRect(view.item("soundSwitch"));
  const QRectF search = sceneRect(view.item("searchSwitch"));
  // One switch under the other with the divider between them, never on top of it.
  EXPECT_GE(search.top() - sound.bottom(), 20.0);
  EXPECT_DOUBLE_EQ(sound.right(), search.right());
  // The tab bar runs from edge to edge; the page uses the window's width.
  const QRectF firstTab = sceneRect(view.item("tab_0"));
  const QRectF lastTab = sceneRect(view.item("tab_2"));
  EXPECT_LE(firstTab.left(), 12.0);
  EXPECT_GE(lastTab.right(), 560 - 12.0);
  // The bound works out at 513 of the window's 560 pixels. A page laid out narrower than its
  // window would leave the switch short of it.
  EXPECT_GE(search.right(), 560 - 24 - 16 - 5 - 2);
  // The profile's launch-at-login switch sits at the card's right edge, as the others do.
  click(view.item("tab_2"));
  keepScreenshot(view, QStringLiteral("dashboard-fresh-profile"));
  // Compares with the rectangle taken on the home tab. That works across tabs because only the
  // right edge is used, which vertical scrolling doesn't move.
  EXPECT_DOUBLE_EQ(sceneRect(view.item("launchSwitch")).right(), search.right());
}

// Moves through the rules page with Tab alone and requires the page to scroll by itself, so
// scrollTo must not be used here.
TEST(ViewInteraction, TabScrollsTheDashboardPageToTheFocusedControl) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  view.window()->requestActivate();
  QQuickItem* page = view.item("page");
  // Taken once: the page's own frame stays put while its content moves beneath it.
  const QRectF visible = sceneRect(page);
  int seen = 0;
  // 40 is only a ceiling that ends the loop if the target is never reached; normally it stops at
  // learnFromUndoSwitch.
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(view.window(), Qt::Key_Tab);
    view.settle();
    QQuickItem* focused = view.window()->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    // Tab also passes controls outside the page, such as the tab bar, which have no need to be
    // scrolled to.
    if (!focused->isAncestorOf(page) && page->isAncestorOf(focused)) {
      const QRectF at = sceneRect(focused);
      // Every control of the page that takes the focus is on the visible part of the page.
      EXPECT_GE(at.top(), visible.top() - 0.5) << focused->objectName().toStdString();
      // A tall control may not fit, so only its first 40 pixels must show: one from 500 to 700 is
      // checked down to 540. The half pixel allows for fractional positions.
      EXPECT_LE(std::min(at.bottom(), at.top() + 40), visible.bottom() + 0.5)
          << focused->objectName().toStdString();
      ++seen;
    }
    if (focused->objectName() == QLatin1String("learnFromUndoSwitch")) break;
  }
  // Without this the loop could pass having checked next to nothing.
  EXPECT_GT(seen, 5);
  EXPECT_EQ(view.window()->activeFocusItem()->objectName(), QStringLiteral("learnFromUndoSwitch"));
  // Shows that the page really moved, and that the controls weren't simply all in view from the
  // start.
  EXPECT_GT(page->property("contentY").toDouble(), 100.0);
}

TEST(ViewInteraction, PickersAreTheKitsAndChooseWithTheKeyboard) {
  ViewFixture f;
  f.store->makeReady();
  f.settings().setSoundEnabled(true);
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  QQuickItem* picker = view.item("soundPicker");
  ASSERT_NE(picker, nullptr);
  scrollTo(view, picker);
  EXPECT_TRUE(near(face(view, "soundPicker"), palette("paper")));
  // Focus is given with the reason a Tab press would give, so the picker behaves as for a keyboard
  // user.
  picker->forceActiveFocus(Qt::TabFocusReason);
  QTest::keyClick(view.window(), Qt::Key_Down);
  // With the list closed, Down changes the choice at once; the list below then starts from Tink,
  // and one more Down gives Glass.
  EXPECT_EQ(f.settings().soundName(), QStringLiteral("Tink"));
  // The list opens on Enter, in the kit's white card; Down and Enter choose.
  QTest::keyClick(view.window(), Qt::Key_Return);
  view.settle();
  // A Qt Quick popup is a QObject and not an item, so it is reached through the picker's property
  // and its visibility is read by name.
  auto* popup = picker->property("popup").value<QObject*>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->property("visible").toBool());
  QTest::keyClick(view.window(), Qt::Key_Down);
  QTest::keyClick(view.window(), Qt::Key_Return);
  view.settle();
  EXPECT_EQ(f.settings().soundName(), QStringLiteral("Glass"));
  EXPECT_FALSE(popup->property("visible").toBool());
}

}  // namespace

namespace {

TEST(ViewInteraction, TheRulesCardOffersEveryLanguageAndAMissingLayoutIsNamed) {
  ViewFixture f;
  f.store->makeReady();  // English and Russian layouts only
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  for (const char* code : {"ru", "en", "de", "es", "fr"})
    ASSERT_NE(view.item(QStringLiteral("languageRow_") + QLatin1String(code)), nullptr) << code;
  click(view.item("languageRow_de"));
  EXPECT_EQ(f.settings().selectedLanguageSummary(), QStringLiteral("EN · RU · DE"));
  click(view.item("languageRow_de"));  // and off again: three were selected
  EXPECT_EQ(f.settings().selectedLanguageSummary(), QStringLiteral("EN · RU"));
  // The lock shows as a disabled row. It comes back as soon as the selection returns to two
  // languages.
  EXPECT_FALSE(view.item("languageRow_en")->isEnabled());  // two: both locked
  // German is selected once more, this time to stay, so that a selected language lacks its layout.
  click(view.item("languageRow_de"));
  // German has no layout: correction goes on between English and Russian, and says so.
  EXPECT_TRUE(f.settings().layoutsReady());
  click(view.item("tab_0"));
  QQuickItem* missing = view.item("missingLayoutText");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->isVisible());
  EXPECT_TRUE(missing->property("text").toString().contains(QStringLiteral("DE")));
  // The setup card must stay away: two usable layouts are enough, and the missing one is only
  // mentioned in the text.
  EXPECT_FALSE(view.item("setupCard")->isVisible());
}

TEST(ViewInteraction, ThePanelsModeChipsFollowTheSelection) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  // Unlike the German editor on the dashboard, a mode chip exists only while its language is
  // selected, so its absence is a null lookup and not a hidden item.
  EXPECT_EQ(view.item("modeChip_de"), nullptr);
  f.settings().setLanguage(KeyboardLanguage::german, true);
  // Russian goes after German has come, so the selection doesn't drop below two, where removal is
  // locked.
  f.settings().setLanguage(KeyboardLanguage::russian, false);
  view.settle();
  EXPECT_EQ(view.item("modeChip_ru"), nullptr);  // Russian is no longer offered
  ASSERT_NE(view.item("modeChip_de"), nullptr);
  ASSERT_NE(view.item("modeChip_en"), nullptr);
}

}  // namespace

namespace {

bool eventually(const std::function<bool()>& condition) {
  // Runs the event loop while waiting, which the fake server in this process needs to receive and
  // answer. After 3 seconds it gives up and returns false, and the caller's check fails.
  return QTest::qWaitFor(condition, 3000);
}

// Sets the server address through the dashboard, then uses it from the assistant window: a request
// is stopped midway, and a second one gets an answer that can't be used.
TEST(ViewInteraction, TheAssistantAsksTheServerSetOnTheProfilePageAndCanBeStopped) {
  ViewFixture f;
  f.store->makeReady();
  // Declared out here because the server must outlive the dashboard: the assistant window below
  // asks the same one.
  std::unique_ptr<kavrin::fakes::FakeChatServer> listening;
  {
    // The profile page: the server instead of the runner, and its address.
    OffscreenView dashboard(QSize(420, 680));
    listening = std::make_unique<kavrin::fakes::FakeChatServer>();  // once the application is
    kavrin::fakes::FakeChatServer& server = *listening;
    // The server takes the request and says nothing, which holds the assistant in its busy state
    // until it is stopped.
    server.answerWith(200, {}, kavrin::fakes::FakeChatServer::Manner::silent);
    ASSERT_TRUE(dashboard.load("DashboardView", f.dashboardProperties(2)))
        << dashboard.errors().toStdString();
    QQuickItem* picker = dashboard.item("assistantEnginePicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(dashboard.item("assistantDirectoryText")->isVisible());
    EXPECT_FALSE(dashboard.item("serverAddressField")->isVisible());
    scrollTo(dashboard, picker);
    picker->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(dashboard.window(), Qt::Key_Down);
    EXPECT_TRUE(f.settings().assistantUsesServer());
    EXPECT_EQ(stored(f, "assistantUsesServer"), QJsonValue(true));
    dashboard.settle();
    QQuickItem* address = dashboard.item("serverAddressField");
    ASSERT_TRUE(address->isVisible());
    EXPECT_EQ(address->property("text").toString(), QStringLiteral("http://127.0.0.1:8080"));
    QTest::keyClick(dashboard.window(), Qt::Key_Tab);
    EXPECT_EQ(dashboard.window()->activeFocusItem(), address);
    // Selects the default address, so that the typing replaces it and isn't added to it.
    QTest::keyClick(dashboard.window(), Qt::Key_A, Qt::ControlModifier);
    typeText(dashboard.window(), server.address());
    // Still the old address: a half-typed one must not reach the settings.
    EXPECT_EQ(f.settings().assistantServerAddress(), QStringLiteral("http://127.0.0.1:8080"));
    QTest::keyClick(dashboard.window(), Qt::Key_Return);  // taken when Enter ends the edit
    EXPECT_EQ(f.settings().assistantServerAddress(), server.address());
    EXPECT_EQ(stored(f, "assistantServerAddress"), QJsonValue(server.address()));
  }

  kavrin::fakes::FakeChatServer& server = *listening;
  OffscreenView view(QSize(600, 520));
  // Hands over the same settings object the dashboard changed, which is how the assistant knows
  // the server and its address.
  ASSERT_TRUE(view.load("TextAssistantView", {{"settings", QVariant::fromValue(&f.settings())}}))
      << view.errors().toStdString();
  view.item("sourceEditor")->forceActiveFocus();
  typeText(view.window(), QStringLiteral("Превет"));
  auto* model = view.root()->property("model").value<QObject*>();
  EXPECT_EQ(model->property("text").toString(), QStringLiteral("Превет"));
  // Tab must leave the source editor and not be typed into it; two presses lead past the action to
  // the run button.
  QTest::keyClick(view.window(), Qt::Key_Tab);  // the action
  QTest::keyClick(view.window(), Qt::Key_Tab);  // "Выполнить"
  EXPECT_EQ(view.window()->activeFocusItem(), view.item("runButton"));
  QTest::keyClick(view.window(), Qt::Key_Return);
  view.settle();
  // While the server works: the spinner turns, the running state is said, the editor
  // and the action wait, and the focus is on the one button that stops it.
  EXPECT_TRUE(model->property("busy").toBool());
  EXPECT_TRUE(view.item("busySpinner")->property("running").toBool());
  EXPECT_TRUE(view.item("busyText")->isVisible());
  EXPECT_FALSE(view.item("sourceEditor")->isEnabled());
  EXPECT_FALSE(view.item("runButton")->isVisible());
  EXPECT_EQ(view.window()->activeFocusItem(), view.item("cancelButton"));
  // Waits until the request has arrived. Stopping earlier might cancel before anything was sent,
  // and the disconnect expected below would not come.
  ASSERT_TRUE(eventually([&] { return server.requests().size() == 1; }));
  // The window keeps answering while the server is silent: the key that stops it acts.
  QTest::keyClick(view.window(), Qt::Key_Space);
  view.settle();
  EXPECT_FALSE(model->property("busy").toBool());
  // Stopping is the user's choice and must not be shown as a failure.
  EXPECT_FALSE(model->property("hasError").toBool());
  EXPECT_FALSE(view.item("busyText")->isVisible());
  // The focus may come back a little after busy ends, so it is waited for. The Return further down
  // relies on it being on the run button.
  EXPECT_TRUE(
      eventually([&] { return view.window()->activeFocusItem() == view.item("runButton"); }));
  EXPECT_TRUE(eventually([&] { return server.disconnects() == 1; }));  // the request is dropped

  // A malformed answer ends in the runner's message for an incomplete result.
  server.answerWith(200, "{\"choices\":[{\"message\":{\"content\":\"no json\"}}]}");
  // The reply has status 200 and a well-formed outer object; only the message text inside isn't
  // the JSON expected. So the error must come from reading the content, not from the connection.
  QTest::keyClick(view.window(), Qt::Key_Return);
  EXPECT_TRUE(eventually([&] { return !model->property("busy").toBool(); }));
  EXPECT_TRUE(view.item("errorText")->isVisible());
  EXPECT_EQ(
      view.item("errorText")->property("text").toString(),
      QStringLiteral("Модель не вернула полный результат. Попробуйте более короткий фрагмент."));
}

}  // namespace

namespace {

// An item without an accessible interface gives a default state, in which all flags are off.
QAccessible::State accessibleState(QQuickItem* item) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
  return face ? face->state() : QAccessible::State();
}

// Checks what a screen reader would be told: roles, checked states, a single focused control and
// disabled ones, each following the settings or the model.
TEST(ViewInteraction, AssistiveTechnologyIsToldTheControlsRolesStatesAndTheOneFocus) {
  ViewFixture f;
  f.store->makeReady();
  // Search is on and sound is left off, so that both a checked and an unchecked switch are read.
  f.settings().setSearchEnabled(true);
  OffscreenView view(QSize(560, 620));
  // As with a screen reader running: Qt 6.4's controls then put their own role and
  // checked state over what the views say.
  QAccessible::setActive(true);
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(0))) << view.errors().toStdString();
  view.settle();
  QQuickItem* search = view.item("searchSwitch");
  QQuickItem* sound = view.item("soundSwitch");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(search);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::CheckBox);
  EXPECT_TRUE(accessibleState(search).checked);
  EXPECT_TRUE(accessibleState(search).checkable);
  EXPECT_FALSE(accessibleState(sound).checked);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(view.item("tab_1"))->role(),
            QAccessible::PageTab);
  // Changed through the settings and not by a click, so the reported state must follow the store
  // as the drawn one does.
  f.settings().setSearchEnabled(false);
  view.settle();
  EXPECT_FALSE(accessibleState(search).checked);

  // Only the control that takes the keys is focused, not the scroll view around it.
  QQuickItem* editor = OffscreenView::item(view.root(), "wordsEditor");
  // If the open tab holds no words editor, the rules tab is opened and the Russian one is used.
  if (!editor) {
    click(view.item("tab_1"));
    view.settle();
    editor = OffscreenView::item(view.item("editor_ru"), "wordsEditor");
  }
  ASSERT_NE(editor, nullptr);
  editor->forceActiveFocus();
  EXPECT_TRUE(accessibleState(editor).focused);
  // Climbs from the editor to the top of the tree. Items without an interface are passed over,
  // since assistive technology isn't told of them.
  for (QQuickItem* up = editor->parentItem(); up; up = up->parentItem()) {
    if (QAccessibleInterface* around = QAccessible::queryAccessibleInterface(up))
      EXPECT_FALSE(around->state().focused) << up->metaObject()->className();
  }
  // A hidden window's control is not focused.
  view.window()->hide();
  EXPECT_FALSE(accessibleState(editor).focused);

  // A control that is not enabled is reported disabled and not focusable.
  OffscreenView assistant(QSize(600, 520));
  ASSERT_TRUE(assistant.load("TextAssistantView")) << assistant.errors().toStdString();
  QQuickItem* run = assistant.item("runButton");
  // The assistant starts with no text, so there is nothing to run yet. Setting the model's text
  // below is enough to enable the button.
  EXPECT_FALSE(run->isEnabled());
  EXPECT_TRUE(accessibleState(run).disabled);
  EXPECT_FALSE(accessibleState(run).focusable);
  assistant.root()->property("model").value<QObject*>()->setProperty("text", "текст");
  assistant.settle();
  EXPECT_FALSE(accessibleState(run).disabled);
  EXPECT_TRUE(accessibleState(run).focusable);
  // The setting holds for the whole process, so it is turned off again for the tests that run
  // afterwards.
  QAccessible::setActive(false);
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Each view rendered offscreen at its exact size: sampled pixels prove the rules that show,
// and the whole picture is compared with its committed reference.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <cstdlib>

#include "support/view_test_support.h"

using namespace kavrin;
using namespace kavrin::ui;
using namespace kavrin::ui::testing;

namespace {

// The palette name serves both as the colour looked up and as the text of the failure message. On
// failure `actual` is evaluated a second time for that message, so pass an expression without side
// effects. The macro ends without a semicolon, which lets a caller stream more context after it,
// as the onboarding test does with its step and capsule.
#define EXPECT_COLOR(actual, expected)           \
  EXPECT_TRUE(near((actual), palette(expected))) \
      << (actual).name().toStdString() << " is not " << (expected)

// Samples one point, `x` in from the item's left edge and halfway down: an item 40 high is read at
// (6, 20) by default. The item is dereferenced unchecked, so it must exist.
QColor faceColor(const QImage& image, QQuickItem* item, qreal x = 6) {
  return pixelAt(image, item, QPointF(x, item->height() / 2));
}

TEST(ViewRender, PanelReadyAndWorking) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  QImage image = view.grab();
  // The size is asserted before any sampling, so a picture of another size ends the test here
  // instead of giving misleading colours.
  ASSERT_EQ(image.size(), QSize(360, 560));
  EXPECT_COLOR(pixelAt(image, view.item("statusDot"), {5, 5}), "green");
  EXPECT_COLOR(faceColor(image, view.item("mainCard")), "yellow");
  EXPECT_COLOR(faceColor(image, view.item("languageChip_ru")), "green");
  EXPECT_COLOR(faceColor(image, view.item("modeChip_ru")), "yellow");  // Russian is current
  EXPECT_COLOR(faceColor(image, view.item("modeChip_en")), "white");
  EXPECT_FALSE(view.item("permissionButton")->isVisible());
  EXPECT_TRUE(view.item("assistantButton")->isVisible());
  // The comparison answers with text: it must be empty for a match, and EXPECT_EQ prints whatever
  // came back otherwise.
  EXPECT_EQ(compareWithReference(image, "panel-ready"), QString());
}

TEST(ViewRender, PanelPausedWithoutAssistantAndWithoutAccess) {
  ViewFixture f;
  f.store->makeReady(false);
  // The desktop changes first and the status is refreshed after it, all before the view loads, so
  // the first picture already shows the missing access.
  f.store->desktop().setAccessibilityTrusted(false);
  f.settings().refreshSystemStatus();
  f.settings().setLanguage(KeyboardLanguage::german, true);
  OffscreenView view(QSize(360, 515));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties(false))) << view.errors().toStdString();
  // The window height above is the height the layout asks for in this state. If a row grows or
  // goes, this names the new height, and the window size and the reference have to follow.
  EXPECT_EQ(view.root()->implicitHeight(), 515);
  QImage image = view.grab();
  EXPECT_COLOR(pixelAt(image, view.item("statusDot"), {5, 5}), "pink");
  EXPECT_COLOR(faceColor(image, view.item("mainCard")), "white");
  EXPECT_COLOR(faceColor(image, view.item("languageChip_en")), "green");
  EXPECT_TRUE(view.item("permissionButton")->isVisible());
  EXPECT_FALSE(view.item("assistantButton")->isVisible());
  EXPECT_TRUE(view.item("languageChip_ru")->isEnabled());  // three selected: may be switched off
  EXPECT_EQ(view.item("statusText")->property("text").toString(),
            QStringLiteral("Нужен универсальный доступ"));
  EXPECT_EQ(compareWithReference(image, "panel-paused"), QString());
}

// Compares the same button at rest and held down: the picture in between is taken after the press
// and before the release, and the release then completes the click.
TEST(ViewRender, PressedButtonSinksOntoItsShadow) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(360, 560));
  ASSERT_TRUE(view.load("TrayPanelView", f.panelProperties())) << view.errors().toStdString();
  QQuickItem* button = view.item("searchButton");
  const qreal mid = button->width() / 2 + 20;  // clear of the label
  QImage before = view.grab();
  EXPECT_COLOR(pixelAt(before, button, {mid, 3}), "white");
  EXPECT_COLOR(pixelAt(before, button, {mid, 47}), "ink");  // the shadow, 4 down
  // The mouse events take window coordinates, so the point inside the button is mapped to the
  // scene. Press and release use the same point, so that they make one click.
  QPointF centre = button->mapToScene(QPointF(button->width() / 2, 20));
  QTest::mousePress(view.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  QImage pressed = view.grab();
  // The search starts at this button, so the parts found are its own and not those of another
  // button in the panel.
  QQuickItem* face = OffscreenView::item(button, "buttonFace");
  QQuickItem* shadow = OffscreenView::item(button, "buttonShadow");
  ASSERT_TRUE(face && shadow);
  EXPECT_EQ(face->position(), QPointF(3, 3));
  EXPECT_EQ(shadow->position(), QPointF(1, 1));
  // With the face 3 down, its top edge covers the row from 3 to 4, so 3.5 hits the outline where
  // the resting button was white at 3.
  EXPECT_COLOR(pixelAt(pressed, button, {mid, 3.5}), "ink");   // the face's top outline moved down
  EXPECT_COLOR(pixelAt(pressed, button, {mid, 47}), "paper");  // the shadow shrank to 1
  QTest::mouseRelease(view.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  EXPECT_EQ(f.openSearch.count(), 1);
}

TEST(ViewRender, DashboardPages) {
  // The profile page names the assistant's folder: the same one wherever the tests run.
  ::setenv("KAVRIN_AI_DIRECTORY", "/home/user/.local/share/Kavrin/Proofreading", 1);
  // Created after the variable is set, so whatever reads the folder from here on gets the fixed
  // path.
  ViewFixture f;
  f.store->makeReady();
  f.settings().recordCorrection();
  // Indexed by the tab number, so the order must follow the tabs. A new page also changes the
  // loop's bound and the modulo below.
  const char* names[] = {"dashboard-home", "dashboard-rules", "dashboard-profile"};
  for (int tab = 0; tab < 3; ++tab) {
    OffscreenView view(QSize(420, 680));
    ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(tab)))
        << view.errors().toStdString();
    QImage image = view.grab();
    ASSERT_EQ(image.size(), QSize(420, 680));
    QQuickItem* selected = view.item(QStringLiteral("tab_%1").arg(tab));
    EXPECT_COLOR(faceColor(image, selected), "yellow");
    // The next tab stands for the unselected ones, wrapping at the end: 0 checks 1, 1 checks 2 and
    // 2 checks 0.
    EXPECT_COLOR(faceColor(image, view.item(QStringLiteral("tab_%1").arg((tab + 1) % 3))), "white");
    if (tab == 0) {
      EXPECT_FALSE(view.item("setupCard")->isVisible());
      EXPECT_COLOR(faceColor(image, view.item("statusCard")), "yellow");
    }
    if (tab == 2) {
      EXPECT_COLOR(
          faceColor(image, OffscreenView::item(view.item("accessRow"), "statusCapsule"), 8),
          "green");
    }
    EXPECT_EQ(compareWithReference(image, names[tab]), QString()) << names[tab];
  }
}

TEST(ViewRender, DashboardRulesHotKeysCard) {
  ViewFixture f;
  f.store->makeReady();
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(1))) << view.errors().toStdString();
  // Scrolled to the end of the page, where the card is.
  QQuickItem* page = view.item("page");
  // Positions inside the content item do not depend on the scroll offset, so the card's y there
  // can be used directly to work out contentY.
  auto* content = page->property("contentItem").value<QQuickItem*>();
  QQuickItem* card = view.item("shortcutsCard");
  ASSERT_TRUE(card && card->isVisible());
  // Leaves 120 above the card and never scrolls before the start: a card at 900 gives 780, one at
  // 80 gives 0 rather than -40.
  page->setProperty("contentY",
                    std::max<qreal>(0, card->mapToItem(content, QPointF(0, 0)).y() - 120));
  view.settle();
  QImage image = view.grab();
  EXPECT_COLOR(faceColor(image, card), "white");
  EXPECT_EQ(compareWithReference(image, "dashboard-rules-hotkeys"), QString());
}

TEST(ViewRender, DashboardSetupCardWhenAccessIsMissing) {
  ViewFixture f;
  f.store->desktop().setAccessibilityTrusted(false);
  f.settings().refreshSystemStatus();
  OffscreenView view(QSize(420, 680));
  ASSERT_TRUE(view.load("DashboardView", f.dashboardProperties(0))) << view.errors().toStdString();
  QImage image = view.grab();
  EXPECT_TRUE(view.item("setupCard")->isVisible());
  EXPECT_COLOR(faceColor(image, view.item("setupCard")), "pink");
  EXPECT_COLOR(faceColor(image, view.item("statusCard")), "white");  // switched off
  EXPECT_EQ(view.item("statusTitle")->property("text").toString(),
            QStringLiteral("Автоисправление на паузе"));
}

// Loads a new view for each of the five steps in both modes, ten pictures in all, so no state
// carries over from one step to the next.
TEST(ViewRender, OnboardingProgressFollowsTheStep) {
  ViewFixture f;
  struct Case {
    int step;
    const char* color;
  };
  for (Case c :
       {Case{0, "pink"}, Case{1, "blue"}, Case{2, "yellow"}, Case{3, "green"}, Case{4, "yellow"}}) {
    for (bool automatic : {true, false}) {
      OffscreenView view(QSize(560, 620));
      ASSERT_TRUE(view.load("OnboardingView", f.onboardingProperties(automatic)))
          << view.errors().toStdString();
      view.root()->setProperty("step", c.step);
      QImage image = view.grab();
      ASSERT_EQ(image.size(), QSize(560, 620));
      for (int i = 0; i < 5; ++i) {
        QQuickItem* capsule = view.item(QStringLiteral("progress_%1").arg(i));
        QColor colour = pixelAt(image, capsule, {capsule->width() / 2, capsule->height() / 2});
        // Capsules up to and including the current step take that step's colour. At step 2,
        // capsules 0 to 2 are yellow and 3 and 4 are white.
        if (i <= c.step) {
          EXPECT_COLOR(colour, c.color) << " step " << c.step << " capsule " << i;
        } else {
          EXPECT_COLOR(colour, "white") << " step " << c.step << " capsule " << i;
        }
      }
      EXPECT_EQ(view.item("backButton")->isVisible(), c.step > 0);
      EXPECT_EQ(view.item("badge")->property("text").toString(),
                QStringLiteral("ИСТОРИЯ %1 ИЗ 5").arg(c.step + 1));
      // Steps count from 0 but file names from 1: step 2 is compared with "onboarding-3" when
      // automatic and with "onboarding-3-on-request" otherwise.
      EXPECT_EQ(compareWithReference(image, QStringLiteral("onboarding-%1%2")
                                                .arg(c.step + 1)
                                                .arg(automatic ? "" : "-on-request")),
                QString());
    }
  }
}

TEST(ViewRender, StoryArtworkShowsItsPicture) {
  ViewFixture f;
  OffscreenView view(QSize(560, 620));
  ASSERT_TRUE(view.load("OnboardingView", f.onboardingProperties())) << view.errors().toStdString();
  // The picture itself is not used; the call has the view drawn before the image's status is read.
  view.grab();
  QQuickItem* picture = view.item("storyPicture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->property("status").toInt(), 1);  // Image.Ready
  EXPECT_FALSE(view.item("storyFallback")->isVisible());
}

TEST(ViewRender, QuickSearch) {
  ViewFixture f;
  OffscreenView view(QSize(420, 190));
  ASSERT_TRUE(view.load("QuickSearchView", f.searchProperties())) << view.errors().toStdString();
  QImage image = view.grab();
  ASSERT_EQ(image.size(), QSize(420, 190));
  EXPECT_FALSE(view.item("sendButton")->isEnabled());
  // The test clicks nothing, so the field has to take the focus by itself when the view opens.
  EXPECT_TRUE(view.item("queryField")->hasActiveFocus());
  EXPECT_EQ(compareWithReference(image, "quick-search"), QString());
}

TEST(ViewRender, TextAssistant) {
  // This view loads without a fixture or properties, and nothing is typed or run before the
  // checks, so they describe its initial state.
  OffscreenView view(QSize(600, 520));
  ASSERT_TRUE(view.load("TextAssistantView")) << view.errors().toStdString();
  QImage image = view.grab();
  ASSERT_EQ(image.size(), QSize(600, 520));
  EXPECT_FALSE(view.item("runButton")->isEnabled());
  EXPECT_FALSE(view.item("resultHeading")->isVisible());
  EXPECT_EQ(compareWithReference(image, "text-assistant"), QString());
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The style kit's components on their own: card padding with and without a shadow, button
// sizes, the mark's proportions, the story artwork's fallback, continuous corners.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <memory>

#include "kavrin/ui/continuous_shape.h"
#include "kavrin/ui/style_assets.h"
#include "kavrin/ui/tray_icon.h"
#include "support/view_test_support.h"

using namespace kavrin::ui;
using namespace kavrin::ui::testing;

namespace {

// A snippet of QML importing the module, hosted at an exact size.
class Snippet {
 public:
  Snippet(const QByteArray& body, QSize size) {
    applyRenderingDefaults();
    view_.setColor(Qt::white);
    view_.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(view_.engine());
    component.setData("import QtQuick\nimport QtQuick.Layouts\nimport Kavrin.Ui\n" + body,
                      QUrl(QStringLiteral("qrc:/kavrin-test/Snippet.qml")));
    root_.reset(qobject_cast<QQuickItem*>(component.create()));
    errors_ = component.errorString();
    if (!root_) return;
    root_->setParentItem(view_.contentItem());
    view_.resize(size);
    view_.show();
  }
  QQuickItem* root() const { return root_.get(); }
  QQuickItem* item(const char* name) const { return OffscreenView::item(root_.get(), name); }
  QString errors() const { return errors_; }
  QImage grab() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return view_.grabWindow().convertToFormat(QImage::Format_ARGB32);
  }

 private:
  QQuickView view_;
  std::unique_ptr<QQuickItem> root_;
  QString errors_;
};

TEST(StyleKit, CardPadsItsShadowOnlyWhenItHasOne) {
  Snippet s(R"(Item { width: 300; height: 200
      LPCard { objectName: "with"; shadow: true; Item { implicitWidth: 100; implicitHeight: 50 } }
      LPCard { objectName: "without"; y: 100; shadow: false; Item { implicitWidth: 100; implicitHeight: 50 } } })",
            QSize(300, 200));
  ASSERT_NE(s.root(), nullptr) << s.errors().toStdString();
  QQuickItem* with = s.item("with");
  QQuickItem* without = s.item("without");
  EXPECT_EQ(with->implicitWidth(), 100 + 32 + 5);
  EXPECT_EQ(with->implicitHeight(), 50 + 32 + 5);
  EXPECT_EQ(without->implicitWidth(), 100 + 32);
  EXPECT_EQ(without->implicitHeight(), 50 + 32);
  EXPECT_TRUE(OffscreenView::item(with, "cardShadow")->isVisible());
  EXPECT_FALSE(OffscreenView::item(without, "cardShadow")->isVisible());
  QImage image = s.grab();
  // Under the shadow's offset: ink with a shadow, the background without one.
  EXPECT_TRUE(near(pixelAt(image, with, {with->width() - 2, with->height() / 2}), palette("ink")));
  EXPECT_TRUE(
      near(pixelAt(image, without, {without->width() + 2, without->height() / 2}), Qt::white));
}

TEST(StyleKit, ButtonIsFortyFourHighAndHugsOrFills) {
  Snippet s(R"(ColumnLayout { width: 300
      LPButton { objectName: "hug"; text: "Поиск" }
      LPButton { objectName: "fill"; text: "Поиск"; fullWidth: true } })",
            QSize(300, 120));
  ASSERT_NE(s.root(), nullptr) << s.errors().toStdString();
  s.grab();
  QQuickItem* hug = s.item("hug");
  QQuickItem* fill = s.item("fill");
  EXPECT_EQ(OffscreenView::item(hug, "buttonFace")->height(), 44);
  EXPECT_EQ(hug->height(), 48);  // 44 and the 4 of the shadow
  EXPECT_LT(hug->width(), 150);
  EXPECT_EQ(fill->width(), 300);
  EXPECT_EQ(OffscreenView::item(fill, "buttonFace")->width(), 296);
}

TEST(StyleKit, MarkUsesTheSmallerSide) {
  Snippet s(R"(KavrinMark { width: 200; height: 100 })", QSize(200, 100));
  ASSERT_NE(s.root(), nullptr) << s.errors().toStdString();
  QImage image = s.grab();
  const QList<QQuickItem*> parts = s.root()->childItems();
  ASSERT_EQ(parts.size(), 3);
  EXPECT_NEAR(parts[0]->width(), 62, 0.01);  // 0.62 of the smaller side, square
  EXPECT_NEAR(parts[0]->height(), 62, 0.01);
  EXPECT_NEAR(parts[2]->width(), 38, 0.01);
  EXPECT_NEAR(parts[2]->height(), 29, 0.01);
  EXPECT_TRUE(
      near(image.pixelColor(100, 50), QColor::fromRgbF(0.18f, 0.40f, 0.96f)));  // accent centred
}

TEST(StyleKit, ArtworkWithoutAPictureShowsItsSymbol) {
  Snippet s(R"(StoryArtwork { width: 400; mood: "sleepy"; accent: LPStyle.blue })",
            QSize(410, 200));
  ASSERT_NE(s.root(), nullptr) << s.errors().toStdString();
  QImage image = s.grab();
  EXPECT_FALSE(s.item("storyPicture")->isVisible());
  EXPECT_TRUE(s.item("storyFallback")->isVisible());
  // The plate, the white circle low on the left and the pink one high on the right.
  EXPECT_TRUE(near(image.pixelColor(380, 100), palette("blue")));
  // (White and pink at 0.85 over the blue plate.)
  EXPECT_TRUE(near(image.pixelColor(134, 146), QColor(230, 243, 247), 8));
  EXPECT_TRUE(near(image.pixelColor(278, 30), QColor(230, 97, 155), 8));
}

TEST(StyleKit, PicturesAreBundledAndDrawn) {
  for (const char* mood :
       {"disappointed", "confused", "idea", "celebrating", "frustrated", "relieved"}) {
    QImage picture(StyleAssets::bundledPicture(QStringLiteral("story-") + QLatin1String(mood)));
    ASSERT_EQ(picture.size(), QSize(640, 480)) << mood;
    // Thick ink outlines and flat colours on a transparent ground.
    int ink = 0, opaque = 0;
    for (int y = 0; y < picture.height(); y += 2) {
      for (int x = 0; x < picture.width(); x += 2) {
        QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 250) ++opaque;
        if (c.alpha() > 250 && near(c, palette("ink"), 10)) ++ink;
      }
    }
    const int samples = 320 * 240;
    EXPECT_GT(ink, samples / 40) << mood;
    EXPECT_GT(opaque, samples / 5) << mood;
    EXPECT_LT(opaque, samples * 3 / 4) << mood;
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << mood;
  }
  QImage texture(StyleAssets::bundledPicture(QStringLiteral("store-texture")));
  EXPECT_EQ(texture.size(), QSize(1440, 900));
}

TEST(ContinuousCorners, CornerEasesInsideACircularOne) {
  QPainterPath path = ContinuousShape::path(QRectF(0, 0, 100, 100), 20);
  // A circular corner of radius 20 reaches (5.86, 5.86); the continuous one passes there
  // too, but leaves the edges earlier and stays off the very corner.
  EXPECT_FALSE(path.contains(QPointF(4, 4)));
  EXPECT_TRUE(path.contains(QPointF(8, 8)));
  QPainterPath circular;
  circular.addRoundedRect(QRectF(0, 0, 100, 100), 20, 20);
  EXPECT_TRUE(circular.contains(QPointF(0.9, 15)));
  EXPECT_FALSE(path.contains(QPointF(0.9, 15)));  // eased: further from the edge here
  EXPECT_TRUE(path.contains(QPointF(1, 50)));
  // A capsule is a circle at its ends.
  QPainterPath dot = ContinuousShape::path(QRectF(0, 0, 10, 10), 5);
  EXPECT_TRUE(dot.contains(QPointF(5, 5)));
  EXPECT_FALSE(dot.contains(QPointF(0.8, 0.8)));
}

TEST(TrayIcon, TwoRoundedSquaresAndAStrokeOnATransparentSquare) {
  QImage image = kavrin::TrayIcon::make(Qt::black, 2.0);
  ASSERT_EQ(image.size(), QSize(36, 36));
  auto alpha = [&](double x, double yFromBottom) {
    return qAlpha(image.pixel(qRound(x * 2), qRound((18 - yFromBottom) * 2)));
  };
  EXPECT_EQ(alpha(0.2, 0.2), 0);  // corners stay clear
  EXPECT_EQ(alpha(17.7, 17.7), 0);
  EXPECT_GT(alpha(1.8, 11.6), 200);  // the upper square's left side
  EXPECT_GT(alpha(16.2, 6.4), 200);  // the lower square's right side
  EXPECT_GT(alpha(9, 9), 200);       // the stroke in the middle
  EXPECT_EQ(alpha(4.5, 4.5), 0);     // outside both squares
  QImage light = kavrin::TrayIcon::make(Qt::white);
  EXPECT_EQ(QColor(light.pixel(9, 9)).rgb() | 0xff000000, QColor(Qt::white).rgb());
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <cstdlib>

#include "kavrin/app/translations.h"

namespace kavrin::ui::testing {

namespace {

// One application object for the whole test program, on the offscreen platform, so the
// views never need (or touch) a display.
class GuiEnvironment : public ::testing::Environment {
 public:
  // Runs once, before the first test. The order matters: Qt picks its platform when the
  // application object is built, so the offscreen choice comes before it, and the defaults and
  // translations follow.
  void SetUp() override {
    prepareOffscreenRendering();
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // must outlast this call.
    static int argc = 1;
    static char name[] = "kavrin_ui_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    applyRenderingDefaults();
    // The source language, with its plural forms (the tests run with LANG=C.UTF-8).
    i18n::install();
  }
  // Destroys the application here, after the last test, and not among the static objects at
  // program exit.
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> app_;
};

// Registered during static initialisation, before the tests start. GoogleTest owns the environment
// and deletes it, so nothing here may.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

// Takes one image pixel per scene unit and cuts fractions off, so the rendering must not be
// scaled. A point outside the image gives an invalid colour.
QColor pixelAt(const QImage& image, const QQuickItem* item, QPointF local) {
  QPointF scene = item->mapToScene(local);
  return image.pixelColor(static_cast<int>(scene.x()), static_cast<int>(scene.y()));
}

// Alpha is left out of the comparison.
bool near(const QColor& a, const QColor& b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// An unknown name gives an invalid colour, whose channels read as black in near().
QColor palette(const char* name) {
  const QString n = QString::fromLatin1(name);
  if (n == "paper") return QColor::fromRgbF(0.975f, 0.965f, 0.925f);
  if (n == "ink") return QColor::fromRgbF(0.055f, 0.052f, 0.047f);
  if (n == "white") return QColor::fromRgbF(1.0f, 0.995f, 0.975f);
  if (n == "yellow") return QColor::fromRgbF(1.0f, 0.82f, 0.08f);
  if (n == "pink") return QColor::fromRgbF(1.0f, 0.32f, 0.55f);
  if (n == "green") return QColor::fromRgbF(0.43f, 0.82f, 0.36f);
  if (n == "blue") return QColor::fromRgbF(0.34f, 0.72f, 0.93f);
  if (n == "muted") return QColor::fromRgbF(0.38f, 0.37f, 0.34f);
  return {};
}

QString compareWithReference(const QImage& rendered, const QString& name) {
  const QString path = QStringLiteral(KAVRIN_SOURCE_DIR "/ui/tests/reference/%1.png").arg(name);
  QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
  // In this mode nothing is compared: a reference that could be written counts as a match.
  if (qEnvironmentVariable("KAVRIN_UPDATE_REFERENCES") == QLatin1String("1")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path) ? QString() : QStringLiteral("cannot write ") + path;
  }
  QImage reference(path);
  if (reference.isNull()) return QStringLiteral("no reference picture ") + path;
  reference = reference.convertToFormat(QImage::Format_ARGB32);
  // Must come before the loop, which reads the reference with the bounds of the rendered image.
  if (reference.size() != image.size()) return QStringLiteral("size differs from ") + path;
  // Small differences (anti-aliasing of a glyph edge) are tolerated; a changed colour,
  // a moved row or a missing control is not.
  qint64 differing = 0;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // One channel off by more than 24 is enough to count the pixel; a difference of exactly 24
      // still passes. Both images are ARGB32 by now, which is what lets a scan line be read as
      // QRgb.
      if (std::abs(qRed(a[x]) - qRed(b[x])) > 24 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 24 ||
          std::abs(qBlue(a[x]) - qBlue(b[x])) > 24) {
        ++differing;
      }
    }
  }
  // Widened before multiplying so that a large picture cannot overflow int. A 410 by 200 picture
  // may differ in 82000 / 500 = 164 pixels; one under 500 pixels may not differ at all.
  const qint64 allowed = static_cast<qint64>(image.width()) * image.height() / 500;  // 0.2 %
  if (differing > allowed) {
    image.save(QStringLiteral(KAVRIN_BINARY_DIR "/%1.actual.png").arg(name));
    return QStringLiteral(
               "%1 pixels differ from %2 (allowed %3); the rendering is in %4.actual.png")
        .arg(differing)
        .arg(path)
        .arg(allowed)
        .arg(QStringLiteral(KAVRIN_BINARY_DIR "/") + name);
  }
  return {};
}

void click(QQuickItem* item) {
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_NE(item, nullptr);
  QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  // Lets handlers queued by the click run before the test looks at their effect.
  QCoreApplication::processEvents();
}

// The map holds pointers to the fixture's members, so the fixture must outlive the view that is
// given them.
QVariantMap ViewFixture::panelProperties(bool withAssistant) {
  QVariantMap p{{"settings", QVariant::fromValue(&settings())},
                {"requestAccess", QVariant::fromValue(&requestAccess)},
                {"openSearch", QVariant::fromValue(&openSearch)},
                {"openDashboard", QVariant::fromValue(&openDashboard)},
                {"openOnboarding", QVariant::fromValue(&openOnboarding)},
                {"quit", QVariant::fromValue(&quit)}};
  // Without the assistant the key is left out altogether, not set to null.
  if (withAssistant) p.insert("openTextAssistant", QVariant::fromValue(&openTextAssistant));
  return p;
}

QVariantMap ViewFixture::dashboardProperties(int tab, TextRequest* picker) {
  QVariantMap p{{"settings", QVariant::fromValue(&settings())},
                {"requestAccess", QVariant::fromValue(&requestAccess)},
                {"showOnboarding", QVariant::fromValue(&openOnboarding)},
                {"openTextAssistant", QVariant::fromValue(&openTextAssistant)},
                {"initialTab", tab}};
  if (picker) p.insert("selectApplication", QVariant::fromValue(picker));
  return p;
}

QVariantMap ViewFixture::onboardingProperties(bool automatic) {
  return {{"settings", QVariant::fromValue(&settings())},
          {"finish", QVariant::fromValue(&finish)},
          {"automaticPresentation", automatic}};
}

QVariantMap ViewFixture::searchProperties() {
  // Here submit is a TextAction, which keeps the last text as well as the count.
  return {{"submit", QVariant::fromValue(&submit)}, {"close", QVariant::fromValue(&close)}};
}

}  // namespace kavrin::ui::testing

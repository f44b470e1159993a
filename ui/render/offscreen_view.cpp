// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/offscreen_view.h"

#include <QtQml/qqmlextensionplugin.h>

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStyleHints>

#include "kavrin/ui/accessible_items.h"
#include "kavrin/ui/style_assets.h"

// The module is a static library: its types register through its plugin.
Q_IMPORT_QML_PLUGIN(Kavrin_UiPlugin)

namespace kavrin::ui {

namespace {

// Time that never moves: animations stay at their start, so every picture is the same.
class FrozenAnimationDriver : public QAnimationDriver {
 public:
  using QAnimationDriver::QAnimationDriver;
  qint64 elapsed() const override { return 0; }
};

}  // namespace

QUrl viewUrl(const QString& name) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Kavrin/Ui/%1.qml").arg(name));
}

void prepareOffscreenRendering(bool force) {
  // With `force` false, a platform already named in the environment stays; an unset or empty
  // variable still becomes offscreen.
  if (force || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Inherited scaling or DPI values would change the picture's pixel size, so they are dropped.
  // The controls style is cleared here too, so this loop has to run before the style is set below.
  for (const char* name :
       {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI",
        "QT_QUICK_CONTROLS_STYLE", "QT_QUICK_CONTROLS_CONF"}) {
    qunsetenv(name);
  }
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
  qputenv("QSG_RENDER_LOOP", "basic");
  // Qt Quick takes the graphics API when its first window starts rendering, so this must come
  // before any view is shown.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void applyRenderingDefaults() {
  // The font and the driver belong to the whole process, so a second view must not install them
  // again.
  static bool applied = false;
  if (applied) return;
  applied = true;
  QFont font(StyleAssets::uiFamily());
  // A size in pixels, unlike one in points, does not depend on the screen's DPI.
  font.setPixelSize(13);
  font.setHintingPreference(QFont::PreferNoHinting);
  QGuiApplication::setFont(font);
  QGuiApplication::styleHints()->setCursorFlashTime(0);  // a text cursor that does not blink
  // The application object owns the driver, so it outlives each single view.
  auto* driver = new FrozenAnimationDriver(QCoreApplication::instance());
  driver->install();
}

OffscreenView::OffscreenView(QSize size) : size_(size), view_(std::make_unique<QQuickView>()) {
  applyRenderingDefaults();
  installAccessibleItems();
  view_->setResizeMode(QQuickView::SizeRootObjectToView);
  view_->setColor(Qt::white);
  view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));  // for views that import Kavrin.Ui
  view_->resize(size_);
}

OffscreenView::~OffscreenView() = default;

bool OffscreenView::load(const QString& name, const QVariantMap& properties) {
  return load(viewUrl(name), properties);
}

bool OffscreenView::load(const QUrl& url, const QVariantMap& properties) {
  // The root object is created inside setSource(), so its required properties must be set first or
  // creation fails.
  view_->setInitialProperties(properties);
  view_->setSource(url);
  if (view_->status() != QQuickView::Ready || !view_->rootObject()) {
    errors_.clear();
    for (const QQmlError& error : view_->errors()) errors_ += error.toString() + QLatin1Char('\n');
    return false;
  }
  view_->resize(size_);
  view_->show();
  settle();
  return true;
}

QQuickItem* OffscreenView::root() const {
  return view_->rootObject();
}
QQmlEngine* OffscreenView::engine() const {
  return view_->engine();
}

namespace {
// Delegates of a Repeater have no QObject parent, so the search walks the item tree.
QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
  if (!item) return nullptr;
  if (item->objectName() == objectName) return item;
  // Depth first in child order: when names repeat, the first match wins. Before a successful load
  // the root is null and the search returns null.
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, objectName)) return found;
  }
  return nullptr;
}
}  // namespace

QQuickItem* OffscreenView::item(const QString& objectName) const {
  return findItem(root(), objectName);
}

QQuickItem* OffscreenView::item(QQuickItem* within, const QString& objectName) {
  return findItem(within, objectName);
}

void OffscreenView::settle() {
  // Handling one event can post others, hence several passes; the fixed count ends the loop even
  // if items keep posting. Objects released with deleteLater() need the explicit call, because
  // processEvents() alone may leave them waiting.
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

QImage OffscreenView::grab() {
  settle();
  QImage image = view_->grabWindow();
  // One fixed pixel format lets pictures be compared without regard to what the renderer returned.
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace kavrin::ui

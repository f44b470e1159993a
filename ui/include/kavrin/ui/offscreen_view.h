// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Renders the views without a display, at exact sizes, the same way every time: the
// offscreen platform, the software scene graph, device pixel ratio 1, the style kit's
// fonts, and animations held at their start. Used by the view tests, the pictures of the
// documentation and the preview renderer.
//
//   kavrin::ui::prepareOffscreenRendering();      // before the QGuiApplication exists
//   QGuiApplication app(argc, argv);
//   kavrin::ui::OffscreenView view(QSize(360, 560));
//   view.load("TrayPanelView", {{"settings", QVariant::fromValue(&settings)}, ...});
//   view.grab().save("panel.png");

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class QQuickItem;
class QQuickView;
class QQmlEngine;

namespace kavrin::ui {

// The qrc URL of a view of the Kavrin.Ui module: qrc:/qt/qml/Kavrin/Ui/<name>.qml.
QUrl viewUrl(const QString& name);

// Sets the environment for deterministic offscreen rendering. Call before the
// application object is created; `force` replaces a platform already chosen (tests and
// renderers always pass true, so they never touch a display).
void prepareOffscreenRendering(bool force = true);

// Fixes the application font and freezes animations. Call once the application object
// exists (OffscreenView does it itself).
void applyRenderingDefaults();

// One view hosted in an offscreen window of an exact size.
class OffscreenView {
 public:
  explicit OffscreenView(QSize size);
  ~OffscreenView();
  OffscreenView(const OffscreenView&) = delete;
  OffscreenView& operator=(const OffscreenView&) = delete;

  // Loads a root view by name with its initial (required) properties and shows it.
  // Returns false and keeps the QML errors when it cannot be created.
  bool load(const QString& name, const QVariantMap& properties = {});
  // The same for a view of another module, by its URL.
  bool load(const QUrl& url, const QVariantMap& properties = {});
  QString errors() const { return errors_; }

  QQuickItem* root() const;
  QQuickView* window() const { return view_.get(); }
  QQmlEngine* engine() const;
  // Finds a child item by objectName.
  QQuickItem* item(const QString& objectName) const;
  // The same below one item.
  static QQuickItem* item(QQuickItem* within, const QString& objectName);

  // Lets bindings, layouts and pending updates settle.
  void settle();
  // The window's content, exactly the view's size in pixels.
  QImage grab();

 private:
  QSize size_;
  std::unique_ptr<QQuickView> view_;
  QString errors_;
};

}  // namespace kavrin::ui

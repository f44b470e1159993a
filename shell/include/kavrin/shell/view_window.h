// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QVariantMap>

namespace kavrin {

// A window hosting one of the interface's views (Kavrin.Ui), loaded by its resource
// address. Three kinds:
//   standard  the style kit's window: titled, fixed size, centred on first showing,
//             light, kept (only hidden) when closed; Escape and Ctrl+W close it when
//             the focused control does not use the key
//   panel     the tray panel: frameless, above the others, closed by Escape and when it
//             loses the focus
//   floating  quick search: a standard window kept above the others on every
//             workspace, closed by Escape
class ViewWindow : public QQuickView {
  Q_OBJECT

 public:
  enum class Kind { standard, panel, floating };

  // Views share one QML engine (one copy of the style kit and its pictures).
  ViewWindow(QQmlEngine* engine, Kind kind, const QString& title, QSize size);

  // Loads `view` ("TrayPanelView") with its required properties. False when the view
  // is not part of this build or does not load; the window then stays empty.
  bool load(const QString& view, const QVariantMap& properties);
  // The address a view is loaded from.
  static QString viewURL(const QString& view);

  // Shows the window, raises it and gives it the keyboard.
  void present();
  bool centred() const { return centred_; }

 signals:
  // The panel closed itself (focus lost or Escape).
  void dismissed();
  // The window was hidden, however it was closed.
  void hidden();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fixSize(QSize size);
  Kind kind_;
  QSize size_;
  bool centred_ = false;
  bool wasActive_ = false;
  // The control that had the focus when the window was hidden: a hidden window reports
  // no focused control, and gets this one back when shown again.
  QPointer<QQuickItem> focusBeforeHide_;
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/view_window.h"

#include <QAccessible>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include "kavrin/ui/accessible_items.h"

namespace kavrin {

ViewWindow::ViewWindow(QQmlEngine* engine, Kind kind, const QString& title, QSize size)
    : QQuickView(engine, nullptr), kind_(kind), size_(size) {
  ui::installAccessibleItems();
  setTitle(title);
  setResizeMode(QQuickView::SizeRootObjectToView);
  setColor(Qt::white);
  switch (kind) {
    case Kind::standard:
      setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
               Qt::WindowMinimizeButtonHint);
      break;
    case Kind::panel:
      setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
      break;
    case Kind::floating:
      setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
               Qt::WindowStaysOnTopHint);
      break;
  }
  fixSize(size);
  if (kind == Kind::panel) {
    connect(this, &QWindow::activeChanged, this, [this] {
      if (isActive()) {
        wasActive_ = true;
      } else if (wasActive_ && isVisible()) {
        wasActive_ = false;
        close();
        emit dismissed();
      }
    });
  }
}

void ViewWindow::fixSize(QSize size) {
  size_ = size;
  resize(size);
  setMinimumSize(size);
  setMaximumSize(size);
}

QString ViewWindow::viewURL(const QString& view) {
  return QStringLiteral("qrc:/qt/qml/Kavrin/Ui/%1.qml").arg(view);
}

bool ViewWindow::load(const QString& view, const QVariantMap& properties) {
  setInitialProperties(properties);
  setSource(QUrl(viewURL(view)));
  if (status() != QQuickView::Ready || !rootObject()) return false;
  // A view that knows its own size gets a window of that size.
  QSizeF own(rootObject()->width(), rootObject()->height());
  if (own.width() > 0 && own.height() > 0 && own.toSize() != size_) fixSize(own.toSize());
  return true;
}

void ViewWindow::present() {
  if (kind_ != Kind::panel && !centred_) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
      QRect area = screen->availableGeometry();
      setPosition(area.center() - QPoint(size_.width() / 2, size_.height() / 2));
    }
    centred_ = true;
  }
  wasActive_ = false;
  show();
  raise();
  requestActivate();
}

void ViewWindow::keyPressEvent(QKeyEvent* event) {
  const bool closeKey = event->key() == Qt::Key_Escape || event->matches(QKeySequence::Close);
  if (closeKey && kind_ != Kind::standard) {
    close();
    if (kind_ == Kind::panel) emit dismissed();
    event->accept();
    return;
  }
  // A standard window lets the focused control have the key first: an open list closes
  // on Escape without closing the window.
  event->ignore();
  QQuickView::keyPressEvent(event);
  if (closeKey && !event->isAccepted()) {
    close();
    event->accept();
  }
}

}  // namespace kavrin

namespace kavrin {

void ViewWindow::hideEvent(QHideEvent* event) {
  QQuickView::hideEvent(event);
  // Each step gives the focus up to the enclosing focus scope, until no item of the
  // view has it.
  QQuickItem* focused = activeFocusItem();
  if (focused && focused != contentItem()) focusBeforeHide_ = focused;
  for (int step = 0; focused && focused != contentItem() && step < 32; ++step) {
    focused->setFocus(false);
    QQuickItem* next = activeFocusItem();
    if (next == focused) break;
    focused = next;
  }
  // Assistive technology keeps the last focus it was told of: tell it that one is gone.
  if (focusBeforeHide_ && QAccessible::isActive()) {
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent lost(focusBeforeHide_.data(), changed);
    QAccessible::updateAccessibility(&lost);
  }
  emit hidden();
}

void ViewWindow::showEvent(QShowEvent* event) {
  QQuickView::showEvent(event);
  if (focusBeforeHide_) focusBeforeHide_->forceActiveFocus();
  focusBeforeHide_.clear();
}

}  // namespace kavrin

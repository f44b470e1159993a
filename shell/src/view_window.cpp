#include "kavrin/shell/view_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

namespace kavrin {

ViewWindow::ViewWindow(QQmlEngine* engine, Kind kind, const QString& title, QSize size)
    : QQuickView(engine, nullptr), kind_(kind), size_(size) {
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
  if (event->key() == Qt::Key_Escape && kind_ != Kind::standard) {
    close();
    if (kind_ == Kind::panel) emit dismissed();
    event->accept();
    return;
  }
  QQuickView::keyPressEvent(event);
}

}  // namespace kavrin

namespace kavrin {

void ViewWindow::hideEvent(QHideEvent* event) {
  QQuickView::hideEvent(event);
  emit hidden();
}

}  // namespace kavrin

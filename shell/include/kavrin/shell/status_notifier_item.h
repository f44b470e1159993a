// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "kavrin/shell/tray_menu.h"

namespace kavrin {

// One picture of a StatusNotifierItem: width, height and ARGB32 pixels in network order.
struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray pixels;
};
using SniPixmaps = QList<SniPixmap>;
// The item's tool tip: icon name, pictures, title, text.
struct SniToolTip {
  QString iconName;
  SniPixmaps pixmaps;
  QString title;
  QString text;
};

// The tray item spoken over D-Bus by Kavrin itself, for a tray host that came after
// Kavrin: Qt decides once, when its first tray icon is made, whether a host is there,
// and never looks again. Registers with org.kde.StatusNotifierWatcher, and again each
// time the watcher is (re)started.
class StatusNotifierItem : public QObject {
  Q_OBJECT

 public:
  // `menu` is offered to the host as the item's com.canonical.dbusmenu menu (the
  // right-click menu); `iconName` is the themed icon the host looks up first, with the
  // pictures of `icon` for a host or theme without it.
  StatusNotifierItem(const QIcon& icon, const QString& toolTip, std::function<void()> activate,
                     QObject* parent = nullptr, TrayMenu menu = {}, QString iconName = {});
  ~StatusNotifierItem() override;

  // False when the bus refused the name or the object.
  bool exported() const { return exported_; }
  // Asks the watcher (if any) to show the item.
  void registerWithWatcher();
  void setToolTip(const QString& toolTip);
  void setIcon(const QIcon& icon);

  QString toolTipText() const { return toolTip_; }
  SniPixmaps pixmaps() const { return pixmaps_; }
  SniToolTip toolTip() const;
  void activate() {
    if (activate_) activate_();
  }
  QString serviceName() const { return service_; }
  QString iconName() const { return iconName_; }
  // The menu's object path, or "/NO_DBUSMENU" without a menu.
  QDBusObjectPath menuPath() const;
  DBusMenu* menu() const { return menu_; }

 signals:
  void NewIcon();
  void NewToolTip();

 private:
  SniPixmaps pixmaps_;
  QString toolTip_;
  std::function<void()> activate_;
  QString service_;
  QString iconName_;
  DBusMenu* menu_ = nullptr;
  bool exported_ = false;
};

// The org.kde.StatusNotifierItem interface of the item.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ category)
  Q_PROPERTY(QString Id READ id)
  Q_PROPERTY(QString Title READ title)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(int WindowId READ windowId)
  Q_PROPERTY(QString IconName READ iconName)
  Q_PROPERTY(kavrin::SniPixmaps IconPixmap READ iconPixmap)
  Q_PROPERTY(kavrin::SniToolTip ToolTip READ toolTip)
  Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ menu)

 public:
  explicit StatusNotifierItemAdaptor(StatusNotifierItem* item);

  QString category() const { return QStringLiteral("ApplicationStatus"); }
  QString id() const { return QStringLiteral("kavrin"); }
  QString title() const { return QStringLiteral("Kavrin"); }
  QString status() const { return QStringLiteral("Active"); }
  int windowId() const { return 0; }
  QString iconName() const { return item_->iconName(); }
  QDBusObjectPath menu() const { return item_->menuPath(); }
  SniPixmaps iconPixmap() const { return item_->pixmaps(); }
  SniToolTip toolTip() const { return item_->toolTip(); }
  bool itemIsMenu() const { return false; }

 public slots:
  void Activate(int x, int y);
  void SecondaryActivate(int x, int y);
  void ContextMenu(int x, int y);
  void Scroll(int delta, const QString& orientation);

 signals:
  void NewIcon();
  void NewToolTip();
  void NewTitle();
  void NewStatus(const QString& status);

 private:
  StatusNotifierItem* item_;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);

}  // namespace kavrin

Q_DECLARE_METATYPE(kavrin::SniPixmap)
Q_DECLARE_METATYPE(kavrin::SniToolTip)

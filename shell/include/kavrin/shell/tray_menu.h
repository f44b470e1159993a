// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

class QMenu;

namespace kavrin {

// One entry of the tray item's menu: a command, a switch with a check mark, or a line.
struct TrayMenuEntry {
  enum class Kind { command, toggle, separator };
  Kind kind = Kind::command;
  QString label;
  std::function<void()> run;      // command: what it does; toggle: flips the value
  std::function<bool()> checked;  // toggle: the current value, read each time it is shown
};
using TrayMenu = std::vector<TrayMenuEntry>;

// The menu as a widget menu, for Qt's own tray icon (which exports it to a
// StatusNotifierItem host itself). Check marks are read again each time it opens. The
// caller owns the menu.
QMenu* makeWidgetMenu(const TrayMenu& entries);

// One item of a com.canonical.dbusmenu layout: id, properties, children (as variants).
struct DBusMenuLayoutItem {
  int id = 0;
  QVariantMap properties;
  QList<DBusMenuLayoutItem> children;
};
// The properties of one item, for GetGroupProperties and ItemsPropertiesUpdated.
struct DBusMenuItemProperties {
  int id = 0;
  QVariantMap properties;
};
using DBusMenuItemPropertiesList = QList<DBusMenuItemProperties>;
// The names of the properties an item lost, for ItemsPropertiesUpdated.
struct DBusMenuItemRemoved {
  int id = 0;
  QStringList names;
};
using DBusMenuItemRemovedList = QList<DBusMenuItemRemoved>;
// One event of EventGroup: id, event name, data, time stamp.
struct DBusMenuEvent {
  int id = 0;
  QString eventId;
  QDBusVariant data;
  uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// The menu spoken over D-Bus as com.canonical.dbusmenu (the menu of a StatusNotifierItem).
// Item 0 is the root; entry i of the menu is item i + 1. Labels never carry mnemonics.
class DBusMenu : public QObject {
  Q_OBJECT

 public:
  explicit DBusMenu(TrayMenu entries, QObject* parent = nullptr);

  // The whole layout (the root and its entries) with the current check marks.
  DBusMenuLayoutItem layout() const;
  QVariantMap properties(int id) const;
  // Runs item `id` for a "clicked" event; false for an unknown item or event.
  bool activate(int id, const QString& event);
  // Says to the host that the check marks may have changed.
  void refresh();
  uint revision() const { return revision_; }

 signals:
  void LayoutUpdated(uint revision, int parent);

 private:
  TrayMenu entries_;
  uint revision_ = 1;
};

class DBusMenuAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(uint Version READ version)
  Q_PROPERTY(QString TextDirection READ textDirection)
  Q_PROPERTY(QString Status READ status)
  Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

 public:
  explicit DBusMenuAdaptor(DBusMenu* menu);
  uint version() const { return 3; }
  QString textDirection() const { return QStringLiteral("ltr"); }
  QString status() const { return QStringLiteral("normal"); }
  QStringList iconThemePath() const { return {}; }

 public slots:
  uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                 kavrin::DBusMenuLayoutItem& layout);
  kavrin::DBusMenuItemPropertiesList GetGroupProperties(const QList<int>& ids,
                                                        const QStringList& propertyNames);
  QDBusVariant GetProperty(int id, const QString& name);
  void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
  QList<int> EventGroup(const kavrin::DBusMenuEventList& events);
  bool AboutToShow(int id);
  QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

 signals:
  void LayoutUpdated(uint revision, int parent);
  void ItemsPropertiesUpdated(const kavrin::DBusMenuItemPropertiesList& updated,
                              const kavrin::DBusMenuItemRemovedList& removed);
  void ItemActivationRequested(int id, uint timestamp);

 private:
  DBusMenu* menu_;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemoved& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemoved& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);
// Registers the D-Bus types above (once).
void registerDBusMenuTypes();

}  // namespace kavrin

Q_DECLARE_METATYPE(kavrin::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(kavrin::DBusMenuItemProperties)
Q_DECLARE_METATYPE(kavrin::DBusMenuItemRemoved)
Q_DECLARE_METATYPE(kavrin::DBusMenuEvent)

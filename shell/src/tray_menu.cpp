// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/tray_menu.h"

#include <QAction>
#include <QDBusMetaType>
#include <QMenu>
#include <utility>

namespace kavrin {

// Presents one list of tray entries in two ways: as a QMenu built here, and as a DBusMenu object
// that a host reads and draws itself. In the D-Bus form, id 0 is the root and id n is entry n - 1;
// the adaptor turns bus calls into calls on DBusMenu, and each refresh raises a revision and
// signals it. Check marks are not stored with the entries but asked of their callbacks. The QMenu
// has no parent, so the caller owns it.
QMenu* makeWidgetMenu(const TrayMenu& entries) {
  auto* menu = new QMenu();
  std::vector<std::pair<QAction*, std::function<bool()>>> toggles;
  for (const TrayMenuEntry& entry : entries) {
    if (entry.kind == TrayMenuEntry::Kind::separator) {
      menu->addSeparator();
      continue;
    }
    QString label = entry.label;
    // QAction takes a single & as a mnemonic mark, so "A & B" must be passed as "A && B" to show
    // as written.
    label.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = menu->addAction(label);
    if (entry.kind == TrayMenuEntry::Kind::toggle) {
      action->setCheckable(true);
      action->setChecked(entry.checked && entry.checked());
      toggles.emplace_back(action, entry.checked);
    }
    // Connected to triggered and not toggled, so that the setChecked calls here never start the
    // entry's action. The callback is copied, so the entry list need not outlive the menu.
    QObject::connect(action, &QAction::triggered, menu, [run = entry.run] {
      if (run) run();
    });
  }
  // The state may have changed elsewhere since the last opening. The raw action pointers stay
  // valid because the menu owns the actions and is also the context of this connection.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [toggles] {
    for (const auto& [action, checked] : toggles) action->setChecked(checked && checked());
  });
  return menu;
}

DBusMenu::DBusMenu(TrayMenu entries, QObject* parent)
    : QObject(parent), entries_(std::move(entries)) {
  registerDBusMenuTypes();
}

// Builds the properties afresh on each call, so a toggle reports its present state. With three
// entries, id 3 reads entries_[2] and id 4 gives an empty map.
QVariantMap DBusMenu::properties(int id) const {
  if (id == 0) return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
  if (id < 1 || id > static_cast<int>(entries_.size())) return {};
  const TrayMenuEntry& entry = entries_[static_cast<size_t>(id - 1)];
  if (entry.kind == TrayMenuEntry::Kind::separator)
    return {{QStringLiteral("type"), QStringLiteral("separator")}};
  QString label = entry.label;
  label.replace(QLatin1Char('_'), QStringLiteral("__"));  // no mnemonics
  QVariantMap result{{QStringLiteral("label"), label}};
  if (entry.kind == TrayMenuEntry::Kind::toggle) {
    result.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
    result.insert(QStringLiteral("toggle-state"), entry.checked && entry.checked() ? 1 : 0);
  }
  return result;
}

// The tree is one level deep: every entry is a direct child of the root, in list order, with ids
// from 1.
DBusMenuLayoutItem DBusMenu::layout() const {
  DBusMenuLayoutItem root{0, properties(0), {}};
  for (int id = 1; id <= static_cast<int>(entries_.size()); ++id)
    root.children.append(DBusMenuLayoutItem{id, properties(id), {}});
  return root;
}

// Returns true only if a callback ran. Other events, ids out of range, the root, separators and
// entries without a callback are turned down.
bool DBusMenu::activate(int id, const QString& event) {
  if (event != QLatin1String("clicked")) return false;
  if (id < 1 || id > static_cast<int>(entries_.size())) return false;
  const TrayMenuEntry& entry = entries_[static_cast<size_t>(id - 1)];
  if (entry.kind == TrayMenuEntry::Kind::separator || !entry.run) return false;
  entry.run();
  // Comes after the callback, so a host that reads the layout again sees the new check marks. The
  // menu must therefore still exist when the callback returns.
  refresh();
  return true;
}

void DBusMenu::refresh() {
  ++revision_;
  // The 0 names the root as the changed parent, so the whole layout counts as changed.
  emit LayoutUpdated(revision_, 0);
}

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenu* menu) : QDBusAbstractAdaptor(menu), menu_(menu) {
  // The menu's signal is repeated by the adaptor, since it is the adaptor's signals that Qt sends
  // over the bus.
  connect(menu, &DBusMenu::LayoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList&,
                                DBusMenuLayoutItem& layout) {
  DBusMenuLayoutItem whole = menu_->layout();
  if (parentId == 0) {
    layout = whole;
    // Depth 0 asks for the root alone. Any other depth gets all children, as there are no deeper
    // levels to cut.
    if (recursionDepth == 0) layout.children.clear();
  } else {
    layout = DBusMenuLayoutItem{parentId, menu_->properties(parentId), {}};
  }
  return menu_->revision();
}

// An empty list of names asks for all properties. An unknown id still gets an item in the answer,
// with an empty map.
DBusMenuItemPropertiesList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                               const QStringList& names) {
  DBusMenuItemPropertiesList result;
  for (int id : ids) {
    QVariantMap all = menu_->properties(id);
    if (!names.isEmpty()) {
      for (auto it = all.begin(); it != all.end();) {
        // erase() returns the next iterator, so the loop must not advance it again.
        it = names.contains(it.key()) ? std::next(it) : all.erase(it);
      }
    }
    result.append(DBusMenuItemProperties{id, all});
  }
  return result;
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
  return QDBusVariant(menu_->properties(id).value(name));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
  menu_->activate(id, eventId);
}

QList<int> DBusMenuAdaptor::EventGroup(const DBusMenuEventList& events) {
  // The ids that were not found come back.
  QList<int> notFound;
  for (const DBusMenuEvent& event : events) {
    // Id 0 counts as found: with three entries, 0 to 3 pass and 4 is reported back. An id that is
    // found but cannot be activated, such as a separator, is not reported.
    if (event.id < 0 || event.id >= static_cast<int>(menu_->layout().children.size()) + 1)
      notFound.append(event.id);
    else
      menu_->activate(event.id, event.eventId);
  }
  return notFound;
}

bool DBusMenuAdaptor::AboutToShow(int) {
  menu_->refresh();  // the check marks are read again
  // Tells the host that the menu needs an update, so it should fetch the layout before showing it.
  return true;
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
  idErrors.clear();
  // One refresh covers all the ids, as it announces the whole layout.
  menu_->refresh();
  return ids;
}

// Children are wrapped in variants because a D-Bus signature cannot refer to itself. Writing each
// variant comes back to this operator for the child.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
  argument.beginStructure();
  argument << item.id << item.properties;
  argument.beginArray(qMetaTypeId<QDBusVariant>());
  for (const DBusMenuLayoutItem& child : item.children)
    argument << QDBusVariant(QVariant::fromValue(child));
  argument.endArray();
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
  argument.beginStructure();
  argument >> item.id >> item.properties;
  // Without this, reading into an item already in use would add to its old children.
  item.children.clear();
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    const QVariant value = child.variant();
    // A child that came over the bus is still in marshalled form and is read by this same
    // operator; one that already holds the finished type is taken as it is.
    if (value.canConvert<QDBusArgument>()) {
      DBusMenuLayoutItem inner;
      value.value<QDBusArgument>() >> inner;
      item.children.append(inner);
    } else {
      item.children.append(value.value<DBusMenuLayoutItem>());
    }
  }
  argument.endArray();
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
  argument.beginStructure();
  argument << item.id << item.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
  argument.beginStructure();
  argument >> item.id >> item.properties;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemRemoved& item) {
  argument.beginStructure();
  argument << item.id << item.names;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemRemoved& item) {
  argument.beginStructure();
  argument >> item.id >> item.names;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
  argument.beginStructure();
  argument << event.id << event.eventId << event.data << event.timestamp;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
  argument.beginStructure();
  argument >> event.id >> event.eventId >> event.data >> event.timestamp;
  argument.endStructure();
  return argument;
}

void registerDBusMenuTypes() {
  // The static initialiser runs once per process, so each DBusMenu may call this. Item types come
  // before their lists, whose signatures are built from them.
  static const bool once = [] {
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<DBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<DBusMenuItemRemoved>();
    qDBusRegisterMetaType<DBusMenuItemRemovedList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
    qDBusRegisterMetaType<QList<int>>();
    return true;
  }();
  (void)once;
}

}  // namespace kavrin

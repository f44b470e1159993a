// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/accessible_items.h"

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

namespace kavrin::ui {

namespace {

// Qt Quick's report of an item, with the item's enabled state and its window's
// visibility taken in (Qt 6.4 reports every item enabled, whatever `enabled` says), and
// the kit's roles: Qt 6.4's controls replace `Accessible.role` by their own (a switch
// becomes a push button) when accessibility becomes active, so the kit's controls name
// theirs in `kitRole` too.
class AccessibleItem : public QAccessibleQuickItem {
 public:
  explicit AccessibleItem(QQuickItem* item) : QAccessibleQuickItem(item) {}

  QAccessible::Role role() const override {
    if (QObject* item = object()) {
      bool ok = false;
      const int kit = item->property("kitRole").toInt(&ok);
      if (ok) return static_cast<QAccessible::Role>(kit);
    }
    return QAccessibleQuickItem::role();
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleQuickItem::state();
    QQuickItem* item = static_cast<QQuickItem*>(object());
    if (!item) return state;
    if (!item->isEnabled()) {
      state.disabled = true;
      state.focusable = false;
    }
    // Focused is the one control that takes the keys: not the focus scopes around it
    // (a scroll view around its text area), and nothing of a hidden window.
    if (!item->window() || !item->window()->isVisible() ||
        item->window()->activeFocusItem() != item)
      state.focused = false;
    const QAccessible::Role kind = role();
    if (kind == QAccessible::CheckBox || kind == QAccessible::RadioButton) state.checkable = true;
    return state;
  }
};

// Tells assistive technology when an item becomes enabled or disabled, so that what it
// keeps of the item's states follows.
void announceEnabledChanges(QQuickItem* item) {
  QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
  });
}

// Asked before Qt Quick's own factory (the one installed last is asked first); the
// window and the items Qt Quick leaves out are left to it.
QAccessibleInterface* accessibleItemFactory(const QString&, QObject* object) {
  if (!object || !object->isQuickItemType()) return nullptr;
  auto* item = static_cast<QQuickItem*>(object);
  if (!QQuickItemPrivate::get(item)->isAccessible) return nullptr;
  announceEnabledChanges(item);
  return new AccessibleItem(item);
}

}  // namespace

void installAccessibleItems() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&accessibleItemFactory);
}

}  // namespace kavrin::ui

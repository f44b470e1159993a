// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/settings_observer.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSet>

namespace kavrin::ui {

// Funnels the change signals of one settings object into storeChanged(), which also runs once
// after each switch. Old connections are dropped before new ones are made, so a replaced object no
// longer triggers it.
void SettingsObserver::setSettings(AppSettings* settings) {
  if (settings_ == settings) return;
  for (const QMetaObject::Connection& connection : connections_) disconnect(connection);
  connections_.clear();
  settings_ = settings;
  if (settings_) {
    const QMetaObject* meta = settings_->metaObject();
    // Looked up by signature text, so renaming the slot breaks this without a compile error.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfMethod("storeChanged()"));
    QSet<int> signalIndices;
    // Starting at propertyOffset() skips properties inherited from base classes, such as
    // objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      QMetaProperty property = meta->property(i);
      if (!property.hasNotifySignal()) continue;
      if (signalIndices.contains(property.notifySignalIndex())) continue;  // shared signal
      signalIndices.insert(property.notifySignalIndex());
      connections_.push_back(connect(settings_, property.notifySignal(), this, slot));
    }
    connections_.push_back(
        connect(settings_, &QObject::destroyed, this, [this] { setSettings(nullptr); }));
  }
  emit settingsChanged();
  storeChanged();
}

}  // namespace kavrin::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <vector>

#include "kavrin/app/app_settings.h"

namespace kavrin::ui {

// The base of every view model that reads the store: it holds the one real AppSettings
// (never a copy) and announces `changed()` whenever any property of the store announces a
// change, so a property added to the store later is followed without touching the models.
class SettingsObserver : public QObject {
  Q_OBJECT
  Q_PROPERTY(kavrin::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
 public:
  explicit SettingsObserver(QObject* parent = nullptr) : QObject(parent) {}

  AppSettings* settings() const { return settings_; }
  void setSettings(AppSettings* settings);

 signals:
  void settingsChanged();
  void changed();

 protected slots:
  // Called after the store changed (or was replaced); the default announces `changed()`.
  virtual void storeChanged() { emit changed(); }

 private:
  QPointer<AppSettings> settings_;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace kavrin::ui

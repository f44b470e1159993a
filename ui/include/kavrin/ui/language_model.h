// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <vector>

#include "kavrin/ui/settings_observer.h"

namespace kavrin::ui {

// The languages a view offers as chips or rows (Russian, then English), with what each
// shows: selected, locked (a selected language cannot be switched off while exactly two
// are selected, German, Spanish or French included) and whether it is the current mode.
class LanguageChoiceModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(kavrin::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
 public:
  enum Role {
    CodeRole = Qt::UserRole + 1,
    LabelRole,
    NameRole,
    SelectedRole,
    LockedRole,
    ActiveRole
  };

  explicit LanguageChoiceModel(QObject* parent = nullptr);

  AppSettings* settings() const { return observer_.settings(); }
  void setSettings(AppSettings* settings) { observer_.setSettings(settings); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // setLanguage with the opposite of the row's selection (nothing when locked).
  Q_INVOKABLE void toggle(int row);
  // Makes the row's language the current typing mode.
  Q_INVOKABLE void activate(int row);

  static bool locked(const LanguageSet& selected, KeyboardLanguage language);

 signals:
  void settingsChanged();

 private:
  SettingsObserver observer_;
  std::vector<KeyboardLanguage> languages_;
};

}  // namespace kavrin::ui

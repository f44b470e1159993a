// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>

#include "kavrin/ui/settings_observer.h"

namespace kavrin::ui {

// The per-language personal-word texts of the store as one list for the views, in the
// dashboard's order (Russian, English, then the language table's order: German, Spanish,
// French, Ukrainian). Each row reads and writes the store's text of its language; nothing
// is copied. Russian and English are always shown, the others only while their language
// is selected.
class PersonalWordsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(kavrin::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
 public:
  enum Role {
    CodeRole = Qt::UserRole + 1,
    TitleRole,
    TextRole,
    CountRole,
    CountTextRole,
    ShownRole
  };

  explicit PersonalWordsModel(QObject* parent = nullptr);

  AppSettings* settings() const { return observer_.settings(); }
  void setSettings(AppSettings* settings) { observer_.setSettings(settings); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = TextRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QHash<int, QByteArray> roleNames() const override;

  Q_INVOKABLE void setText(int row, const QString& text);
  // The codes of the editors shown for the current selection, in order.
  QStringList shownCodes() const;

  static KeyboardLanguage language(int row);
  static bool shown(const LanguageSet& selected, KeyboardLanguage language);

 signals:
  void settingsChanged();

 private:
  SettingsObserver observer_;
};

}  // namespace kavrin::ui

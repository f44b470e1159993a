// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractListModel>
#include <vector>

#include "kavrin/ui/settings_observer.h"

namespace kavrin::ui {

// The languages a view offers as chips or rows, with what each shows: selected, locked (a
// selected language cannot be switched off while exactly two are selected) and whether it
// is the current mode. `offer` says which: Russian and English (the onboarding and the
// panel's language chips), every language Kavrin knows (the rules card), or the selected
// ones (the panel's current-mode chips, which follow the selection); always Russian first,
// then English, then the others in the engine's order.
class LanguageChoiceModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(kavrin::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(Offer offer READ offer WRITE setOffer NOTIFY offerChanged)
 public:
  // Capitalised: QML reads enum values by name only so.
  enum Offer { RussianAndEnglish, EveryLanguage, SelectedLanguages };
  Q_ENUM(Offer)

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

  Offer offer() const { return offer_; }
  void setOffer(Offer offer);
  // The languages of an offer, in the order shown.
  static std::vector<KeyboardLanguage> offered(Offer offer, const LanguageSet& selected);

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
  void offerChanged();

 private:
  // Rebuilds the rows when the offered languages changed, else announces new values.
  void refresh();
  Offer offer_ = RussianAndEnglish;
  SettingsObserver observer_;
  std::vector<KeyboardLanguage> languages_;
};

}  // namespace kavrin::ui

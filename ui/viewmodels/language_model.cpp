// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/language_model.h"

namespace kavrin::ui {

namespace {
// Presents keyboard languages as a list, one row per language, with the names and states a view
// needs to draw and switch them. languages_ holds the current rows, which refresh recomputes from
// the offer and the selected languages whenever the offer changes or the settings observer reports
// something. toggle and activate write to the settings and leave the rows alone; roles such as
// selected or active are read from the settings on each request.
QString latin(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

LanguageChoiceModel::LanguageChoiceModel(QObject* parent)
    : QAbstractListModel(parent), languages_{KeyboardLanguage::russian, KeyboardLanguage::english} {
  // A replaced settings object may carry another selection, so the rows are rebuilt as well as the
  // signal passed on.
  connect(&observer_, &SettingsObserver::settingsChanged, this, [this] {
    emit settingsChanged();
    refresh();
  });
  connect(&observer_, &SettingsObserver::changed, this, &LanguageChoiceModel::refresh);
}

// The order is fixed before filtering, so it does not depend on the selection: with German and
// Russian selected, SelectedLanguages gives Russian, then German. The other two offers ignore the
// selection.
std::vector<KeyboardLanguage> LanguageChoiceModel::offered(Offer offer,
                                                           const LanguageSet& selected) {
  // Russian first, then English, then the others as the engine lists them.
  std::vector<KeyboardLanguage> order{KeyboardLanguage::russian, KeyboardLanguage::english};
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    if (language != KeyboardLanguage::russian && language != KeyboardLanguage::english)
      order.push_back(language);
  }
  std::vector<KeyboardLanguage> result;
  for (KeyboardLanguage language : order) {
    const bool basic =
        language == KeyboardLanguage::russian || language == KeyboardLanguage::english;
    if ((offer == RussianAndEnglish && basic) || offer == EveryLanguage ||
        (offer == SelectedLanguages && selected.count(language)))
      result.push_back(language);
  }
  return result;
}

void LanguageChoiceModel::setOffer(Offer offer) {
  if (offer == offer_) return;
  offer_ = offer;
  emit offerChanged();
  refresh();
}

void LanguageChoiceModel::refresh() {
  const AppSettings* s = settings();
  std::vector<KeyboardLanguage> wanted =
      offered(offer_, s ? s->selectedLanguages() : LanguageSet{});
  // A reset makes views rebuild their rows, so it is kept for a changed list. With the same
  // languages only their states can differ, and dataChanged over the full range is enough; an
  // empty list has no first or last index to report.
  if (wanted != languages_) {
    beginResetModel();
    languages_ = std::move(wanted);
    endResetModel();
  } else if (!languages_.empty()) {
    emit dataChanged(index(0), index(rowCount() - 1));
  }
}

// Keeps a selection of two from shrinking: with two selected both are locked, with three none is,
// and an unselected language is never locked.
bool LanguageChoiceModel::locked(const LanguageSet& selected, KeyboardLanguage language) {
  return selected.count(language) && selected.size() == 2;
}

int LanguageChoiceModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(languages_.size());
}

QVariant LanguageChoiceModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  KeyboardLanguage language = languages_[static_cast<size_t>(index.row())];
  const AppSettings* s = settings();
  switch (role) {
    case CodeRole:
      return latin(rawValue(language));
    case LabelRole:
      return latin(shortName(language));
    case NameRole: {
      std::string_view name = nativeName(language);
      return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    case SelectedRole:
      // Without settings this yields false, not an empty value, so a view still gets a boolean.
      return s && s->selectedLanguages().count(language) > 0;
    case LockedRole:
      return s && locked(s->selectedLanguages(), language);
    case ActiveRole:
      return s && s->activeInputLanguage() == language;
    default:
      return {};
  }
}

QHash<int, QByteArray> LanguageChoiceModel::roleNames() const {
  return {{CodeRole, "code"},         {LabelRole, "label"},   {NameRole, "name"},
          {SelectedRole, "selected"}, {LockedRole, "locked"}, {ActiveRole, "active"}};
}

void LanguageChoiceModel::toggle(int row) {
  AppSettings* s = settings();
  if (!s || row < 0 || row >= rowCount()) return;
  KeyboardLanguage language = languages_[static_cast<size_t>(row)];
  // Tested again here because LockedRole only informs the view and does not stop a call.
  if (locked(s->selectedLanguages(), language)) return;
  s->setLanguage(language, !s->selectedLanguages().count(language));
}

void LanguageChoiceModel::activate(int row) {
  AppSettings* s = settings();
  if (!s || row < 0 || row >= rowCount()) return;
  s->setActiveInputLanguage(languages_[static_cast<size_t>(row)]);
}

}  // namespace kavrin::ui

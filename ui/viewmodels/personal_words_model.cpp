// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/personal_words_model.h"

#include <QCoreApplication>
#include <array>
#include <vector>

namespace kavrin::ui {

namespace {

// Offers the user's own words as an editable list, one row per language, with the text, word count
// and title of each. The rows come from a fixed table built once, so a row number means the same
// language throughout the run; whether a language is selected changes only its shown role. The
// words live in AppSettings: edits go there through setText, and the observer's change signal
// makes views read the rows again.
struct Editor {
  KeyboardLanguage language;
  const char* title;  // null: the language's own name
};

// The editors' titles with an example word in the language.
constexpr std::array<Editor, 6> kTitles = {{
    {KeyboardLanguage::russian,
     QT_TRANSLATE_NOOP("DashboardView", "Русские · например: маркетплейс")},
    {KeyboardLanguage::english,
     QT_TRANSLATE_NOOP("DashboardView", "English · например: Kubernetes")},
    {KeyboardLanguage::german,
     QT_TRANSLATE_NOOP("DashboardView", "Deutsch · Beispiel: Produktname")},
    {KeyboardLanguage::spanish, QT_TRANSLATE_NOOP("DashboardView", "Español · ejemplo: producto")},
    {KeyboardLanguage::french, QT_TRANSLATE_NOOP("DashboardView", "Français · exemple : produit")},
    {KeyboardLanguage::ukrainian,
     QT_TRANSLATE_NOOP("DashboardView", "Українська · наприклад: застосунок")},
}};

// Russian and English first, then every other language of the table in its order.
const std::vector<Editor>& editors() {
  // Built on the first call and never changed, so references into it stay valid. Initialization of
  // a local static is also thread-safe.
  static const std::vector<Editor> list = [] {
    std::vector<Editor> out;
    auto add = [&out](KeyboardLanguage language) {
      // A language without an entry in kTitles keeps a null title, and data() then shows its
      // native name.
      const char* title = nullptr;
      for (const Editor& t : kTitles)
        if (t.language == language) title = t.title;
      out.push_back({language, title});
    };
    add(KeyboardLanguage::russian);
    add(KeyboardLanguage::english);
    for (KeyboardLanguage language : kAllKeyboardLanguages)
      if (language != KeyboardLanguage::russian && language != KeyboardLanguage::english)
        add(language);
    return out;
  }();
  return list;
}

}  // namespace

PersonalWordsModel::PersonalWordsModel(QObject* parent) : QAbstractListModel(parent) {
  connect(&observer_, &SettingsObserver::settingsChanged, this,
          &PersonalWordsModel::settingsChanged);
  // The number of rows is constant and at least two, so no reset is needed and both indexes are
  // valid.
  connect(&observer_, &SettingsObserver::changed, this,
          [this] { emit dataChanged(index(0), index(rowCount() - 1)); });
}

KeyboardLanguage PersonalWordsModel::language(int row) {
  // at() throws for a row outside the table, and a negative row becomes a huge index that throws
  // too. Callers check the range first, as setText does.
  return editors().at(static_cast<size_t>(row)).language;
}

// Russian and English are shown whatever is selected: with German and French selected, four
// editors are visible.
bool PersonalWordsModel::shown(const LanguageSet& selected, KeyboardLanguage language) {
  return language == KeyboardLanguage::russian || language == KeyboardLanguage::english ||
         selected.count(language) > 0;
}

int PersonalWordsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(editors().size());
}

QVariant PersonalWordsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Editor& editor = editors()[static_cast<size_t>(index.row())];
  const AppSettings* s = settings();
  switch (role) {
    case CodeRole: {
      std::string_view code = rawValue(editor.language);
      return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    }
    case TitleRole: {
      if (editor.title) return QCoreApplication::translate("DashboardView", editor.title);
      std::string_view name = nativeName(editor.language);
      return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    case TextRole:
      return s ? s->customText(editor.language) : QString();
    case CountRole:
      return s ? static_cast<int>(s->customWords(editor.language).size()) : 0;
    case CountTextRole: {
      int count = s ? static_cast<int>(s->customWords(editor.language).size()) : 0;
      // The count replaces %n and also selects the plural form, so the translation needs an entry
      // for each form of the language.
      return QCoreApplication::translate("DashboardView", "%n слово", nullptr, count);
    }
    case ShownRole:
      // Without settings no row is shown, not even Russian and English.
      return s && shown(s->selectedLanguages(), editor.language);
    default:
      return {};
  }
}

bool PersonalWordsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the text can be written; the other roles are derived from it, from the language or from
  // the selection.
  if (!index.isValid() || role != TextRole || !settings()) return false;
  setText(index.row(), value.toString());
  // Reports that the value was accepted, which includes a text equal to the stored one.
  return true;
}

Qt::ItemFlags PersonalWordsModel::flags(const QModelIndex& index) const {
  return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> PersonalWordsModel::roleNames() const {
  return {{CodeRole, "code"},   {TitleRole, "title"},         {TextRole, "text"},
          {CountRole, "count"}, {CountTextRole, "countText"}, {ShownRole, "shown"}};
}

void PersonalWordsModel::setText(int row, const QString& text) {
  AppSettings* s = settings();
  if (!s || row < 0 || row >= rowCount()) return;
  // An unchanged text stops here, so an editor that writes back the text it has just received does
  // not start another round of change signals.
  if (s->customText(language(row)) == text) return;
  s->setCustomText(language(row), text);
}

QStringList PersonalWordsModel::shownCodes() const {
  QStringList codes;
  for (int row = 0; row < rowCount(); ++row) {
    // Reads the same role as the views, so this list cannot disagree with the rows they show.
    if (data(index(row), ShownRole).toBool()) codes << data(index(row), CodeRole).toString();
  }
  return codes;
}

}  // namespace kavrin::ui

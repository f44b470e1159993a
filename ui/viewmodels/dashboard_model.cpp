// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/dashboard_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>
#include <QVariantMap>
#include <algorithm>

namespace kavrin::ui {

namespace {

// Turns the current AppSettings into the texts, hints and flags of the dashboard, and passes the
// user's choices back to it. settings() may be null, so methods test it and fall back to an empty,
// false or default result. Status texts are worked out anew on each call; the model itself keeps
// only view state such as the selected tab and the typed application ID, whose setters signal real
// changes alone. setupReason picks the single most urgent obstacle and setupText words it. Names
// of applications are read from their desktop entries, with the identifier as the fallback.
QString translated(const char* text) {
  return QCoreApplication::translate("DashboardView", text);
}

// The Name of a desktop entry, the user's language first ("Name[ru]").
QString desktopEntryName(const QString& path) {
  QFile file(path);
  // An unreadable file yields an empty name, which applicationName replaces with the identifier.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QTextStream in(&file);
  // A locale such as "ru_RU" is cut to "ru", so the key looked for is "Name[ru]=".
  const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
  const QString localized = QStringLiteral("Name[%1]=").arg(language);
  bool inEntry = false;
  QString plain;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      if (inEntry) break;  // only the [Desktop Entry] group counts
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    // A localized name ends the search at once, while a plain one is only remembered, because the
    // localized line may come after it.
    if (!language.isEmpty() && line.startsWith(localized))
      return line.mid(localized.size()).trimmed();
    if (plain.isEmpty() && line.startsWith(QLatin1String("Name="))) plain = line.mid(5).trimmed();
  }
  return plain;
}

}  // namespace

void DashboardModel::setSelectedTab(int tab) {
  // A number outside the range is ignored, not clamped, so the current tab stays as it is.
  if (tab < today || tab > system || tab == selectedTab_) return;
  selectedTab_ = tab;
  emit selectedTabChanged();
}

// QT_TRANSLATE_NOOP only marks a literal for extraction; the lookup happens in translated() on
// each call, so the titles follow the translator installed at that moment.
QVariantList DashboardModel::tabs() {
  return {
      QVariantMap{
          {QStringLiteral("title"), translated(QT_TRANSLATE_NOOP("DashboardView", "Главная"))},
          {QStringLiteral("icon"), QStringLiteral("circle")}},
      QVariantMap{
          {QStringLiteral("title"), translated(QT_TRANSLATE_NOOP("DashboardView", "Правила"))},
          {QStringLiteral("icon"), QStringLiteral("tune")}},
      QVariantMap{
          {QStringLiteral("title"), translated(QT_TRANSLATE_NOOP("DashboardView", "Профиль"))},
          {QStringLiteral("icon"), QStringLiteral("account_circle")}},
  };
}

// The first match wins, so the order is the priority. With accessibility missing and layouts not
// ready the answer is accessibility, and layouts comes up only once access is granted.
DashboardModel::SetupReason DashboardModel::setupReason() const {
  const AppSettings* s = settings();
  if (!s) return SetupReason::none;
  // Without an X display the monitor cannot run whatever else is set up: that is said.
  if (s->noX11Display() && s->monitorIssue()) return SetupReason::monitorIssue;
  if (!s->accessibilityGranted()) return SetupReason::accessibility;
  if (!s->layoutsReady()) return SetupReason::layouts;
  if (s->monitorIssue()) return SetupReason::monitorIssue;
  return SetupReason::none;
}

QString DashboardModel::setupText() const {
  switch (setupReason()) {
    case SetupReason::accessibility:
      return translated(QT_TRANSLATE_NOOP("DashboardView",
                                          "Разрешите Универсальный доступ, чтобы приложение могло "
                                          "заменить ошибочное слово."));
    case SetupReason::layouts:
      // settings() needs no test here, since setupReason gives a reason other than none only when
      // it is not null. The language summary sits between two separately translated halves that
      // open and close the bracket.
      return translated(QT_TRANSLATE_NOOP("DashboardView", "Добавьте выбранные раскладки (")) +
             settings()->selectedLanguageSummary() +
             translated(QT_TRANSLATE_NOOP("DashboardView", ") в настройках клавиатуры системы."));
    case SetupReason::monitorIssue:
      return settings()->monitorIssueText();
    case SetupReason::none:
      break;
  }
  return {};
}

QString DashboardModel::statusTitle() const {
  const AppSettings* s = settings();
  if (!s) return {};
  // A running monitor decides the title before enabled() is looked at; enabled() only tells "not
  // running" from "paused".
  if (s->monitorRunning())
    return translated(QT_TRANSLATE_NOOP("DashboardView", "Автоисправление включено"));
  if (s->enabled())
    return translated(QT_TRANSLATE_NOOP("DashboardView", "Автоисправление не запущено"));
  return translated(QT_TRANSLATE_NOOP("DashboardView", "Автоисправление на паузе"));
}

QString DashboardModel::statusSubtitle() const {
  if (!settings()) return {};
  return translated(QT_TRANSLATE_NOOP("DashboardView", "Языки: ")) +
         settings()->selectedLanguageSummary() +
         translated(QT_TRANSLATE_NOOP("DashboardView", " · исправляем после пробела или Enter"));
}

// The translation call takes an int, so the 64-bit count is capped at 1 << 30 before the cast:
// 5000000000 days would select the plural form for 1073741824 instead of a wrapped number.
QString DashboardModel::dayLabel(std::int64_t days) {
  // The number is shown beside the label, whose plural form follows it ("1 день", "2 дня").
  const int count = static_cast<int>(std::min<std::int64_t>(days, 1 << 30));
  return QCoreApplication::translate("DashboardView", "день с приложением", nullptr, count);
}

QString DashboardModel::dayLabel() const {
  return settings() ? dayLabel(settings()->daysActive()) : QString();
}

void DashboardModel::setNewAppID(const QString& text) {
  if (text == newAppID_) return;
  newAppID_ = text;
  emit newAppIDChanged();
}

void DashboardModel::addNewAppID() {
  if (!settings() || !canAddAppID()) return;
  // The ID is handed over before the field is cleared. Clearing goes through the setter so that
  // the change is signalled; when canAddAppID() is false the typed text stays.
  settings()->addExcludedApp(newAppID_);
  setNewAppID(QString());
}

void DashboardModel::setShowAdvancedAppID(bool shown) {
  if (shown == showAdvancedAppID_) return;
  showAdvancedAppID_ = shown;
  emit showAdvancedAppIDChanged();
}

void DashboardModel::chooseApplication(TextRequest* picker) {
  if (!picker || !settings()) return;
  // An empty optional means nothing was chosen, and the exclusions are left alone.
  if (std::optional<QString> identifier = picker->ask()) settings()->addExcludedApp(*identifier);
}

QString DashboardModel::applicationName(const QString& identifier) {
  // An identifier with a slash is taken as a path and shown unchanged, without a desktop entry
  // lookup.
  if (identifier.isEmpty() || identifier.contains(QLatin1Char('/'))) return identifier;
  // Both spellings lead to the same file: "org.gnome.Terminal" becomes
  // "org.gnome.Terminal.desktop", and an ID that already has the suffix is kept.
  QString file = identifier.endsWith(QLatin1String(".desktop"))
                     ? identifier
                     : identifier + QLatin1String(".desktop");
  QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, file);
  if (path.isEmpty()) return identifier;
  QString name = desktopEntryName(path);
  return name.isEmpty() ? identifier : name;
}

// The card also appears in an X11 session when something other than xkb switches the layout.
bool DashboardModel::showsDesktopCard() const {
  const AppSettings* s = settings();
  return s && (s->waylandSession() || s->layoutSwitch() != QStringLiteral("xkb"));
}

QString DashboardModel::layoutSwitchText() const {
  const AppSettings* s = settings();
  // Without an X display the input method types in its own language: nothing to say here.
  if (s && s->noX11Display()) return {};
  // Missing settings count as xkb, and a kind not named below also ends at the XKB text.
  const QString kind = s ? s->layoutSwitch() : QStringLiteral("xkb");
  // tr() looks a text up under this class's context, while translated() uses "DashboardView". A
  // text moved from one to the other needs its translation entry moved too.
  if (kind == QStringLiteral("gnome-extension"))
    return tr("Раскладку после исправления выбирает расширение Kavrin для GNOME Shell.");
  if (kind == QStringLiteral("gnome-shortcut"))
    return tr(
        "Раскладку после исправления выбирает сочетание клавиш GNOME (Super+Пробел). "
        "Надёжнее включить расширение Kavrin для GNOME Shell.");
  if (kind == QStringLiteral("kde"))
    return tr("Раскладку после исправления выбирает служба раскладок KDE.");
  return tr("Раскладку после исправления выбирает Kavrin сам (XKB).");
}

QString DashboardModel::inputMethodText() const {
  const AppSettings* s = settings();
  if (!s || !s->waylandSession()) return {};
  QString text =
      tr("Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах "
         "Wayland слова исправляет метод ввода Kavrin (IBus).");
  // Runs from the most complete state to the least: selected, added, offered, then instructions
  // for doing it by hand. An earlier match hides the later ones, so a source that is both added
  // and selected gets only the "selected" text.
  if (s->inputSourceSelected()) return text + u' ' + tr("Метод ввода Kavrin сейчас выбран.");
  if (s->inputSourceAdded())
    return text + u' ' + tr("Kavrin есть в источниках ввода: выберите его (Super+Пробел).");
  if (s->inputSourceOffered()) return text + u' ' + tr("Добавьте Kavrin в источники ввода.");
  if (s->layoutSwitch() == QStringLiteral("kde"))
    return text + u' ' +
           tr("KDE: Параметры системы → Устройства ввода → Виртуальная клавиатура → IBus Wayland, "
              "затем добавьте Kavrin в ibus-setup → Методы ввода.");
  return text + u' ' + tr("Выберите движок «Kavrin» в настройках IBus (ibus-setup).");
}

bool DashboardModel::canEnableLayoutExtension() const {
  const AppSettings* s = settings();
  return s && s->layoutExtensionOffered();
}

// A source that is already added gives false even if it is still offered.
bool DashboardModel::canAddInputSource() const {
  const AppSettings* s = settings();
  return s && s->inputSourceOffered() && !s->inputSourceAdded();
}

bool DashboardModel::enableLayoutExtension() {
  return settings() && settings()->enableLayoutExtension();
}

bool DashboardModel::addInputSource() {
  return settings() && settings()->addInputSource();
}

}  // namespace kavrin::ui

#include "panel_model.h"

#include <QCoreApplication>
#include <array>

namespace kavrin::ui {

namespace {

// The status beside the dot: the first row whose condition holds. A new status (say, a
// shortcut another program holds) is one more row at its place in the order.
struct StatusRow {
  bool (*applies)(const AppSettings&);
  const char* text;
};

constexpr std::array<StatusRow, 6> kStatusRows = {{
    {[](const AppSettings& s) { return !s.onboardingComplete(); },
     QT_TRANSLATE_NOOP("MenuBarPanelView", "Завершите настройку")},
    {[](const AppSettings& s) { return !s.accessibilityGranted(); },
     QT_TRANSLATE_NOOP("MenuBarPanelView", "Нужен универсальный доступ")},
    {[](const AppSettings& s) { return !s.layoutsReady(); },
     QT_TRANSLATE_NOOP("MenuBarPanelView", "Добавьте выбранные раскладки")},
    {[](const AppSettings& s) { return s.enabled() && s.monitorRunning(); },
     QT_TRANSLATE_NOOP("MenuBarPanelView", "Работает")},
    {[](const AppSettings& s) { return s.enabled() && !s.monitorRunning(); },
     QT_TRANSLATE_NOOP("MenuBarPanelView", "Запускается")},
    {[](const AppSettings&) { return true; }, QT_TRANSLATE_NOOP("MenuBarPanelView", "На паузе")},
}};

QString translated(const char* text) {
  return QCoreApplication::translate("MenuBarPanelView", text);
}

}  // namespace

bool MenuBarPanelModel::ready(const AppSettings& s) {
  return s.onboardingComplete() && s.accessibilityGranted() && s.layoutsReady() &&
         s.monitorRunning();
}

QString MenuBarPanelModel::statusText(const AppSettings& s) {
  for (const StatusRow& row : kStatusRows) {
    if (row.applies(s)) return translated(row.text);
  }
  return {};
}

bool MenuBarPanelModel::ready() const {
  return settings() && ready(*settings());
}

bool MenuBarPanelModel::working() const {
  return ready() && settings()->enabled();
}

QString MenuBarPanelModel::statusText() const {
  return settings() ? statusText(*settings()) : QString();
}

QString MenuBarPanelModel::title() const {
  if (!settings()) return {};
  return settings()->enabled()
             ? translated(QT_TRANSLATE_NOOP("MenuBarPanelView", "Исправление включено"))
             : translated(QT_TRANSLATE_NOOP("MenuBarPanelView", "Исправление выключено"));
}

QString MenuBarPanelModel::summaryLine() const {
  if (!settings()) return {};
  return settings()->selectedLanguageSummary() + QStringLiteral(" · ") +
         translated(QT_TRANSLATE_NOOP("MenuBarPanelView", "локально на компьютере"));
}

bool MenuBarPanelModel::showsPermissionButton() const {
  return settings() && !settings()->accessibilityGranted();
}

QString MenuBarPanelModel::issueText() const {
  if (!settings() || !settings()->accessibilityGranted()) return {};
  return settings()->monitorIssueText();
}

}  // namespace kavrin::ui

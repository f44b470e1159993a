// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/panel_model.h"

#include <QCoreApplication>
#include <array>

namespace kavrin::ui {

namespace {

// The status beside the dot: the first row whose condition holds. A new status (say, a
// shortcut another program holds) is one more row at its place in the order.
struct StatusRow {
  // A plain function pointer is enough because the lambdas capture nothing, and it lets the table
  // be constexpr.
  bool (*applies)(const AppSettings&);
  const char* text;
};

// The order is the priority. With onboarding done, access granted and layouts not ready, the third
// row wins even if the monitor runs. The last row accepts everything and must stay last, or rows
// after it would never be reached. The array size has to match the number of rows: a larger one
// would leave a null function pointer for statusText to call.
constexpr std::array<StatusRow, 6> kStatusRows = {{
    {[](const AppSettings& s) { return !s.onboardingComplete(); },
     QT_TRANSLATE_NOOP("TrayPanelView", "Завершите настройку")},
    {[](const AppSettings& s) { return !s.accessibilityGranted(); },
     QT_TRANSLATE_NOOP("TrayPanelView", "Нужен универсальный доступ")},
    {[](const AppSettings& s) { return !s.layoutsReady(); },
     QT_TRANSLATE_NOOP("TrayPanelView", "Добавьте выбранные раскладки")},
    {[](const AppSettings& s) { return s.enabled() && s.monitorRunning(); },
     QT_TRANSLATE_NOOP("TrayPanelView", "Работает")},
    {[](const AppSettings& s) { return s.enabled() && !s.monitorRunning(); },
     QT_TRANSLATE_NOOP("TrayPanelView", "Запускается")},
    {[](const AppSettings&) { return true; }, QT_TRANSLATE_NOOP("TrayPanelView", "На паузе")},
}};

QString translated(const char* text) {
  return QCoreApplication::translate("TrayPanelView", text);
}

}  // namespace

// enabled() is left out on purpose of this test; working() adds it, so a paused program can still
// be ready.
bool TrayPanelModel::ready(const AppSettings& s) {
  return s.onboardingComplete() && s.accessibilityGranted() && s.layoutsReady() &&
         s.monitorRunning();
}

QString TrayPanelModel::statusText(const AppSettings& s) {
  for (const StatusRow& row : kStatusRows) {
    if (row.applies(s)) return translated(row.text);
  }
  return {};
}

bool TrayPanelModel::ready() const {
  return settings() && ready(*settings());
}

bool TrayPanelModel::working() const {
  // ready() has already ruled out null settings, so the order of the two operands matters.
  return ready() && settings()->enabled();
}

QString TrayPanelModel::statusText() const {
  return settings() ? statusText(*settings()) : QString();
}

QString TrayPanelModel::title() const {
  if (!settings()) return {};
  // Goes by the switch alone, so it can say that correction is on while statusText still names a
  // missing setup step.
  return settings()->enabled()
             ? translated(QT_TRANSLATE_NOOP("TrayPanelView", "Исправление включено"))
             : translated(QT_TRANSLATE_NOOP("TrayPanelView", "Исправление выключено"));
}

QString TrayPanelModel::summaryLine() const {
  if (!settings()) return {};
  return settings()->selectedLanguageSummary() + QStringLiteral(" · ") +
         translated(QT_TRANSLATE_NOOP("TrayPanelView", "локально на компьютере"));
}

bool TrayPanelModel::showsPermissionButton() const {
  return settings() && !settings()->accessibilityGranted();
}

QString TrayPanelModel::issueText() const {
  // While access is missing the permission button is shown instead, so the button and this text
  // never appear together.
  if (!settings() || !settings()->accessibilityGranted()) return {};
  return settings()->monitorIssueText();
}

}  // namespace kavrin::ui

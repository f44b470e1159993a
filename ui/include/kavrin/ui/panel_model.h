// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "kavrin/ui/settings_observer.h"

namespace kavrin::ui {

// The rules of the tray panel: whether correction is working and the short status beside
// the dot, the card's title and summary line, and what row 4 shows.
class TrayPanelModel : public SettingsObserver {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool working READ working NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
  Q_PROPERTY(bool showsPermissionButton READ showsPermissionButton NOTIFY changed)
  Q_PROPERTY(QString issueText READ issueText NOTIFY changed)
 public:
  using SettingsObserver::SettingsObserver;

  // Onboarding finished, accessibility on, layouts present, monitor running (in that
  // order, stopping at the first that is not).
  bool ready() const;
  // The dot is green only when ready and switched on.
  bool working() const;
  QString statusText() const;
  QString title() const;
  QString summaryLine() const;
  // Row 4: the permission button replaces any monitor issue.
  bool showsPermissionButton() const;
  QString issueText() const;

  static bool ready(const AppSettings& settings);
  static QString statusText(const AppSettings& settings);
};

}  // namespace kavrin::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "kavrin/ui/settings_observer.h"
#include "kavrin/ui/view_actions.h"

namespace kavrin::ui {

// The rules of the settings window: its tabs, the setup card, the status card's title,
// the day label, the manual application-identifier field and the names of excluded
// applications.
class DashboardModel : public SettingsObserver {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
  Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
  Q_PROPERTY(bool showsSetupCard READ showsSetupCard NOTIFY changed)
  Q_PROPERTY(int setupReason READ setupReasonValue NOTIFY changed)
  Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
  Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
  Q_PROPERTY(QString statusSubtitle READ statusSubtitle NOTIFY changed)
  Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
  Q_PROPERTY(QString newAppID READ newAppID WRITE setNewAppID NOTIFY newAppIDChanged)
  Q_PROPERTY(bool canAddAppID READ canAddAppID NOTIFY newAppIDChanged)
  Q_PROPERTY(bool showsDesktopCard READ showsDesktopCard NOTIFY changed)
  Q_PROPERTY(QString layoutSwitchText READ layoutSwitchText NOTIFY changed)
  Q_PROPERTY(QString inputMethodText READ inputMethodText NOTIFY changed)
  Q_PROPERTY(bool canEnableLayoutExtension READ canEnableLayoutExtension NOTIFY changed)
  Q_PROPERTY(bool canAddInputSource READ canAddInputSource NOTIFY changed)
  Q_PROPERTY(bool showAdvancedAppID READ showAdvancedAppID WRITE setShowAdvancedAppID NOTIFY
                 showAdvancedAppIDChanged)
 public:
  enum Tab { today, rules, system };
  Q_ENUM(Tab)
  // Why the setup card is shown; the first that applies.
  enum class SetupReason { none, accessibility, layouts, monitorIssue };

  using SettingsObserver::SettingsObserver;

  int selectedTab() const { return selectedTab_; }
  void setSelectedTab(int tab);
  // Title and icon name of each tab, in order.
  static QVariantList tabs();

  SetupReason setupReason() const;
  int setupReasonValue() const { return static_cast<int>(setupReason()); }
  bool showsSetupCard() const { return setupReason() != SetupReason::none; }
  QString setupText() const;
  QString statusTitle() const;
  QString statusSubtitle() const;
  QString dayLabel() const;
  static QString dayLabel(std::int64_t days);

  QString newAppID() const { return newAppID_; }
  void setNewAppID(const QString& text);
  bool canAddAppID() const { return !newAppID_.trimmed().isEmpty(); }
  // Adds the field's identifier to the excluded applications and empties the field.
  Q_INVOKABLE void addNewAppID();
  bool showAdvancedAppID() const { return showAdvancedAppID_; }
  void setShowAdvancedAppID(bool shown);

  // The desktop card: how layouts are switched on this desktop and, on Wayland, where the
  // input method is. Shown on GNOME, on KDE and on every Wayland session.
  bool showsDesktopCard() const;
  QString layoutSwitchText() const;
  // Empty where the typing monitor reaches every window.
  QString inputMethodText() const;
  bool canEnableLayoutExtension() const;
  bool canAddInputSource() const;
  // The user's consent, given with the card's buttons.
  Q_INVOKABLE bool enableLayoutExtension();
  Q_INVOKABLE bool addInputSource();

  // Asks the application picker; an answer is added to the excluded applications.
  Q_INVOKABLE void chooseApplication(kavrin::ui::TextRequest* picker);
  // The display name of an application identifier: the Name of its desktop entry in the
  // XDG application folders, or the identifier itself when none is installed.
  Q_INVOKABLE static QString applicationName(const QString& identifier);

 signals:
  void selectedTabChanged();
  void newAppIDChanged();
  void showAdvancedAppIDChanged();

 private:
  int selectedTab_ = today;
  QString newAppID_;
  bool showAdvancedAppID_ = false;
};

}  // namespace kavrin::ui

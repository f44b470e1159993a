// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings store for rendering and testing the views: the simulated desktop (English
// and Russian layouts, accessibility on), the real JSON preference files in a folder the
// caller chooses (never the user's), and a fixed clock so the day counts are the same on
// every run.

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QTimeZone>
#include <memory>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/autostart.h"
#include "kavrin/linux/json_preferences.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::ui {

class ViewStore {
 public:
  explicit ViewStore(const QString& folder)
      : folder_(folder),
        desktop_(sim::Desktop::standard()),
        prefs_(std::make_unique<linux_desktop::JsonPreferencesFactory>(
            QDir(folder).filePath(QStringLiteral("kavrin")).toStdString(), [](auto) {})),
        login_(QDir(folder).filePath(QStringLiteral("autostart/app.kavrin.desktop")),
               QStringLiteral("/usr/bin/kavrin")) {
    settings_ = std::make_unique<AppSettings>(AppSettings::Services{
        *prefs_, desktop_->accessibility(), desktop_->layouts(), login_,
        [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()); }});
  }

  AppSettings& settings() { return *settings_; }
  sim::Desktop& desktop() { return *desktop_; }
  QString settingsFile() const {
    return QDir(folder_).filePath(QStringLiteral("kavrin/app.kavrin.json"));
  }

  // Everything ready and running: what a user sees on an ordinary day.
  void makeReady(bool enabled = true) {
    settings_->setOnboardingComplete(true);
    settings_->setEnabled(enabled);
    settings_->refreshSystemStatus();
    settings_->updateMonitorStatus(enabled, std::nullopt);
  }

 private:
  QString folder_;
  std::unique_ptr<sim::Desktop> desktop_;
  std::unique_ptr<linux_desktop::JsonPreferencesFactory> prefs_;
  XdgAutostart login_;
  std::unique_ptr<AppSettings> settings_;
};

}  // namespace kavrin::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavrin/app/app_settings.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/platform/main_queue.h"

namespace kavrin {

namespace platform {
class FocusedField;
class KeyGrab;
class Layouts;
class Log;
class PreferencesDomainFactory;
class SpellChecker;
class Workspace;
}  // namespace platform

namespace linux_desktop {
class LinuxDesktop;
class DisplaylessDesktop;
}  // namespace linux_desktop

class AutostartService;
class SoundPlayer;

// The one owner of the application's wiring: the settings store, the typing monitor and
// the eight callbacks that connect them, the status refresh that starts and stops the
// monitor, and the status that follows from it. Both the windowless mode and the tray
// application host one of these; nothing of this wiring is written anywhere else.
//
// Main thread only. Created stopped: `start()` installs the callbacks, follows the
// enabled setting, refreshes once and then every two seconds; `stop()` (also run by the
// destructor) undoes that and stops the monitor, releasing the keys.
class AppController : public QObject {
  Q_OBJECT
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)

 public:
  // Where correction stands, as the last status refresh found it; the first reason in
  // this order that stops the monitor wins.
  enum class Status {
    stopped,               // not started yet, or stopped by its owner
    onboardingIncomplete,  // the onboarding has not been finished
    disabled,              // correction is switched off
    noX11Display,          // no X display: the typing monitor cannot run at all
    noAccessibility,       // the desktop's accessibility is switched off
    noLayouts,             // a selected language has no keyboard layout
    cannotStart,           // everything allows it, but the monitor could not start
    running,               // the monitor is correcting typing
  };
  Q_ENUM(Status)

  // The desktop's services; they must outlive the controller.
  struct Desktop {
    platform::FocusedField& accessibility;
    platform::Layouts& layouts;
    platform::KeyGrab& keys;
    platform::Workspace& workspace;
    platform::MainQueue& queue;
    platform::Log& log;
  };

  // What the controller owns besides the store and the monitor.
  struct Parts {
    std::unique_ptr<platform::SpellChecker> spell;
    std::unique_ptr<platform::PreferencesDomainFactory> preferences;
    std::unique_ptr<AutostartService> autostart;
    std::unique_ptr<SoundPlayer> sounds;
    // The store's clock; empty means the system clock in local time.
    std::function<QDateTime()> now = {};
    // The desktop's input sources and layout owner, for the dashboard.
    AppSettings::DesktopActions desktop = {};
  };

  struct Options {
    // The windowless mode has no onboarding to finish.
    bool onboardingCountsAsDone = false;
    // There is no X display: the monitor is never started, and the status says why.
    bool noX11Display = false;
    // Loaded in the background at creation, so the first word never waits for them.
    std::vector<std::string> preloadDictionaries = {"en_US", "ru_RU"};
  };

  AppController(Desktop desktop, Parts parts, Options options, QObject* parent = nullptr);
  ~AppController() override;
  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;

  // The controller of the real desktop: JSON settings files, Hunspell, the XDG autostart
  // entry and the shipped sounds.
  static std::unique_ptr<AppController> forLinuxDesktop(linux_desktop::LinuxDesktop& desktop,
                                                        Options options);
  // The same where no X display can be reached: everything but the typing monitor.
  static std::unique_ptr<AppController> forDisplaylessDesktop(
      linux_desktop::DisplaylessDesktop& desktop, Options options);

  // Installs the monitor's callbacks, subscribes to the enabled setting, runs one
  // status refresh and starts the two-second refresh. Calling it again does nothing.
  void start();
  // Cancels the refresh and the subscription and stops the monitor. Idempotent.
  void stop();
  bool isStarted() const { return started_; }

  // The status refresh: brings the store's system status up to date, then starts the
  // monitor when it may run and stops it otherwise, and records the outcome.
  Q_INVOKABLE void syncStatus();

  Status status() const { return status_; }

  AppSettings& settings() { return settings_; }
  const AppSettings& settings() const { return settings_; }
  EventMonitor& monitor() { return monitor_; }

  // What the quick-search shortcut opens; the monitor's `showSearch` calls it. Unset, the
  // shortcut does nothing.
  std::function<void()> showSearch;

  // The store's monitor issue while the monitor cannot start.
  static QString monitorStartFailureText();
  // What the typing monitor can do on a Wayland session, and where the input method is.
  static QString waylandSessionText();
  // The store's monitor issue where there is no X display at all.
  static QString noX11DisplayText();

  static constexpr double kStatusInterval = 2.0;

 signals:
  void statusChanged(AppController::Status status);

 private:
  void installCallbacks();
  std::optional<Status> reasonNotToRun() const;
  void prepareDictionaries();
  void assignStatus(Status status);

  Desktop desktop_;
  Options options_;
  Parts parts_;
  AppSettings settings_;
  EventMonitor monitor_;
  // Work queued on the main queue checks this first: it may run after the controller
  // is gone.
  std::shared_ptr<AppController*> self_;
  QMetaObject::Connection enabledSubscription_;
  platform::Timer timer_;
  bool started_ = false;
  Status status_ = Status::stopped;
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>

#include "kavrin/app/app_controller.h"
#include "kavrin/shell/tray_menu.h"
#include "kavrin/shell/view_window.h"

class QQmlEngine;
class QSystemTrayIcon;

// Xlib's display type, without Xlib's macros.
typedef struct _XDisplay Display;

namespace kavrin {

namespace linux_desktop {
class AtspiAccessibility;
class DisplaylessDesktop;
class GlibMainQueue;
class LinuxDesktop;
class XHotkey;
}  // namespace linux_desktop

class LayoutServiceProvider;
class SelectionConversion;
class QtConversionClipboard;
class KavrinBusService;
class StatusNotifierItem;
class DesktopAppearance;

// The tray application: hosts the one AppController (settings store, typing monitor,
// status refresh), shows the tray item with its panel, opens the windows, and offers the
// layout conversion of a selection (Shift+Pause, D-Bus, kavrin --convert-selection).
// Main thread only; Qt's event loop is GLib's, the one the desktop backend runs on.
class KavrinDelegate : public QObject {
  Q_OBJECT

 public:
  explicit KavrinDelegate(linux_desktop::LinuxDesktop& desktop, QObject* parent = nullptr);
  // Where no X display can be reached: the windows, the tray item and the conversion
  // service, without the typing monitor, Shift+Pause or the clipboard's keys.
  explicit KavrinDelegate(linux_desktop::DisplaylessDesktop& desktop, QObject* parent = nullptr);
  ~KavrinDelegate() override;

  void startUp();
  void shutDown();
  // Launching the running application again: nothing when a window is visible, else the
  // dashboard (or the onboarding until it is finished).
  void applicationShouldHandleReopen();

  Q_INVOKABLE void toggleTrayPanel();
  Q_INVOKABLE void quit();
  Q_INVOKABLE void requestPermission();
  Q_INVOKABLE void showDashboard();
  Q_INVOKABLE void showOnboarding();
  Q_INVOKABLE void showQuickSearch();
  Q_INVOKABLE void showTextAssistant();
  Q_INVOKABLE void submitSearch(const QString& query);
  Q_INVOKABLE void closeQuickSearch();
  Q_INVOKABLE void finishOnboarding();
  Q_INVOKABLE void closeTrayPanel();
  // For the views: the chosen id, empty when none.
  Q_INVOKABLE QString selectApplication();
  // The desktop-file id of an application the user picks, or none.
  std::optional<QString> selectApplicationId();
  // The selection of the focused field, converted where it is; `done` (when given)
  // learns the outcome: none, or the message the user was shown.
  void convertSelection(std::function<void(const std::optional<QString>& failure)> done = {});
  // The converted text, or an empty text with the message in `error`: the bus method's
  // conversion, pure, safe on the bus service's thread.
  static QString convertText(const QString& text, QString* error, QString* errorName);

  void syncStatus();
  QString statusToolTip() const;
  // The tool tip for a store's state: the first matching row of the status table.
  static QString toolTipFor(const AppSettings& settings);
  static QString statusLineFor(const AppSettings& settings);
  void configureTrayItem();
  // The tray item's menu: correction on and off, the windows, the conversion, quitting.
  TrayMenu trayMenu();
  // The tray item's themed icon name (installed in hicolor).
  static QString trayIconName();

  AppController& controller() { return *controller_; }
  AppSettings& settings() { return controller_->settings(); }
  LayoutServiceProvider& serviceProvider();

 private:
  void updateToolTip();
  // A tray host started after Kavrin: shows Kavrin's own item there.
  void showOnLateTrayHost();
  // The store and the named closures a view takes, made for the window `owner`.
  QVariantMap viewProperties(QObject* owner, std::initializer_list<const char*> names);
  bool anyWindowVisible() const;
  std::unique_ptr<ViewWindow> makeWindow(ViewWindow::Kind kind, const QString& title, QSize size);
  // The views' engine and the panel, made when first needed.
  QQmlEngine* engine();
  ViewWindow& trayPanel();
  // Lets the views go once no window is visible (the text assistant's excepted).
  void releaseWhenAllClosed();
  void releaseClosedViews();
  void placePanel();
  // Grabs Shift+Pause unless held already; the store says whether it is Kavrin's.
  void claimSelectionShortcut(bool report);
  void runConversionWhenKeysAreUp(double deadline,
                                  std::function<void(const std::optional<QString>& failure)> done);

  // The X display's connection; null without one.
  Display* xDisplay() const;

  linux_desktop::LinuxDesktop* desktop_ = nullptr;  // null without an X display
  linux_desktop::AtspiAccessibility& accessibility_;
  linux_desktop::GlibMainQueue& queue_;
  // In the order they are created.
  std::unique_ptr<AppController> controller_;  // settings and monitor
  std::unique_ptr<LayoutServiceProvider> serviceProvider_;
  std::unique_ptr<QQmlEngine> engine_;
  QSystemTrayIcon* trayItem_ = nullptr;
  StatusNotifierItem* ownTrayItem_ = nullptr;  // for a host that came late
  std::unique_ptr<QMenu> trayMenu_;            // the Qt tray icon's menu
  DesktopAppearance* appearance_ = nullptr;    // light or dark panel, followed live
  std::unique_ptr<ViewWindow> trayPanel_;
  std::unique_ptr<ViewWindow> onboardingWindow_;
  std::unique_ptr<ViewWindow> dashboardWindow_;
  std::unique_ptr<ViewWindow> searchWindow_;
  std::unique_ptr<ViewWindow> textAssistantWindow_;

  std::unique_ptr<QtConversionClipboard> clipboard_;
  std::unique_ptr<SelectionConversion> selection_;
  std::unique_ptr<linux_desktop::XHotkey> hotkey_;
  double panelDismissedAt_ = -1;
  unsigned closures_ = 0;  // windows hidden so far
  bool launched_ = false;
  bool terminated_ = false;
};

// The application mode of the entry point, on the real desktop: the single instance
// owning app.kavrin.Kavrin (a second launch asks it to reopen and exits 0).
struct TrayApplication {
  static int run(int argc, char** argv);
  // kavrin --convert-selection and kavrin --quick-search: ask the running application to
  // convert the selection or to open quick search.
  static std::optional<int> runConvertSelection(const std::vector<std::string>& args);
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/kavrin_delegate.h"

#include <glib-unix.h>
#include <glib.h>
#include <malloc.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QFont>
#include <QPixmapCache>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "kavrin/app/clipboard.h"
#include "kavrin/app/layout_service_provider.h"
#include "kavrin/app/selection_conversion.h"
#include "kavrin/app/session_bus_watch.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/app/translations.h"
#include "kavrin/linux/desktop_entries.h"
#include "kavrin/linux/displayless_desktop.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/linux/x_hotkey.h"
#include "kavrin/linux/x_window_hints.h"
#include "kavrin/shell/application_chooser.h"
#include "kavrin/shell/desktop_appearance.h"
#include "kavrin/shell/desktop_services.h"
#include "kavrin/shell/kavrin_bus.h"
#include "kavrin/shell/resident_trim.h"
#include "kavrin/shell/status_notifier_item.h"
#include "kavrin/ui/style_assets.h"
#include "kavrin/ui/tray_icon.h"
#include "kavrin/ui/view_actions.h"

// The views' module is a static library: its types register through its plugin.
Q_IMPORT_QML_PLUGIN(Kavrin_UiPlugin)

namespace kavrin {

namespace {

// X key symbols and modifier (kept here: Xlib's macros clash with Qt's names).
constexpr unsigned long kKeyPause = 0xff13;
constexpr unsigned long kKeyC = 0x0063;
constexpr unsigned long kKeyV = 0x0076;
constexpr unsigned kShiftMask = 1u << 0;

// Window sizes and titles.
constexpr QSize kPanelSize(360, 560);
constexpr QSize kDashboardSize(560, 620);
constexpr QSize kOnboardingSize(560, 620);
constexpr QSize kTextAssistantSize(600, 520);
constexpr QSize kQuickSearchSize(420, 190);
// The shortcut's modifiers may still be down when it fires; the clipboard's keys wait
// for them (at most this long), so the application sees a plain Ctrl+C / Ctrl+V.
constexpr double kModifierWait = 1.0;
constexpr double kFocusSettle = 0.08;
// A click on the tray item that closed the open panel by taking its focus must not
// open it again at once.
constexpr double kReopenGuard = 0.3;
// How long every window stays closed before the views are let go.
constexpr double kReleaseDelay = 1.0;

double monotonicSeconds() {
  return static_cast<double>(g_get_monotonic_time()) / 1e6;
}

}  // namespace

KavrinDelegate::KavrinDelegate(linux_desktop::LinuxDesktop& desktop, QObject* parent)
    : QObject(parent),
      desktop_(&desktop),
      accessibility_(desktop.accessibility()),
      queue_(desktop.queue()),
      controller_(AppController::forLinuxDesktop(desktop, AppController::Options{})) {}

KavrinDelegate::KavrinDelegate(linux_desktop::DisplaylessDesktop& desktop, QObject* parent)
    : QObject(parent),
      accessibility_(desktop.accessibility()),
      queue_(desktop.queue()),
      controller_(AppController::forDisplaylessDesktop(desktop, AppController::Options{})) {}

Display* KavrinDelegate::xDisplay() const {
  return desktop_ ? desktop_->display().get() : nullptr;
}

KavrinDelegate::~KavrinDelegate() {
  shutDown();
}

void KavrinDelegate::startUp() {
  if (launched_) return;
  launched_ = true;
  // 1. The tray item and its panel.
  configureTrayItem();
  // 2. The conversion service: the provider, Shift+Pause and the bus method (the bus
  // object is registered by the entry, which owns the name).
  serviceProvider();
  clipboard_ = std::make_unique<QtConversionClipboard>();
  selection_ = std::make_unique<SelectionConversion>(
      serviceProvider(),
      SelectionConversion::Services{
          accessibility_, [this] { return accessibility_.focusedElement(); }, *clipboard_,
          [this](EditKey key) {
            // Without X the application's own copy and paste keys cannot be typed.
            return xDisplay() &&
                   linux_desktop::sendControlKey(xDisplay(), key == EditKey::copy ? kKeyC : kKeyV);
          },
          queue_, [](const QString& message) { showShortNotification(message); }});
  claimSelectionShortcut(true);
  // 3.–6. The monitor's callbacks, the enabled subscription, one refresh, the timer.
  controller_->showSearch = [this] { showQuickSearch(); };
  connect(controller_.get(), &AppController::statusChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::activeInputLanguageChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::selectedLanguagesChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::monitorIssueChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::onboardingCompleteChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::settingsIssueChanged, this, [this] { updateToolTip(); });
  connect(&settings(), &AppSettings::enabledChanged, this, [this] { updateToolTip(); });
  controller_->start();
  updateToolTip();
  // Coming to the front refreshes too.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) syncStatus();
          });
  // The window classes the workspace maps to application ids, read now rather than
  // while a key is held.
  linux_desktop::DesktopEntryIndex::shared();
  // 7. The first window.
  if (settings().onboardingComplete()) {
    showDashboard();
  } else {
    showOnboarding();
  }
}

QQmlEngine* KavrinDelegate::engine() {
  if (!engine_) engine_ = std::make_unique<QQmlEngine>();
  return engine_.get();
}

std::unique_ptr<ViewWindow> KavrinDelegate::makeWindow(ViewWindow::Kind kind, const QString& title,
                                                       QSize size) {
  auto window = std::make_unique<ViewWindow>(engine(), kind, title, size);
  connect(window.get(), &ViewWindow::hidden, this, &KavrinDelegate::releaseWhenAllClosed);
  return window;
}

ViewWindow& KavrinDelegate::trayPanel() {
  if (!trayPanel_) {
    trayPanel_ = makeWindow(ViewWindow::Kind::panel, QStringLiteral("Kavrin"), kPanelSize);
    connect(trayPanel_.get(), &ViewWindow::dismissed, this,
            [this] { panelDismissedAt_ = monotonicSeconds(); });
    trayPanel_->load(QStringLiteral("TrayPanelView"),
                     viewProperties(trayPanel_.get(),
                                    {"settings", "requestAccess", "openSearch", "openDashboard",
                                     "openOnboarding", "quit", "openTextAssistant"}));
  }
  return *trayPanel_;
}

void KavrinDelegate::releaseWhenAllClosed() {
  // Once nothing is on screen, the views go: a hidden view keeps its whole scene (with a
  // painted copy of every shape) and the QML engine its compiled components, together
  // tens of megabytes for a process that mostly waits. A window asked for later is made
  // again, which costs a few milliseconds. The text assistant is kept with its engine,
  // so the text typed there survives closing.
  // Only the last closure counts: a panel opened and closed again meanwhile starts over.
  unsigned closure = ++closures_;
  queue_.asyncAfter(kReleaseDelay, [guard = QPointer<KavrinDelegate>(this), closure] {
    if (guard && guard->closures_ == closure) guard->releaseClosedViews();
  });
}

void KavrinDelegate::releaseClosedViews() {
  if (anyWindowVisible() || (trayPanel_ && trayPanel_->isVisible())) return;
  // Windows going away say they were hidden too: once all is let go, nothing to do.
  if (!engine_) return;
  trayPanel_.reset();
  dashboardWindow_.reset();
  onboardingWindow_.reset();
  searchWindow_.reset();
  if (textAssistantWindow_) {
    textAssistantWindow_->releaseResources();
    engine_->collectGarbage();
    engine_->trimComponentCache();
  } else {
    engine_.reset();
  }
  QPixmapCache::clear();
  malloc_trim(0);
  ResidentTrim::interfaceLibraries();
}

void KavrinDelegate::shutDown() {
  if (terminated_ || !launched_) return;
  terminated_ = true;
  hotkey_.reset();
  selection_.reset();
  controller_->stop();
  if (trayItem_) {
    trayItem_->hide();
    trayItem_->setContextMenu(nullptr);
  }
}

void KavrinDelegate::applicationShouldHandleReopen() {
  if (anyWindowVisible()) return;
  if (settings().onboardingComplete()) {
    showDashboard();
  } else {
    showOnboarding();
  }
}

bool KavrinDelegate::anyWindowVisible() const {
  for (const auto* window :
       {&onboardingWindow_, &dashboardWindow_, &searchWindow_, &textAssistantWindow_}) {
    if (*window && (*window)->isVisible()) return true;
  }
  return false;
}

LayoutServiceProvider& KavrinDelegate::serviceProvider() {
  if (!serviceProvider_) {
    serviceProvider_ =
        std::make_unique<LayoutServiceProvider>(&settings(), std::make_shared<SystemSoundPlayer>());
  }
  return *serviceProvider_;
}

namespace {

// The Qt tray icon's picture: the themed glyph where the icon theme has it (a tray host
// tints it for its panel), else Kavrin's own drawing for the panel's brightness.
QIcon trayIconFor(bool dark) {
  const QString name = KavrinDelegate::trayIconName();
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return TrayIcon::icon(dark);
}

}  // namespace

void KavrinDelegate::configureTrayItem() {
  // Qt looks for a tray host once, when the icon is made: with none there it settles for
  // XEmbed (or nothing) for good, so a host that comes later gets Kavrin's own item.
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
  if (bus.isConnected() && !bus.interface()->isServiceRegistered(watcher)) {
    auto* late =
        new QDBusServiceWatcher(watcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(late, &QDBusServiceWatcher::serviceRegistered, this, [this] { showOnLateTrayHost(); });
  }
  appearance_ = new DesktopAppearance(this);
  trayItem_ = new QSystemTrayIcon(this);
  trayItem_->setIcon(trayIconFor(appearance_->prefersDark()));
  trayItem_->setToolTip(statusToolTip());
  trayMenu_.reset(makeWidgetMenu(trayMenu()));
  trayItem_->setContextMenu(trayMenu_.get());
  connect(trayItem_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
              toggleTrayPanel();
          });
  // The desktop switched between light and dark: the glyph follows at once.
  connect(appearance_, &DesktopAppearance::changed, this, [this](bool dark) {
    if (trayItem_) trayItem_->setIcon(trayIconFor(dark));
    if (ownTrayItem_) ownTrayItem_->setIcon(TrayIcon::icon(dark));
  });
  // The menus' check mark follows the switch, however it was flipped.
  connect(&settings(), &AppSettings::enabledChanged, this, [this] {
    if (ownTrayItem_ && ownTrayItem_->menu()) ownTrayItem_->menu()->refresh();
  });
  trayItem_->show();
}

QString KavrinDelegate::trayIconName() {
  return QStringLiteral("app.kavrin.Kavrin-symbolic");
}

TrayMenu KavrinDelegate::trayMenu() {
  using Kind = TrayMenuEntry::Kind;
  auto closingPanel = [this](void (KavrinDelegate::*open)()) {
    return [this, open] {
      closeTrayPanel();
      (this->*open)();
    };
  };
  return TrayMenu{
      {Kind::toggle, tr("Исправление включено"),
       [this] { settings().setEnabled(!settings().enabled()); },
       [this] { return settings().enabled(); }},
      {Kind::separator, {}, {}, {}},
      {Kind::command, tr("Настройки"), closingPanel(&KavrinDelegate::showDashboard), {}},
      {Kind::command, tr("Быстрый поиск"), closingPanel(&KavrinDelegate::showQuickSearch), {}},
      {Kind::command,
       tr("Проверить или перевести текст"),
       closingPanel(&KavrinDelegate::showTextAssistant),
       {}},
      {Kind::command,
       tr("Перевести выделение в другую раскладку"),
       [this] { convertSelection(); },
       {}},
      {Kind::separator, {}, {}, {}},
      {Kind::command, tr("Завершить"), [this] { quit(); }, {}},
  };
}

void KavrinDelegate::showOnLateTrayHost() {
  if (terminated_) return;
  if (!ownTrayItem_) {
    const bool dark = appearance_ ? appearance_->prefersDark() : desktopPrefersDark();
    ownTrayItem_ = new StatusNotifierItem(
        TrayIcon::icon(dark), statusToolTip(), [this] { toggleTrayPanel(); }, this, trayMenu(),
        QIcon::hasThemeIcon(trayIconName()) ? trayIconName() : QString());
    // One item: the XEmbed one, if any, goes.
    if (trayItem_) trayItem_->hide();
  }
  // Again each time the host's watcher starts.
  ownTrayItem_->registerWithWatcher();
}

void KavrinDelegate::updateToolTip() {
  if (trayItem_) trayItem_->setToolTip(statusToolTip());
  if (ownTrayItem_) ownTrayItem_->setToolTip(statusToolTip());
}

QString KavrinDelegate::statusToolTip() const {
  return toolTipFor(controller_->settings());
}

QString KavrinDelegate::toolTipFor(const AppSettings& s) {
  QString status = statusLineFor(s);
  // Said under the status while nothing can be saved: choices and learned words are
  // kept, but only until the program quits unless writing works again.
  if (s.settingsIssue()) status += QLatin1Char('\n') + *s.settingsIssue();
  return status;
}

QString KavrinDelegate::statusLineFor(const AppSettings& s) {
  if (!s.onboardingComplete())
    return QCoreApplication::translate("TrayApplication", "Kavrin · завершите настройку");
  if (!s.enabled()) return QCoreApplication::translate("TrayApplication", "Kavrin · на паузе");
  // Only the input method corrects: the monitor has no X display to watch.
  if (s.noX11Display())
    return QCoreApplication::translate("TrayApplication",
                                       "Kavrin · нет дисплея X11: исправляет метод ввода");
  if (!s.accessibilityGranted())
    return QCoreApplication::translate("TrayApplication", "Kavrin · нужен универсальный доступ");
  if (!s.layoutsReady())
    return QCoreApplication::translate("TrayApplication", "Kavrin · добавьте %1")
        .arg(s.selectedLanguageSummary());
  if (s.monitorIssue())
    return QCoreApplication::translate("TrayApplication", "Kavrin · нужно перезапустить доступ");
  if (s.monitorRunning()) {
    // Running between the languages whose layouts are there; the missing ones are named.
    if (!s.missingLayoutSummary().isEmpty())
      return QCoreApplication::translate("TrayApplication", "Kavrin · работает · %1 · добавьте %2")
          .arg(s.activeInputLanguageCode().toUpper(), s.missingLayoutSummary());
    return QCoreApplication::translate("TrayApplication", "Kavrin · работает · %1")
        .arg(s.activeInputLanguageCode().toUpper());
  }
  return QCoreApplication::translate("TrayApplication", "Kavrin · запускается");
}

void KavrinDelegate::syncStatus() {
  controller_->syncStatus();
  claimSelectionShortcut(false);
  updateToolTip();
}

void KavrinDelegate::claimSelectionShortcut(bool report) {
  // Another program may own Shift+Pause; the views say so, and it is asked for again
  // whenever Kavrin comes to the front or the dashboard opens.
  if (!xDisplay()) {
    // Global shortcuts are the compositor's under Wayland: the desktop's own shortcut can
    // run kavrin --convert-selection.
    if (report)
      std::fprintf(stderr,
                   "kavrin: Shift+Pause is not available (no X display); a shortcut of the "
                   "desktop can run kavrin --convert-selection\n");
  } else if (!hotkey_ && selection_) {
    std::string why;
    hotkey_ = linux_desktop::XHotkey::grab(
        kKeyPause, kShiftMask, [this] { convertSelection(); }, &why);
    if (!hotkey_ && report)
      std::fprintf(stderr, "kavrin: Shift+Pause is not available (%s)\n", why.c_str());
  }
  settings().updateSelectionShortcutAvailable(hotkey_ != nullptr);
}

void KavrinDelegate::toggleTrayPanel() {
  if (!trayItem_) return;
  if (trayPanel_ && trayPanel_->isVisible()) {
    closeTrayPanel();
    return;
  }
  if (panelDismissedAt_ >= 0 && monotonicSeconds() - panelDismissedAt_ < kReopenGuard) return;
  ViewWindow& panel = trayPanel();
  placePanel();
  if (qEnvironmentVariableIsSet("KAVRIN_TRACE_PANEL")) {
    // For the benchmark: when the panel's first frame after this click is on screen.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&panel, &QQuickWindow::frameSwapped, this, [once] {
      std::fprintf(stderr, "panel-frame %lld\n", static_cast<long long>(g_get_monotonic_time()));
      std::fflush(stderr);
      QObject::disconnect(*once);
    });
  }
  panel.present();
}

void KavrinDelegate::placePanel() {
  if (!trayPanel_) return;
  QSize size = trayPanel_->size();
  QRect icon = trayItem_ ? trayItem_->geometry() : QRect();
  QScreen* screen = icon.isValid() ? QGuiApplication::screenAt(icon.center())
                                   : QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  QPoint at;
  if (icon.isValid()) {
    // Under the icon, or above it on a panel at the bottom of the screen.
    bool bottom = icon.center().y() > screen->geometry().center().y();
    at = QPoint(icon.center().x() - size.width() / 2,
                bottom ? icon.top() - size.height() : icon.bottom() + 1);
  } else {
    // No place known: the top-right corner of the screen the pointer is on.
    constexpr int kMargin = 8;
    at = QPoint(area.right() + 1 - size.width() - kMargin, area.top() + kMargin);
  }
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
  trayPanel_->setPosition(at);
}

void KavrinDelegate::closeTrayPanel() {
  if (trayPanel_ && trayPanel_->isVisible()) trayPanel_->close();
}

void KavrinDelegate::quit() {
  closeTrayPanel();
  QCoreApplication::quit();
}

void KavrinDelegate::requestPermission() {
  // The desktop's accessibility switched on; applications opened before may need a
  // restart to take part.
  accessibility_.requestAccess();
  enableToolkitAccessibility();
  settings().refreshSystemStatus();
}

QVariantMap KavrinDelegate::viewProperties(QObject* owner,
                                           std::initializer_list<const char*> names) {
  // The closures, each held by the window it was made for.
  auto action = [owner](std::function<void()> run) {
    return QVariant::fromValue(new ui::ViewAction(std::move(run), owner));
  };
  QVariantMap all;
  for (const char* name : names) {
    std::string_view n(name);
    QVariant value;
    if (n == "settings") {
      value = QVariant::fromValue(&settings());
    } else if (n == "requestAccess") {
      value = action([this] { requestPermission(); });
    } else if (n == "openSearch") {
      value = action([this] {
        closeTrayPanel();
        showQuickSearch();
      });
    } else if (n == "openDashboard") {
      value = action([this] {
        closeTrayPanel();
        showDashboard();
      });
    } else if (n == "openOnboarding") {
      value = action([this] {
        closeTrayPanel();
        showOnboarding();
      });
    } else if (n == "openTextAssistant") {
      value = action([this] {
        closeTrayPanel();
        showTextAssistant();
      });
    } else if (n == "quit") {
      value = action([this] { quit(); });
    } else if (n == "showOnboarding") {
      value = action([this] { showOnboarding(); });
    } else if (n == "selectApplication") {
      value =
          QVariant::fromValue(new ui::TextRequest([this] { return selectApplicationId(); }, owner));
    } else if (n == "finish") {
      value = action([this] { finishOnboarding(); });
    } else if (n == "submit") {
      value = QVariant::fromValue(
          new ui::TextAction([this](const QString& text) { submitSearch(text); }, owner));
    } else if (n == "close") {
      value = action([this] { closeQuickSearch(); });
    }
    all.insert(QString::fromLatin1(name), value);
  }
  return all;
}

void KavrinDelegate::showDashboard() {
  claimSelectionShortcut(false);
  if (!dashboardWindow_) {
    dashboardWindow_ =
        makeWindow(ViewWindow::Kind::standard, QStringLiteral("Kavrin"), kDashboardSize);
    QVariantMap properties = viewProperties(
        dashboardWindow_.get(),
        {"settings", "requestAccess", "showOnboarding", "selectApplication", "openTextAssistant"});
    properties.insert(QStringLiteral("initialTab"), 0);
    dashboardWindow_->load(QStringLiteral("DashboardView"), properties);
  }
  dashboardWindow_->present();
}

void KavrinDelegate::showOnboarding() {
  // Always one onboarding window: the one before is closed, and a new view starts at
  // the first chapter.
  if (onboardingWindow_) {
    onboardingWindow_->close();
    onboardingWindow_.release()->deleteLater();
  }
  onboardingWindow_ = makeWindow(ViewWindow::Kind::standard,
                                 QCoreApplication::translate("TrayApplication", "Настройка Kavrin"),
                                 kOnboardingSize);
  QVariantMap properties = viewProperties(onboardingWindow_.get(), {"settings", "finish"});
  properties.insert(QStringLiteral("automaticPresentation"), true);
  onboardingWindow_->load(QStringLiteral("OnboardingView"), properties);
  onboardingWindow_->present();
}

void KavrinDelegate::finishOnboarding() {
  settings().setOnboardingComplete(true);
  if (onboardingWindow_) onboardingWindow_->close();
  syncStatus();
  showDashboard();
}

void KavrinDelegate::showTextAssistant() {
  if (!textAssistantWindow_) {
    textAssistantWindow_ =
        makeWindow(ViewWindow::Kind::standard,
                   QCoreApplication::translate("TrayApplication", "Проверка и перевод · Kavrin"),
                   kTextAssistantSize);
    textAssistantWindow_->load(QStringLiteral("TextAssistantView"),
                               viewProperties(textAssistantWindow_.get(), {"settings"}));
  }
  textAssistantWindow_->present();
}

void KavrinDelegate::showQuickSearch() {
  if (!searchWindow_) {
    searchWindow_ = makeWindow(ViewWindow::Kind::floating,
                               QCoreApplication::translate("TrayApplication", "Быстрый поиск"),
                               kQuickSearchSize);
  }
  // A new view every time: the field is empty and has the focus.
  // The closures of the view before are no longer referenced once the new one is in.
  QList<QObject*> stale;
  for (QObject* child : searchWindow_->children()) {
    if (qobject_cast<ui::ViewAction*>(child) || qobject_cast<ui::TextAction*>(child))
      stale.append(child);
  }
  searchWindow_->load(QStringLiteral("QuickSearchView"),
                      viewProperties(searchWindow_.get(), {"submit", "close"}));
  for (QObject* child : stale) child->deleteLater();
  searchWindow_->present();
  linux_desktop::keepAboveOnEveryWorkspace(xDisplay(), searchWindow_->winId());
}

void KavrinDelegate::closeQuickSearch() {
  if (searchWindow_) searchWindow_->close();
}

void KavrinDelegate::submitSearch(const QString& query) {
  QString url = searchURL(query.trimmed());
  if (!url.isEmpty() && !query.trimmed().isEmpty()) openWithDesktop(url);
  closeQuickSearch();
}

std::optional<QString> KavrinDelegate::selectApplicationId() {
  return ApplicationChooser::choose(
      QCoreApplication::translate("TrayApplication", "Выберите приложение без автоисправления"));
}

QString KavrinDelegate::selectApplication() {
  return selectApplicationId().value_or(QString());
}

QString KavrinDelegate::convertText(const QString& text, QString* error, QString* errorName) {
  QString message;
  std::optional<QString> converted = LayoutServiceProvider::convertedText(text, &message);
  if (!converted) {
    if (error) *error = message;
    if (errorName) {
      *errorName = message == QCoreApplication::translate("LayoutServiceProvider",
                                                          LayoutServiceProvider::kNoTextMessage)
                       ? QStringLiteral("app.kavrin.Kavrin.Error.NoText")
                       : QStringLiteral("app.kavrin.Kavrin.Error.NothingToConvert");
    }
    return {};
  }
  return *converted;
}

void KavrinDelegate::convertSelection(
    std::function<void(const std::optional<QString>& failure)> done) {
  if (!selection_) {
    if (done) done(SelectionConversion::couldNotConvertMessage());
    return;
  }
  runConversionWhenKeysAreUp(monotonicSeconds() + kModifierWait, std::move(done));
}

void KavrinDelegate::runConversionWhenKeysAreUp(
    double deadline, std::function<void(const std::optional<QString>& failure)> done) {
  if (xDisplay() && linux_desktop::modifiersDown(xDisplay()) && monotonicSeconds() < deadline) {
    queue_.asyncAfter(0.01, [this, deadline, done = std::move(done)]() mutable {
      runConversionWhenKeysAreUp(deadline, std::move(done));
    });
    return;
  }
  // One more short turn of the loop first: an accessibility event of the focus that moved
  // just before the keys (already on its way, not yet handled) must decide the field.
  queue_.asyncAfter(kFocusSettle, [this, done = std::move(done)] {
    if (!selection_) {
      if (done) done(SelectionConversion::couldNotConvertMessage());
      return;
    }
    selection_->run([this, done](SelectionConversion::Outcome outcome) {
      if (!done) return;
      switch (outcome) {
        case SelectionConversion::Outcome::inPlace:
        case SelectionConversion::Outcome::throughClipboard:
          done(std::nullopt);
          break;
        case SelectionConversion::Outcome::busy:
          done(SelectionConversion::busyMessage());
          break;
        case SelectionConversion::Outcome::failed:
          done(selection_ ? selection_->failureMessage()
                          : SelectionConversion::couldNotConvertMessage());
          break;
      }
    });
  });
}

// ---------------------------------------------------------------------------------

namespace {

bool hasArgument(const std::vector<std::string>& args, std::string_view wanted) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == wanted) return true;
  }
  return false;
}

gboolean quitOnSignal(gpointer) {
  QCoreApplication::quit();
  return G_SOURCE_CONTINUE;
}

bool waylandDisplayNamed() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display && *display;
}

}  // namespace

std::optional<int> TrayApplication::runConvertSelection(const std::vector<std::string>& args) {
  // The commands for a keyboard shortcut of the desktop's own, where Kavrin's key is taken.
  QString method;
  if (hasArgument(args, "--convert-selection")) {
    method = QStringLiteral("ConvertSelection");
  } else if (hasArgument(args, "--quick-search")) {
    method = QStringLiteral("ShowQuickSearch");
  } else {
    return std::nullopt;
  }
  int argc = 1;
  char name[] = "kavrin";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  i18n::install();
  QString error;
  QString errorName;
  // The running application answers a conversion once it has ended (the clipboard path
  // waits about a second); quick search at once.
  if (!KavrinBusService::callRunning(method, &error, &errorName, 15000)) {
    if (errorName.startsWith(QLatin1String(KavrinBusService::kInterface) +
                             QLatin1String(".Error.")))
      std::cerr << "kavrin: " << error.toStdString() << "\n";
    else
      std::cerr << QCoreApplication::translate("TrayApplication", "kavrin: Kavrin не запущен (%1)")
                       .arg(error)
                       .toStdString()
                << '\n';
    return 1;
  }
  return 0;
}

int TrayApplication::run(int argc, char** argv) {
  const bool withX = linux_desktop::xDisplayNamed();
  if (!withX && !waylandDisplayNamed()) {
    std::cerr << "kavrin: the desktop application needs a display (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set)\n";
    return 1;
  }
  // A Wayland session without Xwayland: Qt's own Wayland platform (qt6-wayland).
  if (!withX && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "wayland");
  // Qt's tray item shows the application's name as its title; the window class keeps
  // the command's name as its instance ("kavrin"), which the desktop entry names.
  QApplication::setApplicationName(QStringLiteral("Kavrin"));
  // Flat views: the software scene graph draws them without loading a GL driver, which
  // keeps the resident size small while windows are closed.
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
    qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
  QApplication::setDesktopFileName(QStringLiteral("app.kavrin.Kavrin"));
  QApplication application(argc, argv);
  i18n::install();
  application.setQuitOnLastWindowClosed(false);
  QFont font(ui::StyleAssets::uiFamily());
  font.setPixelSize(13);
  QApplication::setFont(font);

  // One instance: the bus name decides. A second launch asks the first to reopen.
  KavrinDelegate* delegate = nullptr;
  KavrinBusService bus(KavrinBusService::Handlers{
      // On the service's thread: the conversion alone.
      [](const QString& text, QString* error, QString* name) {
        return KavrinDelegate::convertText(text, error, name);
      },
      [&delegate](int count) {
        if (delegate) delegate->serviceProvider().countConversions(count);
      },
      [&delegate](std::function<void(const std::optional<QString>&)> done) {
        if (delegate)
          delegate->convertSelection(std::move(done));
        else
          done(SelectionConversion::couldNotConvertMessage());
      },
      [&delegate] {
        if (delegate) delegate->applicationShouldHandleReopen();
      },
      [&delegate] {
        if (delegate) delegate->showQuickSearch();
      }});
  if (!bus.claim()) {
    QString error;
    if (KavrinBusService::callRunning(QStringLiteral("Reopen"), &error)) return 0;
    std::cerr << "kavrin: cannot reach the session bus or the running Kavrin ("
              << error.toStdString() << ")\n";
    return 1;
  }

  std::string why;
  std::unique_ptr<linux_desktop::LinuxDesktop> desktop;
  std::unique_ptr<linux_desktop::DisplaylessDesktop> displayless;
  if (withX) {
    desktop = linux_desktop::LinuxDesktop::open(&why);
    if (!desktop) {
      std::cerr << "kavrin: " << why << " (DISPLAY must name a running X server)\n";
      return 1;
    }
  } else {
    displayless = std::make_unique<linux_desktop::DisplaylessDesktop>();
    std::cerr << "kavrin: " << AppController::noX11DisplayText().toStdString() << '\n';
  }
  // The backend lives on GLib's default context; Qt's loop must be that same loop.
  if (!QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib")) {
    std::cerr << "kavrin: Qt does not run on the GLib main loop (QT_NO_GLIB is set)\n";
    return 1;
  }
  guint sources[] = {g_unix_signal_add(SIGINT, quitOnSignal, nullptr),
                     g_unix_signal_add(SIGTERM, quitOnSignal, nullptr),
                     g_unix_signal_add(SIGHUP, quitOnSignal, nullptr)};
  // The bus gone is a failure: the user unit starts the application again.
  SessionBusWatch sessionBus(SessionBusWatch::quitApplication);
  int status = 0;
  {
    auto app = desktop ? std::make_unique<KavrinDelegate>(*desktop)
                       : std::make_unique<KavrinDelegate>(*displayless);
    delegate = app.get();
    app->startUp();
    status = QApplication::exec();
    app->shutDown();
    delegate = nullptr;
  }  // the monitor stops, releasing the keys, before the desktop goes
  for (guint source : sources) g_source_remove(source);
  return status;
}

}  // namespace kavrin

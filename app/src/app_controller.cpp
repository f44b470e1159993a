// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/app_controller.h"

#include <QCoreApplication>
#include <utility>

#include "kavrin/app/autostart.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/ibus/ibus_state.h"
#include "kavrin/linux/buffered_preferences.h"
#include "kavrin/linux/displayless_desktop.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/layout_switchers.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/platform/identity.h"
#include "kavrin/platform/log.h"
#include "kavrin/platform/platform.h"
#include "kavrin/platform/preferences_domain.h"
#include "kavrin/platform/spell_checker.h"

namespace kavrin {

namespace {

// The preferences and autostart parts are dereferenced here, so both must be set when the
// constructor initialises settings_. It is handed the constructor's own desktop_ and parts_, which
// therefore have to be initialised before settings_.
AppSettings::Services storeServices(const AppController::Desktop& desktop,
                                    const AppController::Parts& parts) {
  return AppSettings::Services{*parts.preferences, desktop.accessibility,
                               desktop.layouts,    *parts.autostart,
                               parts.now,          parts.desktop};
}

// Same precondition for the spell checker: a null parts.spell would be dereferenced while monitor_
// is being built.
platform::Platform monitorPlatform(const AppController::Desktop& desktop,
                                   const AppController::Parts& parts) {
  return platform::Platform{desktop.accessibility, desktop.layouts, desktop.keys, desktop.workspace,
                            *parts.spell,          desktop.queue,   desktop.log};
}

AppSettings::DesktopActions linuxDesktopActions(linux_desktop::LinuxDesktop& desktop) {
  namespace ld = linux_desktop;
  AppSettings::DesktopActions actions;
  // Holds the desktop by reference and runs at every refresh of the settings, so the desktop must
  // outlive the controller.
  actions.read = [&desktop] {
    AppSettings::DesktopIntegration state;
    ld::LayoutSwitchKind kind = desktop.layouts().switchKind();
    ld::GnomeExtensionState extension;
    // The extension is asked only on the two GNOME kinds, and its answer then decides between
    // them: a desktop that reports gnomeShortcut while the extension answers is shown as
    // gnomeExtension, and the reverse when it is silent. On other desktops `extension` keeps its
    // defaults.
    if (kind == ld::LayoutSwitchKind::gnomeExtension ||
        kind == ld::LayoutSwitchKind::gnomeShortcut) {
      extension = ld::gnomeExtensionState();
      kind = extension.answering ? ld::LayoutSwitchKind::gnomeExtension
                                 : ld::LayoutSwitchKind::gnomeShortcut;
    }
    state.layoutSwitch =
        QString::fromUtf8(ld::layoutSwitchName(kind).data(),
                          static_cast<qsizetype>(ld::layoutSwitchName(kind).size()));
    state.waylandSession = ld::isWaylandSession();
    state.layoutExtensionOffered =
        extension.shellRunning && extension.installed && !extension.answering;
    const ld::GnomeInputSourcesState sources = ld::gnomeInputSourcesState();
    state.inputSourceOffered = sources.available && extension.shellRunning;
    state.inputSourceAdded = sources.hasKavrin;
    const ibus::IbusState engine = ibus::readIbusState();
    state.inputSourceSelected = engine.selected;
    return state;
  };
  actions.enableLayoutExtension = [] { return ld::enableGnomeExtension(); };
  actions.addInputSource = [] { return ld::addKavrinToGnomeInputSources(); };
  return actions;
}

// Without an X display nothing of X11 is asked: the layouts are the desktop's and the
// input method's, and the dashboard offers the input source where GNOME takes one.
AppSettings::DesktopActions displaylessDesktopActions() {
  namespace ld = linux_desktop;
  // enableLayoutExtension is not set here, so AppSettings::enableLayoutExtension() answers false
  // without a display.
  AppSettings::DesktopActions actions;
  actions.read = [] {
    AppSettings::DesktopIntegration state;
    const ld::GnomeExtensionState extension = ld::gnomeExtensionState();
    state.waylandSession = true;
    state.noX11Display = true;
    const ld::GnomeInputSourcesState sources = ld::gnomeInputSourcesState();
    state.inputSourceOffered = sources.available && extension.shellRunning;
    state.inputSourceAdded = sources.hasKavrin;
    state.inputSourceSelected = ibus::readIbusState().selected;
    return state;
  };
  actions.addInputSource = [] { return ld::addKavrinToGnomeInputSources(); };
  return actions;
}

// Does not set `desktop`; both factories do so before they construct the controller.
AppController::Parts linuxParts() {
  AppController::Parts parts;
  parts.spell = std::make_unique<linux_desktop::HunspellSpellChecker>();
  // Answered from memory and written behind, off the thread that holds keys.
  parts.preferences = std::make_unique<linux_desktop::BufferedPreferencesFactory>();
  parts.autostart = std::make_unique<XdgAutostart>();
  parts.sounds = std::make_unique<SystemSoundPlayer>();
  return parts;
}

}  // namespace

AppController::AppController(Desktop desktop, Parts parts, Options options, QObject* parent)
    : QObject(parent),
      desktop_(desktop),
      options_(std::move(options)),
      parts_(std::move(parts)),
      settings_(storeServices(desktop_, parts_)),
      monitor_(monitorPlatform(desktop_, parts_)),
      self_(std::make_shared<AppController*>(this)) {
  // The first word should not wait for a dictionary to load while its key is held.
  if (!options_.preloadDictionaries.empty()) parts_.spell->prepare(options_.preloadDictionaries);
}

// stop() runs first, while settings_ and monitor_ still exist. Clearing the shared pointer then
// makes queued work do nothing, even where a block has kept the shared_ptr alive.
AppController::~AppController() {
  stop();
  *self_ = nullptr;
}

std::unique_ptr<AppController> AppController::forLinuxDesktop(linux_desktop::LinuxDesktop& desktop,
                                                              Options options) {
  Parts parts = linuxParts();
  // The actions are set before construction because the AppSettings constructor already reads the
  // desktop through them.
  parts.desktop = linuxDesktopActions(desktop);
  Desktop services{desktop.accessibility(), desktop.layouts(), desktop.keys(),
                   desktop.workspace(),     desktop.queue(),   desktop.log()};
  return std::make_unique<AppController>(services, std::move(parts), std::move(options));
}

std::unique_ptr<AppController> AppController::forDisplaylessDesktop(
    linux_desktop::DisplaylessDesktop& desktop, Options options) {
  Parts parts = linuxParts();
  parts.desktop = displaylessDesktopActions();
  // Only the input method decides words here, in its own process.
  options.noX11Display = true;
  // An empty list makes the constructor skip its prepare() call, so no dictionary is loaded for a
  // monitor that syncStatus() never starts.
  options.preloadDictionaries.clear();
  Desktop services{desktop.accessibility(), desktop.layouts(), desktop.keys(),
                   desktop.workspace(),     desktop.queue(),   desktop.log()};
  return std::make_unique<AppController>(services, std::move(parts), std::move(options));
}

QString AppController::monitorStartFailureText() {
  return QCoreApplication::translate(
      "AppController",
      "Не удалось запустить исправление: другая программа удерживает Пробел или Enter.");
}

QString AppController::waylandSessionText() {
  return QCoreApplication::translate(
      "AppController",
      "Сеанс Wayland: монитор набора видит только окна X11 (Xwayland). В окнах Wayland слова "
      "исправляет метод ввода Kavrin (IBus): добавьте «Kavrin» в источники ввода.");
}

QString AppController::noX11DisplayText() {
  return QCoreApplication::translate(
      "AppController",
      "Нет дисплея X11: монитор набора выключен. В окнах Wayland слова исправляет метод ввода "
      "Kavrin (IBus): добавьте «Kavrin» в источники ввода и выберите его.");
}

void AppController::installCallbacks() {
  // The monitor lives inside the controller, so its callbacks can never outlive it; work
  // they queue can, and checks first.
  std::weak_ptr<AppController*> self = self_;
  // The callbacks ask settings_ each time they run, so a changed choice takes effect at the next
  // call without installing them again.
  monitor_.isEnabled = [this] { return settings_.enabled(); };
  monitor_.searchEnabled = [this] { return settings_.searchEnabled(); };
  // Between the selected languages whose layouts are there (all of them, normally).
  monitor_.enabledLanguages = [this] {
    // For example, with English, Russian and a third language selected and the third layout
    // missing, the monitor gets English and Russian. With only English usable it gets all three,
    // since correction needs a pair.
    return settings_.usableLanguages().size() >= 2 ? settings_.usableLanguages()
                                                   : settings_.selectedLanguages();
  };
  monitor_.customWords = [this] { return settings_.customWordsByLanguage(); };
  // An application without an identifier is never ignored. Identifiers are compared
  // case-sensitively against the excluded list.
  monitor_.shouldIgnoreApplication = [this](const std::optional<std::string>& identifier) {
    return identifier && settings_.excludedAppIDs().contains(QString::fromStdString(*identifier));
  };
  monitor_.playSound = [this] {
    if (settings_.soundEnabled() && parts_.sounds) parts_.sounds->play(settings_.soundName());
  };
  // `this` serves the immediate call, `self` the queued one: by the time the block runs the
  // controller may be gone. Queuing also keeps the store update out of the monitor's callback.
  monitor_.didCorrect = [this, self] {
    desktop_.queue.async([self] {
      if (auto owner = self.lock(); owner && *owner) (*owner)->settings_.recordCorrection();
    });
  };
  monitor_.showSearch = [this] {
    if (showSearch) showSearch();
  };
  monitor_.undoKeyEnabled = [this] { return settings_.undoKeyEnabled(); };
  monitor_.learnFromUndo = [this] { return settings_.learnFromUndo(); };
  // Written after the key is released: the store writes a file.
  monitor_.learnWord = [this, self](KeyboardLanguage language, const std::u16string& word) {
    // The word is copied into the block, as the caller's reference may no longer be valid when it
    // runs.
    desktop_.queue.async([self, language, word] {
      if (auto owner = self.lock(); owner && *owner)
        (*owner)->settings_.addCustomWord(language, word);
    });
  };
}

void AppController::start() {
  // Repeated calls do nothing; a second timer or subscription would otherwise be added that stop()
  // could not end.
  if (started_) return;
  started_ = true;
  installCallbacks();
  std::weak_ptr<AppController*> self = self_;
  // The sync is queued, so it runs after the setter that changed the flag has finished. started_
  // is checked again inside because stop() may have come between.
  enabledSubscription_ = connect(&settings_, &AppSettings::enabledChanged, this, [this, self] {
    desktop_.queue.async([self] {
      if (auto owner = self.lock(); owner && *owner && (*owner)->started_) (*owner)->syncStatus();
    });
  });
  syncStatus();
  timer_ = desktop_.queue.scheduledRepeatingTimer(kStatusInterval, [this] { syncStatus(); });
}

void AppController::stop() {
  if (!started_) return;
  started_ = false;
  // The timer and the subscription end before the monitor stops; either could otherwise call
  // syncStatus() and start it again. The timer holds a bare `this`, so it must not outlive this
  // call.
  desktop_.queue.invalidate(timer_);
  timer_ = {};
  disconnect(enabledSubscription_);
  monitor_.stop();
  settings_.updateMonitorStatus(false, std::nullopt);
  assignStatus(Status::stopped);
}

// The first reason that holds wins, and the order is what the user sees: with correction switched
// off on a machine without X11 the status is `disabled`, not `noX11Display`. Accessibility and
// layouts come last, so they are not consulted without a display.
std::optional<AppController::Status> AppController::reasonNotToRun() const {
  if (!settings_.onboardingComplete() && !options_.onboardingCountsAsDone) {
    return Status::onboardingIncomplete;
  }
  if (!settings_.enabled()) return Status::disabled;
  if (options_.noX11Display) return Status::noX11Display;
  if (!settings_.accessibilityGranted()) return Status::noAccessibility;
  if (!settings_.layoutsReady()) return Status::noLayouts;
  return std::nullopt;
}

void AppController::syncStatus() {
  // Refreshed before the decision, since reasonNotToRun() reads the accessibility and layout flags
  // that refreshSystemStatus() sets.
  settings_.refreshActiveInputLanguage();
  settings_.refreshSystemStatus();
  if (std::optional<Status> reason = reasonNotToRun()) {
    monitor_.stop();
    // Only the missing display carries a text for the user; any other reason clears an earlier
    // issue, such as a failed start.
    settings_.updateMonitorStatus(false, *reason == Status::noX11Display
                                             ? std::optional<QString>(noX11DisplayText())
                                             : std::nullopt);
    assignStatus(*reason);
    return;
  }
  // Called again on every sync that finds no reason against it, also while the monitor runs, so a
  // start that failed is tried again at the next timer tick.
  bool running = monitor_.start();
  if (running) prepareDictionaries();
  // Optional: another program (a window manager's menu) may own it; asked each time.
  settings_.updateSearchShortcutAvailable(!running || desktop_.keys.claimSearchShortcut());
  settings_.updateMonitorStatus(
      running, running ? std::nullopt : std::optional<QString>(monitorStartFailureText()));
  assignStatus(running ? Status::running : Status::cannotStart);
}

// The dictionaries of every selected language load in the background once the monitor
// runs, so no boundary key waits for one; asking again costs nothing.
void AppController::prepareDictionaries() {
  std::vector<std::string> identifiers;
  for (KeyboardLanguage language : settings_.selectedLanguages()) {
    if (auto identifier = monitor_.dictionaryIdentifier(language))
      identifiers.push_back(*identifier);
  }
  parts_.spell->prepare(identifiers);
}

void AppController::assignStatus(Status status) {
  // syncStatus() comes here on every tick, so without this check listeners would be signalled and
  // the log line repeated each time.
  if (status == status_) return;
  status_ = status;
  if (status == Status::noX11Display) {
    desktop_.log.write({std::string(platform::kReverseDNSPrefix) + ".app", "AppController"},
                       platform::LogLevel::defaultLevel,
                       "no X display: the typing monitor is off; the Kavrin input method (IBus) "
                       "corrects words in Wayland windows");
  }
  emit statusChanged(status);
}

}  // namespace kavrin

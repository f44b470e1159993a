#include "kavrin/app/headless.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/login_item.h"
#include "kavrin/app/sound_player.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/json_preferences.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/monitor/input_sources.h"

namespace kavrin {
namespace {

constexpr const char* kMonitorStartFailure =
    "Не удалось запустить наблюдение. Выключите и снова включите доступ macOS.";
constexpr const char* kDefaultSearchBase = "https://www.google.com/search";
constexpr double kStatusInterval = 2.0;

bool hasArgument(const std::vector<std::string>& args, std::string_view wanted) {
  return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), wanted) != args.end();
}

// An input-source service with no list at all: what the diagnostic sees without a display.
class NoInputSources final : public platform::InputSourceService {
 public:
  std::optional<std::vector<platform::InputSource>> createInputSourceList(bool) override {
    return std::nullopt;
  }
  platform::InputSource copyCurrentKeyboardInputSource() override { return {}; }
  std::optional<std::string> inputSourceID(const platform::InputSource&) override { return {}; }
  std::optional<std::string> inputSourceType(const platform::InputSource&) override { return {}; }
  std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const platform::InputSource&) override {
    return std::nullopt;
  }
  bool selectInputSource(const platform::InputSource&) override { return false; }
};

// Why the monitor is not running, for the one line printed when that changes.
enum class State { unknown, running, cannotStart, disabled, noAccessibility, noLayouts };

class HeadlessApp {
 public:
  HeadlessApp(linux_desktop::LinuxDesktop& desktop, bool enable)
      : desktop_(desktop),
        settings_(AppSettings::Services{prefs_, desktop.accessibility(), desktop.inputSources(),
                                        loginItem_}),
        monitor_(desktop.platform(spell_)) {
    // The first word should not wait for a dictionary to load while its key is held.
    spell_.preload({"en_US", "ru_RU"});
    if (enable) settings_.setEnabled(true);
    installCallbacks();
    QObject::connect(&settings_, &AppSettings::enabledChanged, [this] {
      desktop_.queue().async([this] { syncStatus(); });
    });
    syncStatus();
    timer_ = desktop_.queue().scheduledRepeatingTimer(kStatusInterval, [this] { syncStatus(); });
  }

  ~HeadlessApp() {
    desktop_.queue().invalidate(timer_);
    QObject::disconnect(&settings_, &AppSettings::enabledChanged, nullptr, nullptr);
    monitor_.stop();
  }

 private:
  void installCallbacks() {
    monitor_.isEnabled = [this] { return settings_.enabled(); };
    monitor_.searchEnabled = [this] { return settings_.searchEnabled(); };
    monitor_.enabledLanguages = [this] { return settings_.selectedLanguages(); };
    monitor_.customWords = [this] { return settings_.customWordsByLanguage(); };
    monitor_.shouldIgnoreApplication = [this](const std::optional<std::string>& identifier) {
      return identifier && settings_.excludedAppIDs().contains(QString::fromStdString(*identifier));
    };
    monitor_.playSound = [this] {
      if (settings_.soundEnabled()) sounds_.play(settings_.soundName());
    };
    monitor_.didCorrect = [this] { desktop_.queue().async([this] { settings_.recordCorrection(); }); };
    monitor_.showSearch = [] { openQuickSearch(); };
  }

  static void openQuickSearch() {
    // Started directly, without a shell: the address is one argument, never a command.
    QProcess::startDetached("xdg-open", {QString::fromStdString(Headless::quickSearchURL())});
  }

  void syncStatus() {
    settings_.refreshActiveInputLanguage();
    settings_.refreshSystemStatus();
    State state;
    if (!settings_.enabled()) {
      state = State::disabled;
    } else if (!settings_.accessibilityGranted()) {
      state = State::noAccessibility;
    } else if (!settings_.layoutsReady()) {
      state = State::noLayouts;
    } else {
      state = State::unknown;
    }
    if (state == State::unknown) {
      bool running = monitor_.start();
      if (running) prepareDictionaries();
      // Optional: another program (a window manager's menu) may own it; asked each time.
      settings_.updateSearchShortcutAvailable(!running || desktop_.tap().claimSearchShortcut());
      settings_.updateMonitorStatus(running, running ? std::nullopt
                                                     : std::optional<QString>(kMonitorStartFailure));
      state = running ? State::running : State::cannotStart;
    } else {
      monitor_.stop();
      settings_.updateMonitorStatus(false, std::nullopt);
    }
    report(state);
    reportSearchShortcut();
  }

  void reportSearchShortcut() {
    bool available = settings_.searchShortcutAvailable();
    if (available == reportedShortcut_) return;
    reportedShortcut_ = available;
    std::printf(available ? "Alt+Space opens quick search again.\n"
                          : "Alt+Space is taken by another program: quick search is off until it is free.\n");
    std::fflush(stdout);
  }

  // The dictionaries of every selected language load in the background once the monitor
  // runs, so no boundary key waits for one; asking again costs nothing.
  void prepareDictionaries() {
    std::vector<std::string> identifiers;
    for (KeyboardLanguage language : settings_.selectedLanguages()) {
      if (auto identifier = monitor_.dictionaryIdentifier(language)) identifiers.push_back(*identifier);
    }
    spell_.prepare(identifiers);
  }

  void report(State state) {
    if (state == reported_) return;
    reported_ = state;
    switch (state) {
      case State::running:
        std::printf("Kavrin is correcting typing (layouts %s).\n",
                    settings_.selectedLanguageSummary().toStdString().c_str());
        break;
      case State::cannotStart:
        std::printf("%s\n", kMonitorStartFailure);
        break;
      case State::disabled:
        std::printf("Kavrin is paused: correction is switched off (kavrin --headless --enable).\n");
        break;
      case State::noAccessibility:
        std::printf("Kavrin is waiting for the desktop's accessibility to be switched on.\n");
        break;
      case State::noLayouts:
        std::printf("Kavrin is waiting for keyboard layouts: %s.\n",
                    settings_.selectedLanguageSummary().toStdString().c_str());
        break;
      case State::unknown:
        break;
    }
    std::fflush(stdout);
  }

  linux_desktop::LinuxDesktop& desktop_;
  linux_desktop::HunspellSpellChecker spell_;
  linux_desktop::JsonPreferencesFactory prefs_;
  AutostartLoginItem loginItem_;
  SystemSoundPlayer sounds_;
  AppSettings settings_;
  EventMonitor monitor_;
  platform::Timer timer_;
  State reported_ = State::unknown;
  bool reportedShortcut_ = true;
};

// SIGINT, SIGTERM and SIGHUP end the event loop from the loop itself: the handler only
// writes a byte, the loop reads it and quits, and the monitor is stopped on the way out.
int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
  char byte = 1;
  [[maybe_unused]] auto written = write(gSignalPipe[1], &byte, 1);
}

class QuitOnSignals {
 public:
  QuitOnSignals() {
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
      char buffer[16];
      while (read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
      }
      QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  }
  ~QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    notifier_.reset();
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
  }

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

const char* Headless::monitorStartFailureText() { return kMonitorStartFailure; }

std::string Headless::quickSearchURL() {
  std::string base = kDefaultSearchBase;
  if (const char* custom = std::getenv("KAVRIN_SEARCH_URL")) {
    std::string_view value(custom);
    // Only web addresses: anything else (a file, a scheme handler) is not a search page.
    bool web = value.rfind("https://", 0) == 0 || value.rfind("http://", 0) == 0;
    bool plain = value.find_first_of(" \t\n\r?#") == std::string_view::npos;
    if (web && plain) base = std::string(value);
  }
  return base + "?q=";
}

std::optional<int> Headless::runDiagnose(const std::vector<std::string>& args, std::ostream& out) {
  if (!hasArgument(args, "--diagnose")) return std::nullopt;
  auto desktop = linux_desktop::LinuxDesktop::open();
  if (!desktop) {
    NoInputSources none;
    out << InputSources(none).diagnostic() << '\n'
        << "accessibilityGranted=false\n"
        << "frontmost=unknown\n";
    return 0;
  }
  out << InputSources(desktop->inputSources()).diagnostic() << '\n';
  out << "accessibilityGranted=" << (desktop->accessibility().isProcessTrusted() ? "true" : "false")
      << '\n';
  auto front = desktop->workspace().frontmostApplication();
  out << "frontmost="
      << (front && front->bundleIdentifier ? *front->bundleIdentifier : std::string("unknown"))
      << '\n';
  return 0;
}

std::optional<int> Headless::run(const std::vector<std::string>& args) {
  if (!hasArgument(args, "--headless")) return std::nullopt;
  std::string error;
  auto desktop = linux_desktop::LinuxDesktop::open(&error);
  if (!desktop) {
    std::fprintf(stderr, "kavrin: %s (DISPLAY must name a running X server)\n", error.c_str());
    return 1;
  }
  int argc = 1;
  char name[] = "kavrin";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName("kavrin");
  QuitOnSignals quitOnSignals;
  int status = 0;
  {
    HeadlessApp app(*desktop, hasArgument(args, "--enable"));
    status = QCoreApplication::exec();
  }  // the monitor stops here, releasing the keys, before the desktop goes
  return status;
}

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/headless.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string_view>

#include "kavrin/app/app_controller.h"
#include "kavrin/app/app_settings.h"
#include "kavrin/app/session_bus_watch.h"
#include "kavrin/app/translations.h"
#include "kavrin/cli/front.h"
#include "kavrin/ibus/ibus_state.h"
#include "kavrin/linux/layout_switchers.h"
#include "kavrin/linux/linux_desktop.h"

namespace kavrin {
namespace {

// Runs the correction without windows, reporting to the terminal. The run method opens the
// desktop, builds the Qt application and the controller, and stays in the event loop until
// something asks it to quit. Status changes reach standard output through signal connections, and
// process signals reach the loop through a global pipe. Objects are declared in dependency order,
// so their reverse destruction takes down the printer, then the controller, then the signal
// handling, and the desktop last.
constexpr const char* kDefaultSearchBase = "https://www.google.com/search";

// The first element is the program name and is skipped; an empty list starts at its own end, since
// stepping one past it would be undefined.
bool hasArgument(const std::vector<std::string>& args, std::string_view wanted) {
  return std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), wanted) != args.end();
}

// Prints one line each time the controller's status changes; that is all the windowless
// mode adds to the application's wiring.
class StatusPrinter {
 public:
  explicit StatusPrinter(AppController& controller) : controller_(controller) {
    connection_ = QObject::connect(&controller, &AppController::statusChanged,
                                   [this](AppController::Status status) { print(status); });
    shortcut_ =
        QObject::connect(&controller.settings(), &AppSettings::searchShortcutAvailableChanged,
                         [this] { printSearchShortcut(); });
  }
  // This class is not a QObject, so Qt would not drop the lambdas with it: they hold this and must
  // be disconnected by handle while the controller can still emit.
  ~StatusPrinter() {
    QObject::disconnect(connection_);
    QObject::disconnect(shortcut_);
  }
  // A copy would share the connection handles, and destroying it would silence the original.
  StatusPrinter(const StatusPrinter&) = delete;
  StatusPrinter& operator=(const StatusPrinter&) = delete;

 private:
  void print(AppController::Status status) {
    const AppSettings& settings = controller_.settings();
    switch (status) {
      case AppController::Status::running:
        std::printf(wayland_ ? "Kavrin is correcting typing in X11 windows only (layouts %s).\n"
                             : "Kavrin is correcting typing (layouts %s).\n",
                    settings.selectedLanguageSummary().toStdString().c_str());
        break;
      case AppController::Status::cannotStart:
        std::printf("Kavrin cannot start correcting: %s\n",
                    AppController::monitorStartFailureText().toStdString().c_str());
        break;
      case AppController::Status::noX11Display:
        std::printf("Kavrin cannot correct typing here: %s\n",
                    AppController::noX11DisplayText().toStdString().c_str());
        break;
      case AppController::Status::disabled:
        std::printf("Kavrin is paused: correction is switched off (kavrin --headless --enable).\n");
        break;
      case AppController::Status::noAccessibility:
        std::printf("Kavrin is waiting for the desktop's accessibility to be switched on.\n");
        break;
      case AppController::Status::noLayouts:
        std::printf("Kavrin is waiting for keyboard layouts: %s.\n",
                    settings.selectedLanguageSummary().toStdString().c_str());
        break;
      case AppController::Status::onboardingIncomplete:
      // These two states print nothing.
      case AppController::Status::stopped:
        return;
    }
    // Standard output is fully buffered when it goes to a pipe or a file, so without the flush a
    // line could sit unseen for as long as the process runs.
    std::fflush(stdout);
  }

  void printSearchShortcut() {
    std::printf(
        controller_.settings().searchShortcutAvailable()
            ? "Alt+Space opens quick search again.\n"
            : "Alt+Space is taken by another program: quick search is off until it is free.\n");
    std::fflush(stdout);
  }

  AppController& controller_;
  // Read once, before the constructor body connects the lambdas that use it.
  const bool wayland_ = linux_desktop::isWaylandSession();
  QMetaObject::Connection connection_;
  QMetaObject::Connection shortcut_;
};

void openQuickSearch() {
  // Started directly, without a shell: the address is one argument, never a command.
  QProcess::startDetached("xdg-open", {QString::fromStdString(Headless::quickSearchURL())});
}

// SIGINT, SIGTERM and SIGHUP end the event loop from the loop itself: the handler only
// writes a byte, the loop reads it and quits, and the monitor is stopped on the way out.
int gSignalPipe[2] = {-1, -1};

// Only write is called, as it is async-signal-safe. If the pipe is full the byte is lost
// harmlessly, because the bytes already waiting will wake the loop.
void onSignal(int) {
  char byte = 1;
  [[maybe_unused]] auto written = write(gSignalPipe[1], &byte, 1);
}

// Needs a live QCoreApplication for its notifier, and only one instance at a time, because the
// pipe is global.
class QuitOnSignals {
 public:
  QuitOnSignals() {
    // Non-blocking mode keeps the handler from hanging on a full pipe and lets the draining loop
    // below end. If no pipe can be made, the signals keep the action they had.
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
      char buffer[16];
      // Empties the pipe, or the notifier would fire again: with 20 bytes waiting, the reads give
      // 16, then 4, then -1.
      while (read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
      }
      QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  }
  // The handlers go first so that no signal writes to a closed descriptor, and the notifier goes
  // before the descriptor it watches.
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

// The prefix test is case-sensitive, and an unset or refused value leaves the default. An accepted
// value ending in /find comes back ending in /find?q=, with the query left empty.
std::string Headless::quickSearchURL() {
  std::string base = kDefaultSearchBase;
  if (const char* custom = std::getenv("KAVRIN_SEARCH_URL")) {
    std::string_view value(custom);
    // Only web addresses: anything else (a file, a scheme handler) is not a search page.
    bool web = value.rfind("https://", 0) == 0 || value.rfind("http://", 0) == 0;
    // A "?" or "#" already in the value would put the appended "?q=" inside an existing query or
    // fragment.
    bool plain = value.find_first_of(" \t\n\r?#") == std::string_view::npos;
    if (web && plain) base = std::string(value);
  }
  return base + "?q=";
}

std::optional<int> Headless::runDiagnose(const std::vector<std::string>& args, std::ostream& out) {
  return cli::runDiagnose(args, out);
}

// Gives no value without --headless, so the caller can try the next mode; 1 when the desktop
// cannot be opened; otherwise the event loop's exit code.
std::optional<int> Headless::run(const std::vector<std::string>& args) {
  if (!hasArgument(args, "--headless")) return std::nullopt;
  std::string error;
  auto desktop = linux_desktop::LinuxDesktop::open(&error);
  const bool wayland = linux_desktop::isWaylandSession();
  if (!desktop) {
    std::fprintf(stderr, "kavrin: %s (DISPLAY must name a running X server)\n", error.c_str());
    if (wayland)
      std::fprintf(stderr, "%s\n", AppController::waylandSessionText().toStdString().c_str());
    return 1;
  }
  // QCoreApplication keeps references to these, so they must outlive it.
  int argc = 1;
  char name[] = "kavrin";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  i18n::install();
  QCoreApplication::setApplicationName("kavrin");
  QuitOnSignals quitOnSignals;
  SessionBusWatch bus(SessionBusWatch::quitApplication);
  int status = 0;
  {
    AppController::Options options;
    options.onboardingCountsAsDone = true;
    std::unique_ptr<AppController> controller = AppController::forLinuxDesktop(*desktop, options);
    controller->showSearch = openQuickSearch;
    // Connected before start, so the first status change is printed too.
    StatusPrinter printer(*controller);
    if (hasArgument(args, "--enable")) controller->settings().setEnabled(true);
    if (wayland) {
      std::printf("%s\n", AppController::waylandSessionText().toStdString().c_str());
      std::fflush(stdout);
    }
    controller->start();
    // A signal that came before this point is not lost: its byte waits in the pipe until the loop
    // runs. Quitting that way gives 0.
    status = QCoreApplication::exec();
  }  // the monitor stops here, releasing the keys, before the desktop goes
  return status;
}

}  // namespace kavrin

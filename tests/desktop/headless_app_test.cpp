// SPDX-License-Identifier: GPL-3.0-or-later
// The `kavrin` executable on a live private desktop: --diagnose from the real backend,
// and --headless correcting a real GTK field, then ending cleanly on a signal with the
// keys released.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kavrin/linux/linux_desktop.h"
#include "kavrin/platform/keys.h"
#include "support/live_desktop.h"

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;

std::string kavrinPath() {
  return std::string(KAVRIN_BINARY_DIR) + "/app/kavrin";
}

// Runs a command to its end and answers its standard output.
std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class HeadlessApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktopReady()) GTEST_SKIP() << desktopFailure();
    if (!std::filesystem::exists(kavrinPath())) GTEST_SKIP() << "kavrin is not built";
  }
};

// Reads lines from a child's output until `count` lines came or the time is up.
std::string readLines(int fd, int count, std::chrono::seconds timeout) {
  std::string text;
  pollfd p{fd, POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::count(text.begin(), text.end(), '\n') < count &&
         std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 100) > 0) {
      char buffer[512];
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return text;
}

// `kavrin --headless ARGS` with a store of its own, its output read line by line.
class HeadlessRun {
 public:
  explicit HeadlessRun(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    char folder[] = "/tmp/kavrin-headless-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    config_ = folder_ + "/config";
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err[1], 2);
      setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>("kavrin"), const_cast<char*>("--headless")};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(kavrinPath().c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~HeadlessRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  std::string lines(int count, std::chrono::seconds timeout) {
    return readLines(out_, count, timeout);
  }
  std::string errors(std::chrono::seconds timeout) { return readLines(err_, 1, timeout); }
  // Everything written to standard error so far, without waiting.
  std::string errorsSoFar() {
    std::string text;
    pollfd p{err_, POLLIN, 0};
    char buffer[4096];
    ssize_t n = 0;
    while (poll(&p, 1, 0) > 0 && (n = read(err_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  // The exit status once it ends by itself within `timeout`; -2 when it still runs.
  int exitStatus(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -2;
  }
  int stop() {
    kill(pid_, SIGTERM);
    return exitStatus(5s);
  }
  const std::string& config() const { return config_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string folder_;
  std::string config_;
};

TEST_F(HeadlessApp, DiagnoseReportsTheRealDesktop) {
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);
  std::string out = capture(kavrinPath() + " --diagnose");
  EXPECT_EQ(out.substr(0, out.find('\n')),
            "current=en; kavrinInstalled=false; kavrinSelected=false; available=xkb:us:en, "
            "xkb:ru:ru");
  EXPECT_NE(out.find("\naccessibilityGranted=true\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nfrontmost="), std::string::npos) << out;
  EXPECT_EQ(out.find("frontmost=unknown"), std::string::npos) << out;
}

TEST_F(HeadlessApp, CorrectsAndEndsCleanlyOnSigterm) {
  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);

  // A store of its own: the word the undo key teaches must not stay for the next run.
  char folder[] = "/tmp/kavrin-headless-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string config = std::string(folder) + "/config";

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    execl(kavrinPath().c_str(), "kavrin", "--headless", "--enable", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + 15s;
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 100) > 0) {
      char buffer[512];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
  }
  EXPECT_EQ(line.rfind("Kavrin is correcting typing", 0), 0u) << line;

  keyboard.type("ghbdtn");
  keyboard.space();
  std::string seen;
  for (int i = 0; i < 300 && seen != "привет "; ++i) {
    seen = app.text("entry");
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(seen, "привет ");

  // Pause right after it takes the correction back.
  keyboard.tap(platform::x11Keycode(platform::key::kPause));
  for (int i = 0; i < 300 && seen != "ghbdtn "; ++i) {
    seen = app.text("entry");
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(seen, "ghbdtn ");

  auto asked = std::chrono::steady_clock::now();
  kill(pid, SIGTERM);
  int status = 0;
  pid_t done = 0;
  while (done == 0 && std::chrono::steady_clock::now() - asked < 5s) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(5ms);
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "kavrin did not end on SIGTERM";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(out[0]);
  std::filesystem::remove_all(folder);

  // The keys are free again: another program can take them.
  auto desktop = linux_desktop::LinuxDesktop::open();
  ASSERT_TRUE(desktop);
  EXPECT_TRUE(desktop->keys().start(
      [](const platform::PressedKey&) { return platform::KeyVerdict::pass; }));
  desktop->keys().stop();
}

// Another program holds the boundary keys: the monitor cannot start, which is said once;
// when the keys are free again the next status refresh starts it.
TEST_F(HeadlessApp, SaysWhenTheMonitorCannotStartAndStartsOnceItCan) {
  auto holder = linux_desktop::LinuxDesktop::open();
  ASSERT_TRUE(holder);
  ASSERT_TRUE(
      holder->keys().start([](const platform::PressedKey&) { return platform::KeyVerdict::pass; }));

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    execl(kavrinPath().c_str(), "kavrin", "--headless", "--enable", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string first = readLines(out[0], 1, 15s);
  // The state, not its wording.
  EXPECT_EQ(first.rfind("Kavrin cannot start correcting", 0), 0u) << first;

  holder->keys().stop();
  std::string second = readLines(out[0], 1, 5s);
  EXPECT_EQ(second.rfind("Kavrin is correcting typing", 0), 0u) << second;

  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(out[0]);
}

// A FIFO where the settings file should be: start-up does not wait in open() for a
// writer, the FIFO is set aside untouched, and SIGTERM still ends the program.
TEST_F(HeadlessApp, AFifoInPlaceOfTheSettingsFileNeitherBlocksNorIsLost) {
  char folder[] = "/tmp/kavrin-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path config = std::filesystem::path(folder) / "config";
  std::filesystem::create_directories(config / "kavrin");
  ASSERT_EQ(mkfifo((config / "kavrin" / "app.kavrin.json").c_str(), 0600), 0);

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    execl(kavrinPath().c_str(), "kavrin", "--headless", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Correction starts switched off on a store that had to start empty.
  std::string first = readLines(out[0], 1, 15s);
  EXPECT_EQ(first.rfind("Kavrin is paused", 0), 0u) << first;

  kill(pid, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 1000 && done == 0; ++i) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(5ms);
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "kavrin did not end on SIGTERM";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(out[0]);

  int fifos = 0;
  for (const auto& entry : std::filesystem::directory_iterator(config / "kavrin")) {
    if (entry.path().filename().string().rfind("app.kavrin.json.corrupt-", 0) == 0)
      fifos += std::filesystem::is_fifo(entry.symlink_status());
  }
  EXPECT_EQ(fifos, 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(config / "kavrin" / "app.kavrin.json"));
  std::filesystem::remove_all(folder);
}

// Pause takes back the text and the layout, in the product as in the monitor: in a GTK
// and a Qt field, the correction and the conversion of the last word alike.
TEST_F(HeadlessApp, PauseTakesBackTheLayoutAsWellAsTheText) {
  HeadlessRun kavrin({"--enable"});
  std::string first = kavrin.lines(1, 15s);
  ASSERT_EQ(first.rfind("Kavrin is correcting typing", 0), 0u) << first;
  // A word taken back is learned, so each field gets a word of its own.
  struct Case {
    Toolkit toolkit;
    const char* typed;
    const char* corrected;
    std::vector<std::pair<const char*, const char*>> atOnce;  // typed, corrected
  } cases[] = {{Toolkit::gtk,
                "ghbdtn",
                "привет",
                {{"gjujlf", "погода"},
                 {"vjkjrj", "молоко"},
                 {"ljhjuf", "дорога"},
                 {"vfibyf", "машина"},
                 {"ujhjl", "город"},
                 {"irjkf", "школа"}}},
               {Toolkit::qt,
                "cjkywt",
                "солнце",
                {{"rybuf", "книга"},
                 {"ytltkz", "неделя"},
                 {"dtxth", "вечер"},
                 {"gtcyz", "песня"},
                 {"ekbwf", "улица"},
                 {"ltymub", "деньги"}}}};
  for (const Case& c : cases) {
    const Toolkit toolkit = c.toolkit;
    const std::string typed = std::string(c.typed) + " ";
    const std::string corrected = std::string(c.corrected) + " ";
    SCOPED_TRACE(toolkit == Toolkit::gtk ? "gtk" : "qt");
    FieldApp app(toolkit);
    ASSERT_TRUE(app.ready());
    app.focus("entry");
    Keyboard keyboard;
    keyboard.lockGroup(0);
    std::this_thread::sleep_for(300ms);  // a status refresh sees the layout
    keyboard.type(c.typed);
    keyboard.space();
    auto shows = [&](const std::string& wanted) {
      std::string seen;
      for (int i = 0; i < 300 && seen != wanted; ++i) {
        seen = app.text("entry");
        std::this_thread::sleep_for(10ms);
      }
      return seen;
    };
    auto group = [&](int wanted) {
      int seen = -1;
      for (int i = 0; i < 200 && seen != wanted; ++i) {
        seen = keyboard.group();
        std::this_thread::sleep_for(10ms);
      }
      return seen;
    };
    ASSERT_EQ(shows(corrected), corrected);
    EXPECT_EQ(group(1), 1);
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_EQ(shows(typed), typed);
    EXPECT_EQ(group(0), 0) << "the layout stayed Russian after Pause";
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(group(0), 0) << "the layout went back to Russian";

    // Converting the last word and back, with the layout following each time.
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_EQ(shows(corrected), corrected);
    EXPECT_EQ(group(1), 1);
    std::this_thread::sleep_for(500ms);
    keyboard.tap(platform::x11Keycode(platform::key::kPause));
    EXPECT_EQ(shows(typed), typed);
    EXPECT_EQ(group(0), 0);
    app.setText("entry", "");

    // Pause at once after Space, as a script types it: the key comes while the Space
    // let through after the correction may still be on its way to the application, and
    // its press reports the group from before the correction switched it. The text is
    // taken back all the same, and the layout with it.
    for (const auto& [typedAtOnce, correctedAtOnce] : c.atOnce) {
      const std::string word = std::string(typedAtOnce) + " ";
      SCOPED_TRACE(correctedAtOnce);
      keyboard.lockGroup(0);
      std::this_thread::sleep_for(200ms);
      keyboard.type(typedAtOnce);
      keyboard.space();
      keyboard.tap(platform::x11Keycode(platform::key::kPause));
      EXPECT_EQ(shows(word), word);
      EXPECT_EQ(group(0), 0) << "the layout does not match the text after Pause";
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(app.text("entry"), word);
      app.setText("entry", "");
    }
  }
  EXPECT_EQ(kavrin.stop(), 0);
}

// A session bus of its own, ended when the test wants.
class PrivateSessionBus {
 public:
  PrivateSessionBus() {
    std::string out = capture("dbus-daemon --session --fork --print-address=1 --print-pid=1");
    const auto newline = out.find('\n');
    if (newline == std::string::npos) return;
    address_ = out.substr(0, newline);
    pid_ = std::atoi(out.c_str() + newline + 1);
  }
  ~PrivateSessionBus() { end(); }
  void end() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    pid_ = -1;
  }
  bool ready() const { return pid_ > 0 && !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};

// The session bus going away ends the program with a message and status 1, so a user
// unit's Restart=on-failure brings it back.
TEST_F(HeadlessApp, TheSessionBusGoingAwayEndsItWithAFailure) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.ready());
  HeadlessRun kavrin({"--enable"}, {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  std::string first = kavrin.lines(1, 15s);
  ASSERT_EQ(first.rfind("Kavrin ", 0), 0u) << first;
  EXPECT_EQ(kavrin.exitStatus(500ms), -2);  // runs
  bus.end();
  EXPECT_EQ(kavrin.exitStatus(5s), 1);
  std::string said = kavrin.errors(2s);
  EXPECT_NE(said.find("kavrin: the session bus has gone"), std::string::npos) << said;
}

// The process that owns `name` on the session bus; -1 when none does.
pid_t ownerOf(const std::string& name) {
  std::string reply = capture(
      "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
      "--method org.freedesktop.DBus.GetConnectionUnixProcessID " +
      name + " 2>/dev/null");
  const auto at = reply.find("uint32 ");
  return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 7);
}

// Ends the session's accessibility bus launcher and the bus daemon it runs.
void endBusLauncher(pid_t launcher) {
  std::string children = capture("ps -o pid= --ppid " + std::to_string(launcher));
  kill(launcher, SIGTERM);
  std::istringstream pids(children);
  for (pid_t child; pids >> child;) kill(child, SIGTERM);
  for (int i = 0; i < 100 && kill(launcher, 0) == 0; ++i) std::this_thread::sleep_for(20ms);
}

// The accessibility bus restarted under a running Kavrin (the session's launcher ended
// and started again): correction is said not to work while the bus is gone, and works
// again on the new bus, in a window opened after it came back.
TEST_F(HeadlessApp, CorrectionComesBackAfterTheAccessibilityBusRestarts) {
  const char* workdir = std::getenv("KAVRIN_DESKTOP_WORKDIR");
  ASSERT_NE(workdir, nullptr);
  HeadlessRun kavrin({"--enable"});
  std::string first = kavrin.lines(1, 15s);
  ASSERT_EQ(first.rfind("Kavrin is correcting typing", 0), 0u) << first;

  const pid_t launcher = ownerOf("org.a11y.Bus");
  ASSERT_GT(launcher, 0);
  // While the bus is down nobody may start it again behind the test's back (the session
  // bus would, on the first call to org.a11y.Bus): a stand-in waits in the name's queue
  // and holds it, answering nothing, until it is let go.
  FILE* standIn = popen(
      "exec /usr/bin/python3 -c \"import sys; from gi.repository import Gio, GLib; "
      "bus = Gio.bus_get_sync(Gio.BusType.SESSION, None); "
      "Gio.bus_own_name_on_connection(bus, 'org.a11y.Bus', Gio.BusNameOwnerFlags.NONE, None, "
      "None); loop = GLib.MainLoop(); "
      "GLib.io_add_watch(0, GLib.IO_IN | GLib.IO_HUP, lambda *a: loop.quit()); loop.run()\"",
      "w");
  ASSERT_NE(standIn, nullptr);
  std::this_thread::sleep_for(500ms);  // queued for the name
  endBusLauncher(launcher);
  bool heldByStandIn = false;
  for (int i = 0; i < 100 && !heldByStandIn; ++i) {
    const pid_t owner = ownerOf("org.a11y.Bus");
    heldByStandIn = owner > 0 && owner != launcher;
    if (!heldByStandIn) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(heldByStandIn);
  std::string gone = kavrin.lines(1, 8s);
  EXPECT_EQ(gone.rfind("Kavrin is waiting for the desktop's accessibility", 0), 0u) << gone;

  // The launcher again, as the session would start it.
  pclose(standIn);
  const auto restarted = std::chrono::steady_clock::now();
  pid_t again = fork();
  if (again == 0) {
    setenv("XDG_CONFIG_HOME", (std::string(workdir) + "/config").c_str(), 1);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl("/usr/libexec/at-spi-bus-launcher", "at-spi-bus-launcher", "--launch-immediately",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  struct EndLauncher {
    pid_t pid;
    ~EndLauncher() {
      endBusLauncher(pid);
      waitpid(pid, nullptr, 0);
    }
  } endAgain{again};
  bool owned = false;
  for (int i = 0; i < 250 && !owned; ++i) {
    const pid_t owner = ownerOf("org.a11y.Bus");
    owned = owner > 0 && owner != launcher;
    if (!owned) std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(owned);
  capture(
      "gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method "
      "org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null");

  std::string back = kavrin.lines(1, 15s);
  const auto recovered = std::chrono::steady_clock::now() - restarted;
  EXPECT_EQ(back.rfind("Kavrin is correcting typing", 0), 0u) << back;
  std::printf("correcting again %lld ms after the bus launcher was started again\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(recovered).count()));

  FieldApp app(Toolkit::gtk);
  ASSERT_TRUE(app.ready());
  app.focus("entry");
  Keyboard keyboard;
  keyboard.lockGroup(0);
  std::this_thread::sleep_for(300ms);
  keyboard.type("ghbdtn");
  keyboard.space();
  std::string seen;
  for (int i = 0; i < 300 && seen != "привет "; ++i) {
    seen = app.text("entry");
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(seen, "привет ");
  EXPECT_EQ(kavrin.stop(), 0);
  // libatspi started again on the new bus without a complaint.
  const std::string said = kavrin.errorsSoFar();
  EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
}

}  // namespace
}  // namespace kavrin::desktop_test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/live_desktop.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "kavrin/linux/us_keys.h"

// Xlib last: its macros (None, Bool) clash with GoogleTest's templates.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavrin::desktop_test {
namespace {

std::string gFailure = "the private desktop was not started";
bool gReady = false;

// Starts a child with pipes on stdin/stdout; it dies with us (PDEATHSIG) so that a
// crashed test never leaves a desktop or a window behind.
pid_t spawn(const std::vector<std::string>& argv, int* in, int* out) {
  int toChild[2], fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return -1;
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  *in = toChild[1];
  *out = fromChild[0];
  return pid;
}

// One line from `fd`, waiting at most `timeout`.
std::optional<std::string> readLine(int fd, std::string& buffer,
                                    std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto newline = buffer.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

pid_t gDesktopPid = -1;
int gDesktopIn = -1;
int gDesktopOut = -1;

bool gTried = false;

// The desktop is started by the first test that asks for it (tests of plain functions
// never pay for it) and torn down after the last test.
class PrivateDesktopEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { stopPrivateDesktop(); }
};

[[maybe_unused]] auto* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateDesktopEnvironment);

std::string jsonQuote(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void appendUtf8(std::string& out, unsigned c) {
  char buf[8];
  int n = g_unichar_to_utf8(c, buf);
  out.append(buf, static_cast<std::size_t>(n));
}

// The JSON string the field apps print (json.dumps: ASCII with \u escapes).
std::string jsonUnquote(const std::string& json) {
  std::string out;
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    char c = json[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    char e = json[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'u': {
        unsigned code = static_cast<unsigned>(std::stoul(json.substr(i + 1, 4), nullptr, 16));
        i += 4;
        if (code >= 0xD800 && code < 0xDC00 && json.compare(i + 1, 2, "\\u") == 0) {
          unsigned low = static_cast<unsigned>(std::stoul(json.substr(i + 3, 4), nullptr, 16));
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        appendUtf8(out, code);
        break;
      }
      default:
        out += e;
    }
  }
  return out;
}

}  // namespace

bool startPrivateDesktop() {
  if (gReady) return true;
  std::string script = std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/private-desktop.sh";
  gDesktopPid = spawn({"bash", script, "serve"}, &gDesktopIn, &gDesktopOut);
  if (gDesktopPid < 0) {
    gFailure = "cannot start " + script;
    return false;
  }
  std::string buffer;
  while (auto line = readLine(gDesktopOut, buffer, std::chrono::seconds(20))) {
    if (*line == "ready") {
      gReady = true;
      return true;
    }
    auto eq = line->find('=');
    if (eq != std::string::npos) {
      setenv(line->substr(0, eq).c_str(), line->substr(eq + 1).c_str(), 1);
    }
  }
  gFailure = "the private desktop did not come up";
  return false;
}

void stopPrivateDesktop() {
  if (gDesktopPid <= 0) return;
  close(gDesktopIn);  // the script tears everything down when its stdin closes
  close(gDesktopOut);
  bool gone = false;
  for (int i = 0; i < 300 && !gone; ++i) {
    gone = waitpid(gDesktopPid, nullptr, WNOHANG) == gDesktopPid;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!gone) {
    kill(gDesktopPid, SIGTERM);
    waitpid(gDesktopPid, nullptr, 0);
  }
  gDesktopPid = -1;
  gReady = false;
}

bool desktopReady() {
  if (!gTried) {
    gTried = true;
    startPrivateDesktop();
  }
  return gReady;
}
std::string desktopFailure() {
  return gFailure;
}

const char* toolkitName(Toolkit toolkit) {
  return toolkit == Toolkit::gtk ? "GTK" : "Qt";
}

FieldApp::FieldApp(Toolkit toolkit, const std::string& title) : toolkit_(toolkit) {
  std::string script = std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/" +
                       (toolkit == Toolkit::gtk ? "gtk_fields.py" : "qt_fields.py");
  std::string name =
      title.empty() ? std::string("Kavrin ") + toolkitName(toolkit) + " fields" : title;
  pid_ = spawn({"/usr/bin/python3", script, name}, &in_, &out_);
  if (pid_ < 0) return;
  auto line = readLine(out_, buffer_, std::chrono::seconds(20));
  if (line && line->rfind("ready ", 0) == 0) window_ = std::stoul(line->substr(6));
}

FieldApp::~FieldApp() {
  if (pid_ > 0) {
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (in_ >= 0) close(in_);
  if (out_ >= 0) close(out_);
}

std::string FieldApp::command(const std::string& line) {
  for (; pendingReplies_ > 0; --pendingReplies_) readLine(out_, buffer_, std::chrono::seconds(10));
  std::string full = line + "\n";
  if (write(in_, full.data(), full.size()) != static_cast<ssize_t>(full.size())) return "";
  return readLine(out_, buffer_, std::chrono::seconds(5)).value_or("");
}

std::string FieldApp::text(const std::string& field) {
  std::string reply = command("get " + field);
  std::string prefix = "text " + field + " ";
  if (reply.rfind(prefix, 0) != 0) return "<no reply: " + reply + ">";
  return jsonUnquote(reply.substr(prefix.size()));
}

void FieldApp::setText(const std::string& field, const std::string& utf8) {
  command("set " + field + " " + jsonQuote(utf8));
}

void FieldApp::focus(const std::string& field) {
  std::string wid = std::to_string(window_);
  // Retried: a window manager may not have made a new window viewable yet.
  std::string shell = "for i in $(seq 50); do xdotool windowfocus --sync " + wid +
                      " >/dev/null 2>&1 && exit 0; sleep 0.02; done; exit 1";
  if (std::system(shell.c_str()) != 0) ADD_FAILURE() << "xdotool windowfocus failed";
  command("focus " + field);
}

long FieldApp::caret(const std::string& field) {
  std::string reply = command("caret " + field);
  auto space = reply.rfind(' ');
  return space == std::string::npos ? -1 : std::stol(reply.substr(space + 1));
}

void FieldApp::insertAtCaret(const std::string& field, const std::string& utf8) {
  command("insert " + field + " " + jsonQuote(utf8));
}

void FieldApp::place(const std::string& field, long offset) {
  command("place " + field + " " + std::to_string(offset));
}

int FieldApp::warnings() {
  std::string reply = command("warnings");
  if (reply.rfind("warnings ", 0) != 0) return -1;
  return std::atoi(reply.c_str() + 9);
}

void FieldApp::hang(double seconds) {
  // Not waited for: the reply comes when the hang is over and is read then.
  std::string line = "hang " + std::to_string(seconds) + "\n";
  if (write(in_, line.data(), line.size()) == static_cast<ssize_t>(line.size())) ++pendingReplies_;
}

void FieldApp::quit() {
  if (pid_ <= 0) return;
  for (; pendingReplies_ > 0; --pendingReplies_) readLine(out_, buffer_, std::chrono::seconds(10));
  std::string line = "quit\n";
  [[maybe_unused]] auto written = write(in_, line.data(), line.size());
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill9();
}

void FieldApp::kill9() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

WindowManager::WindowManager() {
  if (!desktopReady()) return;
  // The packaged default configuration, whatever the user running the tests has.
  // Its pipes stay open while it runs: a closed output would end it at its first line.
  pid_ =
      spawn({"openbox", "--config-file", "/etc/xdg/openbox/rc.xml", "--sm-disable"}, &in_, &out_);
  if (pid_ < 0) return;
  // A managing window manager names its check window on the root window.
  for (int i = 0; i < 500 && !ready_; ++i) {
    // (One that ended before leaves the property naming a window that is gone.)
    ready_ = std::system(
                 "w=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print "
                 "$NF}'); "
                 "[ -n \"$w\" ] && xprop -id \"$w\" _NET_SUPPORTING_WM_CHECK 2>/dev/null | "
                 "grep -q 'window id'") == 0;
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Its key bindings are in place once it manages the screen; give it a moment more.
  if (ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

WindowManager::~WindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  close(in_);
  close(out_);
  // Its properties stay on the root window, naming windows that are gone, as after any
  // window manager that ends.
}

void FieldApp::stop() {
  kill(pid_, SIGSTOP);
}
void FieldApp::resume() {
  kill(pid_, SIGCONT);
}

namespace {

// US-layout key codes (evdev + 8) of the printable ASCII characters; true = with Shift.
const std::map<char, std::pair<unsigned, bool>>& usKeys() {
  static const auto keys = kavrin::linux_desktop::usKeyCodes();
  return keys;
}

}  // namespace

Keyboard::Keyboard() {
  // A keyboard is often a fixture member, made before the test asks for the desktop.
  if (desktopReady()) display_ = XOpenDisplay(nullptr);
}
Keyboard::~Keyboard() {
  if (display_) XCloseDisplay(display_);
}

void Keyboard::press(unsigned keycode) {
  if (!display_) return;
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XFlush(display_);
}

void Keyboard::release(unsigned keycode) {
  if (!display_) return;
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  XFlush(display_);
}

void Keyboard::tap(unsigned keycode, bool shift) {
  if (!display_) return;
  if (shift) XTestFakeKeyEvent(display_, 50, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, 50, False, CurrentTime);
  XFlush(display_);
}

void Keyboard::type(const std::string& ascii, std::chrono::microseconds gap) {
  if (!display_) return;
  for (char c : ascii) {
    auto it = usKeys().find(c);
    if (it == usKeys().end()) {
      ADD_FAILURE() << "no key for character " << static_cast<int>(c);
      continue;
    }
    tap(it->second.first, it->second.second);
    if (gap.count() > 0) std::this_thread::sleep_for(gap);
  }
}

void Keyboard::altSpace() {
  if (!display_) return;
  XTestFakeKeyEvent(display_, 64, True, CurrentTime);
  XTestFakeKeyEvent(display_, 65, True, CurrentTime);
  XTestFakeKeyEvent(display_, 65, False, CurrentTime);
  XTestFakeKeyEvent(display_, 64, False, CurrentTime);
  XFlush(display_);
}

void Keyboard::sync() {
  if (display_) XSync(display_, False);
}

int Keyboard::group() {
  if (!display_) return -1;
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  return state.locked_group;
}

void Keyboard::lockGroup(int group) {
  if (!display_) return;
  XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned>(group));
  XSync(display_, False);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void pumpFor(std::chrono::milliseconds duration) {
  pumpUntil([] { return false; }, duration);
}

}  // namespace kavrin::desktop_test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for driving the built `kavrin` on the private desktop, shared by the tray
// application's live tests and its benchmark: child processes (one driven line by line,
// like the tray host), the desktop's top-level windows, and polling with a time limit.
// Include after gtest when both are used: Xlib's macros (None, Bool) break its headers.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kavrin::desktop_test {

using namespace std::chrono_literals;

inline std::string kavrinPath() {
  return std::string(KAVRIN_BINARY_DIR) + "/app/kavrin";
}

inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = 5000ms) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return done();
}

// A child process; with `lines`, driven one command line at a time over its stdin.
class Child {
 public:
  Child(std::vector<std::string> argv, bool lines, const std::string& log = "") {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if (lines && (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (lines) {
        dup2(in[0], 0);
        dup2(out[1], 1);
      } else {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        if (!log.empty()) {
          int file = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
          dup2(file, 1);
          dup2(file, 2);
        }
      }
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    if (lines) {
      close(in[0]);
      close(out[1]);
      in_ = in[1];
      out_ = out[0];
    }
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }

  std::optional<std::string> readLine(std::chrono::milliseconds timeout = 5000ms) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  std::string command(const std::string& line) {
    std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) < 0) return {};
    return readLine().value_or("");
  }
  // SIGTERM, then the exit status (-1 when it had to be killed).
  int stop() {
    if (pid_ <= 0) return status_;
    if (in_ >= 0) close(in_);
    kill(pid_, SIGTERM);
    status_ = waitFor(5s);
    if (status_ == -2) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      status_ = -1;
    }
    if (out_ >= 0) close(out_);
    in_ = out_ = -1;
    pid_ = -1;
    return status_;
  }
  // The exit status once the process ended by itself, -2 when it still runs.
  int waitFor(std::chrono::milliseconds timeout) {
    int status = 0;
    bool ended = eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
    if (!ended) return -2;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int status_ = -1;
  std::string buffer_;
};

// Reads the private desktop's top-level windows from a connection of the test's own.
class Windows {
 public:
  // Opened on first use: the private desktop sets DISPLAY only once a test starts.
  Windows() = default;
  ~Windows() {
    if (display_) XCloseDisplay(display_);
  }
  // The viewable top-level window with this title, 0 when none.
  Window find(const std::string& title) {
    if (!display_) {
      display_ = XOpenDisplay(nullptr);
      // A window may go away between listing and reading it: that is no failure.
      XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    if (!display_ ||
        !XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count))
      return 0;
    Window found = 0;
    Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display_, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      Atom type;
      int format;
      unsigned long n, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], name, 0, 256, False, utf8, &type, &format, &n,
                             &after, &data) == Success &&
          data) {
        if (std::string(reinterpret_cast<char*>(data), n) == title) found = children[i];
        XFree(data);
      }
    }
    if (children) XFree(children);
    return found;
  }
  std::pair<int, int> size(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
  }
  // What a window manager's close button sends.
  void close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
  }

 private:
  Display* display_ = nullptr;
};

inline std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

}  // namespace kavrin::desktop_test

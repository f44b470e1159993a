// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-round-trip-bench: the messages the Linux backend sends for each key, counted for
// real on a live private desktop with real GTK 3 and Qt 5 fields and the typing monitor
// running: the X requests on the backend's X connection (the connection's own request
// counter) and of them the round trips (requests whose reply the backend waits for), and
// the AT-SPI calls (every D-Bus message the backend sends, counted where libdbus sends
// it; the bus's process look-ups among them). A letter key is counted from its press
// until the next key, a Space from its press until the corrected word and its Space
// are in the field and the backend is quiet again. Printed as the mean per key and the
// largest single key, without a window manager and then with one.
//
//   kavrin-round-trip-bench [WORDS]     (default 20 words per toolkit and field)
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "live_monitor_session.h"
#include "support/live_desktop.h"

using namespace std::chrono_literals;
using namespace kavrin;
using namespace kavrin::desktop_test;

// ---------------------------------------------------------------------------------------
// Counting where the libraries send: these definitions in the executable come before
// libdbus's and libX11's own for every library that calls them, and pass each call on.

namespace {

struct Counts {
  long dbusCalls = 0;    // method calls sent (with or without a reply)
  long pidLookups = 0;   // of them: the bus asked for a connection's process
  long xRoundTrips = 0;  // X replies waited for
};
Counts gCounts;
bool gCounting = false;
Display* gDisplay = nullptr;  // the backend's connection: the typist's own is not counted
thread_local int gDepth = 0;  // libdbus calls itself: only the outermost call counts

void countMessage(DBusMessage* message) {
  if (!gCounting || gDepth > 1 || !message) return;
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
  ++gCounts.dbusCalls;
  const char* member = dbus_message_get_member(message);
  if (std::getenv("KAVRIN_TRACE_CALLS")) std::fprintf(stderr, "  call %s\n", member ? member : "?");
  if (member && std::strcmp(member, "GetConnectionUnixProcessID") == 0) ++gCounts.pidLookups;
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct DepthGuard {
  DepthGuard() { ++gDepth; }
  ~DepthGuard() { --gDepth; }
};

}  // namespace

extern "C" {

dbus_bool_t dbus_connection_send(DBusConnection* connection, DBusMessage* message,
                                 dbus_uint32_t* serial) {
  static auto real =
      next<dbus_bool_t (*)(DBusConnection*, DBusMessage*, dbus_uint32_t*)>("dbus_connection_send");
  DepthGuard guard;
  countMessage(message);
  return real(connection, message, serial);
}

dbus_bool_t dbus_connection_send_with_reply(DBusConnection* connection, DBusMessage* message,
                                            DBusPendingCall** pending, int timeout) {
  static auto real = next<dbus_bool_t (*)(DBusConnection*, DBusMessage*, DBusPendingCall**, int)>(
      "dbus_connection_send_with_reply");
  DepthGuard guard;
  countMessage(message);
  return real(connection, message, pending, timeout);
}

DBusMessage* dbus_connection_send_with_reply_and_block(DBusConnection* connection,
                                                       DBusMessage* message, int timeout,
                                                       DBusError* error) {
  static auto real = next<DBusMessage* (*)(DBusConnection*, DBusMessage*, int, DBusError*)>(
      "dbus_connection_send_with_reply_and_block");
  DepthGuard guard;
  countMessage(message);
  return real(connection, message, timeout, error);
}

// libX11's own entry point for every reply it waits for (its reply type left opaque).
Status _XReply(Display* display, void* reply, int extra, Bool discard) {
  static auto real = next<Status (*)(Display*, void*, int, Bool)>("_XReply");
  if (gCounting && display == gDisplay) {
    ++gCounts.xRoundTrips;
    if (std::getenv("KAVRIN_TRACE_CALLS")) {
      void* frames[8];
      int n = backtrace(frames, 8);
      std::fprintf(stderr, "  X reply\n");
      backtrace_symbols_fd(frames + 1, n - 1, 2);
    }
  }
  return real(display, reply, extra, discard);
}

}  // extern "C"

namespace {

struct KeyCount {
  long xRequests = 0;
  long xRoundTrips = 0;
  long atspiCalls = 0;
  long pidLookups = 0;
};

struct Tally {
  std::vector<KeyCount> keys;
  void add(const KeyCount& k) { keys.push_back(k); }
  double mean(long KeyCount::*field) const {
    if (keys.empty()) return 0;
    double sum = 0;
    for (auto& k : keys) sum += static_cast<double>(k.*field);
    return sum / static_cast<double>(keys.size());
  }
  long max(long KeyCount::*field) const {
    long m = 0;
    for (auto& k : keys) m = std::max(m, k.*field);
    return m;
  }
};

class Counter {
 public:
  explicit Counter(Display* display) : display_(display) { gDisplay = display; }
  void begin() {
    xBefore_ = XNextRequest(display_);
    gCounts = {};
    gCounting = true;
  }
  KeyCount end() {
    gCounting = false;
    KeyCount k;
    // Requests numbered from here on were never sent.
    k.xRequests = static_cast<long>(XNextRequest(display_) - xBefore_);
    k.xRoundTrips = gCounts.xRoundTrips;
    k.atspiCalls = gCounts.dbusCalls;
    k.pidLookups = gCounts.pidLookups;
    return k;
  }

 private:
  Display* display_;
  unsigned long xBefore_ = 0;
};

void print(const char* toolkit, const char* field, const char* what, const Tally& t) {
  std::printf("%-6s %-11s %-15s %5zu  %6.2f %4ld  %6.2f %4ld  %6.2f %4ld  %5.2f %3ld\n", toolkit,
              field, what, t.keys.size(), t.mean(&KeyCount::xRequests), t.max(&KeyCount::xRequests),
              t.mean(&KeyCount::xRoundTrips), t.max(&KeyCount::xRoundTrips),
              t.mean(&KeyCount::atspiCalls), t.max(&KeyCount::atspiCalls),
              t.mean(&KeyCount::pidLookups), t.max(&KeyCount::pidLookups));
  std::fflush(stdout);
}

// Letters typed at `gap` apart: each letter's work (the field's change seen, its check)
// is done before the next key. The first letter of a word after a focus change is not
// counted as a letter key: it is the focus's.
void run(linux_desktop::LinuxDesktop& desktop, Toolkit toolkit, const std::string& field, int words,
         std::chrono::milliseconds gap) {
  FieldApp app(toolkit);
  if (!app.ready()) {
    std::fprintf(stderr, "the %s window did not start\n", toolkitName(toolkit));
    return;
  }
  Keyboard keyboard;
  app.focus(field);
  pumpUntil([&] { return desktop.accessibility().focusedProcess() == app.pid(); });
  pumpFor(300ms);
  Counter counter(desktop.display().get());
  Tally letters, spaces, focus;
  std::string line;
  int landed = 0;
  const std::string keys = "ghbdtn";
  for (int i = 0; i < words; ++i) {
    if (i % 10 == 0) {
      app.setText(field, "");
      line.clear();
      pumpFor(50ms);
    }
    keyboard.lockGroup(0);
    pumpFor(gap);
    for (char c : keys) {
      if (std::getenv("KAVRIN_TRACE_CALLS")) std::fprintf(stderr, "letter %c\n", c);
      counter.begin();
      keyboard.type(std::string(1, c), 0ms);
      pumpFor(gap);
      letters.add(counter.end());
    }
    if (std::getenv("KAVRIN_TRACE_CALLS")) std::fprintf(stderr, "space\n");
    counter.begin();
    keyboard.space();
    line += "привет ";
    const bool ok = bench::lineLanded(app, field, line);
    pumpFor(gap);
    spaces.add(counter.end());
    if (ok) ++landed;
  }
  // Focus moved away and back: what a focus change costs, for comparison.
  for (int i = 0; i < 5; ++i) {
    const std::string other = field == "entry" ? "area" : "entry";
    app.focus(other);
    pumpFor(100ms);
    counter.begin();
    app.focus(field);
    pumpFor(100ms);
    focus.add(counter.end());
  }
  const char* fieldName = field == "entry" ? "single-line" : "multi-line";
  print(toolkitName(toolkit), fieldName, "letter key", letters);
  print(toolkitName(toolkit), fieldName, "correcting Space", spaces);
  print(toolkitName(toolkit), fieldName, "focus change", focus);
  if (landed != words) std::printf("  (%d of %d words landed)\n", landed, words);
}

void header() {
  std::printf("%-6s %-11s %-15s %5s  %-11s  %-11s  %-11s  %-9s\n", "", "", "", "keys", "X requests",
              "X replies", "AT-SPI calls", "pid asks");
  std::printf("%-6s %-11s %-15s %5s  %6s %4s  %6s %4s  %6s %4s  %5s %3s\n", "toolkit", "field",
              "key", "", "mean", "max", "mean", "max", "mean", "max", "mean", "max");
}

}  // namespace

int main(int argc, char** argv) {
  const int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  return bench::withLiveMonitor("kavrin-round-trip-bench", [&](linux_desktop::LinuxDesktop& desktop,
                                                               EventMonitor&) {
    for (bool withWindowManager : {false, true}) {
      std::unique_ptr<WindowManager> manager;
      if (withWindowManager) {
        manager = std::make_unique<WindowManager>();
        if (!manager->ready()) {
          std::fprintf(stderr, "the window manager did not start\n");
          return 1;
        }
        pumpFor(200ms);
      }
      std::printf("\n%s, %d words of 6 letters each, keys 60 ms apart\n",
                  withWindowManager ? "with a window manager" : "without a window manager", words);
      header();
      for (Toolkit toolkit : {Toolkit::gtk, Toolkit::qt}) {
        for (const char* field : {"entry", "area"}) {
          run(desktop, toolkit, field, words, 60ms);
        }
      }
    }
    return 0;
  });
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Support for the live desktop suite: a private X server with its buses (started once
// per test process by a global environment), real GTK 3 and Qt 5 field windows, and a
// keyboard that types key codes through XTest as a person would.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace kavrin::desktop_test {

// Starts and stops the private desktop (the test environment does this once per test
// process; a tool may call them itself). Start sets DISPLAY and the bus addresses.
bool startPrivateDesktop();
void stopPrivateDesktop();

// Whether the private desktop came up (tests skip with the reason when it did not).
bool desktopReady();
std::string desktopFailure();

enum class Toolkit { gtk, qt };
const char* toolkitName(Toolkit toolkit);

// One field window: tests/desktop/gtk_fields.py or qt_fields.py, driven over its stdin.
class FieldApp {
 public:
  explicit FieldApp(Toolkit toolkit, const std::string& title = "");
  ~FieldApp();
  FieldApp(const FieldApp&) = delete;
  FieldApp& operator=(const FieldApp&) = delete;

  bool ready() const { return window_ != 0; }
  pid_t pid() const { return pid_; }
  unsigned long window() const { return window_; }
  Toolkit toolkit() const { return toolkit_; }

  // The field's text as the application itself holds it (not through accessibility).
  std::string text(const std::string& field);
  void setText(const std::string& field, const std::string& utf8);
  // Gives the window the keyboard (no window manager: the input focus itself) and the
  // field focus inside it.
  void focus(const std::string& field);
  long caret(const std::string& field);
  // Inserts text at the caret from inside the application (as an input method does):
  // no key press is involved.
  void insertAtCaret(const std::string& field, const std::string& utf8);
  // Puts the caret at a position counted the toolkit's way (GTK code points, Qt UTF-16).
  void place(const std::string& field, long offset);
  // Makes the application hang (busy, answering nothing) for a while, from now.
  void hang(double seconds);
  // Qt only: how many warnings of its own the application printed so far (-1 unknown).
  int warnings();
  void stop();    // SIGSTOP
  void resume();  // SIGCONT
  // Ends the application the way a user closes it (its own quit), or kills it with
  // SIGKILL as a crash would; either waits until the process is gone.
  void quit();
  void kill9();

 private:
  std::string command(const std::string& line);
  Toolkit toolkit_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  int pendingReplies_ = 0;
  unsigned long window_ = 0;
};

// A real window manager on the private desktop, with its default configuration, from
// creation until destruction (openbox: it binds Alt+Space to its window menu).
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  // True once it manages the screen (it announced itself on the root window).
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool ready_ = false;
};

// Types on the private desktop's keyboard through XTest, from its own X connection.
class Keyboard {
 public:
  Keyboard();
  ~Keyboard();
  // Presses the keys that produce `ascii` in the US layout, whatever layout is active:
  // "ghbdtn" with Russian active types "привет".
  void type(const std::string& ascii, std::chrono::microseconds gap = std::chrono::milliseconds(4));
  void tap(unsigned keycode, bool shift = false);
  void press(unsigned keycode);
  void release(unsigned keycode);
  void space() { tap(65); }
  void returnKey() { tap(36); }
  void keypadEnter() { tap(104); }
  void altSpace();
  void sync();
  // The XKB group (0 = first layout) and selecting one.
  int group();
  void lockGroup(int group);

 private:
  Display* display_ = nullptr;
};

// How much longer than usual a live test waits for the desktop: a sanitizer build runs
// everything, the applications' answers included, several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowBuildFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kSlowBuildFactor = 4;
#else
inline constexpr int kSlowBuildFactor = 1;
#endif
#else
inline constexpr int kSlowBuildFactor = 1;
#endif

// Runs the default GLib main context (where the backend lives) until `done` or timeout.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
void pumpFor(std::chrono::milliseconds duration);

}  // namespace kavrin::desktop_test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavrin/linux/x_display.h"
#include "kavrin/platform/key_grab.h"

typedef union _XEvent XEvent;

namespace kavrin::linux_desktop {

// What the keyboard typed since the last word boundary, as far as the raw key events
// tell: the characters of the word in progress. Empty when unknown (after a cursor key,
// a shortcut, a focus change).
struct TypedWord {
  std::u32string characters;
  bool known = true;
};

// The key grab on X: a synchronous passive grab of the boundary keys (every key of the
// shared boundary list, without modifiers), of Pause and of Alt+Space on the root window,
// in every Caps Lock and Num Lock variant, so the handler decides before the application
// sees the key; and XInput2 raw key presses, so every other key is seen (never held) too.
// The grab needs the boundary keys; Alt+Space (quick search) and Pause (the undo key) are
// taken when no other program owns them.
class XKeyGrab final : public platform::KeyGrab {
 public:
  explicit XKeyGrab(std::shared_ptr<XDisplay> display);
  ~XKeyGrab() override;

  bool start(platform::KeyHandler handler) override;
  void stop() override;
  bool running() const override { return running_; }
  bool claimSearchShortcut() override;
  bool typeText(platform::ProcessID target, std::u16string_view text) override;
  bool holdsSearchShortcut() const;

  // Called by the desktop's event loop for every X event; true when it was the tap's.
  bool handleXEvent(XEvent& event);
  // The keyboard mapping changed: modifiers and keysyms are read again.
  void keyboardMappingChanged();
  void groupChanged(int group) { group_ = group; }

  // Told the XKB group of a held boundary key before the handler runs, and none after
  // (the desktop keeps what cannot change while the keyboard is held).
  std::function<void(std::optional<int>)> groupHint;
  // The process whose windows have the keyboard: typeText types only into it.
  std::function<std::optional<platform::ProcessID>()> frontmostProcess;
  // Called before the handler sees a boundary key that the user typed, with the
  // characters typed since the last boundary and the time (monotonic seconds) the handler
  // must have the key by: the desktop lets the field catch up with the keyboard.
  std::function<void(const std::u32string& typed, double deadline)> beforeBoundary;
  const TypedWord& typedWord() const { return typed_; }
  void forgetTypedWord() { typed_ = TypedWord{}; }
  // Monotonic time of the last boundary key press seen and of its replay, for the
  // benchmark of how long a boundary key is held.
  double lastPressSeen = 0;
  double lastReleased = 0;
  // Told how long each boundary key was held (seconds), for the benchmarks.
  std::function<void(double)> boundaryHeld;

 private:
  bool grabAll();
  bool grabKey(unsigned keycode, unsigned modifiers);
  void ungrabKey(unsigned keycode, unsigned modifiers);
  void ungrabAll();
  void dispatchBoundary(const XEvent& event);
  void dispatchRaw(const XEvent& event);
  void noteTyped(unsigned keycode);
  platform::Modifiers modifiersFromState(unsigned state) const;
  std::uint32_t keysymOf(unsigned keycode, unsigned state) const;
  bool isBoundaryKeycode(unsigned keycode) const;
  bool takeOwnKey(unsigned keycode);
  bool typeCharacter(char32_t character);

  std::shared_ptr<XDisplay> display_;
  platform::KeyHandler handler_;
  bool running_ = false;
  bool searchShortcutGrabbed_ = false;  // Alt+Space: optional, another program may own it
  bool undoKeyGrabbed_ = false;         // Pause: optional in the same way
  // The X key codes of the boundary keys in the current keymap.
  std::vector<unsigned> boundaryKeycodes_;
  unsigned numLockMask_ = 0;
  unsigned altMask_ = 0;
  unsigned superMask_ = 0;
  std::vector<unsigned> modifierOfKeycode_;  // X modifier mask per keycode
  unsigned heldModifiers_ = 0;
  int group_ = 0;
  TypedWord typed_;
  // The last key was a Space let through to the application, which may not have shown
  // it yet (see dispatchBoundary).
  bool spaceReplayed_ = false;
  // The keys typeText typed, in order, until their echo comes back through the grab.
  std::deque<unsigned> ownKeys_;
};

}  // namespace kavrin::linux_desktop

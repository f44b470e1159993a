#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kavrin/linux/x_display.h"
#include "kavrin/platform/event_tap.h"

typedef union _XEvent XEvent;

namespace kavrin::linux_desktop {

// What the keyboard typed since the last word boundary, as far as the raw key events
// tell: the characters of the word in progress. Empty when unknown (after a cursor key,
// a shortcut, a focus change).
struct TypedWord {
  std::u32string characters;
  bool known = true;
};

// The key event tap on X: a synchronous passive grab of the boundary keys (Space,
// Return, keypad Enter) and of Alt+Space on the root window, in every Caps Lock and
// Num Lock variant, so the handler decides before the application sees the key; and
// XInput2 raw key presses, so every other key is seen (never held) too. The tap needs
// the boundary keys; Alt+Space (quick search) is taken when no other program owns it.
class XKeyTap final : public platform::EventTapService {
 public:
  explicit XKeyTap(std::shared_ptr<XDisplay> display);
  ~XKeyTap() override;

  platform::EventTap tapCreate(platform::TapLocation location, platform::TapPlacement placement,
                               platform::TapOptions options, std::uint64_t eventsOfInterest,
                               platform::EventTapCallback callback, void* userInfo) override;
  bool machPortIsValid(const platform::EventTap& tap) override;
  void machPortInvalidate(const platform::EventTap& tap) override;
  platform::RunLoopSource createRunLoopSource(const platform::EventTap& tap) override;
  void addSourceToMainRunLoop(const platform::RunLoopSource& source) override;
  void removeSourceFromMainRunLoop(const platform::RunLoopSource& source) override;
  bool tapIsEnabled(const platform::EventTap& tap) override;
  void tapEnable(const platform::EventTap& tap, bool enable) override;

  bool preflightPostEventAccess() override { return true; }
  platform::EventSource createEventSource(platform::EventSourceState state) override;
  std::optional<platform::Event> createKeyboardEvent(const platform::EventSource& source,
                                                     std::uint16_t virtualKey,
                                                     bool keyDown) override;
  void postToPid(platform::ProcessID pid, const platform::Event& event) override;
  bool claimSearchShortcut() override;
  bool holdsSearchShortcut() const;

  // Called by the desktop's event loop for every X event; true when it was the tap's.
  bool handleXEvent(XEvent& event);
  // The keyboard mapping changed: modifiers and keysyms are read again.
  void keyboardMappingChanged();
  void groupChanged(int group) { group_ = group; }

  // Told the XKB group of a held boundary key before the handler runs, and none after
  // (the desktop keeps what cannot change while the keyboard is held).
  std::function<void(std::optional<int>)> groupHint;
  // The process whose windows have the keyboard: postToPid types only into it.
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
  struct Tap;
  bool grabAll(Tap& tap);
  bool grabKey(unsigned keycode, unsigned modifiers);
  void ungrabKey(unsigned keycode, unsigned modifiers);
  void ungrabAll();
  void dispatchBoundary(const XEvent& event);
  void dispatchRaw(const XEvent& event);
  void noteTyped(unsigned keycode);
  platform::EventFlags flagsFromState(unsigned state) const;
  platform::EventFlags trackedFlags() const;
  std::optional<std::int64_t> takeOwnEvent(unsigned keycode);
  bool typeCharacter(char32_t character, std::int64_t tag);

  std::shared_ptr<XDisplay> display_;
  std::shared_ptr<Tap> tap_;
  unsigned numLockMask_ = 0;
  unsigned altMask_ = 0;
  unsigned superMask_ = 0;
  std::vector<unsigned> modifierOfKeycode_;  // X modifier mask per keycode
  unsigned heldModifiers_ = 0;
  int group_ = 0;
  TypedWord typed_;
  struct OwnKey {
    unsigned keycode;
    std::int64_t tag;
  };
  std::deque<OwnKey> ownKeys_;
};

}  // namespace kavrin::linux_desktop

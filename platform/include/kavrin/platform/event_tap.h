#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kavrin/platform/handle.h"
#include "kavrin/platform/identity.h"

namespace kavrin::platform {

// Event types as the tap reports them. The two "disabled" values are notices, not events.
enum class EventType : std::uint32_t {
  keyDown = 10,
  keyUp = 11,
  flagsChanged = 12,
  tapDisabledByTimeout = 0xFFFFFFFEu,
  tapDisabledByUserInput = 0xFFFFFFFFu,
};

// The mask bit of one event type.
constexpr std::uint64_t eventMaskBit(EventType type) {
  return std::uint64_t{1} << static_cast<std::uint32_t>(type);
}

// Modifier flag bits.
using EventFlags = std::uint64_t;
inline constexpr EventFlags kEventFlagMaskAlphaShift = 0x10000;  // Caps Lock
inline constexpr EventFlags kEventFlagMaskShift = 0x20000;
inline constexpr EventFlags kEventFlagMaskControl = 0x40000;
inline constexpr EventFlags kEventFlagMaskAlternate = 0x80000;  // Option
inline constexpr EventFlags kEventFlagMaskCommand = 0x100000;
inline constexpr EventFlags kEventFlagMaskNumericPad = 0x200000;
inline constexpr EventFlags kEventFlagMaskSecondaryFn = 0x800000;

// Integer fields of an event.
enum class EventField : std::uint32_t {
  keyboardEventKeycode = 9,
  eventSourceUserData = 42,
};

// Virtual key codes (the desktop's own numbering; a backend translates its key codes).
namespace keycode {
inline constexpr std::uint16_t kReturn = 36;
inline constexpr std::uint16_t kTab = 48;
inline constexpr std::uint16_t kSpace = 49;
inline constexpr std::uint16_t kDelete = 51;
inline constexpr std::uint16_t kKeypadEnter = 76;
// Pause: where the PC key sits, the other desktop's keyboards have F15.
inline constexpr std::uint16_t kPause = 113;
}  // namespace keycode

// One keyboard event: what the tap delivers and what the program synthesizes. A plain
// value; a backend may keep its own data in `native`.
class Event {
 public:
  Event() = default;
  Event(EventType type, std::uint16_t keyCode, EventFlags flags = 0)
      : type_(type), keyCode_(keyCode), flags_(flags) {}

  EventType type() const { return type_; }
  bool isKeyDown() const { return type_ == EventType::keyDown; }

  // CGEventGetIntegerValueField / CGEventSetIntegerValueField.
  std::int64_t integerValueField(EventField field) const {
    switch (field) {
      case EventField::keyboardEventKeycode:
        return keyCode_;
      case EventField::eventSourceUserData:
        return userData_;
    }
    return 0;
  }
  void setIntegerValueField(EventField field, std::int64_t value) {
    switch (field) {
      case EventField::keyboardEventKeycode:
        keyCode_ = static_cast<std::uint16_t>(value);
        break;
      case EventField::eventSourceUserData:
        userData_ = value;
        break;
    }
  }

  // CGEventGetFlags / CGEventSetFlags.
  EventFlags flags() const { return flags_; }
  void setFlags(EventFlags flags) { flags_ = flags; }

  // CGEventKeyboardSetUnicodeString: the text the event types, whole.
  const std::u16string& unicodeString() const { return unicode_; }
  void keyboardSetUnicodeString(std::u16string text) { unicode_ = std::move(text); }

  std::shared_ptr<const HandleObject> native;

 private:
  EventType type_ = EventType::keyDown;
  std::uint16_t keyCode_ = 0;
  EventFlags flags_ = 0;
  std::int64_t userData_ = 0;
  std::u16string unicode_;
};

// The tap port and its run-loop source.
using EventTap = Handle<struct EventTapTag>;
using RunLoopSource = Handle<struct RunLoopSourceTag>;
// An event source for synthesized events.
using EventSource = Handle<struct EventSourceTag>;

enum class TapLocation : std::uint32_t { hid = 0, session = 1, annotatedSession = 2 };
enum class TapPlacement : std::uint32_t { headInsert = 0, tailAppend = 1 };
enum class TapOptions : std::uint32_t { defaultTap = 0, listenOnly = 1 };
enum class EventSourceState : std::int32_t {
  privateState = -1,
  combinedSessionState = 0,
  hidSystemState = 1
};

// The plain function the tap calls for each event, on the main run loop. It answers the
// event to deliver (possibly `event` itself, changed or not), or null to swallow it.
// `userInfo` is the pointer given at creation (unretained).
using EventTapCallback = Event* (*)(EventType type, Event* event, void* userInfo);

// Quartz event services: the key event tap and synthesized keyboard events.
class EventTapService {
 public:
  virtual ~EventTapService() = default;

  // CGEventTapCreate; a null handle when it fails (no permission, for example).
  virtual EventTap tapCreate(TapLocation location, TapPlacement placement, TapOptions options,
                             std::uint64_t eventsOfInterest, EventTapCallback callback,
                             void* userInfo) = 0;
  // CFMachPortIsValid / CFMachPortInvalidate: an invalidated tap never calls back again.
  virtual bool machPortIsValid(const EventTap& tap) = 0;
  virtual void machPortInvalidate(const EventTap& tap) = 0;
  // CFMachPortCreateRunLoopSource; a null handle when it fails.
  virtual RunLoopSource createRunLoopSource(const EventTap& tap) = 0;
  // The source on the main run loop, common modes.
  virtual void addSourceToMainRunLoop(const RunLoopSource& source) = 0;
  virtual void removeSourceFromMainRunLoop(const RunLoopSource& source) = 0;
  // CGEventTapIsEnabled / CGEventTapEnable.
  virtual bool tapIsEnabled(const EventTap& tap) = 0;
  virtual void tapEnable(const EventTap& tap, bool enable) = 0;

  // CGPreflightPostEventAccess: may this process post events to others?
  virtual bool preflightPostEventAccess() = 0;
  // CGEventSourceCreate; a null handle when it fails.
  virtual EventSource createEventSource(EventSourceState state) = 0;
  // CGEventCreateKeyboardEvent; none when it fails.
  virtual std::optional<Event> createKeyboardEvent(const EventSource& source,
                                                   std::uint16_t virtualKey, bool keyDown) = 0;
  // CGEventPostToPid: deliver a synthesized event to one process.
  virtual void postToPid(ProcessID pid, const Event& event) = 0;

  // Whether the running tap receives the quick-search shortcut (Option+Space) as well as
  // the boundary keys. Another program may own that shortcut (a window manager's window
  // menu, a launcher): the tap then runs without it, and each call tries again to take
  // it. True when there is no tap (nothing is missing) or the desktop has no such
  // conflict.
  virtual bool claimSearchShortcut() { return true; }
};

}  // namespace kavrin::platform

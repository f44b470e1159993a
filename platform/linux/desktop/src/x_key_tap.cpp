#include "kavrin/linux/x_key_tap.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glib.h>
#include <xkbcommon/xkbcommon.h>

#include "kavrin/linux/key_codes.h"

namespace kavrin::linux_desktop {
namespace {

using platform::Event;
using platform::EventFlags;
using platform::EventType;

double monotonicNow() {
  return static_cast<double>(g_get_monotonic_time()) / 1e6;
}

// Keys on the keypad carry this flag on the desktop the engine's key codes come from.
bool isKeypadKey(unsigned keycode) {
  return keycode == kXKeycodeKeypadEnter;
}

bool isBoundaryKey(unsigned keycode) {
  return keycode == kXKeycodeSpace || keycode == kXKeycodeReturn || keycode == kXKeycodeKeypadEnter;
}

constexpr std::uint16_t kNoVirtualKey = 0xFFFF;
constexpr unsigned kShiftLKeycode = 50;
constexpr std::size_t kTypedWordLimit = 64;

class TapObject final : public platform::HandleObject {};
class SourceObject final : public platform::HandleObject {};

}  // namespace

struct XKeyTap::Tap {
  platform::EventTapCallback callback = nullptr;
  void* userInfo = nullptr;
  bool valid = true;
  bool enabled = false;
  bool sourceAdded = false;
  bool searchShortcutGrabbed = false;  // Alt+Space: optional, another program may own it
  bool undoKeyGrabbed = false;         // Pause: optional in the same way
  std::shared_ptr<TapObject> handle = std::make_shared<TapObject>();
  std::shared_ptr<SourceObject> source = std::make_shared<SourceObject>();
};

XKeyTap::XKeyTap(std::shared_ptr<XDisplay> display) : display_(std::move(display)) {
  keyboardMappingChanged();
  XkbStateRec state{};
  if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) == Success) group_ = state.locked_group;
}

XKeyTap::~XKeyTap() {
  if (tap_) ungrabAll();
}

void XKeyTap::keyboardMappingChanged() {
  Display* display = display_->get();
  numLockMask_ = XkbKeysymToModifiers(display, XK_Num_Lock);
  altMask_ = XkbKeysymToModifiers(display, XK_Alt_L);
  if (!altMask_) altMask_ = Mod1Mask;
  superMask_ = XkbKeysymToModifiers(display, XK_Super_L);
  if (!superMask_) superMask_ = Mod4Mask;
  modifierOfKeycode_.assign(256, 0);
  if (XModifierKeymap* map = XGetModifierMapping(display)) {
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int k = 0; k < map->max_keypermod; ++k) {
        KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
        if (code) modifierOfKeycode_[code] |= 1u << modifier;
      }
    }
    XFreeModifiermap(map);
  }
}

namespace {

// The boundary keys, grabbed without modifiers: the job itself. Shift, Control and Super
// variants are never grabbed: the handler would let them through anyway, so they reach
// the application without a detour.
constexpr unsigned kBoundaryKeys[] = {kXKeycodeSpace, kXKeycodeReturn, kXKeycodeKeypadEnter};

}  // namespace

bool XKeyTap::grabKey(unsigned keycode, unsigned modifiers) {
  // Every Caps Lock and Num Lock variant, or none: a key held in some lock states and not
  // in others would be corrected or not depending on a light on the keyboard.
  Display* display = display_->get();
  const unsigned locks[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
  int error = withXErrorsCaught(display, [&] {
    for (unsigned lock : locks) {
      XGrabKey(display, static_cast<int>(keycode), modifiers | lock, display_->root(), False,
               GrabModeAsync, GrabModeSync);
    }
  });
  if (error != 0) ungrabKey(keycode, modifiers);  // releases only the variants we got
  return error == 0;
}

void XKeyTap::ungrabKey(unsigned keycode, unsigned modifiers) {
  Display* display = display_->get();
  const unsigned locks[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
  withXErrorsCaught(display, [&] {
    for (unsigned lock : locks) {
      XUngrabKey(display, static_cast<int>(keycode), modifiers | lock, display_->root());
    }
  });
}

bool XKeyTap::grabAll(Tap& tap) {
  // Each key on its own: another program (a window manager's window menu, a launcher)
  // holding the optional quick-search shortcut must not cost the boundary keys.
  for (unsigned keycode : kBoundaryKeys) {
    if (!grabKey(keycode, 0)) return false;
  }
  tap.searchShortcutGrabbed = grabKey(kXKeycodeSpace, altMask_);
  // Pause alone: Shift+Pause and the other combinations stay with whoever holds them.
  tap.undoKeyGrabbed = grabKey(kXKeycodePause, 0);
  Display* display = display_->get();
  int error = withXErrorsCaught(display, [&] {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, display_->root(), &mask, 1);
  });
  return error == 0;
}

void XKeyTap::ungrabAll() {
  for (unsigned keycode : kBoundaryKeys) ungrabKey(keycode, 0);
  // Not ours when another program holds it: XUngrabKey releases only this client's grabs.
  ungrabKey(kXKeycodeSpace, altMask_);
  ungrabKey(kXKeycodePause, 0);
  Display* display = display_->get();
  withXErrorsCaught(display, [&] {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, display_->root(), &mask, 1);
  });
}

bool XKeyTap::claimSearchShortcut() {
  if (!tap_ || !tap_->valid) return true;  // no tap, nothing to claim
  if (!tap_->searchShortcutGrabbed) tap_->searchShortcutGrabbed = grabKey(kXKeycodeSpace, altMask_);
  return tap_->searchShortcutGrabbed;
}

bool XKeyTap::holdsSearchShortcut() const {
  return tap_ && tap_->valid && tap_->searchShortcutGrabbed;
}

platform::EventTap XKeyTap::tapCreate(platform::TapLocation, platform::TapPlacement,
                                      platform::TapOptions, std::uint64_t,
                                      platform::EventTapCallback callback, void* userInfo) {
  if (tap_ && tap_->valid) return {};  // one tap per process: the grabs are ours once
  auto tap = std::make_shared<Tap>();
  tap->callback = callback;
  tap->userInfo = userInfo;
  if (!grabAll(*tap)) {
    // Another program holds one of the boundary keys: a partial grab would correct some
    // boundaries and not others, so none is kept.
    ungrabAll();
    return {};
  }
  tap_ = tap;
  return platform::EventTap(tap->handle);
}

bool XKeyTap::machPortIsValid(const platform::EventTap& tap) {
  return tap_ && tap_->valid && tap.get() == tap_->handle.get();
}

void XKeyTap::machPortInvalidate(const platform::EventTap& tap) {
  if (!tap_ || tap.get() != tap_->handle.get()) return;
  tap_->valid = false;
  ungrabAll();
  tap_.reset();
}

platform::RunLoopSource XKeyTap::createRunLoopSource(const platform::EventTap& tap) {
  if (!machPortIsValid(tap)) return {};
  return platform::RunLoopSource(tap_->source);
}

void XKeyTap::addSourceToMainRunLoop(const platform::RunLoopSource& source) {
  if (tap_ && source.get() == tap_->source.get()) tap_->sourceAdded = true;
}

void XKeyTap::removeSourceFromMainRunLoop(const platform::RunLoopSource& source) {
  if (tap_ && source.get() == tap_->source.get()) tap_->sourceAdded = false;
}

bool XKeyTap::tapIsEnabled(const platform::EventTap& tap) {
  return machPortIsValid(tap) && tap_->enabled;
}

void XKeyTap::tapEnable(const platform::EventTap& tap, bool enable) {
  if (machPortIsValid(tap)) tap_->enabled = enable;
}

EventFlags XKeyTap::flagsFromState(unsigned state) const {
  EventFlags flags = 0;
  if (state & ShiftMask) flags |= platform::kEventFlagMaskShift;
  if (state & LockMask) flags |= platform::kEventFlagMaskAlphaShift;
  if (state & ControlMask) flags |= platform::kEventFlagMaskControl;
  if (state & altMask_) flags |= platform::kEventFlagMaskAlternate;
  if (state & superMask_) flags |= platform::kEventFlagMaskCommand;
  return flags;
}

EventFlags XKeyTap::trackedFlags() const {
  return flagsFromState(heldModifiers_);
}

std::optional<std::int64_t> XKeyTap::takeOwnEvent(unsigned keycode) {
  // Our own keys come back in the order they were posted; a few real keys may be mixed
  // in, so only the front entries are compared.
  for (std::size_t i = 0; i < ownKeys_.size() && i < 4; ++i) {
    if (ownKeys_[i].keycode == keycode) {
      std::int64_t tag = ownKeys_[i].tag;
      ownKeys_.erase(ownKeys_.begin(), ownKeys_.begin() + static_cast<long>(i) + 1);
      return tag;
    }
  }
  return std::nullopt;
}

bool XKeyTap::handleXEvent(XEvent& event) {
  if (event.type == KeyPress || event.type == KeyRelease) {
    if (event.type == KeyPress && event.xkey.window == display_->root() &&
        (isBoundaryKey(event.xkey.keycode) || event.xkey.keycode == kXKeycodePause)) {
      dispatchBoundary(event);
    }
    // A release after a swallowed press is ours too; it stays with us.
    return true;
  }
  if (event.type == GenericEvent && event.xcookie.extension == display_->xiOpcode()) {
    if (XGetEventData(display_->get(), &event.xcookie)) {
      dispatchRaw(event);
      XFreeEventData(display_->get(), &event.xcookie);
    }
    return true;
  }
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    keyboardMappingChanged();
    return false;
  }
  return false;
}

void XKeyTap::dispatchBoundary(const XEvent& xevent) {
  Display* display = display_->get();
  lastPressSeen = monotonicNow();
  const XKeyEvent& key = xevent.xkey;
  int mode = ReplayKeyboard;
  auto own = takeOwnEvent(key.keycode);
  if (tap_ && tap_->valid && tap_->enabled && tap_->sourceAdded && tap_->callback) {
    auto virtualKey = virtualKeyCode(key.keycode).value_or(kNoVirtualKey);
    EventFlags flags = flagsFromState(key.state);
    if (isKeypadKey(key.keycode)) flags |= platform::kEventFlagMaskNumericPad;
    Event event(EventType::keyDown, virtualKey, flags);
    if (own) event.setIntegerValueField(platform::EventField::eventSourceUserData, *own);
    auto callback = tap_->callback;
    auto userInfo = tap_->userInfo;
    // The group as XKB last announced it: its notices come in order with the keys.
    if (groupHint) groupHint(group_);
    if (beforeBoundary && !own && typed_.known && !typed_.characters.empty()) {
      // Bounded well below the 100 ms a held key may ever take.
      beforeBoundary(typed_.characters, lastPressSeen + 0.06);
    }
    Event* result = callback(EventType::keyDown, &event, userInfo);
    if (groupHint) groupHint(std::nullopt);
    if (!result) mode = AsyncKeyboard;
  }
  XAllowEvents(display, mode, key.time);
  XFlush(display);
  lastReleased = monotonicNow();
  if (boundaryHeld) boundaryHeld(lastReleased - lastPressSeen);
  typed_ = TypedWord{};
}

void XKeyTap::dispatchRaw(const XEvent& xevent) {
  auto* raw = static_cast<const XIRawEvent*>(xevent.xcookie.data);
  unsigned keycode = static_cast<unsigned>(raw->detail);
  if (keycode >= modifierOfKeycode_.size()) return;
  unsigned modifier = modifierOfKeycode_[keycode];
  if (raw->evtype == XI_RawKeyRelease) {
    if (modifier) heldModifiers_ &= ~modifier;
    return;
  }
  if (raw->evtype != XI_RawKeyPress) return;
  if (modifier) {
    // Lock keys toggle; the others count while held. Neither is a key press the
    // handler looks at.
    if (!(modifier & (LockMask | numLockMask_))) heldModifiers_ |= modifier;
    return;
  }
  unsigned held = heldModifiers_ & (ShiftMask | ControlMask | altMask_ | superMask_);
  if (isBoundaryKey(keycode)) {
    bool searchShortcut = keycode == kXKeycodeSpace && held == altMask_;
    if (held == 0 || (searchShortcut && holdsSearchShortcut())) {
      return;  // the grab delivers this one, with the press held back
    }
    if (searchShortcut) {
      // Another program owns Alt+Space and takes the key: it is not the field's, and
      // not the quick search's either.
      noteTyped(keycode);
      takeOwnEvent(keycode);
      return;
    }
  }
  std::uint16_t virtualKey = virtualKeyCode(keycode).value_or(kNoVirtualKey);
  if (keycode == kXKeycodePause && held == 0) {
    if (tap_ && tap_->valid && tap_->undoKeyGrabbed) return;  // the grab delivers this one
    // Another program took it: for the handler only some other key.
    virtualKey = kNoVirtualKey;
  }
  auto own = takeOwnEvent(keycode);
  noteTyped(keycode);
  if (!tap_ || !tap_->valid || !tap_->enabled || !tap_->sourceAdded || !tap_->callback) return;
  Event event(EventType::keyDown, virtualKey, trackedFlags());
  if (own) event.setIntegerValueField(platform::EventField::eventSourceUserData, *own);
  // Already on its way to the application: the answer cannot hold it back.
  tap_->callback(EventType::keyDown, &event, tap_->userInfo);
}

void XKeyTap::noteTyped(unsigned keycode) {
  unsigned held = heldModifiers_ & (ControlMask | altMask_ | superMask_);
  if (isBoundaryKey(keycode) || keycode == 23 /* Tab */) {
    typed_ = TypedWord{};
    return;
  }
  if (keycode == 22 /* BackSpace */) {
    if (!typed_.characters.empty()) typed_.characters.pop_back();
    return;
  }
  if (held) {
    typed_ = TypedWord{{}, false};
    return;
  }
  int level = (heldModifiers_ & ShiftMask) ? 1 : 0;
  KeySym keysym = XkbKeycodeToKeysym(display_->get(), static_cast<KeyCode>(keycode), group_, level);
  char32_t character = keysym ? xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(keysym)) : 0;
  if (character < 0x20 || character == 0x7F) {
    typed_ = TypedWord{{}, false};
    return;
  }
  typed_.characters.push_back(character);
  if (typed_.characters.size() > kTypedWordLimit) typed_.characters.erase(0, 1);
}

platform::EventSource XKeyTap::createEventSource(platform::EventSourceState) {
  return platform::EventSource(std::make_shared<SourceObject>());
}

std::optional<Event> XKeyTap::createKeyboardEvent(const platform::EventSource& source,
                                                  std::uint16_t virtualKey, bool keyDown) {
  if (!source) return std::nullopt;
  return Event(keyDown ? EventType::keyDown : EventType::keyUp, virtualKey);
}

bool XKeyTap::typeCharacter(char32_t character, std::int64_t tag) {
  Display* display = display_->get();
  xkb_keysym_t wanted = xkb_utf32_to_keysym(character);
  if (!wanted) return false;
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  std::optional<std::pair<unsigned, int>> best;  // keycode, level
  int bestGroup = -1;
  for (int pass = 0; pass < 2 && !best; ++pass) {
    for (int group = 0; group < XkbNumKbdGroups && !best; ++group) {
      if ((pass == 0) != (group == group_)) continue;  // the current group first
      for (int code = minCode; code <= maxCode && !best; ++code) {
        if (modifierOfKeycode_[static_cast<unsigned>(code)]) continue;
        for (int level = 0; level < 2; ++level) {
          if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, level) == wanted) {
            best = {{static_cast<unsigned>(code), level}};
            bestGroup = group;
            break;
          }
        }
      }
    }
  }
  if (!best) return false;
  auto [keycode, level] = *best;
  int original = group_;
  if (bestGroup != original) XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(bestGroup));
  if (level == 1) XTestFakeKeyEvent(display, kShiftLKeycode, True, CurrentTime);
  // Remembered before it is typed, so that its echo through the tap is known as ours.
  ownKeys_.push_back({keycode, tag});
  XTestFakeKeyEvent(display, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  if (level == 1) XTestFakeKeyEvent(display, kShiftLKeycode, False, CurrentTime);
  if (bestGroup != original) XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(original));
  return true;
}

void XKeyTap::postToPid(platform::ProcessID pid, const Event& event) {
  if (!event.isKeyDown() || event.unicodeString().empty()) return;
  if (frontmostProcess) {
    auto front = frontmostProcess();
    if (!front || *front != pid) return;  // X cannot aim at a process: only at the focus
  }
  std::int64_t tag = event.integerValueField(platform::EventField::eventSourceUserData);
  const std::u16string& text = event.unicodeString();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    typeCharacter(c, tag);
  }
  XFlush(display_->get());
}

}  // namespace kavrin::linux_desktop

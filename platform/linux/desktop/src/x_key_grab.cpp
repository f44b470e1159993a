// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/x_key_grab.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glib.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace kavrin::linux_desktop {
namespace {

double monotonicNow() {
  return static_cast<double>(g_get_monotonic_time()) / 1e6;
}

constexpr unsigned kSpaceKeycode = platform::x11Keycode(platform::key::kSpace);
constexpr unsigned kPauseKeycode = platform::x11Keycode(platform::key::kPause);
constexpr unsigned kTabKeycode = platform::x11Keycode(platform::key::kTab);
constexpr unsigned kBackspaceKeycode = platform::x11Keycode(platform::key::kBackspace);
constexpr unsigned kShiftLKeycode = 50;
constexpr std::size_t kTypedWordLimit = 64;

}  // namespace

XKeyGrab::XKeyGrab(std::shared_ptr<XDisplay> display) : display_(std::move(display)) {
  keyboardMappingChanged();
  XkbStateRec state{};
  if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) == Success) group_ = state.locked_group;
}

XKeyGrab::~XKeyGrab() {
  stop();
}

void XKeyGrab::keyboardMappingChanged() {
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
  // The keys that are boundaries on every layout, and whichever keys this keymap gives
  // the other boundary keysyms (a keypad Space, an ISO Enter).
  std::vector<unsigned> keycodes;
  for (const platform::BoundaryKey& boundary : platform::kBoundaryKeys) {
    unsigned keycode = boundary.key ? platform::x11Keycode(boundary.key)
                                    : XKeysymToKeycode(display, boundary.keysym);
    if (keycode && std::find(keycodes.begin(), keycodes.end(), keycode) == keycodes.end())
      keycodes.push_back(keycode);
  }
  if (running_ && keycodes != boundaryKeycodes_) {
    // Held keys follow the keymap: the old ones go, the new ones are taken.
    for (unsigned keycode : boundaryKeycodes_) ungrabKey(keycode, 0);
    boundaryKeycodes_ = keycodes;
    for (unsigned keycode : boundaryKeycodes_) grabKey(keycode, 0);
  } else {
    boundaryKeycodes_ = keycodes;
  }
}

bool XKeyGrab::isBoundaryKeycode(unsigned keycode) const {
  return std::find(boundaryKeycodes_.begin(), boundaryKeycodes_.end(), keycode) !=
         boundaryKeycodes_.end();
}

bool XKeyGrab::grabKey(unsigned keycode, unsigned modifiers) {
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

void XKeyGrab::ungrabKey(unsigned keycode, unsigned modifiers) {
  Display* display = display_->get();
  const unsigned locks[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
  withXErrorsCaught(display, [&] {
    for (unsigned lock : locks) {
      XUngrabKey(display, static_cast<int>(keycode), modifiers | lock, display_->root());
    }
  });
}

bool XKeyGrab::grabAll() {
  // Each key on its own: another program (a window manager's window menu, a launcher)
  // holding the optional quick-search shortcut must not cost the boundary keys.
  for (unsigned keycode : boundaryKeycodes_) {
    if (!grabKey(keycode, 0)) return false;
  }
  searchShortcutGrabbed_ = grabKey(kSpaceKeycode, altMask_);
  // Pause alone: Shift+Pause and the other combinations stay with whoever holds them.
  undoKeyGrabbed_ = grabKey(kPauseKeycode, 0);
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

void XKeyGrab::ungrabAll() {
  for (unsigned keycode : boundaryKeycodes_) ungrabKey(keycode, 0);
  // Not ours when another program holds it: XUngrabKey releases only this client's grabs.
  ungrabKey(kSpaceKeycode, altMask_);
  ungrabKey(kPauseKeycode, 0);
  searchShortcutGrabbed_ = false;
  undoKeyGrabbed_ = false;
  Display* display = display_->get();
  withXErrorsCaught(display, [&] {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, display_->root(), &mask, 1);
  });
}

bool XKeyGrab::start(platform::KeyHandler handler) {
  if (!handler) return false;
  if (running_) {
    handler_ = std::move(handler);
    return true;
  }
  if (!grabAll()) {
    // Another program holds one of the boundary keys: a partial grab would correct some
    // boundaries and not others, so none is kept.
    ungrabAll();
    return false;
  }
  handler_ = std::move(handler);
  running_ = true;
  return true;
}

void XKeyGrab::stop() {
  if (!running_) return;
  running_ = false;
  handler_ = nullptr;
  ungrabAll();
}

bool XKeyGrab::claimSearchShortcut() {
  if (!running_) return true;  // nothing running, nothing to claim
  if (!searchShortcutGrabbed_) searchShortcutGrabbed_ = grabKey(kSpaceKeycode, altMask_);
  return searchShortcutGrabbed_;
}

bool XKeyGrab::holdsSearchShortcut() const {
  return running_ && searchShortcutGrabbed_;
}

platform::Modifiers XKeyGrab::modifiersFromState(unsigned state) const {
  platform::Modifiers modifiers = 0;
  if (state & ShiftMask) modifiers |= platform::kShift;
  if (state & LockMask) modifiers |= platform::kCapsLock;
  if (state & ControlMask) modifiers |= platform::kControl;
  if (state & altMask_) modifiers |= platform::kAlt;
  if (state & superMask_) modifiers |= platform::kSuper;
  return modifiers;
}

std::uint32_t XKeyGrab::keysymOf(unsigned keycode, unsigned state) const {
  const int level = (state & ShiftMask) ? 1 : 0;
  return static_cast<std::uint32_t>(
      XkbKeycodeToKeysym(display_->get(), static_cast<KeyCode>(keycode), group_, level));
}

bool XKeyGrab::takeOwnKey(unsigned keycode) {
  // Our own keys come back in the order they were typed; a few real keys may be mixed
  // in, so only the front entries are compared.
  for (std::size_t i = 0; i < ownKeys_.size() && i < 4; ++i) {
    if (ownKeys_[i] == keycode) {
      ownKeys_.erase(ownKeys_.begin(), ownKeys_.begin() + static_cast<long>(i) + 1);
      return true;
    }
  }
  return false;
}

bool XKeyGrab::handleXEvent(XEvent& event) {
  if (event.type == KeyPress || event.type == KeyRelease) {
    if (event.type == KeyPress && event.xkey.window == display_->root() &&
        (isBoundaryKeycode(event.xkey.keycode) || event.xkey.keycode == kPauseKeycode)) {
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

void XKeyGrab::dispatchBoundary(const XEvent& xevent) {
  Display* display = display_->get();
  lastPressSeen = monotonicNow();
  const XKeyEvent& key = xevent.xkey;
  int mode = ReplayKeyboard;
  const bool own = takeOwnKey(key.keycode);
  if (running_ && handler_ && !own) {
    platform::PressedKey press;
    press.key = platform::evdevCode(key.keycode).value_or(0);
    press.keysym = keysymOf(key.keycode, key.state);
    press.modifiers = modifiersFromState(key.state);
    press.held = true;
    // The group as XKB last announced it: its notices come in order with the keys.
    if (groupHint) groupHint(group_);
    if (beforeBoundary && typed_.known && !typed_.characters.empty()) {
      // Bounded well below the 100 ms a held key may ever take.
      beforeBoundary(typed_.characters, lastPressSeen + 0.06);
    } else if (beforeBoundary && spaceReplayed_ && key.keycode == kPauseKeycode) {
      // Pause right after a Space: the Space was let through before this key came, but
      // the application may not have taken it yet. Taking a correction back while it
      // lands would edit text that changes under the edit (the Space can even replace
      // the selected word), so the field must show the space first.
      beforeBoundary(U" ", lastPressSeen + 0.06);
    }
    // A copy: the handler may stop the grab.
    platform::KeyHandler handler = handler_;
    const platform::KeyVerdict verdict = handler(press);
    if (groupHint) groupHint(std::nullopt);
    if (verdict == platform::KeyVerdict::swallow) mode = AsyncKeyboard;
  }
  XAllowEvents(display, mode, key.time);
  XFlush(display);
  spaceReplayed_ = mode == ReplayKeyboard && key.keycode == kSpaceKeycode &&
                   !(key.state & (ControlMask | altMask_ | superMask_));
  lastReleased = monotonicNow();
  if (boundaryHeld) boundaryHeld(lastReleased - lastPressSeen);
  typed_ = TypedWord{};
}

void XKeyGrab::dispatchRaw(const XEvent& xevent) {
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
  if (isBoundaryKeycode(keycode)) {
    bool searchShortcut = keycode == kSpaceKeycode && held == altMask_;
    if (held == 0 || (searchShortcut && holdsSearchShortcut())) {
      return;  // the grab delivers this one, with the press held back
    }
    if (searchShortcut) {
      // Another program owns Alt+Space and takes the key: it is not the field's, and
      // not the quick search's either.
      noteTyped(keycode);
      takeOwnKey(keycode);
      return;
    }
  }
  platform::PressedKey press;
  press.key = platform::evdevCode(keycode).value_or(0);
  press.keysym = keysymOf(keycode, heldModifiers_);
  press.modifiers = modifiersFromState(heldModifiers_);
  if (keycode == kPauseKeycode && held == 0) {
    if (running_ && undoKeyGrabbed_) return;  // the grab delivers this one
    // Another program took it: for the handler only some other key.
    press.key = 0;
    press.keysym = 0;
  }
  const bool own = takeOwnKey(keycode);
  noteTyped(keycode);
  if (!running_ || !handler_ || own) return;
  // Already on its way to the application: the answer cannot hold it back.
  platform::KeyHandler handler = handler_;
  handler(press);
}

void XKeyGrab::noteTyped(unsigned keycode) {
  spaceReplayed_ = false;
  unsigned held = heldModifiers_ & (ControlMask | altMask_ | superMask_);
  if (isBoundaryKeycode(keycode) || keycode == kTabKeycode) {
    typed_ = TypedWord{};
    return;
  }
  if (keycode == kBackspaceKeycode) {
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

bool XKeyGrab::typeCharacter(char32_t character) {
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
  // Remembered before it is typed, so that its echo through the grab is known as ours.
  ownKeys_.push_back(keycode);
  XTestFakeKeyEvent(display, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display, keycode, False, CurrentTime);
  if (level == 1) XTestFakeKeyEvent(display, kShiftLKeycode, False, CurrentTime);
  if (bestGroup != original) XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(original));
  return true;
}

bool XKeyGrab::typeText(platform::ProcessID target, std::u16string_view text) {
  if (text.empty()) return false;
  if (frontmostProcess) {
    auto front = frontmostProcess();
    if (!front || *front != target) return false;  // X cannot aim at a process: only at the focus
  }
  bool typed = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    typed = typeCharacter(c) && typed;
  }
  XFlush(display_->get());
  return typed;
}

}  // namespace kavrin::linux_desktop

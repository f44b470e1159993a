// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/x_hotkey.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <utility>
#include <vector>

#include "kavrin/linux/glib_main_queue.h"
#include "kavrin/linux/x_display.h"

namespace kavrin::linux_desktop {

// Grabs one global shortcut on an X connection of its own and calls back when its key is released.
// XHotkey::grab fills an Impl, grabs the key under each lock state and then adds the main loop
// source that runs dispatch(). The Impl's destructor undoes this in reverse. Two helpers read the
// held modifiers and send a Control combination.
struct XHotkey::Impl {
  Display* display = nullptr;
  Window root = 0;
  int keycode = 0;
  unsigned modifiers = 0;
  std::vector<unsigned> variants;
  std::function<void()> pressed;
  std::unique_ptr<FdSource> source;
  bool down = false;

  ~Impl() {
    // The source's callbacks use the display, so it goes before the connection is closed.
    source.reset();
    if (!display) return;
    for (unsigned variant : variants) XUngrabKey(display, keycode, variant, root);
    XCloseDisplay(display);
  }

  void dispatch() {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress && static_cast<int>(event.xkey.keycode) == keycode) {
        // Repeated presses only set the flag again, so a long hold gives a single callback, at the
        // release.
        down = true;
      } else if (event.type == KeyRelease && static_cast<int>(event.xkey.keycode) == keycode &&
                 down) {
        down = false;
        if (pressed) pressed();
      }
    }
  }
};

std::unique_ptr<XHotkey> XHotkey::grab(unsigned long keysym, unsigned modifiers,
                                       std::function<void()> pressed, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<XHotkey> {
    if (error) *error = why;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(nullptr);
  if (!impl->display) return fail("no X display");
  Display* display = impl->display;
  impl->root = DefaultRootWindow(display);
  impl->keycode = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
  impl->modifiers = modifiers;
  impl->pressed = std::move(pressed);
  if (impl->keycode == 0) return fail("the key is not on this keyboard");
  // Held down, the key repeats as presses only, and one release ends it.
  Bool supported = False;
  XkbSetDetectableAutoRepeat(display, True, &supported);
  // Num Lock has no fixed modifier bit, so it is read from the keymap; the result is 0 if no
  // modifier carries it.
  unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
  // A grab matches the exact modifier state, so Caps Lock or Num Lock would otherwise disable the
  // shortcut. With Control (4), Lock (2) and Num Lock on Mod2 (16), the variants are 4, 6, 20 and
  // 22.
  for (unsigned lock : {0u, static_cast<unsigned>(LockMask), numLock, LockMask | numLock}) {
    impl->variants.push_back(modifiers | lock);
  }
  int code = withXErrorsCaught(display, [&] {
    for (unsigned variant : impl->variants) {
      XGrabKey(display, impl->keycode, variant, impl->root, False, GrabModeAsync, GrabModeAsync);
    }
  });
  if (code != 0) {
    // Some variants may have been grabbed before one failed; all are released, and the list is
    // emptied so the destructor does not repeat it.
    for (unsigned variant : impl->variants) XUngrabKey(display, impl->keycode, variant, impl->root);
    impl->variants.clear();
    return fail("another program holds the shortcut");
  }
  // Stays valid after the move below, because only the owning pointer moves, not the Impl.
  Impl* raw = impl.get();
  impl->source = std::make_unique<FdSource>(
      ConnectionNumber(display), [raw] { return XPending(raw->display) > 0; },
      [raw] { raw->dispatch(); });
  return std::unique_ptr<XHotkey>(new XHotkey(std::move(impl)));
}

XHotkey::XHotkey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XHotkey::~XHotkey() = default;

// Reads which keys are down, not the modifier state, so an active Caps Lock does not count.
// Keycode 50 is bit 2 of byte 6.
bool modifiersDown(Display* display) {
  char keys[32];
  XQueryKeymap(display, keys);
  static const KeySym kModifiers[] = {XK_Shift_L, XK_Shift_R, XK_Control_L,       XK_Control_R,
                                      XK_Alt_L,   XK_Alt_R,   XK_Meta_L,          XK_Meta_R,
                                      XK_Super_L, XK_Super_R, XK_ISO_Level3_Shift};
  for (KeySym sym : kModifiers) {
    KeyCode code = XKeysymToKeycode(display, sym);
    if (code && (keys[code / 8] & (1 << (code % 8)))) return true;
  }
  return false;
}

// Both keycodes are checked before anything is sent, so a failure leaves Control up. Any other
// modifier held at that time joins the combination.
bool sendControlKey(Display* display, unsigned long keysym) {
  KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  KeyCode key = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
  if (!control || !key) return false;
  XTestFakeKeyEvent(display, control, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XTestFakeKeyEvent(display, control, False, CurrentTime);
  XFlush(display);
  return true;
}

}  // namespace kavrin::linux_desktop

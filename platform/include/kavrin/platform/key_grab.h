// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "kavrin/platform/identity.h"
#include "kavrin/platform/keys.h"

namespace kavrin::platform {

// Modifier keys held with a key press.
enum Modifier : std::uint32_t {
  kShift = 1u << 0,
  kCapsLock = 1u << 1,
  kControl = 1u << 2,
  kAlt = 1u << 3,
  kSuper = 1u << 4,
};
using Modifiers = std::uint32_t;
// The modifiers that make a key press a shortcut (Caps Lock is not one).
inline constexpr Modifiers kShortcutModifiers = kShift | kControl | kAlt | kSuper;

// One key press as the key grab reports it (not named KeyPress: X11 defines that name).
struct PressedKey {
  // The physical key (evdev code); 0 for a key that is not the grab's to report (the undo
  // key while another program holds it).
  std::uint32_t key = 0;
  // What the key types on the current layout (an XKB keysym); 0 when unknown.
  std::uint32_t keysym = 0;
  Modifiers modifiers = 0;
  // True for a grabbed key: the application gets it only after the handler answered
  // pass, never when it answered swallow. False for every other key, already on its way
  // to the application: it is only seen.
  bool held = false;

  // The boundary this press ends a word with, none for every other key.
  std::optional<Boundary> boundary() const {
    if (auto b = boundaryOfKeysym(keysym)) return b;
    return boundaryOfKey(key);
  }
  Modifiers shortcutModifiers() const { return modifiers & kShortcutModifiers; }
};

enum class KeyVerdict { pass, swallow };
using KeyHandler = std::function<KeyVerdict(const PressedKey& press)>;

// The key grab: holds the word boundaries (every key of kBoundaryKeys, without shortcut
// modifiers), the undo key (Pause alone) and the quick-search shortcut (Alt+Space) while
// the handler decides, on the main thread; reports every other key press as seen. "Held"
// means the application receives the key only once the handler has returned. Keys the
// program types itself (typeText) are never reported.
class KeyGrab {
 public:
  virtual ~KeyGrab() = default;

  // Starts reporting to `handler`. False, and nothing grabbed, when the boundary keys
  // cannot be grabbed (another program holds one, no permission). The undo key and the
  // search shortcut are optional: another program may own them, and the grab runs
  // without. On a running grab, only replaces the handler.
  virtual bool start(KeyHandler handler) = 0;
  // Releases every key; the handler is never called again. Idempotent.
  virtual void stop() = 0;
  virtual bool running() const = 0;

  // Whether the running grab holds the quick-search shortcut as well; each call tries
  // again to take it (another program may have let it go). True when the grab is not
  // running (nothing is missing) or the desktop has no such conflict.
  virtual bool claimSearchShortcut() { return true; }

  // Types `text` with synthesized keys into the application `target`, only while it has
  // the keyboard. False when nothing could be typed.
  virtual bool typeText(ProcessID target, std::u16string_view text) = 0;
};

}  // namespace kavrin::platform

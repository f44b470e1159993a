// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "kavrin/ibus/engine_logic.h"
#include "kavrin/monitor/word_decision.h"

namespace kavrin::ibus {

// The engine's name in IBus (what a desktop's input-source list stores) and the bus
// name its process takes, the component's name in the component file.
inline constexpr const char* kEngineName = "kavrin";
std::string componentName();

// What the engine process needs from its owner. Everything must outlive runEngine.
struct EngineServices {
  WordDecision& decision;
  EngineSettings settings;
  // The language a new engine starts in, and where a change of it is kept.
  std::function<KeyboardLanguage()> initialLanguage = [] { return KeyboardLanguage::english; };
  std::function<void(KeyboardLanguage)> languageChanged = [](KeyboardLanguage) {};
};

// Serves the "kavrin" engine to the IBus daemon that started this process, until the
// daemon goes away (0). 1, with a message on `err`, when no daemon answers.
int runEngine(EngineServices services, std::ostream& err);

// Classifies an IBus key event whose key code is an evdev code (what the IBus input
// modules hand engines); exposed for the tests.
KeyEvent keyEventFrom(unsigned keyval, unsigned keycode, unsigned state);

class XkbLanguageKeymaps;

// The key codes one engine is handed: the IBus input modules (GTK, Qt, GNOME Shell's
// bridge) give evdev codes, KWin's input-method route (ibus-wayland) X key codes, evdev
// + 8. The keysym tells them apart: the key a code names on either reading must type
// it. Where both readings or neither do (a key no layout here has), the last answer
// stands, evdev first.
class KeycodeRoute {
 public:
  // The event with its key code read the way this route hands it.
  KeyEvent decode(unsigned keyval, unsigned keycode, unsigned state, XkbLanguageKeymaps& keymaps);
  // 8 while codes are evdev codes, 0 once they are X key codes.
  unsigned offset() const { return offset_; }

 private:
  unsigned offset_ = 8;
};

}  // namespace kavrin::ibus

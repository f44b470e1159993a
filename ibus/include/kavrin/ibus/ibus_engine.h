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

// Classifies an IBus key event; exposed for the tests.
KeyEvent keyEventFrom(unsigned keyval, unsigned keycode, unsigned state);

}  // namespace kavrin::ibus

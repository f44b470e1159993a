// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/key_grab.h"
#include "kavrin/platform/layouts.h"
#include "kavrin/platform/log.h"
#include "kavrin/platform/main_queue.h"
#include "kavrin/platform/workspace.h"

namespace kavrin::platform {

class SpellChecker;  // kavrin/platform/spell_checker.h

// The desktop as the typing monitor sees it. A backend (the simulated desktop, the Linux
// desktop) provides one object per service; they must outlive whatever is built on them.
struct Platform {
  FocusedField& field;
  Layouts& layouts;
  KeyGrab& keys;
  Workspace& workspace;
  SpellChecker& spell;
  MainQueue& queue;
  Log& log;
};

}  // namespace kavrin::platform

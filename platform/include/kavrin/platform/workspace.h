// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "kavrin/platform/identity.h"

namespace kavrin::platform {

// The application that receives the keyboard.
struct RunningApplication {
  // Its application id (on Linux its desktop-file id, or its window class where it has
  // no desktop entry); absent for some processes.
  std::optional<std::string> applicationId;
  ProcessID processIdentifier = 0;
};

// The workspace facts the monitor consults before touching anything.
class Workspace {
 public:
  virtual ~Workspace() = default;

  // The application whose window has the keyboard; none when no application has it.
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  // The program's own application id; may be absent.
  virtual std::optional<std::string> ownApplicationId() = 0;
  // A password field has the keyboard somewhere (a secure input mode of the desktop).
  virtual bool secureInputActive() = 0;
};

}  // namespace kavrin::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "kavrin/platform/identity.h"

namespace kavrin::platform {

// The application that receives the keyboard.
struct RunningApplication {
  std::optional<std::string> bundleIdentifier;  // absent for some processes
  ProcessID processIdentifier = 0;
};

// The workspace facts the monitor consults before touching anything.
class Workspace {
 public:
  virtual ~Workspace() = default;

  // NSWorkspace.frontmostApplication; none when no application is frontmost.
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  // The program's own main-bundle identifier; may be absent.
  virtual std::optional<std::string> mainBundleIdentifier() = 0;
  // IsSecureEventInputEnabled: a password field has the keyboard somewhere.
  virtual bool isSecureEventInputEnabled() = 0;
};

}  // namespace kavrin::platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/displayless_desktop.h"

#include <cstdlib>

namespace kavrin::linux_desktop {

namespace {

class NoLayouts final : public platform::Layouts {
 public:
  std::optional<std::vector<platform::Layout>> list() override { return std::nullopt; }
  std::optional<platform::Layout> current() override { return std::nullopt; }
  bool select(std::string_view) override { return false; }
};

// start() refuses and drops the handler, so no key is ever delivered and running() stays false;
// stop() may be called at any time.
class NoKeyGrab final : public platform::KeyGrab {
 public:
  bool start(platform::KeyHandler) override { return false; }
  void stop() override {}
  bool running() const override { return false; }
  bool claimSearchShortcut() override { return false; }
  bool typeText(platform::ProcessID, std::u16string_view) override { return false; }
};

// No frontmost application means unknown here, and secureInputActive() answers false without
// looking at anything.
class NoWorkspace final : public platform::Workspace {
 public:
  std::optional<platform::RunningApplication> frontmostApplication() override {
    return std::nullopt;
  }
  std::optional<std::string> ownApplicationId() override { return std::nullopt; }
  bool secureInputActive() override { return false; }
};

}  // namespace

DisplaylessDesktop::DisplaylessDesktop()
    : accessibility_(std::make_unique<AtspiAccessibility>()),
      layouts_(std::make_unique<NoLayouts>()),
      keys_(std::make_unique<NoKeyGrab>()),
      workspace_(std::make_unique<NoWorkspace>()) {}

DisplaylessDesktop::~DisplaylessDesktop() = default;

// Tells only whether DISPLAY has a value: an empty one counts as unset, and no connection is
// tried, so true doesn't mean that a server answers.
bool xDisplayNamed() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace kavrin::linux_desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/platform/layouts.h"

namespace kavrin::ibus {

// The engine as IBus knows it right now.
struct IbusState {
  bool installed = false;       // a component file declares it (enabled or not)
  bool selected = false;        // it is the engine IBus types with now
  bool daemonAnswered = false;  // a daemon was asked (not only the component folders)
};

// Asks the running IBus daemon (the user's session, or IBUS_ADDRESS); without one,
// looks for the component file in the folders the daemon reads (IBUS_COMPONENT_PATH,
// else the system's IBus component folder): installed, never selected.
IbusState readIbusState();

// The component folders the daemon reads, in its order.
std::vector<std::string> componentFolders();

// The desktop's layouts as they stand while the IBus engine may be typing: no current
// layout while the engine is selected (an input method types in place of one), and where
// the desktop has no list at all (no X display, as on Wayland) but the daemon answered,
// an empty one. Selecting goes to the desktop.
class IbusLayouts final : public platform::Layouts {
 public:
  IbusLayouts(platform::Layouts& desktop, IbusState state) : desktop_(desktop), state_(state) {}

  std::optional<std::vector<platform::Layout>> list() override;
  std::optional<platform::Layout> current() override;
  bool select(std::string_view id) override { return desktop_.select(id); }

 private:
  platform::Layouts& desktop_;
  IbusState state_;
};

}  // namespace kavrin::ibus

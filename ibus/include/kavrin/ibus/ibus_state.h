// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kavrin/platform/input_source_service.h"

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

// Another service's input sources with the IBus engine added as the program's own input
// method: among the installed sources when it is installed, and as the current keyboard
// source while it is selected (an input method, so no language of its own). Where the
// other service has no list at all (no X display, as on Wayland) but the daemon
// answered, IBus's list stands for it.
class IbusInputSources final : public platform::InputSourceService {
 public:
  IbusInputSources(platform::InputSourceService& base, IbusState state);

  std::optional<std::vector<platform::InputSource>> createInputSourceList(
      bool includeAllInstalled) override;
  platform::InputSource copyCurrentKeyboardInputSource() override;
  std::optional<std::string> inputSourceID(const platform::InputSource& source) override;
  std::optional<std::string> inputSourceType(const platform::InputSource& source) override;
  std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const platform::InputSource& source) override;
  bool selectInputSource(const platform::InputSource& source) override;

 private:
  bool isEngine(const platform::InputSource& source) const;

  platform::InputSourceService& base_;
  IbusState state_;
  platform::InputSource engine_;
};

}  // namespace kavrin::ibus

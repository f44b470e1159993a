// SPDX-License-Identifier: GPL-3.0-or-later
// --diagnose: the input sources, the accessibility state, the frontmost application, how
// layouts are switched and the kind of session. No Qt: `kavrin-diagnose` runs it.
#include <algorithm>
#include <ostream>

#include "kavrin/cli/front.h"
#include "kavrin/ibus/ibus_state.h"
#include "kavrin/linux/layout_switchers.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/input_sources.h"
#include "no_input_sources.h"

namespace kavrin::cli {

std::optional<int> runDiagnose(const std::vector<std::string>& args, std::ostream& out) {
  if (std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--diagnose") == args.end()) {
    return std::nullopt;
  }
  auto desktop = linux_desktop::LinuxDesktop::open();
  // The program's own input method is the IBus engine.
  const ibus::IbusState engine = ibus::readIbusState();
  if (!desktop) {
    NoInputSources none;
    ibus::IbusInputSources sources(none, engine);
    out << InputSources(sources).diagnostic() << '\n'
        << "accessibilityGranted=false\n"
        << "frontmost=unknown\n"
        << "layoutSwitch=none\n"
        << "session=" << (linux_desktop::isWaylandSession() ? "wayland" : "none") << '\n';
    return 0;
  }
  ibus::IbusInputSources sources(desktop->inputSources(), engine);
  out << InputSources(sources).diagnostic() << '\n';
  out << "accessibilityGranted=" << (desktop->accessibility().accessGranted() ? "true" : "false")
      << '\n';
  auto front = desktop->workspace().frontmostApplication();
  out << "frontmost="
      << (front && front->applicationId ? *front->applicationId : std::string("unknown")) << '\n';
  out << "layoutSwitch=" << linux_desktop::layoutSwitchName(desktop->inputSources().switchKind())
      << '\n';
  out << "session=" << (linux_desktop::isWaylandSession() ? "wayland" : "x11") << '\n';
  return 0;
}

}  // namespace kavrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// --diagnose: the keyboard layouts, the accessibility state, the frontmost application, how
// layouts are switched and the kind of session. No Qt: `kavrin-diagnose` runs it.
#include <algorithm>
#include <ostream>

#include "kavrin/cli/front.h"
#include "kavrin/ibus/ibus_state.h"
#include "kavrin/linux/layout_switchers.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/keyboard_layouts.h"
#include "no_layouts.h"

namespace kavrin::cli {

std::optional<int> runDiagnose(const std::vector<std::string>& args, std::ostream& out) {
  if (std::find(args.begin() + (args.empty() ? 0 : 1), args.end(), "--diagnose") == args.end()) {
    return std::nullopt;
  }
  auto desktop = linux_desktop::LinuxDesktop::open();
  // The program's own input method is the IBus engine.
  const ibus::IbusState engine = ibus::readIbusState();
  const OwnInputMethod own{engine.installed, engine.selected};
  if (!desktop) {
    NoLayouts none;
    ibus::IbusLayouts layouts(none, engine);
    out << KeyboardLayouts(layouts).diagnostic(own) << '\n'
        << "accessibilityGranted=false\n"
        << "frontmost=unknown\n"
        << "layoutSwitch=none\n"
        << "session=" << (linux_desktop::isWaylandSession() ? "wayland" : "none") << '\n';
    return 0;
  }
  ibus::IbusLayouts layouts(desktop->layouts(), engine);
  out << KeyboardLayouts(layouts).diagnostic(own) << '\n';
  out << "accessibilityGranted=" << (desktop->accessibility().accessGranted() ? "true" : "false")
      << '\n';
  auto front = desktop->workspace().frontmostApplication();
  out << "frontmost="
      << (front && front->applicationId ? *front->applicationId : std::string("unknown")) << '\n';
  out << "layoutSwitch=" << linux_desktop::layoutSwitchName(desktop->layouts().switchKind())
      << '\n';
  out << "session=" << (linux_desktop::isWaylandSession() ? "wayland" : "x11") << '\n';
  return 0;
}

}  // namespace kavrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own input method in the layouts' diagnostic, over the simulated
// desktop's layouts.
#include "kavrin/ibus/ibus_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kavrin/monitor/keyboard_layouts.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::ibus {
namespace {

struct DiagnosticCase {
  const char* name;
  bool layouts;  // the desktop has a list of layouts (an X display)
  IbusState state;
  const char* expected;
};

class Diagnostic : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(Diagnostic, Line) {
  const DiagnosticCase& c = GetParam();
  sim::Desktop desktop;
  desktop.addLayout("xkb:us", "en");
  desktop.addLayout("xkb:ru", "ru");
  desktop.setCurrentLayout("xkb:us");
  desktop.setLayoutListFails(!c.layouts);
  IbusLayouts layouts(desktop.layouts(), c.state);
  EXPECT_EQ(KeyboardLayouts(layouts).diagnostic({c.state.installed, c.state.selected}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EngineStates, Diagnostic,
    ::testing::Values(
        DiagnosticCase{"NotInstalled",
                       true,
                       {false, false, true},
                       "current=en; kavrinInstalled=false; kavrinSelected=false; "
                       "available=xkb:us:en, xkb:ru:ru"},
        DiagnosticCase{"InstalledNotSelected",
                       true,
                       {true, false, true},
                       "current=en; kavrinInstalled=true; kavrinSelected=false; "
                       "available=xkb:us:en, xkb:ru:ru"},
        // An input method is current: no layout language.
        DiagnosticCase{"Selected",
                       true,
                       {true, true, true},
                       "current=unknown; kavrinInstalled=true; kavrinSelected=true; "
                       "available=xkb:us:en, xkb:ru:ru"},
        // No display, but the daemon answers (a Wayland session).
        DiagnosticCase{"SelectedWithoutLayouts",
                       false,
                       {true, true, true},
                       "current=unknown; kavrinInstalled=true; kavrinSelected=true; available="},
        DiagnosticCase{
            "NeitherDisplayNorDaemon", false, {true, false, false}, "current=en; available=none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadIbusState, WithoutADaemonTheComponentFolderSaysInstalled) {
  // The test's own folders: no daemon address, a component folder of its own.
  const auto folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "ibus-components";
  std::filesystem::create_directories(folder);
  setenv("IBUS_COMPONENT_PATH", folder.c_str(), 1);
  setenv("IBUS_ADDRESS", "unix:path=/nonexistent/kavrin-test-ibus", 1);
  std::filesystem::remove(folder / "kavrin.xml");
  EXPECT_FALSE(readIbusState().installed);
  std::ofstream(folder / "kavrin.xml")
      << "<component><name>app.kavrin.IBus</name><engines><engine><name>kavrin</name>"
         "</engine></engines></component>";
  IbusState state = readIbusState();
  EXPECT_TRUE(state.installed);
  EXPECT_FALSE(state.selected);
  EXPECT_FALSE(state.daemonAnswered);
  EXPECT_EQ(componentFolders(), std::vector<std::string>{folder.string()});
}

}  // namespace
}  // namespace kavrin::ibus

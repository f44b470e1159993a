// SPDX-License-Identifier: GPL-3.0-or-later
// Typing while any process floods the bus method: the tray application on a live private
// desktop, a GTK field, and "ghbdtn" + Space typed with and without 3,000 ConvertLayout
// calls on their way (tests/desktop/bus_flood.py sends them all at once). For each word,
// the time from Space to the corrected word read back from the field: an upper bound of
// how long the key was held (the word is replaced before the key goes on), polled every
// 2 ms. A measurement, not a test:
//   build/dev/bench/kavrin-flood-bench [words] [calls]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/live_desktop.h"
#include "support/tray_session.h"

namespace kd = kavrin::desktop_test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Summary {
  double p50 = 0, p95 = 0, max = 0;
};

Summary summarise(std::vector<double> v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.p50 = v[v.size() / 2];
  s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
  s.max = v.back();
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int calls = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3000;
  const std::string kavrin = std::string(KAVRIN_BINARY_DIR) + "/app/kavrin";
  const std::string flood = std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/bus_flood.py";
  fs::path home = fs::temp_directory_path() / ("kavrin-flood-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "config/kavrin");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  if (!kd::startPrivateDesktop()) {
    std::fprintf(stderr, "no private desktop: %s\n", kd::desktopFailure().c_str());
    return 1;
  }
  std::ofstream(home / "config/kavrin/app.kavrin.json")
      << R"({"format": 1, "values": {"nativeLayoutFlowV1": {"boolean": true},)"
      << R"( "onboardingComplete": {"boolean": true}, "enabled": {"boolean": true},)"
      << R"( "learnFromUndo": {"boolean": false}}})";
  kd::Child host(
      {"/usr/bin/python3", std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/tray_host.py"}, true);
  if (host.readLine(10s) != "ready") {
    std::fprintf(stderr, "the tray host did not start\n");
    return 1;
  }
  kd::Child app({kavrin}, false, (home / "kavrin.log").string());
  kd::Windows windows;
  if (!kd::eventually([&] { return host.command("tooltip") == "tooltip Kavrin · работает · EN"; },
                      15s)) {
    std::fprintf(stderr, "kavrin did not start correcting\n");
    return 1;
  }
  kd::eventually([&] { return windows.find("Kavrin") != 0; });
  windows.close(windows.find("Kavrin"));
  kd::FieldApp field(kd::Toolkit::gtk);
  if (!field.ready()) return 1;
  field.focus("entry");
  kd::Keyboard keyboard;

  std::vector<double> quiet, flooded;
  std::vector<std::string> floods;
  for (int i = 0; i < words; ++i) {
    for (bool withFlood : {false, true}) {
      field.setText("entry", "");
      keyboard.lockGroup(0);
      std::this_thread::sleep_for(100ms);
      std::unique_ptr<kd::Child> sender;
      if (withFlood) {
        sender = std::make_unique<kd::Child>(
            std::vector<std::string>{"/usr/bin/python3", flood, std::to_string(calls)}, true);
        std::this_thread::sleep_for(150ms);  // the calls are on their way
      }
      keyboard.type("ghbdtn");
      const auto pressed = std::chrono::steady_clock::now();
      keyboard.space();
      bool corrected = false;
      while (!corrected && std::chrono::steady_clock::now() - pressed < 10s) {
        corrected = field.text("entry") == "привет ";
        if (!corrected) std::this_thread::sleep_for(2ms);
      }
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed)
              .count();
      (withFlood ? flooded : quiet).push_back(corrected ? ms : 10000.0);
      if (sender) floods.push_back(sender->readLine(60s).value_or("no answer"));
    }
  }
  const Summary q = summarise(quiet), f = summarise(flooded);
  std::printf("Space -> corrected word in the field (ms), %d words each\n", words);
  std::printf("  quiet bus        p50 %.1f  p95 %.1f  max %.1f\n", q.p50, q.p95, q.max);
  std::printf("  %d calls at once p50 %.1f  p95 %.1f  max %.1f\n", calls, f.p50, f.p95, f.max);
  if (!floods.empty())
    std::printf("  flood answered (answered, errors, slowest call ms, whole ms): %s\n",
                floods.back().c_str());
  std::error_code ignored;
  fs::remove_all(home, ignored);
  return 0;
}

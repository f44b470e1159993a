// SPDX-License-Identifier: GPL-3.0-or-later
// The tray application measured on a live private desktop with a tray host:
//   start     process start to the tray item registered with the host
//   panel     tray activation to the panel's first frame on screen (first = cold, then warm,
//             then after the closed views were let go)
//   memory    resident size with every window closed
//   idle      wake-ups (context switches of every thread) over an idle period
// A measurement, not a test: run it by hand,
//   build/release/bench/kavrin-tray-bench [runs] [idle seconds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/live_desktop.h"
#include "support/tray_session.h"

namespace kd = kavrin::desktop_test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

long long monotonicMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string field(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return {};
}

// Context switches of every thread, by thread name.
std::map<std::string, long> switches(pid_t pid) {
  std::map<std::string, long> total;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::string status = task.path().string() + "/status";
    std::string name = field(status, "Name:\t");
    long count = std::atol(field(status, "voluntary_ctxt_switches:\t").c_str()) +
                 std::atol(field(status, "nonvoluntary_ctxt_switches:\t").c_str());
    total[name] += count;
  }
  return total;
}

// The "panel-frame <µs>" lines kavrin wrote so far.
std::vector<long long> panelFrames(const std::string& log) {
  std::vector<long long> frames;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("panel-frame ", 0) == 0) frames.push_back(std::atoll(line.c_str() + 12));
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  std::string kavrin = std::string(KAVRIN_BINARY_DIR) + "/app/kavrin";
  // Settings and everything else of the run in a folder of its own.
  fs::path home = fs::temp_directory_path() / ("kavrin-tray-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "config/kavrin");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("KAVRIN_TRACE_PANEL", "1", 1);
  if (!kd::startPrivateDesktop()) {
    std::fprintf(stderr, "no private desktop: %s\n", kd::desktopFailure().c_str());
    return 1;
  }
  std::ofstream(home / "config/kavrin/app.kavrin.json")
      << R"({"format": 1, "values": {"nativeLayoutFlowV1": {"boolean": true},)"
      << R"( "onboardingComplete": {"boolean": true}, "enabled": {"boolean": true}}})";
  kd::Child host(
      {"/usr/bin/python3", std::string(KAVRIN_SOURCE_DIR) + "/tests/desktop/tray_host.py"}, true);
  if (host.readLine(10s) != "ready") {
    std::fprintf(stderr, "the tray host did not start\n");
    return 1;
  }
  auto ownWindows = std::make_unique<kd::Windows>();
  kd::Windows& windows = *ownWindows;
  std::vector<double> startMs, coldMs, warmMs, releasedMs;
  double rssMb = 0, anonMb = 0, fileMb = 0, idleRssMb = 0;
  std::map<std::string, long> idleSwitches;
  for (int run = 0; run < runs; ++run) {
    std::string log = (home / ("kavrin-" + std::to_string(run) + ".log")).string();
    long long started = monotonicMicros();
    kd::Child app({kavrin}, false, log);
    std::string registered;
    kd::eventually(
        [&] {
          registered = host.command("registered").substr(std::string("registered ").size());
          return !registered.empty();
        },
        10s);
    if (registered.empty()) {
      std::fprintf(stderr, "the tray item never registered\n");
      return 1;
    }
    startMs.push_back((std::atoll(registered.c_str()) - started) / 1000.0);
    // The dashboard opens at start; out of the way, then the panel, ten times.
    kd::eventually([&] { return windows.find("Kavrin") != 0; });
    windows.close(windows.find("Kavrin"));
    kd::eventually([&] { return windows.find("Kavrin") == 0; });
    // Ten clicks 0.4 s apart (warm), then three each after the views were let go
    // (Kavrin releases them once every window has been closed for a second).
    for (int click = 0; click < 13; ++click) {
      if (click >= 10) std::this_thread::sleep_for(1600ms);
      std::size_t before = panelFrames(log).size();
      std::string ok = host.command("activate-timed");
      long long activated = std::atoll(ok.c_str() + 3);
      kd::eventually([&] { return panelFrames(log).size() > before; }, 3s);
      auto frames = panelFrames(log);
      if (frames.size() > before) {
        double ms = (frames.back() - activated) / 1000.0;
        (click == 0 ? coldMs : click < 10 ? warmMs : releasedMs).push_back(ms);
      }
      std::this_thread::sleep_for(200ms);
      host.command("activate");  // closes it
      kd::eventually([&] { return windows.find("Kavrin") == 0; });
      std::this_thread::sleep_for(400ms);
    }
    if (run == runs - 1) {
      // Every window closed: resident size once it settles, then an idle stretch.
      std::this_thread::sleep_for(3s);
      std::string status = "/proc/" + std::to_string(app.pid()) + "/status";
      rssMb = std::atol(field(status, "VmRSS:").c_str()) / 1024.0;
      anonMb = std::atol(field(status, "RssAnon:").c_str()) / 1024.0;
      fileMb = std::atol(field(status, "RssFile:").c_str()) / 1024.0;
      // The whole map, for a closer look: KAVRIN_TRAY_BENCH_SMAPS=FILE.
      if (const char* copy = std::getenv("KAVRIN_TRAY_BENCH_SMAPS"))
        std::ofstream(copy)
            << std::ifstream("/proc/" + std::to_string(app.pid()) + "/smaps").rdbuf();
      auto before = switches(app.pid());
      std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
      auto after = switches(app.pid());
      for (auto& [name, count] : after) idleSwitches[name] = count - before[name];
      idleRssMb = std::atol(field(status, "VmRSS:").c_str()) / 1024.0;
    }
    app.stop();
  }
  // Correction switched off: the monitor (and its focus timer) stopped, only the refresh.
  std::ofstream(home / "config/kavrin/app.kavrin.json")
      << R"({"format": 1, "values": {"nativeLayoutFlowV1": {"boolean": true},)"
      << R"( "onboardingComplete": {"boolean": true}, "enabled": {"boolean": false}}})";
  std::map<std::string, long> pausedSwitches;
  double pausedRssMb = 0;
  {
    kd::Child app({kavrin}, false, (home / "kavrin-paused.log").string());
    kd::eventually([&] { return windows.find("Kavrin") != 0; });
    windows.close(windows.find("Kavrin"));
    kd::eventually([&] { return windows.find("Kavrin") == 0; });
    std::this_thread::sleep_for(3s);
    pausedRssMb =
        std::atol(field("/proc/" + std::to_string(app.pid()) + "/status", "VmRSS:").c_str()) /
        1024.0;
    auto before = switches(app.pid());
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    auto after = switches(app.pid());
    for (auto& [name, count] : after) pausedSwitches[name] = count - before[name];
  }
  std::printf(
      "process start to tray item registered: median %.0f ms (%d runs; min %.0f, max %.0f)\n",
      median(startMs), runs, *std::min_element(startMs.begin(), startMs.end()),
      *std::max_element(startMs.begin(), startMs.end()));
  std::printf(
      "tray activation to the panel's first frame: warm median %.1f ms (max %.1f, %zu clicks), "
      "first of each run median %.1f ms\n",
      median(warmMs), warmMs.empty() ? 0 : *std::max_element(warmMs.begin(), warmMs.end()),
      warmMs.size(), median(coldMs));
  std::printf(
      "tray activation to the panel's first frame after the views were let go: median %.1f ms "
      "(max %.1f, %zu clicks)\n",
      median(releasedMs),
      releasedMs.empty() ? 0 : *std::max_element(releasedMs.begin(), releasedMs.end()),
      releasedMs.size());
  std::printf(
      "resident memory with every window closed: %.1f MB correcting (%.1f MB anonymous, %.1f MB "
      "mapped files), %.1f MB after the idle stretch, %.1f MB paused\n",
      rssMb, anonMb, fileMb, idleRssMb, pausedRssMb);
  auto print = [&](const char* what, const std::map<std::string, long>& counts) {
    long total = 0;
    std::printf("wake-ups over %d s idle, %s (the 2-second refresh alone: %d):", idleSeconds, what,
                idleSeconds / 2);
    for (auto& [name, count] : counts) {
      if (count == 0) continue;
      std::printf(" %s %ld,", name.c_str(), count);
      total += count;
    }
    std::printf(" all threads %ld\n", total);
  };
  print("correcting", idleSwitches);
  print("paused", pausedSwitches);
  // Our connections to the server go before the server does.
  ownWindows.reset();
  kd::stopPrivateDesktop();
  fs::remove_all(home);
  return 0;
}

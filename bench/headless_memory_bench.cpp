// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-headless-memory-bench: the resident memory of `kavrin --headless` on a live
// private desktop after it has handled WORDS words typed into a real GTK 3 field (every
// other one corrected: "ghbdtn" -> "привет ", the others "hello "), with a settings store
// of its own. Prints the resident size and what it is made of, from /proc/PID/smaps:
// the anonymous memory (heaps: the dictionaries live there), and the mapped files, the
// largest of them by name.
//
//   kavrin-headless-memory-bench [WORDS]     (default 2000)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/live_desktop.h"

using namespace std::chrono_literals;
using namespace kavrin::desktop_test;

namespace {

// Launches kavrin as a child on a private desktop, types words into a GTK entry and compares the
// child's memory before and after. The child's standard output comes back through a pipe, and its
// first line marks it as running. One smaps snapshot is taken then and another after the typing,
// each summed over the mappings into totals and sizes per file. The entry is read back after each
// word, so the exit status also says whether the text came out as expected.
struct Resident {
  double totalMb = 0;
  double anonymousMb = 0;
  std::vector<std::pair<std::string, double>> files;  // largest first
};

// Walks smaps one line at a time: a mapping's header sets `name`, and the counters under it are
// added to that name until the next header. If the file can't be opened, the result is all zeros.
Resident residentOf(pid_t pid) {
  Resident r;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::map<std::string, long> byName;
  std::string line, name;
  long anonymous = 0, total = 0;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    // A header starts with an address range such as "7f10-7f20", while a counter line starts with
    // a label ending in a colon.
    if (first.find('-') != std::string::npos && first.back() != ':') {
      std::string perms, offset, device, inode, path;
      fields >> perms >> offset >> device >> inode;
      std::getline(fields, path);
      // With no path, `find_first_not_of` gives npos and the erase empties the string, which marks
      // an anonymous mapping.
      path.erase(0, path.find_first_not_of(' '));
      name = path.empty() ? "[anonymous]" : std::filesystem::path(path).filename().string();
    } else if (first == "Rss:") {
      long kb = 0;
      fields >> kb;
      // A library is mapped in several segments; adding them up gives one figure per file name.
      byName[name] += kb;
      total += kb;
    } else if (first == "Anonymous:") {
      long kb = 0;
      fields >> kb;
      anonymous += kb;
    }
  }
  r.totalMb = static_cast<double>(total) / 1024.0;
  r.anonymousMb = static_cast<double>(anonymous) / 1024.0;
  for (auto& [file, kb] : byName) {
    // Bracketed names such as [heap] and [stack] are not files, so they count only in the totals.
    if (file.front() != '[') r.files.emplace_back(file, static_cast<double>(kb) / 1024.0);
  }
  std::sort(r.files.begin(), r.files.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  return r;
}

// Reads the first line kavrin writes (its start), for at most `timeout`.
bool started(int fd, std::chrono::seconds timeout) {
  std::string line;
  pollfd p{fd, POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    // Waiting in 100 ms slices lets the loop check the deadline again even when nothing arrives.
    if (poll(&p, 1, 100) > 0) {
      char buffer[512];
      ssize_t n = read(fd, buffer, sizeof buffer);
      // Zero is end of file: the child has closed its output, for example by exiting after a
      // failed `execl`.
      if (n <= 0) return false;
      line.append(buffer, static_cast<std::size_t>(n));
    }
  }
  return line.find('\n') != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that isn't a number becomes 0 in `atoi` and is raised to 1.
  const int words = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  if (!startPrivateDesktop()) {
    std::fprintf(stderr, "kavrin-headless-memory-bench: %s\n", desktopFailure().c_str());
    return 1;
  }
  int status = 1;
  char folder[] = "/tmp/kavrin-headless-memory-XXXXXX";
  if (mkdtemp(folder)) {
    const std::string config = std::string(folder) + "/config";
    FieldApp app(Toolkit::gtk);
    Keyboard keyboard;
    int out[2];
    // Both ends close on exec, but the copy `dup2` makes on descriptor 1 doesn't inherit the flag,
    // so kavrin keeps its output.
    if (app.ready() && pipe2(out, O_CLOEXEC) == 0) {
      app.focus("entry");
      keyboard.lockGroup(0);
      pid_t pid = fork();
      if (pid == 0) {
        dup2(out[1], 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const std::string kavrin = std::string(KAVRIN_BINARY_DIR) + "/app/kavrin";
        execl(kavrin.c_str(), "kavrin", "--headless", "--enable", static_cast<char*>(nullptr));
        // `_exit` skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
      }
      // While the parent held this write end open, `started` would never see end of file if the
      // child died.
      close(out[1]);
      if (started(out[0], 20s)) {
        // The dictionaries load in the background after the start.
        std::this_thread::sleep_for(2s);
        const Resident atStart = residentOf(pid);
        int landed = 0;
        std::string line;
        for (int i = 0; i < words; ++i) {
          if (i % 20 == 0) {
            app.setText("entry", "");
            line.clear();
            std::this_thread::sleep_for(10ms);
          }
          // Each word starts from the same layout group, whichever one the previous word left
          // active.
          keyboard.lockGroup(0);
          const bool correcting = i % 2 == 0;
          keyboard.type(correcting ? "ghbdtn" : "hello", 8ms);
          keyboard.space();
          line += correcting ? "привет " : "hello ";
          std::string seen;
          // Up to 200 tries 5 ms apart, so about a second plus the time of the reads.
          for (int k = 0; k < 200 && seen != line; ++k) {
            seen = app.text("entry");
            if (seen != line) std::this_thread::sleep_for(5ms);
          }
          if (seen == line) {
            ++landed;
          } else {
            // Carrying on from what the field really shows makes one miss count once instead of
            // failing the words after it.
            line = seen;
          }
        }
        std::this_thread::sleep_for(1s);
        const Resident after = residentOf(pid);
        std::printf("kavrin --headless, resident (VmRSS) from /proc/PID/smaps\n");
        std::printf("  after start:      %6.1f MB (%.1f MB anonymous)\n", atStart.totalMb,
                    atStart.anonymousMb);
        std::printf(
            "  after %d words:  %6.1f MB (%.1f MB anonymous, %.1f MB mapped files); "
            "%d of %d words landed as typed or corrected\n",
            words, after.totalMb, after.anonymousMb, after.totalMb - after.anonymousMb, landed,
            words);
        std::printf("  largest mapped files:");
        for (std::size_t k = 0; k < after.files.size() && k < 10; ++k) {
          std::printf(" %s %.1f,", after.files[k].first.c_str(), after.files[k].second);
        }
        std::printf(" MB\n");
        // 0 means every word landed and 2 that some did not; 1 stays for a failed setup.
        status = landed == words ? 0 : 2;
      } else {
        std::fprintf(stderr, "kavrin --headless did not start\n");
      }
      kill(pid, SIGTERM);
      int childStatus = 0;
      // The child is reaped before its settings folder is removed.
      waitpid(pid, &childStatus, 0);
      close(out[0]);
    } else {
      std::fprintf(stderr, "the GTK window did not start\n");
    }
    std::filesystem::remove_all(folder);
  }
  // `app` and `keyboard` went out of scope with the block above, before their desktop stops.
  stopPrivateDesktop();
  return status;
}

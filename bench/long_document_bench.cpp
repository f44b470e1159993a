// SPDX-License-Identifier: GPL-3.0-or-later
// kavrin-long-doc-bench: how long a correcting Space is held at the end of a long
// document, on a live private desktop with the typing monitor running: GTK 3's text view
// and entry, Qt 5's plain text editor and Chromium's textarea, holding English or
// Russian prose (two bytes a letter, where GTK's offsets and bytes part most) of 0, 10 KB,
// 100 KB and 1 MB. Each word typed is "ghbdtn" in the English layout, which must become
// "привет ". Prints p50, p95 and max of the held time and how many words landed.
//
//   kavrin-long-doc-bench [--words N] [--sizes BYTES,BYTES...] [--fields NAMES] [--check]
//
// NAMES: gtk-area, gtk-entry, qt-area, chromium-area (default all). With --check the
// status is 1 when any word did not land (the suite runs it so, with small sizes; it
// never judges the times).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kavrin/base/utf.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/monitor/event_monitor.h"
#include "live_monitor_session.h"
#include "support/live_desktop.h"

using namespace std::chrono_literals;
using namespace kavrin;
using namespace kavrin::desktop_test;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
// GTK's entry buffer holds at most this many characters.
constexpr std::size_t kGtkEntryLimit = 65535;

struct Figures {
  double p50 = 0, p95 = 0, max = 0;
  int samples = 0;
  int landed = 0;
};

Figures summarise(std::vector<double> ms, int landed, int words) {
  Figures f;
  f.samples = words;
  f.landed = landed;
  if (ms.empty()) return f;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))];
  };
  f.p50 = at(0.50);
  f.p95 = at(0.95);
  f.max = ms.back();
  return f;
}

// Prose of the held-out corpus, repeated up to `bytes` (whole characters), ending with a
// line break (or a space on one line) so that the first word typed starts afresh.
std::string document(const std::string& language, std::size_t bytes, bool oneLine) {
  if (bytes == 0) return "";
  std::ifstream in(std::string(KAVRIN_SOURCE_DIR) + "/bench/corpus/" + language + ".txt");
  std::string prose, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    prose += line;
    prose += oneLine ? ' ' : '\n';
  }
  if (prose.empty()) prose = language == "ru" ? "Привет, мир.\n" : "Hello, world.\n";
  std::string text;
  while (text.size() < bytes) text += prose;
  std::size_t cut = bytes - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text += oneLine ? ' ' : '\n';
  return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// With --check each word's letters are in the field before its Space comes. On a loaded
// machine a long single-line GTK entry falls well behind the keys, and a held Space
// waits for letters still on their way only so long (a word the field has not shown by
// then is left alone, by design): that lag is the typing tests' subject, not this check's,
// which is that a word far into a document lands.
bool lettersBeforeSpace = false;

// Types `words` corrected words at the end of the field and times each held Space.
// `tail()` answers the end of the field's text, at least `length` bytes of it.
template <class Tail>
Figures typeWords(linux_desktop::LinuxDesktop& desktop, int words, Tail tail) {
  Keyboard keyboard;
  std::vector<double> held;
  int landed = 0;
  std::string typed;
  for (int i = 0; i < words; ++i) {
    keyboard.lockGroup(0);
    pumpFor(5ms);
    keyboard.type("ghbdtn", 8ms);
    if (lettersBeforeSpace) {
      const std::string shown = typed + "ghbdtn";
      pumpUntil([&] { return endsWith(tail(shown.size()), shown); }, 1500ms);
    }
    double before = desktop.keys().lastReleased;
    keyboard.space();
    if (!pumpUntil([&] { return desktop.keys().lastReleased > before; }, 2000ms)) continue;
    held.push_back((desktop.keys().lastReleased - desktop.keys().lastPressSeen) * 1000.0);
    typed += "привет ";
    if (pumpUntil([&] { return endsWith(tail(typed.size()), typed); }, 1500ms)) {
      ++landed;
    } else {
      if (std::getenv("KAVRIN_BENCH_VERBOSE")) {
        std::fprintf(stderr, "not landed; the field ends with: %s\n",
                     tail(typed.size() + 16).c_str());
      }
      // What the field shows now is the start for the next word.
      typed.clear();
    }
    // Pauses between words, as a writer makes them: the next word is not typed into the
    // same held key's window.
    pumpFor(30ms);
  }
  return summarise(held, landed, words);
}

Figures runToolkit(linux_desktop::LinuxDesktop& desktop, Toolkit toolkit, const std::string& field,
                   const std::string& text, int words) {
  FieldApp app(toolkit);
  if (!app.ready()) return {};
  app.focus(field);
  app.setText(field, text);
  pumpUntil([&] { return desktop.accessibility().focusedProcess() == app.pid(); });
  pumpFor(200ms);
  return typeWords(desktop, words, [&](std::size_t) { return app.text(field); });
}

// Chromium in its own process group with a page holding the document in a textarea.
class Chromium {
 public:
  Chromium(const std::string& page) {
    const char* work = std::getenv("KAVRIN_DESKTOP_WORKDIR");
    // A fresh profile each time: one left by the last run would restore its pages.
    std::string profile = std::string(work ? work : "/tmp") + "/chromium-long-doc-profile";
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::freopen("/dev/null", "w", stderr);
      std::string dataDir = "--user-data-dir=" + profile;
      std::string url = "file://" + page;
      execl(kChromium, "chromium", "--no-sandbox", "--force-renderer-accessibility",
            "--no-first-run", "--no-default-browser-check", "--disable-gpu",
            "--window-size=800,600", dataDir.c_str(), url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Chromium() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

std::string htmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

Figures runChromium(linux_desktop::LinuxDesktop& desktop, const std::string& text, int words) {
  if (!std::filesystem::exists(kChromium)) return {};
  const char* work = std::getenv("KAVRIN_DESKTOP_WORKDIR");
  std::string page = std::string(work ? work : "/tmp") + "/long-document.html";
  {
    std::ofstream html(page);
    html << "<!doctype html><meta charset=\"utf-8\"><title>long document</title>"
            "<textarea id=\"area\" aria-label=\"area\" rows=\"20\" style=\"width: 90%\">"
         << htmlEscape(text)
         << "</textarea><script>const a = document.getElementById('area'); a.focus();"
            "a.setSelectionRange(a.value.length, a.value.length);</script>";
  }
  Chromium chromium(page);
  auto& accessibility = desktop.accessibility();
  platform::Field field;
  bool found = pumpUntil(
      [&] {
        std::string id = std::to_string(chromium.pid());
        std::system(("xdotool search --pid " + id +
                     " --class chromium 2>/dev/null | tail -1 | "
                     "xargs -r xdotool windowfocus --sync >/dev/null 2>&1")
                        .c_str());
        // Not the field of a browser started before, whose focus may still be known.
        if (accessibility.focusedProcess() != chromium.pid()) return false;
        auto focused = accessibility.focusedElement();
        if (!focused) return false;
        auto role = accessibility.role(focused);
        if (role != platform::FieldRole::textArea && role != platform::FieldRole::textField) {
          return false;
        }
        field = focused;
        return true;
      },
      30000ms);
  if (!found) return {};
  pumpFor(300ms);
  // The end of the field's text, read around the caret (the document has no character
  // outside the Basic Multilingual Plane, so its positions are plain UTF-16).
  auto tail = [&](std::size_t bytes) -> std::string {
    auto range = accessibility.selection(field);
    if (!range) return "";
    auto caret = range->location;
    std::int64_t length = std::min<std::int64_t>(caret, static_cast<std::int64_t>(bytes));
    auto read = accessibility.text(field, platform::TextRange{caret - length, length});
    if (!read) return "";
    return utf::utf16ToUtf8(*read);
  };
  return typeWords(desktop, words, tail);
}

std::vector<std::size_t> parseSizes(const std::string& list) {
  std::vector<std::size_t> sizes;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) sizes.push_back(std::strtoull(item.c_str(), nullptr, 10));
  return sizes;
}

std::string sizeName(std::size_t bytes) {
  if (bytes >= 1000000 && bytes % 1000000 == 0) return std::to_string(bytes / 1000000) + " MB";
  if (bytes >= 1000 && bytes % 1000 == 0) return std::to_string(bytes / 1000) + " KB";
  return std::to_string(bytes) + " B";
}

}  // namespace

int main(int argc, char** argv) {
  int words = 30;
  std::vector<std::size_t> sizes = {0, 10'000, 100'000, 1'000'000};
  std::vector<std::string> fields = {"gtk-area", "gtk-entry", "qt-area", "chromium-area"};
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--words" && i + 1 < argc) {
      words = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sizes" && i + 1 < argc) {
      sizes = parseSizes(argv[++i]);
    } else if (arg == "--fields" && i + 1 < argc) {
      fields.clear();
      std::stringstream in(argv[++i]);
      std::string item;
      while (std::getline(in, item, ',')) fields.push_back(item);
    } else if (arg == "--check") {
      check = true;
      lettersBeforeSpace = true;
    } else {
      std::fprintf(stderr,
                   "usage: kavrin-long-doc-bench [--words N] [--sizes BYTES,...] "
                   "[--fields gtk-area,gtk-entry,qt-area,chromium-area] [--check]\n");
      return 2;
    }
  }
  return bench::withLiveMonitor(
      "kavrin-long-doc-bench", [&](linux_desktop::LinuxDesktop& desktop, EventMonitor&) {
        int missed = 0;
        std::printf("correcting Space held at the end of a document, %d words each\n", words);
        std::printf("%-14s %-8s %-8s %8s %8s %8s %9s\n", "field", "prose", "size", "p50 ms",
                    "p95 ms", "max ms", "landed");
        for (const std::string& field : fields) {
          for (const char* language : {"en", "ru"}) {
            for (std::size_t size : sizes) {
              const bool oneLine = field == "gtk-entry";
              std::string text = document(language, size, oneLine);
              if (oneLine &&
                  static_cast<long>(utf::utf8ToUtf32(text).size()) + static_cast<long>(words) * 7 >
                      static_cast<long>(kGtkEntryLimit)) {
                std::printf("%-14s %-8s %-8s   (GTK's entry holds at most 65,535 characters)\n",
                            field.c_str(), language, sizeName(size).c_str());
                continue;
              }
              Figures f;
              if (field == "gtk-area") f = runToolkit(desktop, Toolkit::gtk, "area", text, words);
              if (field == "gtk-entry") f = runToolkit(desktop, Toolkit::gtk, "entry", text, words);
              if (field == "qt-area") f = runToolkit(desktop, Toolkit::qt, "area", text, words);
              if (field == "chromium-area") f = runChromium(desktop, text, words);
              if (f.samples == 0) {
                std::printf("%-14s %-8s %-8s   (the field did not come up)\n", field.c_str(),
                            language, sizeName(size).c_str());
                if (field != "chromium-area") ++missed;
                continue;
              }
              missed += f.samples - f.landed;
              std::printf("%-14s %-8s %-8s %8.3f %8.3f %8.3f %5d/%d\n", field.c_str(), language,
                          sizeName(size).c_str(), f.p50, f.p95, f.max, f.landed, f.samples);
              std::fflush(stdout);
            }
          }
        }
        return check && missed > 0 ? 1 : 0;
      });
}

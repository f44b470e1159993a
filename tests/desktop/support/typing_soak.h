// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A typing soak on the live private desktop: English and Russian words, each typed with
// whatever layout is active (so about half of them in the wrong one), by a separate
// process through XTest at a fixed pause per key, while the monitor runs here. The field
// is then read back and every word checked against what the monitor's own decision
// makes of it: nothing lost, doubled or reordered, no correction missed.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/live_desktop.h"

namespace kavrin {
class EventMonitor;
}
namespace kavrin::linux_desktop {
class LinuxDesktop;
}

namespace kavrin::desktop_test {

struct SoakOptions {
  int words = 100;
  std::chrono::microseconds pause{10'000};  // between keys; 0 = as fast as XTest takes them
  std::string field = "area";
  int wordsPerRound = 50;  // the field is emptied after each round
  unsigned seed = 1;
  // At full speed the monitor may let a word through uncorrected (it must never edit a
  // field that is behind the keyboard): then a missed correction is allowed.
  bool correctionsRequired = true;
};

struct SoakResult {
  int words = 0;
  int wrongLayoutWords = 0;  // words the decision corrects
  int corrected = 0;
  int missedCorrections = 0;   // left as typed although the decision corrects them
  int damagedWords = 0;        // neither as typed nor as corrected: lost, doubled, reordered
  int layoutMismatches = 0;    // rounds that ended in another layout than the words imply
  std::vector<double> heldMs;  // every boundary key hold
  // The same, by what happened to the word (when every hold could be matched to a word).
  std::vector<double> heldCorrectingMs;
  std::vector<double> heldLeftAloneMs;
  std::vector<std::string> examples;  // the first few damaged words: "typed -> seen"
};

// The keys (named by what they type on a US keyboard) of `count` words.
std::vector<std::string> soakWords(int count, unsigned seed);

SoakResult runSoak(linux_desktop::LinuxDesktop& desktop, EventMonitor& monitor, FieldApp& app,
                   const SoakOptions& options);

// p50, p95 and max of `ms`.
struct Percentiles {
  double p50 = 0, p95 = 0, max = 0;
};
Percentiles percentiles(std::vector<double> ms);

}  // namespace kavrin::desktop_test

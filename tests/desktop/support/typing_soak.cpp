// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/typing_soak.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "kavrin/base/utf.h"
#include "kavrin/linux/linux_desktop.h"
#include "kavrin/linux/us_keys.h"
#include "kavrin/monitor/event_monitor.h"

// Xlib last: its macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kavrin::desktop_test {
namespace {

using namespace std::chrono_literals;

// Plays a seeded list of English and Russian words into a live field and scores what the field
// ends up showing. soakWords spells each word as US keys, and runSoak hands them round by round to
// typeInChild, whose forked child types while this process pumps the main loop the monitor needs.
// Once the field settles, typedIn works out what the layout made of the keys and decide asks the
// same monitor what it would write. The expected layout is carried from word to word, so words
// must be scored in the order typed.
constexpr const char* kEnglish =
    "the and that have with this from they will would there their what about which when make "
    "like time just know take people into year your good some could them see other than then "
    "now look only come over think also back after use two how our work first well way even "
    "new want because any these give day most hello world kind small large house water";
// Only words whose every letter sits on a letter key of the US layout, so that typed in
// the wrong layout they are one run of letters.
constexpr const char* kRussian =
    "привет мир как дела сегодня тест один два три четыре пять слово время город деньги "
    "человек который сказать только можно если год день рука раз место дом вопрос сторона "
    "страна глаз мысль свет вода земля голова конец друг утро вечер сила первый новый старый "
    "последний работа";

// The Russian layout's letters on the US keys.
constexpr const char* kUsKeys = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
// Paired with kUsKeys by position, so both need the same length and order: й is on q, and ё, the
// last, on the backtick.
constexpr const char* kRussianKeys = "йцукенгшщзхъфывапролджэячсмитьбюё";

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Built once, on the first call. The letters are decoded to code points first: each takes two
// bytes in UTF-8, so a byte index would not line up with kUsKeys.
const std::map<char32_t, char>& usKeyOfRussian() {
  static const auto table = [] {
    std::map<char32_t, char> m;
    std::u32string ru = utf::utf8ToUtf32(kRussianKeys);
    for (std::size_t i = 0; i < ru.size(); ++i) m[ru[i]] = kUsKeys[i];
    return m;
  }();
  return table;
}

// The same table turned round; no key occurs twice in kUsKeys, so no pair is lost.
const std::map<char, char32_t>& russianOfUsKey() {
  static const auto table = [] {
    std::map<char, char32_t> m;
    for (auto [ru, us] : usKeyOfRussian()) m[us] = ru;
    return m;
  }();
  return table;
}

// What the keys type in `group` (0 US, 1 Russian).
std::string typedIn(const std::string& keys, int group) {
  if (group == 0) return keys;
  std::string out;
  for (char c : keys) {
    bool upper = c >= 'A' && c <= 'Z';
    char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
    auto it = russianOfUsKey().find(lower);
    if (it == russianOfUsKey().end()) {
      out += c;
      continue;
    }
    char32_t letter = it->second;
    // Capitals of а to я lie 0x20 below the small letters, but ё (U+0451) and Ё (U+0401) are 0x50
    // apart. "Ghbdtn" becomes "Привет".
    if (upper) letter = letter == U'ё' ? U'Ё' : letter - 0x20;
    utf::appendUtf8(out, letter);
  }
  return out;
}

struct Decision {
  std::string written;  // what the field should show
  bool switchesLayout = false;
  KeyboardLanguage language = KeyboardLanguage::english;
};

// With no resolution, or a replacement equal to the original, `written` stays equal to `typed`,
// which runSoak reads as a word to be left alone.
Decision decide(EventMonitor& monitor, const std::string& typed, KeyboardLanguage current) {
  Decision d{typed, false, current};
  const LanguageSet languages{KeyboardLanguage::english, KeyboardLanguage::russian};
  auto resolution = monitor.resolve(utf::utf8ToUtf16(typed), current, languages, {});
  if (!resolution) return d;
  std::u16string written = monitor.replacement(*resolution, {});
  if (written == resolution->original) return d;
  d.written = utf::utf16ToUtf8(written);
  // The text can change without this being set; runSoak then keeps the layout it expects.
  d.switchesLayout = resolution->corrected;
  d.language = resolution->language;
  return d;
}

int groupOf(KeyboardLanguage language) {
  return language == KeyboardLanguage::russian ? 1 : 0;
}
KeyboardLanguage languageOf(int group) {
  return group == 1 ? KeyboardLanguage::russian : KeyboardLanguage::english;
}

// Types the words (and a Space after each) from a child process with its own display
// connection, so that this process keeps running the monitor meanwhile.
pid_t typeInChild(const std::vector<std::string>& words, std::chrono::microseconds pause) {
  // The parent returns here with the child's pid; only the child runs the rest, and it must leave
  // through _exit.
  pid_t pid = fork();
  if (pid != 0) return pid;
  // A new connection, because the X sockets inherited by the fork are shared with the parent and
  // writing to them would mix up its request stream.
  Display* display = XOpenDisplay(nullptr);
  if (!display) _exit(1);
  auto keys = linux_desktop::usKeyCodes();
  auto tap = [&](unsigned code, bool shift) {
    if (shift) XTestFakeKeyEvent(display, 50, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, 50, False, CurrentTime);
    // Without the flush Xlib would hold the events in its buffer, and the pause would no longer
    // space the keys.
    XFlush(display);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  };
  for (const auto& word : words) {
    for (char c : word) {
      auto it = keys.find(c);
      if (it != keys.end()) tap(it->second.first, it->second.second);
    }
    tap(65, false);
  }
  // Waits until the server has processed the events, so that the child's exit means its typing was
  // delivered.
  XSync(display, False);
  XCloseDisplay(display);
  // _exit skips the exit handlers and static destructors copied from the parent, whose state they
  // would act on.
  _exit(0);
}

}  // namespace

std::vector<std::string> soakWords(int count, unsigned seed) {
  std::vector<std::string> english = split(kEnglish);
  std::vector<std::string> russian;
  for (const auto& word : split(kRussian)) {
    std::string keys;
    bool letters = true;
    for (char32_t c : utf::utf8ToUtf32(word)) {
      auto it = usKeyOfRussian().find(c);
      // One letter on a punctuation key drops the whole word: "мир" gives "vbh" and stays, "можно"
      // gives "vj;yj" and goes.
      letters = letters && it != usKeyOfRussian().end() && it->second >= 'a' && it->second <= 'z';
      if (it != usKeyOfRussian().end()) keys += it->second;
    }
    if (letters) russian.push_back(keys);
  }
  // The engine's output is fixed by the standard and is used with plain remainders, so a seed
  // gives the same words everywhere. Adding or reordering draws below changes the list for every
  // seed.
  std::mt19937 random(seed);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    // Runs of one language with switches between them, as people write.
    bool inRussian = (random() % 100) < 50;
    const auto& list = inRussian ? russian : english;
    std::string word = list[random() % list.size()];
    // About one word in ten gets a capital. This relies on the first character being a to z, which
    // the lists and the filter above ensure.
    if (random() % 10 == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    out.push_back(word);
  }
  return out;
}

SoakResult runSoak(linux_desktop::LinuxDesktop& desktop, EventMonitor& monitor, FieldApp& app,
                   const SoakOptions& options) {
  SoakResult result;
  auto words = soakWords(options.words, options.seed);
  Keyboard keyboard;
  // The callback writes into the local `result`, so it has to be cleared before this function
  // returns.
  desktop.keys().boundaryHeld = [&](double seconds) { result.heldMs.push_back(seconds * 1000); };
  int group = keyboard.group();
  // wordsPerRound must be above zero for the loop to advance. 120 words at 50 a round make rounds
  // of 50, 50 and 20.
  for (std::size_t first = 0; first < words.size();
       first += static_cast<std::size_t>(options.wordsPerRound)) {
    std::vector<std::string> round(
        words.begin() + static_cast<long>(first),
        words.begin() + static_cast<long>(std::min(words.size(), first + options.wordsPerRound)));
    app.setText(options.field, "");
    pumpFor(30ms);
    std::size_t holdsBefore = result.heldMs.size();
    pid_t child = typeInChild(round, options.pause);
    // Polls with WNOHANG because a blocking wait would stop the main loop, and with it the
    // monitor, while the keys arrive.
    pumpUntil([&] { return waitpid(child, nullptr, WNOHANG) == child; }, 600s);
    // Settled: the field stops changing.
    std::string seen = app.text(options.field), before;
    do {
      before = seen;
      pumpFor(150ms);
      seen = app.text(options.field);
    } while (seen != before);

    // Each word as the field shows it, against what it was typed as and what the
    // decision makes of it; the layout follows the words the monitor corrected.
    std::vector<std::string> shown;
    {
      std::string word;
      for (char c : seen) {
        if (c == ' ' || c == '\n') {
          // Unlike split, this keeps empty words: a doubled space adds an entry and shows up as
          // damage.
          shown.push_back(word);
          word.clear();
        } else {
          word += c;
        }
      }
      if (!word.empty()) shown.push_back(word);
    }
    // Holds carry no word, so they are matched by order, and only when the round gave exactly one
    // per word. Otherwise they count in heldMs alone.
    bool holdsMatch = result.heldMs.size() - holdsBefore == round.size();
    for (std::size_t i = 0; i < round.size(); ++i) {
      ++result.words;
      // `group` is the layout expected at this word. From group 0, the keys "ghbdtn" are corrected
      // to "привет" and the group becomes 1; the keys "hello" then count as typed "руддщ".
      std::string typed = typedIn(round[i], group);
      Decision d = decide(monitor, typed, languageOf(group));
      bool corrects = d.written != typed;
      if (corrects) ++result.wrongLayoutWords;
      std::string actual = i < shown.size() ? shown[i] : "<missing>";
      if (holdsMatch) {
        double held = result.heldMs[holdsBefore + i];
        (corrects && actual == d.written ? result.heldCorrectingMs : result.heldLeftAloneMs)
            .push_back(held);
      }
      if (corrects && actual == d.written) {
        ++result.corrected;
        // Moves only when the field shows the correction; a missed one leaves the expected layout
        // alone.
        if (d.switchesLayout) group = groupOf(d.language);
      } else if (actual == typed) {
        if (corrects) ++result.missedCorrections;
      } else {
        // Words are compared by position, so one lost word can make those after it in the round
        // count as damaged too.
        ++result.damagedWords;
        if (result.examples.size() < 8) {
          // With the words around it as the field shows them: a lost word and a word
          // that landed elsewhere look alike on their own.
          std::string around;
          for (std::size_t k = i >= 2 ? i - 2 : 0; k < std::min(shown.size(), i + 3); ++k) {
            around += (k == i ? "[" + shown[k] + "]" : shown[k]) + " ";
          }
          result.examples.push_back(typed + " -> " + actual +
                                    (corrects ? " (or " + d.written + ")" : "") +
                                    "  in: " + around);
        }
      }
    }
    if (shown.size() > round.size()) {
      result.damagedWords += static_cast<int>(shown.size() - round.size());
      if (result.examples.size() < 8) result.examples.push_back("extra words after the round");
    }
    int actualGroup = keyboard.group();
    if (actualGroup != group) {
      ++result.layoutMismatches;
      // Takes over the real layout, so that one mismatch is not counted again in the next round.
      group = actualGroup;
    }
  }
  desktop.keys().boundaryHeld = nullptr;
  return result;
}

// Works on a copy, so the caller's values keep their order; an empty list gives zeros.
Percentiles percentiles(std::vector<double> ms) {
  Percentiles p;
  if (ms.empty()) return p;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    // Nearest rank, without interpolation: for 100 values p50 is index 50 (49.5 + 0.5) and p95 is
    // index 94 (94.05 + 0.5, cut down).
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))];
  };
  p.p50 = at(0.5);
  p.p95 = at(0.95);
  p.max = ms.back();
  return p;
}

}  // namespace kavrin::desktop_test

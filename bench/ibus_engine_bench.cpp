// SPDX-License-Identifier: GPL-3.0-or-later
// The IBus engine's logic per key, with the real XKB keymaps and Hunspell: a letter
// of a word (the preedit is updated), and the Space that decides a word typed in the
// wrong layout (correction, the commit). The IBus round trip itself is not included.
#include <benchmark/benchmark.h>
#include <ibus.h>

#include "kavrin/ibus/engine_logic.h"
#include "kavrin/ibus/ibus_engine.h"
#include "kavrin/ibus/xkb_keymaps.h"
#include "kavrin/linux/hunspell_spell_checker.h"

namespace {

using namespace kavrin;
using namespace kavrin::ibus;

class NullContext final : public EngineContext {
 public:
  void commitText(const std::u16string& text) override { benchmark::DoNotOptimize(text.data()); }
  void showPreedit(const std::u16string& text) override { benchmark::DoNotOptimize(text.data()); }
  void showLanguage(KeyboardLanguage) override {}
};

struct Fixture {
  Fixture() : decision(spell) {
    decision.prepare({KeyboardLanguage::english, KeyboardLanguage::russian});
  }
  linux_desktop::HunspellSpellChecker spell;
  WordDecision decision;
  XkbLanguageKeymaps keymaps;
  NullContext context;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// "ghbdtn" on a US keyboard, evdev scan codes.
constexpr unsigned kWord[] = {34, 35, 48, 32, 20, 49};

void BM_LetterOfAWord(benchmark::State& state) {
  Fixture& f = fixture();
  EngineLogic logic(f.context, f.keymaps, f.decision, {});
  const KeyEvent g = keyEventFrom('g', 34, 0);
  const KeyEvent backspace = keyEventFrom(IBUS_KEY_BackSpace, 14, 0);
  logic.processKey(g);
  for (auto _ : state) {
    benchmark::DoNotOptimize(logic.processKey(g));
    logic.processKey(backspace);
  }
}
BENCHMARK(BM_LetterOfAWord);

void BM_SpaceCorrectingAWord(benchmark::State& state) {
  Fixture& f = fixture();
  const KeyEvent space = keyEventFrom(IBUS_KEY_space, 57, 0);
  const KeyEvent next = keyEventFrom(IBUS_KEY_ISO_Next_Group, 42, 0);
  EngineLogic logic(f.context, f.keymaps, f.decision, {});
  for (auto _ : state) {
    state.PauseTiming();
    if (logic.language() != KeyboardLanguage::english) logic.processKey(next);
    for (unsigned scan : kWord) logic.processKey(keyEventFrom('a', scan, 0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(logic.processKey(space));
  }
}
BENCHMARK(BM_SpaceCorrectingAWord);

}  // namespace

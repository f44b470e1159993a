// SPDX-License-Identifier: GPL-3.0-or-later
// The key handler's own cost on the simulated desktop: a key that is no word boundary,
// a boundary that leaves the word alone, and a boundary that corrects it. The handler is
// called directly, as the tap would, so the simulated tap dispatch is not measured; the
// accessibility calls it makes are counted and their fake cost is measured separately.

#include <benchmark/benchmark.h>

#include <memory>

#include "kavrin/monitor/event_monitor.h"
#include "kavrin/sim/desktop.h"
#include "kavrin/sim/spell_checker.h"

namespace {

using namespace kavrin;

struct Bench {
  Bench() {
    spell.setLanguages({"en", "ru"});
    spell.addWords("en", {u"hello"});
    monitor = std::make_unique<EventMonitor>(platform::Platform{
        desktop->accessibility(), desktop->layouts(), desktop->keyGrab(), desktop->workspace(),
        spell, desktop->mainQueue(), desktop->logService()});
    monitor->start();
    desktop->focus(field);
  }
  void reset(std::u16string_view text) {
    field.setText(text);
    desktop->setCurrentLayout("xkb:us");
    desktop->clearLog();
  }

  std::unique_ptr<sim::Desktop> desktop = sim::Desktop::standard();
  sim::SimSpellChecker spell;
  sim::App& editor = desktop->addApplication("com.example.editor", "Editor");
  sim::Element& field = editor.addTextArea(u"");
  std::unique_ptr<EventMonitor> monitor;
};

void BM_NonBoundaryKey(benchmark::State& state) {
  Bench b;
  platform::PressedKey letter;
  letter.key = 48;  // "b"
  letter.keysym = 'b';
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.monitor->handle(letter));
  }
}
BENCHMARK(BM_NonBoundaryKey);

void boundary(benchmark::State& state, std::u16string_view word) {
  Bench b;
  platform::PressedKey space;
  space.key = platform::key::kSpace;
  space.keysym = platform::keysym::kSpace;
  space.held = true;
  const int before = b.desktop->fieldCalls();
  // Pausing the timer costs more than the reset it would hide; the reset alone is
  // measured by BM_FieldReset.
  for (auto _ : state) {
    b.reset(word);
    benchmark::DoNotOptimize(b.monitor->handle(space));
  }
  state.counters["field_calls"] =
      benchmark::Counter(static_cast<double>(b.desktop->fieldCalls() - before) /
                         static_cast<double>(state.iterations()));
}

void BM_BoundaryWordStays(benchmark::State& state) {
  boundary(state, u"hello");
}
BENCHMARK(BM_BoundaryWordStays);

void BM_BoundaryCorrects(benchmark::State& state) {
  boundary(state, u"ghbdtn");
}
BENCHMARK(BM_BoundaryCorrects);

void BM_FieldReset(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.reset(u"ghbdtn");
}
BENCHMARK(BM_FieldReset);

// One field read through the simulated desktop: what each counted call costs the fake,
// to subtract from the boundary figures.
void BM_SimFieldRead(benchmark::State& state) {
  Bench b;
  b.reset(u"ghbdtn");
  platform::Field handle = b.desktop->handle(b.field);
  auto& fields = b.desktop->accessibility();
  for (auto _ : state) {
    benchmark::DoNotOptimize(fields.selection(handle));
  }
}
BENCHMARK(BM_SimFieldRead);

// The word decision alone (resolver, validator, spelling repair) for the same words: the
// language engine's share of the boundary figures.
void decision(benchmark::State& state, std::u16string_view word) {
  Bench b;
  const LanguageSet languages{KeyboardLanguage::english, KeyboardLanguage::russian};
  for (auto _ : state) {
    auto resolution = b.monitor->resolve(word, KeyboardLanguage::english, languages, {});
    if (resolution) benchmark::DoNotOptimize(b.monitor->replacement(*resolution, {}));
  }
}
void BM_DecisionWordStays(benchmark::State& state) {
  decision(state, u"hello");
}
BENCHMARK(BM_DecisionWordStays);
void BM_DecisionCorrects(benchmark::State& state) {
  decision(state, u"ghbdtn");
}
BENCHMARK(BM_DecisionCorrects);

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of the language engine on the paths a user waits for: resolving the word ended by
// Space (built-in lists only), and whole-text layout conversion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kavrin/core/layout_converter.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

namespace {

using kavrin::KeyboardLanguage;

struct TypedWord {
  std::u16string text;
  KeyboardLanguage current;
};

// Real words as users type them: right layout and wrong layout, in both scripts, with and
// without trailing punctuation and capitals.
const std::vector<TypedWord>& typedWords() {
  static const std::vector<TypedWord> words = {
      {u"hello", KeyboardLanguage::english},      {u"ghbdtn", KeyboardLanguage::english},
      {u"keyboard", KeyboardLanguage::english},   {u"Ghbdtn,", KeyboardLanguage::english},
      {u"computer", KeyboardLanguage::english},   {u"cgfcb,j", KeyboardLanguage::english},
      {u"thanks!", KeyboardLanguage::english},    {u"rkfdbfnehf", KeyboardLanguage::english},
      {u"program", KeyboardLanguage::english},    {u"USB", KeyboardLanguage::english},
      {u"привет", KeyboardLanguage::russian},     {u"руддщ", KeyboardLanguage::russian},
      {u"спасибо", KeyboardLanguage::russian},    {u"цщкдв", KeyboardLanguage::russian},
      {u"Клавиатура", KeyboardLanguage::russian}, {u"руддщю", KeyboardLanguage::russian},
      {u"сегодня,", KeyboardLanguage::russian},   {u"цшер", KeyboardLanguage::russian},
      {u"программа", KeyboardLanguage::russian},  {u"ызфсу", KeyboardLanguage::russian},
  };
  return words;
}

void BM_ResolveWord(benchmark::State& state) {
  const kavrin::LanguageSet languages = {KeyboardLanguage::english, KeyboardLanguage::russian};
  const kavrin::CustomWords custom;
  const kavrin::WordValidator none;
  const auto& words = typedWords();
  std::size_t i = 0;
  for (auto _ : state) {
    const TypedWord& w = words[i];
    benchmark::DoNotOptimize(
        kavrin::WordResolver::resolve(w.text, w.current, languages, custom, none));
    i = (i + 1) % words.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolveWord)->Repetitions(5)->ReportAggregatesOnly(true);

// One word at a time, so the median per word shows and not an average over the set.
void BM_ResolveEachWord(benchmark::State& state) {
  const kavrin::LanguageSet languages = {KeyboardLanguage::english, KeyboardLanguage::russian};
  const TypedWord& w = typedWords()[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state)
    benchmark::DoNotOptimize(kavrin::WordResolver::resolve(w.text, w.current, languages, {}, {}));
  state.SetLabel(kavrin::unicode::toUtf8(w.text));
}
BENCHMARK(BM_ResolveEachWord)->DenseRange(0, 19);

// The budget is a median over words: time each word of the set on its own, report the
// median of the per-word times as "median_ns".
void BM_ResolveMedianOverWords(benchmark::State& state) {
  const kavrin::LanguageSet languages = {KeyboardLanguage::english, KeyboardLanguage::russian};
  const auto& words = typedWords();
  std::vector<double> perWord(words.size());
  constexpr int kRepeats = 2000;
  for (auto _ : state) {
    for (std::size_t w = 0; w < words.size(); ++w) {
      const auto start = std::chrono::steady_clock::now();
      for (int k = 0; k < kRepeats; ++k)
        benchmark::DoNotOptimize(
            kavrin::WordResolver::resolve(words[w].text, words[w].current, languages, {}, {}));
      const std::chrono::duration<double, std::nano> took =
          std::chrono::steady_clock::now() - start;
      perWord[w] = took.count() / kRepeats;
    }
  }
  std::nth_element(perWord.begin(), perWord.begin() + perWord.size() / 2, perWord.end());
  state.counters["median_ns"] = perWord[perWord.size() / 2];
  state.counters["max_ns"] = *std::max_element(perWord.begin(), perWord.end());
}
BENCHMARK(BM_ResolveMedianOverWords)->Unit(benchmark::kMillisecond);

std::string sampleText(bool cyrillic, std::size_t bytes) {
  const std::string paragraph =
      cyrillic ? "Ghbdtn rfr ltkf? Z gbie ntrcn yt d njq hfcrkflrt, b dct ckjdf gjkexf.ncz "
                 "yt nfrbvb, rfrbvb yflj/ Cgfcb,j pf gjvjom[ [jhjij 'nj cltkfnm ctujlyz!\n"
               : "Руддщ цщкдв, ыщьуешьуы ш ензу ше ш рщтщк штещ еру цкщтп дфнщге. Зщщк "
                 "тумук ьштв! Еруку шы тщ зкщидуь цшер ерш ыутеутсу фе фддю\n";
  std::string text;
  text.reserve(bytes + paragraph.size());
  while (text.size() < bytes) text += paragraph;
  return text;
}

// The command line's path: UTF-8 in chunks, direction counted over the whole input first.
void BM_ConvertUtf8Stream(benchmark::State& state) {
  const std::string text = sampleText(state.range(0) != 0, 8 << 20);
  std::string out;
  out.reserve(text.size() * 2);
  for (auto _ : state) {
    kavrin::LayoutLetterCounter counter;
    for (std::size_t at = 0; at < text.size(); at += 1 << 16)
      counter.add(std::string_view(text).substr(at, 1 << 16));
    kavrin::LayoutStreamConverter stream(*counter.direction());
    out.clear();
    for (std::size_t at = 0; at < text.size(); at += 1 << 16)
      stream.convert(std::string_view(text).substr(at, 1 << 16), out);
    stream.finish(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(state.range(0) ? "Cyrillic" : "Latin");
}
BENCHMARK(BM_ConvertUtf8Stream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Services path: one UTF-16 text, direction inferred.
void BM_ConvertUtf16(benchmark::State& state) {
  const std::u16string text = kavrin::unicode::fromUtf8(sampleText(state.range(0) != 0, 4 << 20));
  for (auto _ : state) benchmark::DoNotOptimize(kavrin::LayoutConverter::convert(text));
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
  state.SetLabel(state.range(0) ? "Cyrillic" : "Latin");
}
BENCHMARK(BM_ConvertUtf16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Spelling on the keyboard's path: the single-edit correction (budget: 2 ms at the 99th
// percentile) and one word resolved with the Hunspell validator (budget: 20 µs median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/monitor/word_decision.h"

namespace {

using kavrin::linux_desktop::HunspellSpellChecker;

// One checker serves every benchmark here, built on the first call and kept until exit. Callers
// fetch it before their timed loops, so the cost of loading stays out of the samples.
HunspellSpellChecker& checker() {
  static HunspellSpellChecker instance;
  // A static's initialiser runs once, so later calls to checker() skip the preload. It has to stay
  // below instance, which it uses.
  static bool warmed = [] {
    // As the application does at start-up: dictionaries and their indexes off the path.
    instance.preload({"en_US", "ru_RU"});
    // Returning before the preload has finished would let the first timed words overlap with the
    // loading.
    instance.waitForPreload();
    return true;
  }();
  (void)warmed;
  return instance;
}

// Realistic slips: one keystroke each, a few without any correction at all, and long
// words (the most candidates).
const std::vector<std::u16string>& englishMisspellings() {
  // Built on the first call and handed out by reference, so no strings are constructed while a
  // word is being timed. 37 words at 30 iterations give 1110 samples.
  static const std::vector<std::u16string> words = {u"helo",
                                                    u"teh",
                                                    u"recieve",
                                                    u"wrold",
                                                    u"speling",
                                                    u"accomodate",
                                                    u"definately",
                                                    u"goverment",
                                                    u"wich",
                                                    u"becuase",
                                                    u"tommorow",
                                                    u"untill",
                                                    u"beleive",
                                                    u"freind",
                                                    u"adress",
                                                    u"comittee",
                                                    u"enviroment",
                                                    u"independant",
                                                    u"neccessary",
                                                    u"occured",
                                                    u"seperate",
                                                    u"succesful",
                                                    u"thier",
                                                    u"truely",
                                                    u"writting",
                                                    u"knowlege",
                                                    u"calender",
                                                    u"collegue",
                                                    u"concious",
                                                    u"existance",
                                                    u"qwzxkjvq",
                                                    u"internationalisaton",
                                                    u"responsibilites",
                                                    u"Helo",
                                                    u"Wrold",
                                                    u"characterstic",
                                                    u"xyzzyplugh"};
  return words;
}

// Some entries, such as "можно", "счастье" and "пишу", are spelled correctly, so the list also
// times the call on words that need no correction. 28 words at 30 iterations give 840 samples.
const std::vector<std::u16string>& russianMisspellings() {
  static const std::vector<std::u16string> words = {u"превет",      u"спасиба",
                                                    u"здраствуйте", u"пожалуста",
                                                    u"сдесь",       u"извените",
                                                    u"сегодна",     u"кокой",
                                                    u"можно",       u"хорошл",
                                                    u"прблема",     u"интерестный",
                                                    u"вообщем",     u"счастье",
                                                    u"ощущение",    u"деревянныйй",
                                                    u"приветт",     u"рассказать",
                                                    u"рускій",      u"програма",
                                                    u"компютер",    u"электроннай",
                                                    u"пишу",        u"Превет",
                                                    u"Москвв",      u"достопримечательностии",
                                                    u"ывфаывфаыв",  u"неправильнно"};
  return words;
}

// Runs every word once per iteration and records each call's time; reports percentiles.
void correctionPercentiles(benchmark::State& state, const std::vector<std::u16string>& words,
                           const char* language, bool byFrequency = false) {
  // Taken ahead of the loop: the first call may load the dictionaries, and that must not land in a
  // sample.
  auto& spell = checker();
  std::vector<double> samples;
  // One iteration is a pass over the whole list, so the library's own time column is per list; the
  // counters set below are per call.
  for (auto _ : state) {
    for (const auto& word : words) {
      const auto start = std::chrono::steady_clock::now();
      auto result =
          byFrequency ? spell.likelyCorrection(word, language) : spell.correction(word, language);
      // Read before the result is handed on or destroyed, so a sample covers the call and the
      // building of its result but not the clean-up.
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(result);
      // Appending after the end time keeps the vector's growth out of the samples, though the
      // library's own time per iteration still includes it.
      samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  // The percentiles are read by rank, so the samples have to be in ascending order first.
  std::sort(samples.begin(), samples.end());
  // The rank is p times the count, rounded down and capped at the last index. With 1110 samples, p
  // = 0.99 gives 1098.9, so index 1098, with 11 samples above it. There must be at least one
  // sample, or size() - 1 would wrap round; the fixed iteration count and the non-empty lists
  // provide that.
  auto at = [&](double p) {
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(p * samples.size()))];
  };
  // Plain counters are reported as they stand, not divided by time or iterations, so these remain
  // microseconds per call.
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = samples.back();
  state.counters["calls"] = static_cast<double>(samples.size());
}

// The language tag matches one given to preload() in checker(); another tag would name a
// dictionary that was not loaded ahead of the timing.
void BM_CorrectionEnglish(benchmark::State& state) {
  correctionPercentiles(state, englishMisspellings(), "en_US");
}
void BM_CorrectionRussian(benchmark::State& state) {
  correctionPercentiles(state, russianMisspellings(), "ru_RU");
}
// The fixed iteration count keeps the number of samples, and so the rank behind each percentile,
// the same from run to run.
BENCHMARK(BM_CorrectionEnglish)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_CorrectionRussian)->Unit(benchmark::kMicrosecond)->Iterations(30);

// The correction the word decision asks for: every single edit weighed by word frequency.
void BM_LikelyCorrectionEnglish(benchmark::State& state) {
  // The last argument selects likelyCorrection() in place of correction(). Words and iterations
  // match BM_CorrectionEnglish, so the two sets of figures compare directly.
  correctionPercentiles(state, englishMisspellings(), "en_US", true);
}
void BM_LikelyCorrectionRussian(benchmark::State& state) {
  correctionPercentiles(state, russianMisspellings(), "ru_RU", true);
}
BENCHMARK(BM_LikelyCorrectionEnglish)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_LikelyCorrectionRussian)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace

namespace {

// One word resolved as the monitor resolves it, the spell checker as validator.
void BM_ResolveWithHunspell(benchmark::State& state) {
  // checker() finishes building its own static before this one is constructed, so at exit this one
  // is destroyed first and the checker outlives it.
  static kavrin::WordDecision decision(checker());
  const kavrin::LanguageSet languages = {kavrin::KeyboardLanguage::english,
                                         kavrin::KeyboardLanguage::russian};
  // The text as it stands in the field, and the language of the layout active when it is resolved.
  struct Word {
    std::u16string text;
    kavrin::KeyboardLanguage current;
  };
  // Both directions and both outcomes are mixed: "ghbdtn" is "привет" typed on the English layout,
  // "руддщ" is "hello" typed on the Russian one, and "document" is right already. In "ntrcn," the
  // comma shares its key with "б", so it may be punctuation or a letter.
  const std::vector<Word> words = {
      {u"ghbdtn", kavrin::KeyboardLanguage::english},
      {u"hello", kavrin::KeyboardLanguage::english},
      {u"rjirf", kavrin::KeyboardLanguage::english},
      {u"document", kavrin::KeyboardLanguage::english},
      {u"Vjcrdf", kavrin::KeyboardLanguage::english},
      {u"ntrcn,", kavrin::KeyboardLanguage::english},
      {u"руддщ", kavrin::KeyboardLanguage::russian},
      {u"привет", kavrin::KeyboardLanguage::russian},
      {u"цщкдв", kavrin::KeyboardLanguage::russian},
      {u"работает", kavrin::KeyboardLanguage::russian},
      {u"зкщпкфь", kavrin::KeyboardLanguage::russian},
      {u"клавиатура!", kavrin::KeyboardLanguage::russian},
      // Words the frequency weighing decides: rare dictionary forms, a name, "[".
      {u"еру", kavrin::KeyboardLanguage::russian},
      {u"pf", kavrin::KeyboardLanguage::english},
      {u"Дштгч", kavrin::KeyboardLanguage::russian},
      {u"[jhjij", kavrin::KeyboardLanguage::english},
      {u"ghbdtn?", kavrin::KeyboardLanguage::english},
  };
  std::vector<double> samples;
  for (auto _ : state) {
    for (const auto& word : words) {
      const auto start = std::chrono::steady_clock::now();
      auto resolution = decision.resolve(word.text, word.current, languages, {});
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(resolution);
      samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  // Multiplying before dividing matters in integers, as 99 / 100 alone is 0. 17 words at 2000
  // iterations give 34000 samples, so this reads index 33660.
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}
BENCHMARK(BM_ResolveWithHunspell)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The same inside a sentence: the text before the word (the 40 units the monitor reads) is
// weighed too, and a corrected word looks at the short words before it.
void BM_ResolveInSentenceWithHunspell(benchmark::State& state) {
  static kavrin::WordDecision decision(checker());
  const kavrin::LanguageSet languages = {kavrin::KeyboardLanguage::english,
                                         kavrin::KeyboardLanguage::russian};
  struct Word {
    std::u16string before;
    std::u16string text;
    kavrin::KeyboardLanguage current;
  };
  // These contexts are 36, 38 and 35 units long, within the 40 mentioned above. Each ends in a
  // space, so the tested word starts on its own.
  const std::u16string russian = u"Вчера вечером мы долго гуляли, и он ";
  const std::u16string english = u"Yesterday we walked for hours and she ";
  // "b" and "z" are "и" and "я" typed on the English layout: short words left uncorrected for
  // earlierWords() to look at once "ghbdtn" is resolved.
  const std::u16string mixed = u"Вчера вечером мы долго гуляли. b z ";
  // Several words depend on the sentence: "рук" is a Russian word but also "her" typed on the
  // Russian layout, and here it follows English text. "here" is Latin text under the Russian
  // layout, so text and layout need not agree.
  const std::vector<Word> words = {
      {russian, u"here", kavrin::KeyboardLanguage::russian},
      {russian, u"ghbdtn", kavrin::KeyboardLanguage::english},
      {russian, u"ns", kavrin::KeyboardLanguage::english},
      {russian, u"z", kavrin::KeyboardLanguage::english},
      {russian, u"сказал", kavrin::KeyboardLanguage::russian},
      {russian, u"rnj-nj", kavrin::KeyboardLanguage::english},
      {english, u"ыфшв", kavrin::KeyboardLanguage::russian},
      {english, u"hello", kavrin::KeyboardLanguage::english},
      {english, u"рук", kavrin::KeyboardLanguage::russian},
      {english, u"it.", kavrin::KeyboardLanguage::english},
      {english, u"ф", kavrin::KeyboardLanguage::russian},
      {mixed, u"ghbdtn", kavrin::KeyboardLanguage::english},
  };
  std::vector<double> samples;
  for (auto _ : state) {
    for (const auto& word : words) {
      const auto start = std::chrono::steady_clock::now();
      auto resolution =
          decision.resolve(word.text, word.current, languages, {}, word.before, false);
      // earlierWords() needs a resolution to work from, so it runs only when resolve() returned
      // one. Its time belongs to the same sample: such words cost two calls, the others one.
      if (resolution)
        benchmark::DoNotOptimize(
            decision.earlierWords(word.before, false, word.current, *resolution, languages, {}));
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(resolution);
      samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p50_us"] = samples[samples.size() / 2];
  // 12 words at 2000 iterations give 24000 samples, so the median is index 12000 and this is index
  // 23760.
  state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}
BENCHMARK(BM_ResolveInSentenceWithHunspell)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

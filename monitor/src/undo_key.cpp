// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo_key.h"

#include <algorithm>
#include <utility>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"
#include "kavrin/monitor/event_monitor.h"
#include "monitor_internal.h"

namespace kavrin {

using monitor_detail::continuesWord;
using monitor_detail::isAcceptedSeparator;
using monitor_detail::length16;
using platform::Field;

namespace {

// Closing punctuation after a word stays as it is; at most three marks, as the resolver
// sets aside.
std::size_t closingTailLength(std::u16string_view word) {
  const std::u16string& closing = WordResolver::closingPunctuation();
  std::size_t t = 0;
  while (t < 3 && t < word.size() &&
         closing.find(word[word.size() - 1 - t]) != std::u16string::npos)
    ++t;
  return t;
}

// The word a taken-back correction teaches: lower case, without closing punctuation. When
// the short words before it were changed with it, the word is the last of them.
std::u16string learnable(std::u16string_view typed) {
  if (const std::size_t space = typed.find_last_of(u" \u00A0"); space != std::u16string_view::npos)
    typed.remove_prefix(space + 1);
  return unicode::toLower(typed.substr(0, typed.size() - closingTailLength(typed)));
}

}  // namespace

void UndoKey::noteCorrection(const Field& field, std::int64_t wordStart, std::u16string typed,
                             std::u16string written, KeyboardLanguage typedIn) {
  cycle_.reset();
  correction_ = Correction{field, wordStart, std::move(typed), std::move(written), typedIn};
}

void UndoKey::forget() {
  correction_.reset();
  cycle_.reset();
}

bool UndoKey::press(const Field& field, KeyboardLanguage current, const LanguageSet& languages) {
  if (auto correction = std::exchange(correction_, std::nullopt)) {
    cycle_.reset();
    if (correction->field == field) {
      // The correction is what the key is about: when the field no longer shows it, the
      // key does nothing rather than convert some other word.
      return takeBack(field, *correction);
    }
  }
  if (cycle_ && cycle_->field == field && monitor_.caretOf(field) == cycle_->caret) {
    if (convertNext(field, *cycle_)) return true;
  }
  cycle_ = readWord(field, current, languages);
  if (!cycle_) {
    monitor_.log(monitor_log::kUndoNothingToConvert);
    return false;
  }
  if (convertNext(field, *cycle_)) return true;
  cycle_.reset();
  return false;
}

bool UndoKey::takeBack(const Field& field, const Correction& c) {
  const auto caret = monitor_.caretOf(field);
  if (!caret) {
    monitor_.log(monitor_log::kUndoNotVerified);
    return false;
  }
  if (!replace(field, c.wordStart, c.written, c.typed, *caret)) return false;
  selectLayout(c.typedIn);
  if (monitor_.learnFromUndo()) {
    // Only a word that was changed teaches: when just the short words before it were.
    const std::u16string word = learnable(c.typed);
    if (!word.empty() && word != learnable(c.written)) monitor_.learnWord(c.typedIn, word);
  }
  monitor_.log(monitor_log::kUndoApplied);
  return true;
}

bool UndoKey::convertNext(const Field& field, Cycle& cycle) {
  const std::size_t next = (cycle.shown + 1) % cycle.readings.size();
  const std::u16string from = cycle.readings[cycle.shown].text + cycle.tail;
  const std::u16string to = cycle.readings[next].text + cycle.tail;
  const auto caret = monitor_.caretOf(field);
  if (!caret || !replace(field, cycle.wordStart, from, to, *caret)) return false;
  cycle.shown = next;
  cycle.caret = *caret - length16(from) + length16(to);
  selectLayout(cycle.readings[next].language);
  monitor_.log(monitor_log::kWordConverted);
  return true;
}

std::optional<UndoKey::Cycle> UndoKey::readWord(const Field& field, KeyboardLanguage current,
                                                const LanguageSet& languages) {
  const std::int64_t contextLimit = KeyboardWordEdit::contextLimit;
  const auto caret = monitor_.caretOf(field);
  if (!caret || *caret < 1) return std::nullopt;

  // Right after the word, or after the one separator typed after it.
  std::int64_t wordEnd = *caret;
  if (auto before = monitor_.fieldText(field, *caret - 1, 1);
      before && isAcceptedSeparator(*before))
    wordEnd = *caret - 1;
  if (wordEnd == *caret) {
    if (auto after = monitor_.fieldText(field, wordEnd, 1); after && continuesWord(*after))
      return std::nullopt;
  }
  const std::int64_t start = std::max<std::int64_t>(0, wordEnd - contextLimit);
  auto context = monitor_.fieldText(field, start, wordEnd - start);
  if (!context) return std::nullopt;
  auto word = KeyboardWordEdit::precedingWord(*context, wordEnd <= contextLimit, current);
  if (!word) return std::nullopt;

  Cycle cycle;
  cycle.field = field;
  cycle.wordStart = wordEnd - length16(*word);
  const std::size_t tail = closingTailLength(*word);
  cycle.tail = word->substr(word->size() - tail);
  const std::u16string core = word->substr(0, word->size() - tail);
  if (core.empty()) return std::nullopt;

  // The keys of the word: in the current layout, or in the first enabled layout that has
  // them all (a word typed before the layout was switched).
  const LanguageDetector detector;
  KeyboardLanguage source = current;
  auto presses = detector.physicalPresses(core, current);
  for (auto it = languages.begin(); !presses && it != languages.end(); ++it) {
    source = *it;
    presses = detector.physicalPresses(core, source);
  }
  if (!presses) return std::nullopt;

  struct Rated {
    Reading reading;
    LanguageDetector::WordConfidence rating;
  };
  std::vector<Rated> others;
  const CustomWords personal = monitor_.customWords();
  const WordValidator validator = monitor_.decision_.validator();
  for (KeyboardLanguage language : languages) {
    if (language == source) continue;
    auto reading = WordResolver::markedText(*presses, language);
    if (!reading || *reading == core) continue;
    others.push_back(
        {{*reading, language}, detector.confidence(*reading, language, personal, validator)});
  }
  if (others.empty()) return std::nullopt;
  // Best rated first; languages of equal rating in their usual order.
  std::stable_sort(others.begin(), others.end(),
                   [](const Rated& a, const Rated& b) { return a.rating > b.rating; });
  cycle.readings.push_back({core, source});
  for (auto& other : others) cycle.readings.push_back(std::move(other.reading));
  return cycle;
}

bool UndoKey::replace(const Field& field, std::int64_t wordStart, const std::u16string& from,
                      const std::u16string& to, std::int64_t caret) {
  // Exactly the text the program left there, then nothing or the one separator typed
  // after it, up to the caret; the edit below checks the place again.
  const std::int64_t wordEnd = wordStart + length16(from);
  const std::int64_t separator = caret - wordEnd;
  auto held = separator == 0 || separator == 1
                  ? monitor_.fieldText(field, wordStart, caret - wordStart)
                  : std::nullopt;
  if (!held || held->compare(0, from.size(), from) != 0 ||
      (separator == 1 && !isAcceptedSeparator(std::u16string_view(*held).substr(from.size())))) {
    monitor_.log(monitor_log::kUndoNotVerified);
    return false;
  }
  const auto result = monitor_.replaceVerifiedWord(from, to, field, wordEnd, caret);
  if (result != EventMonitor::WordEditResult::applied) {
    monitor_.log(result == EventMonitor::WordEditResult::rejected ? monitor_log::kEditRejected
                                                                  : monitor_log::kUndoNotVerified);
    return false;
  }
  // The observation must not take this edit for typing.
  if (monitor_.observedField_ == field)
    monitor_.previousCaret_ = caret - length16(from) + length16(to);
  return true;
}

void UndoKey::selectLayout(KeyboardLanguage language) {
  // The edit has just confirmed that the field has focus. Selected even when the layout
  // seems to be that language already: a Pause pressed while the correction still held
  // Space reports the group of its press, from before the correction switched it, so the
  // layout really is the other one. Selecting the current layout again changes nothing.
  monitor_.layouts_.select(language);
}

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// The correction of the word before the caret in an ordinary field: read, decide,
// verify, replace it in the field, verify again.

#include <algorithm>
#include <utility>

#include "correction_plan.h"
#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/unicode.h"
#include "kavrin/monitor/event_monitor.h"
#include "monitor_internal.h"
#include "undo_key.h"

namespace kavrin {

using monitor_detail::length16;
using platform::Field;

using monitor_detail::continuesWord;
using monitor_detail::isAcceptedSeparator;

void EventMonitor::correctPrecedingWord(KeyboardLanguage current, const LanguageSet& languages,
                                        bool afterInsertedSpace) {
  const std::int64_t contextLimit = KeyboardWordEdit::contextLimit;

  Field field = focusedEditableField();
  std::optional<Range> range = field ? selection(field) : std::nullopt;
  if (!range || range->length != 0 || range->location < 1) {
    log(monitor_log::kNoEditableCaret);
    return;
  }
  const std::int64_t caret = range->location;

  std::int64_t wordEnd = caret;
  if (afterInsertedSpace) {
    auto inserted = fieldText(field, caret - 1, 1);
    if (!inserted || !isAcceptedSeparator(*inserted)) return;
    // The separator of a boundary key the key handler has decided already: a word it left
    // alone (caret inside a word, a modifier held) stays alone, a corrected one is done.
    if (std::exchange(judgedSeparatorPending_, false)) return;
    wordEnd = caret - 1;
  }

  const std::int64_t start = std::max<std::int64_t>(0, wordEnd - contextLimit);
  auto context = fieldText(field, start, wordEnd - start);
  if (!context) {
    log(monitor_log::kNoFullWord);
    return;
  }
  auto word = KeyboardWordEdit::precedingWord(*context, wordEnd <= contextLimit, current);
  if (!word) {
    log(monitor_log::kNoFullWord);
    return;
  }

  // A surrogate pair needs both halves to be classified.
  if (auto after = fieldText(field, wordEnd, 1); after && !after->empty()) {
    if (after->front() >= 0xD800 && after->front() <= 0xDBFF) {
      if (auto pair = fieldText(field, wordEnd, 2)) after = pair;
    }
    if (continuesWord(*after)) return;
  }

  auto plan =
      CorrectionPlan::make(*this, *word, current, languages, *context, wordEnd <= contextLimit);
  if (!plan) return;

  // The layout must still be the one the word was typed in.
  if (layouts_.currentLayoutLanguage() != current) return;

  if (replaceVerifiedWord(plan->original(), plan->replacement(), field, wordEnd, caret) !=
      WordEditResult::applied) {
    log(monitor_log::kEditRejected);
    return;
  }
  plan->finish(*this, field, current, /*caretInPlace=*/true);
  undo_->noteCorrection(field, wordEnd - length16(plan->original()), plan->original(),
                        plan->replacement(), current);
}

EventMonitor::WordEditResult EventMonitor::replaceVerifiedWord(const std::u16string& original,
                                                               const std::u16string& replacement,
                                                               const Field& field,
                                                               std::int64_t wordEnd,
                                                               std::int64_t actualCaret) {
  auto check = KeyboardWordEdit::verificationRange(wordEnd, original);
  if (!check) return WordEditResult::unverified;
  auto held = fieldText(field, check->location, check->length);
  if (!held || !KeyboardWordEdit::matches(*held, original)) return WordEditResult::unverified;
  if (!(focusedEditableField() == field)) return WordEditResult::unverified;
  // The user must not have moved the caret since the word was read.
  if (selection(field) != Range{actualCaret, 0}) return WordEditResult::unverified;

  const std::int64_t n = length16(original);
  const std::int64_t wordStart = wordEnd - n;
  using Replaced = platform::FocusedField::Replaced;
  switch (platform_.field.replaceRange(field, Range{wordStart, n}, replacement, actualCaret)) {
    case Replaced::yes:
      break;
    case Replaced::refused:
      return WordEditResult::rejected;
    case Replaced::notVerified:
      return WordEditResult::unverified;
  }

  const std::int64_t m = length16(replacement);
  // After the separator, when one was already in the field.
  const Range caretAfter{actualCaret - n + m, 0};
  if (selection(field) != caretAfter) platform_.field.select(field, caretAfter);
  return WordEditResult::applied;
}

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// Browser editors: the Space goes first, then the typed word and its space are selected
// and the replacement is typed with synthesized keys (the fields offer text and selection
// but no editing). Every step is checked against the
// field, and a selection the program made is undone when the editor does not follow.

#include "browser_edit.h"

#include <algorithm>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/unicode.h"
#include "monitor_internal.h"

namespace kavrin {

using monitor_detail::length16;
using platform::Field;

namespace {

constexpr int kLastRepeatedSpaceCheck = 4;  // attempts 0..4 repeat: six checks at most
constexpr double kSelectionWait = 0.024;
constexpr double kSelectionPoll = 0.003;
constexpr double kConfirmationDelay = 0.012;
constexpr int kLastRepeatedConfirmation = 3;  // attempts 0..3 repeat: five confirmations

using platform::isSpaceSeparator;

}  // namespace

BrowserEdit::BrowserEdit(EventMonitor& monitor, Target target, int attempt)
    : alive_(monitor.weakSelf()),
      monitor_(&monitor),
      target_(std::move(target)),
      attempt_(attempt) {}

platform::WorkItemPtr BrowserEdit::scheduledCheck() {
  return std::make_shared<platform::WorkItem>([edit = shared_from_this()] { edit->checkSpace(); });
}

// ---- waiting for the space, then planning ----

void BrowserEdit::checkSpace() {
  if (!EventMonitor::lock(alive_)) return;
  EventMonitor& m = *monitor_;
  const Field& field = target_.field;
  const std::int64_t beforeSpace = target_.beforeSpace;
  m.pendingBrowserCorrection_.reset();
  std::optional<Range> range;
  if (!keyboardContextIsCurrent() || !(range = m.selection(field)) || range->length != 0) {
    m.log(monitor_log::kBrowserContextChanged);
    return;
  }
  const std::int64_t caret = range->location;
  if (caret == beforeSpace && attempt_ <= kLastRepeatedSpaceCheck) {
    // The editor has not shown the space yet: the same check again, one attempt later.
    ++attempt_;
    m.pendingBrowserCorrection_ = scheduledCheck();
    m.platform_.queue.asyncAfter(monitor_detail::kBrowserSpaceCheckDelay,
                                 m.pendingBrowserCorrection_);
    return;
  }
  if (caret != beforeSpace + 1) {
    m.log(monitor_log::kBrowserSpaceNotVisible);
    return;
  }

  const std::int64_t contextLimit = KeyboardWordEdit::contextLimit;
  const std::int64_t start = std::max<std::int64_t>(0, beforeSpace - contextLimit);
  auto text = m.fieldText(field, start, caret - start);
  if (!text || text->empty() || !isSpaceSeparator(text->back())) {
    m.log(monitor_log::kBrowserSpaceNotVisible);
    return;
  }
  const char16_t separator = text->back();
  text->pop_back();

  auto word = KeyboardWordEdit::precedingWord(*text, beforeSpace <= contextLimit, target_.current);
  if (!word) return;
  auto plan = CorrectionPlan::make(m, *word, target_.current, target_.languages, *text,
                                   beforeSpace <= contextLimit);
  if (!plan) return;
  replaceWord(std::move(*plan), separator, caret);
}

bool BrowserEdit::keyboardContextIsCurrent() {
  EventMonitor& m = *monitor_;
  if (!m.mayAct(EventMonitor::Trigger::browserStep, std::nullopt)) return false;
  if (m.layouts_.currentLayoutLanguage() != target_.current) return false;
  if (!m.frontmostIs(target_.pid)) return false;
  Field focused = m.focusedEditableField();
  return focused && focused == target_.field;
}

// ---- selecting the token and typing the replacement ----

void BrowserEdit::verificationFailed() {
  monitor_->log(monitor_log::kBrowserNotVerified);
}

void BrowserEdit::replaceWord(CorrectionPlan plan, char16_t separator, std::int64_t caret) {
  EventMonitor& m = *monitor_;
  const Field& field = target_.field;
  const std::u16string token = plan.original() + separator;
  const std::int64_t count = length16(token);
  const std::int64_t start = caret - count;
  token_ = Range{start, count};

  if (start < 0 || m.fieldText(field, start, count) != token) return verificationFailed();
  if (!keyboardContextIsCurrent() || m.selection(field) != Range{caret, 0})
    return verificationFailed();

  if (!m.platform_.field.select(field, token_)) {
    m.log(monitor_log::kBrowserSelectionNotConfirmed);
    return;
  }

  if (!waitForSelection()) {
    undoSelection(/*acceptCaretAfterToken=*/true);
    m.log(monitor_log::kBrowserSelectionNotConfirmed);
    return;
  }

  // The user may have typed on during the wait.
  if (!keyboardContextIsCurrent() || m.fieldText(field, start, count) != token) {
    undoSelection(/*acceptCaretAfterToken=*/false);
    return;
  }

  // The whole text at once: the editor must not interleave anything.
  if (!m.platform_.keys.typeText(target_.pid, plan.replacement() + separator)) {
    undoSelection(/*acceptCaretAfterToken=*/false);
    return verificationFailed();
  }

  // Not cancellable by later keys: once typed, the edit is confirmed or undone.
  plan_ = std::move(plan);
  attempt_ = 0;
  m.platform_.queue.asyncAfter(kConfirmationDelay,
                               [edit = shared_from_this()] { edit->confirm(); });
}

// Blocks the main thread for at most the selection wait.
bool BrowserEdit::waitForSelection() {
  EventMonitor& m = *monitor_;
  auto& queue = m.platform_.queue;
  const std::int64_t originalCaret = token_.location + token_.length;
  const double deadline = queue.now() + kSelectionWait;
  for (;;) {
    const auto current = m.selection(target_.field);
    if (current == token_) return true;
    // Still the old caret: the editor has not caught up yet. Anything else is the user.
    if (current != Range{originalCaret, 0}) return false;
    if (queue.now() >= deadline) return false;
    queue.sleep(kSelectionPoll);
  }
}

void BrowserEdit::undoSelection(bool acceptCaretAfterToken) {
  EventMonitor& m = *monitor_;
  if (!m.frontmostIs(target_.pid)) return;
  if (!(m.focusedEditableField() == target_.field)) return;
  // Only the program's own selection is undone; one the user made meanwhile stays.
  const auto current = m.selection(target_.field);
  const bool stillToken =
      current == token_ ||
      (acceptCaretAfterToken && current == Range{token_.location + token_.length, 0});
  if (!stillToken) return;
  putCaret();
}

// The caret back after the token's separator.
void BrowserEdit::putCaret() {
  monitor_->platform_.field.select(target_.field, Range{token_.location + token_.length, 0});
}

// ---- confirming what the editor shows ----

void BrowserEdit::confirm() {
  if (!EventMonitor::lock(alive_)) return;
  EventMonitor& m = *monitor_;
  const Field& field = target_.field;
  if (!keyboardContextIsCurrent()) return;

  const std::u16string& replacement = plan_->replacement();
  const std::int64_t length = length16(replacement) + 1;
  auto text = m.fieldText(field, token_.location, length);
  const bool confirmed = text && !text->empty() && isSpaceSeparator(text->back()) &&
                         std::u16string_view(*text).substr(0, text->size() - 1) == replacement;
  if (confirmed) {
    const bool caretInPlace = m.selection(field) == Range{token_.location + length, 0};
    plan_->finish(m, field, target_.current, caretInPlace);
    return;
  }

  if (attempt_ <= kLastRepeatedConfirmation) {
    ++attempt_;
    m.platform_.queue.asyncAfter(kConfirmationDelay,
                                 [edit = shared_from_this()] { edit->confirm(); });
    return;
  }

  if (m.frontmostIs(target_.pid) && m.focusedEditableField() == field) {
    if (m.selection(field) == token_) putCaret();
  }
  m.log(monitor_log::kBrowserEditNotConfirmed);
}

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
// A second trigger besides the boundary keys: a watch on the focused field's text notices
// a separator that arrived without a key press the grab saw.

#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

using platform::Field;

namespace {
constexpr double kFieldCheckDelay = 0.012;
}  // namespace

void EventMonitor::refreshObservedField() {
  auto stopIfObserving = [this] {
    if (observedField_) stopObservingField();
  };
  auto front = platform_.workspace.frontmostApplication();
  if (!front) return stopIfObserving();
  if (!mayAct(Trigger::fieldObservation, front->applicationId)) return stopIfObserving();
  Field field = focusedEditableField();
  if (!field) return stopIfObserving();

  if (observedField_ && observedField_ == field) {
    // A pending check will record the caret itself.
    if (!pendingFieldCheck_) previousCaret_ = caretOf(field);
    return;
  }

  stopObservingField();
  Weak weak = weakSelf();
  const bool watched = platform_.field.watchText(field, [weak](const Field& changed) {
    if (EventMonitor* self = lock(weak)) self->fieldDidChange(changed);
  });
  if (!watched) return;
  observedField_ = field;
  previousCaret_ = caretOf(field);
}

void EventMonitor::stopObservingField() {
  if (pendingFieldCheck_) {
    pendingFieldCheck_->cancel();
    pendingFieldCheck_.reset();
  }
  if (observedField_) platform_.field.unwatchText();
  observedField_ = {};
  previousCaret_.reset();
  judgedSeparatorPending_ = false;
}

void EventMonitor::fieldDidChange(const Field& element) {
  if (!observedField_ || !(element == observedField_)) return;
  noteActivity();
  // A burst of changes leads to one check, shortly after the last of them.
  if (pendingFieldCheck_) pendingFieldCheck_->cancel();
  Weak weak = weakSelf();
  pendingFieldCheck_ = std::make_shared<platform::WorkItem>([weak, element] {
    if (EventMonitor* self = lock(weak)) self->runFieldCheck(element);
  });
  platform_.queue.asyncAfter(kFieldCheckDelay, pendingFieldCheck_);
}

void EventMonitor::runFieldCheck(const Field& element) {
  pendingFieldCheck_.reset();
  if (!mayAct(Trigger::fieldCheck, std::nullopt)) return;
  Field focused = focusedEditableField();
  if (!focused || !(focused == element)) return;
  auto caret = caretOf(element);
  if (!caret) return;
  const auto previous = previousCaret_;
  previousCaret_ = caret;
  // Exactly one character inserted before the caret since the last reading; a paste
  // moves it further and is left alone.
  if (!previous || *caret != *previous + 1) return;
  auto current = layouts_.currentLayoutLanguage();
  const LanguageSet languages = enabledLanguages();
  if (!current || !languages.contains(*current)) return;
  correctPrecedingWord(*current, languages, /*afterInsertedSpace=*/true);
}

}  // namespace kavrin

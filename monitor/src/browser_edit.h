// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One correction in a browser editor, from the check after the Space to the confirmation
// of the typed replacement. Not part of the monitor's interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "correction_plan.h"
#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/monitor/event_monitor.h"
#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/main_queue.h"

namespace kavrin {

// Scheduled (cancellable by any key) -> waiting for the space -> planned -> token selected
// -> typed with synthesized keys -> confirming -> applied, or undone and logged. Every step
// re-checks the field and the keyboard context; each delayed step holds the edit and only weakly
// the monitor.
class BrowserEdit : public std::enable_shared_from_this<BrowserEdit> {
 public:
  struct Target {
    platform::Field field;
    std::int64_t beforeSpace = 0;  // the caret before the Space
    KeyboardLanguage current = KeyboardLanguage::english;
    LanguageSet languages;
    platform::ProcessID pid = 0;
  };

  BrowserEdit(EventMonitor& monitor, Target target, int attempt);

  // The scheduled check, as a work item for the monitor's pendingBrowserCorrection.
  platform::WorkItemPtr scheduledCheck();

 private:
  using Range = EventMonitor::Range;

  // The steps.
  void checkSpace();
  void replaceWord(CorrectionPlan plan, char16_t separator, std::int64_t caret);
  void confirm();

  // Helpers of the steps.
  bool keyboardContextIsCurrent();
  bool waitForSelection();
  void undoSelection(bool acceptCaretAfterToken);
  void putCaret();
  void verificationFailed();

  EventMonitor::Weak alive_;
  EventMonitor* monitor_;  // valid while a step runs: each step locks alive_ first
  Target target_;
  int attempt_;

  // Known once the word is planned.
  std::optional<CorrectionPlan> plan_;
  Range token_{};  // the typed word and its separator
};

}  // namespace kavrin

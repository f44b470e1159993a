// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_resolver.h"
#include "kavrin/monitor/keyboard_layouts.h"
#include "kavrin/monitor/monitor_log.h"
#include "kavrin/monitor/word_decision.h"
#include "kavrin/platform/platform.h"

namespace kavrin {

class UndoKey;

// The typing monitor: watches every key press through the key grab and, at Space,
// Return or keypad Enter, corrects the word before the caret of the focused field. The
// undo key takes the last correction back, or converts the word before the caret.
// Everything runs on the main thread; the platform's services must outlive it.
class EventMonitor {
 public:
  using Range = platform::TextRange;

  // Applications whose fields are web content: corrected after the Space is delivered.
  static const std::set<std::string>& browserEditors();
  // The log subsystem and category.
  static platform::LogHandle logHandle();

  explicit EventMonitor(platform::Platform platform);
  // Stops the monitor: the grab and the text watch must never call back into a monitor
  // that is gone.
  ~EventMonitor();
  EventMonitor(const EventMonitor&) = delete;
  EventMonitor& operator=(const EventMonitor&) = delete;

  // Callbacks the owner installs right after construction; consulted on every use.
  std::function<bool()> isEnabled = [] { return true; };
  std::function<void()> playSound = [] {};
  std::function<void()> showSearch = [] {};
  std::function<bool()> searchEnabled = [] { return true; };
  std::function<LanguageSet()> enabledLanguages = [] {
    return LanguageSet{KeyboardLanguage::english, KeyboardLanguage::russian};
  };
  std::function<CustomWords()> customWords = [] { return CustomWords{}; };
  std::function<bool(const std::optional<std::string>& applicationId)> shouldIgnoreApplication =
      [](const std::optional<std::string>&) { return false; };
  std::function<void()> didCorrect = [] {};
  // The undo key (Pause): whether it is on; whether taking a correction back teaches the
  // typed word; and the teaching itself, with the word in lower case and the language of
  // the layout it was typed in.
  std::function<bool()> undoKeyEnabled = [] { return true; };
  std::function<bool()> learnFromUndo = [] { return true; };
  std::function<void(KeyboardLanguage language, const std::u16string& word)> learnWord =
      [](KeyboardLanguage, const std::u16string&) {};

  // --- key grab and key handling ---------------------------------------------------
  // Starts the key grab and the focus timer; on a running monitor does nothing. True
  // when the grab runs.
  bool start();
  // Stops the grab, the timer and the text watch. Idempotent.
  void stop();
  bool isRunning() const { return running_; }
  // What the grab does with one key press: pass it on to the application or swallow it.
  platform::KeyVerdict handle(const platform::PressedKey& press);

  // --- focused-field access --------------------------------------------------------
  // The field with the keyboard focus in the frontmost application, when it is enabled
  // and not secret (null otherwise, and while the desktop's accessibility is off).
  platform::Field focusedEditableField();
  std::optional<Range> selection(const platform::Field& element);
  std::optional<std::u16string> fieldText(const platform::Field& element, std::int64_t location,
                                          std::int64_t length);

  // --- correction in ordinary fields -----------------------------------------------
  enum class WordEditResult { applied, rejected, unverified };
  void correctPrecedingWord(KeyboardLanguage current, const LanguageSet& languages,
                            bool afterInsertedSpace);
  // The word decision shared with the browser path (the spell checker is the validator).
  std::optional<WordResolution> resolve(std::u16string_view word, KeyboardLanguage current,
                                        const LanguageSet& languages, const CustomWords& personal) {
    return decision_.resolve(word, current, languages, personal);
  }
  std::u16string replacement(const WordResolution& resolution,
                             const std::set<std::u16string>& protectedWords) {
    return decision_.replacement(resolution, protectedWords);
  }
  // The same, knowing the text read before the word (`context` ends with the word).
  std::u16string replacement(const WordResolution& resolution,
                             const std::set<std::u16string>& protectedWords,
                             std::u16string_view context, bool contextStartsDocument) {
    const std::size_t n = std::min(context.size(), resolution.original.size());
    return decision_.replacement(resolution, protectedWords, context.substr(0, context.size() - n),
                                 contextStartsDocument);
  }
  std::optional<std::u16string> spellingSuggestion(std::u16string_view word,
                                                   KeyboardLanguage language) {
    return decision_.spellingSuggestion(word, language);
  }
  std::optional<std::string> dictionaryIdentifier(KeyboardLanguage language) {
    return decision_.dictionaryIdentifier(language);
  }
  WordEditResult replaceVerifiedWord(const std::u16string& original,
                                     const std::u16string& replacement,
                                     const platform::Field& field, std::int64_t wordEnd,
                                     std::int64_t actualCaret);

  // --- browser path ----------------------------------------------------------------
  // The check that starts a browser correction once the Space shows in the field; the
  // steps after it belong to the private BrowserEdit.
  platform::WorkItemPtr scheduleBrowserCorrection(const platform::Field& field,
                                                  std::int64_t beforeSpace,
                                                  KeyboardLanguage current,
                                                  const LanguageSet& languages,
                                                  platform::ProcessID pid, int attempt);

  // --- focused-field observation ---------------------------------------------------
  void refreshObservedField();
  // The focus timer's tick: a refresh, after which the timer rests when the backend
  // reports focus changes and nothing has happened for a while.
  void focusTimerFired();
  // A key, a focus change or a change in the observed field: a resting timer starts again.
  void noteActivity();
  bool focusTimerRunning() const { return static_cast<bool>(focusTimer_); }
  void stopObservingField();
  void fieldDidChange(const platform::Field& element);

  // Read-only views for tests and diagnostics.
  const platform::Field& observedField() const { return observedField_; }
  std::optional<std::int64_t> previousCaret() const { return previousCaret_; }
  bool hasPendingBrowserCorrection() const { return pendingBrowserCorrection_ != nullptr; }
  bool hasPendingFieldCheck() const { return pendingFieldCheck_ != nullptr; }

 private:
  // The private collaborators: the plan of one correction and its finish, and the steps
  // of one browser edit.
  friend class CorrectionPlan;
  friend class BrowserEdit;
  friend class UndoKey;
  using Weak = std::weak_ptr<EventMonitor*>;

  // What asks whether the monitor may act at all; each asks for its own part of the rules.
  enum class Trigger {
    boundaryKey,       // a Space, Return or Enter reached the key handler
    fieldObservation,  // the focus timer chooses the field to observe
    fieldCheck,        // the observed field changed
    browserStep,       // a later step of a browser correction
    undoKey,           // the undo key reached the key handler
  };
  // The one eligibility check: correction switched on, the application neither excluded
  // nor Kavrin itself, no secure input, and for the field observation no browser editor.
  bool mayAct(Trigger trigger, const std::optional<std::string>& applicationId);

  void startFocusTimer();
  void log(const monitor_log::Line& line);
  Weak weakSelf() const { return alive_; }
  static EventMonitor* lock(const Weak& weak);
  bool isOwnApplication(const std::optional<std::string>& applicationId);
  std::optional<std::int64_t> caretOf(const platform::Field& field);
  bool frontmostIs(platform::ProcessID pid);
  void runFieldCheck(const platform::Field& element);
  // The undo key: true when it changed the field (the key is then swallowed).
  bool handleUndoKey(const platform::PressedKey& press);

  platform::Platform platform_;
  platform::LogHandle logger_;
  KeyboardLayouts layouts_;
  WordDecision decision_;

  bool running_ = false;
  platform::Timer focusTimer_;
  // The backend reports focus changes, so the focus timer may rest while nothing happens.
  bool focusEvents_ = false;
  double lastActivity_ = 0;
  platform::Field observedField_;
  platform::WorkItemPtr pendingFieldCheck_;
  platform::WorkItemPtr pendingBrowserCorrection_;
  std::optional<std::int64_t> previousCaret_;
  bool reportedBoundary_ = false;
  // The key handler has decided a boundary key whose separator the observed field may
  // still show: the first separator the field observation sees next is that one, already
  // judged (corrected, or left alone on purpose), not one that came without a key press.
  bool judgedSeparatorPending_ = false;

  // What the undo key would take back or convert next.
  std::unique_ptr<UndoKey> undo_;

  // Delayed work holds the monitor weakly through this token; it dies with the monitor.
  std::shared_ptr<EventMonitor*> alive_;
};

}  // namespace kavrin

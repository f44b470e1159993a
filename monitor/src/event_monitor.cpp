// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/event_monitor.h"

#include "browser_edit.h"
#include "kavrin/platform/identity.h"
#include "monitor_internal.h"
#include "undo_key.h"

namespace kavrin {

using platform::Field;
using platform::KeyVerdict;
using platform::PressedKey;

const std::set<std::string>& EventMonitor::browserEditors() {
  // Chrome's and Chromium's application ids: their desktop-file ids, which the workspace
  // maps their window class to, and the bare window class where no desktop entry is
  // installed.
  static const std::set<std::string> editors = {"google-chrome", "chromium", "Google-chrome",
                                                "Chromium"};
  return editors;
}

platform::LogHandle EventMonitor::logHandle() {
  return {std::string(platform::kReverseDNSPrefix) + ".monitor", "EventMonitor"};
}

EventMonitor::EventMonitor(platform::Platform platform)
    : platform_(platform),
      logger_(logHandle()),
      layouts_(platform.layouts),
      decision_(platform.spell),
      undo_(std::make_unique<UndoKey>(*this)),
      alive_(std::make_shared<EventMonitor*>(this)) {}

EventMonitor::~EventMonitor() {
  stop();
  alive_.reset();
}

void EventMonitor::log(const monitor_log::Line& line) {
  platform_.log.write(logger_, line.level, line.message);
}

bool EventMonitor::mayAct(Trigger trigger, const std::optional<std::string>& applicationId) {
  // The observation follows the field whether correction is on or not; its check asks.
  if (trigger != Trigger::fieldObservation && !isEnabled()) return false;
  // The application was judged when its field was chosen (key handler, observation); the
  // later steps only make sure it is still that field.
  const bool judgeApplication = trigger == Trigger::boundaryKey ||
                                trigger == Trigger::fieldObservation || trigger == Trigger::undoKey;
  if (judgeApplication &&
      (isOwnApplication(applicationId) || shouldIgnoreApplication(applicationId)))
    return false;
  if (platform_.workspace.secureInputActive()) return false;
  // Browser editors are corrected by their boundary keys alone.
  if (trigger == Trigger::fieldObservation && applicationId &&
      browserEditors().contains(*applicationId))
    return false;
  return true;
}

platform::WorkItemPtr EventMonitor::scheduleBrowserCorrection(
    const Field& field, std::int64_t beforeSpace, KeyboardLanguage current,
    const LanguageSet& languages, platform::ProcessID pid, int attempt) {
  auto edit = std::make_shared<BrowserEdit>(
      *this, BrowserEdit::Target{field, beforeSpace, current, languages, pid}, attempt);
  return edit->scheduledCheck();
}

EventMonitor* EventMonitor::lock(const Weak& weak) {
  auto strong = weak.lock();
  return strong ? *strong : nullptr;
}

bool EventMonitor::isOwnApplication(const std::optional<std::string>& applicationId) {
  // Two absent identifiers count as the same application.
  return applicationId == platform_.workspace.ownApplicationId();
}

bool EventMonitor::frontmostIs(platform::ProcessID pid) {
  auto front = platform_.workspace.frontmostApplication();
  return front && front->processIdentifier == pid;
}

}  // namespace kavrin

namespace kavrin {

namespace {

constexpr double kFocusTimerInterval = 0.18;
// Where the backend reports focus changes, the focus timer rests once this long has
// passed without a key, a focus change or a change in the observed field, and a tick
// found nothing new: an idle desktop then costs no wake-ups.
constexpr double kFocusTimerRestAfter = 2.0;
}  // namespace

bool EventMonitor::start() {
  if (running_) return true;
  Weak weak = weakSelf();
  const bool grabbed = platform_.keys.start([weak](const PressedKey& press) {
    EventMonitor* self = lock(weak);
    return self ? self->handle(press) : KeyVerdict::pass;
  });
  if (!grabbed) return false;
  running_ = true;

  lastActivity_ = platform_.queue.now();
  startFocusTimer();
  focusEvents_ = platform_.field.setFocusChangeHandler([weak] {
    if (EventMonitor* self = lock(weak)) self->noteActivity();
  });
  return true;
}

void EventMonitor::startFocusTimer() {
  Weak weak = weakSelf();
  focusTimer_ = platform_.queue.scheduledRepeatingTimer(kFocusTimerInterval, [weak] {
    if (EventMonitor* self = lock(weak)) self->focusTimerFired();
  });
}

void EventMonitor::focusTimerFired() {
  const platform::Field field = observedField_;
  const std::optional<std::int64_t> caret = previousCaret_;
  refreshObservedField();
  if (!focusEvents_ || pendingFieldCheck_ || !(observedField_ == field) ||
      previousCaret_ != caret || platform_.queue.now() - lastActivity_ < kFocusTimerRestAfter)
    return;
  platform_.queue.invalidate(focusTimer_);
  focusTimer_ = {};
}

void EventMonitor::noteActivity() {
  lastActivity_ = platform_.queue.now();
  // Running already, or the monitor is stopped.
  if (focusTimer_ || !running_) return;
  startFocusTimer();
  // What changed is looked at now, not a tick later; outside the caller, which may be
  // the key handler holding a key.
  Weak weak = weakSelf();
  platform_.queue.async([weak] {
    if (EventMonitor* self = lock(weak)) self->refreshObservedField();
  });
}

void EventMonitor::stop() {
  reportedBoundary_ = false;
  undo_->forget();
  if (pendingBrowserCorrection_) {
    pendingBrowserCorrection_->cancel();
    pendingBrowserCorrection_.reset();
  }
  if (focusTimer_) {
    platform_.queue.invalidate(focusTimer_);
    focusTimer_ = {};
  }
  if (focusEvents_) platform_.field.setFocusChangeHandler({});
  focusEvents_ = false;
  stopObservingField();
  if (running_) platform_.keys.stop();
  running_ = false;
}

KeyVerdict EventMonitor::handle(const PressedKey& press) {
  noteActivity();

  // Typing on means the browser check would race with the user: drop it.
  if (pendingBrowserCorrection_) {
    pendingBrowserCorrection_->cancel();
    pendingBrowserCorrection_.reset();
  }

  if (press.key == platform::key::kPause)
    return handleUndoKey(press) ? KeyVerdict::swallow : KeyVerdict::pass;
  // Nothing but the separator may come between a correction and its undo.
  undo_->forget();
  const std::optional<platform::Boundary> boundary = press.boundary();
  if (!boundary) return KeyVerdict::pass;
  const bool isSpace = *boundary == platform::Boundary::space;

  if (!reportedBoundary_) {
    reportedBoundary_ = true;
    log(monitor_log::kBoundaryReceived);
  }

  const auto front = platform_.workspace.frontmostApplication();
  const std::optional<std::string> appId = front ? front->applicationId : std::nullopt;
  if (!mayAct(Trigger::boundaryKey, appId)) {
    log(monitor_log::kInactiveOrProtected);
    return KeyVerdict::pass;
  }

  // Caps Lock plays no part.
  const platform::Modifiers modifiers = press.shortcutModifiers();
  if (isSpace && modifiers == platform::kAlt) {
    // Only a held Alt+Space is the quick search's: another program may own the shortcut.
    if (!searchEnabled() || !press.held) {
      judgedSeparatorPending_ = true;
      return KeyVerdict::pass;
    }
    Weak weak = weakSelf();
    platform_.queue.async([weak] {
      if (EventMonitor* self = lock(weak)) self->showSearch();
    });
    return KeyVerdict::swallow;
  }
  if (modifiers != 0) {
    // A modified boundary keeps its word; the space or line it may type must not bring
    // the correction back through the field observation.
    judgedSeparatorPending_ = true;
    return KeyVerdict::pass;
  }

  const auto current = layouts_.currentLayoutLanguage();
  const LanguageSet languages = enabledLanguages();
  if (!current || !languages.contains(*current)) return KeyVerdict::pass;

  if (front && isSpace && appId && browserEditors().contains(*appId)) {
    Field field = focusedEditableField();
    auto range = field ? selection(field) : std::nullopt;
    if (!range || range->length != 0) {
      log(monitor_log::kBrowserNoCaret);
      return KeyVerdict::pass;
    }
    // The space is delivered first; the check waits for it to show in the field.
    pendingBrowserCorrection_ = scheduleBrowserCorrection(field, range->location, *current,
                                                          languages, front->processIdentifier, 0);
    platform_.queue.asyncAfter(monitor_detail::kBrowserSpaceCheckDelay, pendingBrowserCorrection_);
    return KeyVerdict::pass;
  }

  // Synchronously, so that the boundary key reaches the application after the fix.
  judgedSeparatorPending_ = true;
  correctPrecedingWord(*current, languages, /*afterInsertedSpace=*/false);
  return KeyVerdict::pass;
}

bool EventMonitor::handleUndoKey(const PressedKey& press) {
  // Whatever follows, the key ends what it could have taken back unless it acts on it.
  const auto front = platform_.workspace.frontmostApplication();
  const std::optional<std::string> appId = front ? front->applicationId : std::nullopt;
  auto leaveAlone = [this] {
    undo_->forget();
    return false;
  };
  if (!undoKeyEnabled()) return leaveAlone();
  // Shift+Pause and the other combinations belong to other commands.
  if (press.shortcutModifiers() != 0 || !press.held) return leaveAlone();
  if (!mayAct(Trigger::undoKey, appId)) {
    log(monitor_log::kUndoInactive);
    return leaveAlone();
  }
  // Browser editors are edited through typed keys, which cannot be checked the same way.
  if (appId && browserEditors().contains(*appId)) return leaveAlone();
  const auto current = layouts_.currentLayoutLanguage();
  const LanguageSet languages = enabledLanguages();
  if (!current || !languages.contains(*current)) return leaveAlone();
  Field field = focusedEditableField();
  if (!field) {
    log(monitor_log::kUndoInactive);
    return leaveAlone();
  }
  return undo_->press(field, *current, languages);
}

}  // namespace kavrin

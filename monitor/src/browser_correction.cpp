// Browser editors: the Space goes first, then the typed word and its space are selected
// and the replacement is typed with synthesized keys. Every step is checked against the
// field, and a selection the program made is undone when the editor does not follow.

#include <algorithm>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/unicode.h"
#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

using platform::AXElement;
using platform::AXValue;
using platform::LogLevel;
using platform::TextMarker;
using platform::TextMarkerRange;
namespace ax = platform::ax;

namespace {

// Corrects the word before a just typed space through a chain of delayed steps on the platform
// queue. The check waits for the space to show, reads the text before it and decides on a
// replacement; the edit selects word and space and posts key events; the confirmation reads the
// field again and may switch the layout. Each step gets the field, process and language as
// arguments and tests them anew, since the user can act between steps. Only the waiting check sits
// in pendingBrowserCorrection_, where it can be cancelled. Positions and lengths are counted in
// UTF-16 units.
constexpr double kSpaceCheckDelay = 0.006;
constexpr int kLastRepeatedSpaceCheck = 4;  // attempts 0..4 repeat: six checks at most
// With a 3 ms poll this leaves room for about eight sleeps before the selection counts as refused.
constexpr double kSelectionWait = 0.024;
constexpr double kSelectionPoll = 0.003;
// The five confirmations fall 12 ms apart, so the last comes no earlier than 60 ms after the keys
// were posted.
constexpr double kConfirmationDelay = 0.012;
constexpr int kLastRepeatedConfirmation = 3;  // attempts 0..3 repeat: five confirmations
// The text travels as a Unicode string on the event, so this code does not depend on the
// characters typed.
constexpr std::uint16_t kSynthesizedKeyCode = 255;

// Browser editors may hold a typed space as a no-break space, so both count as the separator.
bool isSpace(char16_t c) {
  return c == u' ' || c == u'\u00A0';
}

// Signed, so that caret minus length can go below zero and be tested instead of wrapping round.
std::int64_t length16(const std::u16string& text) {
  return static_cast<std::int64_t>(text.size());
}

}  // namespace

// Only builds the work item. The caller has to store it in pendingBrowserCorrection_ and queue it;
// without the first a later key could not cancel it.
platform::WorkItemPtr EventMonitor::scheduleBrowserCorrection(
    const AXElement& field, std::int64_t beforeSpace, KeyboardLanguage current,
    const LanguageSet& languages, platform::ProcessID pid, int attempt) {
  Weak weak = weakSelf();
  return std::make_shared<platform::WorkItem>(
      [weak, field, beforeSpace, current, languages, pid, attempt] {
        if (EventMonitor* self = lock(weak))
          self->runBrowserCheck(field, beforeSpace, current, languages, pid, attempt);
      });
}

// The caret decides what happens. With beforeSpace 12, a caret at 12 means wait and check again,
// 13 means the space has arrived, and any other position ends the attempt.
void EventMonitor::runBrowserCheck(const AXElement& field, std::int64_t beforeSpace,
                                   KeyboardLanguage current, const LanguageSet& languages,
                                   platform::ProcessID pid, int attempt) {
  // The stored item is the one running now. It is cleared first, so that the early returns leave
  // nothing stale behind and a retry can store its successor.
  pendingBrowserCorrection_.reset();
  std::optional<Range> range;
  // The order matters: the selection is read only in a current context, and its length only when
  // there is a selection.
  if (!keyboardContextIsCurrent(field, current, pid) || !(range = selection(field)) ||
      range->length != 0) {
    log(LogLevel::debug, "Browser correction skipped: editor or input source changed");
    return;
  }
  const std::int64_t caret = range->location;
  if (caret == beforeSpace && attempt <= kLastRepeatedSpaceCheck) {
    // The editor has not shown the space yet.
    pendingBrowserCorrection_ =
        scheduleBrowserCorrection(field, beforeSpace, current, languages, pid, attempt + 1);
    platform_.queue.asyncAfter(kSpaceCheckDelay, pendingBrowserCorrection_);
    return;
  }
  // Also reached with the caret still at beforeSpace once attempt 5 has used up the repeats.
  if (caret != beforeSpace + 1) {
    log(LogLevel::defaultLevel,
        "Browser correction skipped: space not visible at the expected caret");
    return;
  }

  const std::int64_t contextLimit = KeyboardWordEdit::contextLimit;
  // Reads at most contextLimit units before the space, plus the space itself. When beforeSpace is
  // within the limit, start is 0 and the text begins where the field does; otherwise its first
  // word may be cut.
  const std::int64_t start = std::max<std::int64_t>(0, beforeSpace - contextLimit);
  auto text = fieldText(field, start, caret - start);
  if (!text || text->empty() || !isSpace(text->back())) {
    log(LogLevel::defaultLevel,
        "Browser correction skipped: space not visible at the expected caret");
    return;
  }
  // Kept exactly as the field shows it, because the token must match the field's text and the same
  // character is typed back.
  const char16_t separator = text->back();
  text->pop_back();

  const CustomWords personal = customWords();
  auto word = KeyboardWordEdit::precedingWord(*text, beforeSpace <= contextLimit, current);
  if (!word) return;
  auto resolution = resolve(*word, current, languages, personal);
  if (!resolution) return;
  // Stays empty when there are no personal words for the current language.
  std::set<std::u16string> protectedWords;
  if (auto it = personal.find(current); it != personal.end()) protectedWords = it->second;
  const std::u16string written =
      replacement(*resolution, protectedWords, *text, beforeSpace <= contextLimit);
  // A resolution may still yield the same text; stopping here leaves the selection untouched.
  if (written == resolution->original) return;

  replaceBrowserWord(*resolution, written, separator, field, caret, current, pid);
}

// Tests everything that can change between two steps. A missing focused field fails like a
// different one, so the caller never acts on a field that has lost focus.
bool EventMonitor::keyboardContextIsCurrent(const AXElement& field, KeyboardLanguage current,
                                            platform::ProcessID pid) {
  if (!isEnabled()) return false;
  if (platform_.workspace.isSecureEventInputEnabled()) return false;
  if (inputSources_.currentLayoutLanguage() != current) return false;
  if (!frontmostIs(pid)) return false;
  AXElement focused = focusedEditableField();
  return focused && focused == field;
}

// Whatever can fail without touching the field is tried before the selection is made. For a
// six-letter word with the caret at 13, the token has 7 units and its range is {6, 7}.
void EventMonitor::replaceBrowserWord(const WordResolution& resolution,
                                      const std::u16string& replacement, char16_t separator,
                                      const AXElement& field, std::int64_t caret,
                                      KeyboardLanguage current, platform::ProcessID pid) {
  auto& ax = platform_.ax;
  const std::u16string token = resolution.original + separator;
  const std::int64_t count = length16(token);
  const std::int64_t start = caret - count;
  const Range tokenRange{start, count};

  auto verificationFailed = [&] {
    log(LogLevel::defaultLevel,
        "Browser edit skipped: word or keyboard access could not be verified");
  };
  // The sign is tested first, so a negative position is never read; a failed read compares unequal
  // to the token and ends the edit too.
  if (start < 0 || fieldText(field, start, count) != token) return verificationFailed();
  if (!platform_.tap.preflightPostEventAccess()) return verificationFailed();
  // Built before selecting, so a failure here cannot leave the word selected. The separator is
  // included because the selection covers it and typing replaces both.
  auto events = makeTextEvents(replacement + separator);
  if (!events) return verificationFailed();
  if (!keyboardContextIsCurrent(field, current, pid) || selection(field) != Range{caret, 0})
    return verificationFailed();

  // Text markers are used where the editor offers them and they give back the exact token;
  // otherwise the character range is set.
  const std::optional<BrowserMarkers> markers = browserSelectionRange(field, token);
  const bool selected =
      markers ? ax.setAttributeValue(field, ax::kSelectedTextMarkerRange, AXValue(markers->word))
              : ax.setAttributeValue(field, ax::kSelectedTextRange, AXValue(tokenRange));
  if (!selected) {
    log(LogLevel::defaultLevel,
        "Browser edit skipped: the editor did not confirm the word selection");
    return;
  }

  std::optional<TextMarkerRange> wordMarkers;
  if (markers) wordMarkers = markers->word;
  // An accepted request does not prove that the editor selected anything, so the selection is read
  // back before any key is sent.
  if (!browserConfirmedSelection(tokenRange, caret, wordMarkers, field)) {
    // The wait may have run out with the old caret still showing, so in that state too the caret
    // is set again.
    undoBrowserSelection(field, pid, tokenRange, markers, /*acceptCaretAfterToken=*/true);
    log(LogLevel::defaultLevel,
        "Browser edit skipped: the editor did not confirm the word selection");
    return;
  }

  // The user may have typed on during the wait.
  if (!keyboardContextIsCurrent(field, current, pid) || fieldText(field, start, count) != token) {
    // The selection had been confirmed, so a bare caret after the token now comes from something
    // else and is left alone.
    undoBrowserSelection(field, pid, tokenRange, markers, /*acceptCaretAfterToken=*/false);
    return;
  }

  // Key-down goes before key-up, as makeTextEvents ordered them; the typed text takes the place of
  // the selected token.
  for (const platform::Event& event : *events) platform_.tap.postToPid(pid, event);

  // Not cancellable by later keys: once typed, the edit is confirmed or undone.
  Weak weak = weakSelf();
  // Captured by value, since the arguments are references that may be gone when the confirmation
  // runs.
  platform_.queue.asyncAfter(kConfirmationDelay, [weak, resolution, replacement, tokenRange, field,
                                                  markers, current, pid] {
    if (EventMonitor* self = lock(weak))
      self->confirmBrowserEdit(resolution, replacement, tokenRange, field, markers, current, pid,
                               0);
  });
}

// Checks application and focus but not layout or the enabled state: a change of those must not
// leave the word selected, where the next key would overwrite it.
void EventMonitor::undoBrowserSelection(const AXElement& field, platform::ProcessID pid,
                                        Range token, const std::optional<BrowserMarkers>& markers,
                                        bool acceptCaretAfterToken) {
  if (!frontmostIs(pid)) return;
  if (!(focusedEditableField() == field)) return;
  // Only the program's own selection is undone; one the user made meanwhile stays.
  const auto current = selection(field);
  std::optional<TextMarkerRange> wordMarkers;
  if (markers) wordMarkers = markers->word;
  const bool stillToken =
      current == token || matchesBrowserSelection(wordMarkers, field) ||
      (acceptCaretAfterToken && current == Range{token.location + token.length, 0});
  if (!stillToken) return;
  putCaret(field, token, markers);
}

// Puts the caret behind the separator, where it was before the edit: a token at {6, 7} gives {13,
// 0}. The marker form uses the caret recorded before the selection was made.
void EventMonitor::putCaret(const AXElement& field, Range token,
                            const std::optional<BrowserMarkers>& markers) {
  auto& ax = platform_.ax;
  if (markers)
    ax.setAttributeValue(field, ax::kSelectedTextMarkerRange, AXValue(markers->caret));
  else
    ax.setAttributeValue(field, ax::kSelectedTextRange,
                         AXValue(Range{token.location + token.length, 0}));
}

// Reads as many units as the replacement and its separator should fill, from the token's old
// start. A match completes the edit; a mismatch is read again up to four times before giving up.
void EventMonitor::confirmBrowserEdit(const WordResolution& resolution,
                                      const std::u16string& replacement, Range range,
                                      const AXElement& field,
                                      const std::optional<BrowserMarkers>& markers,
                                      KeyboardLanguage current, platform::ProcessID pid,
                                      int attempt) {
  if (!keyboardContextIsCurrent(field, current, pid)) return;

  const std::int64_t length = length16(replacement) + 1;
  auto text = fieldText(field, range.location, length);
  // The last character only has to be some space, as the editor may show another kind than the one
  // typed. The empty test protects back() and the subtraction.
  const bool confirmed = text && !text->empty() && isSpace(text->back()) &&
                         std::u16string_view(*text).substr(0, text->size() - 1) == replacement;
  if (confirmed) {
    // The layout follows the word only while the caret stands right after the new text. If the
    // user has moved on, the edit still counts but the layout stays.
    if (selection(field) == Range{range.location + length, 0} && resolution.corrected &&
        inputSources_.currentLayoutLanguage() == current && focusedEditableField() == field) {
      inputSources_.select(resolution.language);
    }
    log(LogLevel::defaultLevel, "Verified word edit applied");
    playSound();
    didCorrect();
    return;
  }

  // Only the reading is repeated, never the typing, so a slow editor cannot receive the
  // replacement twice.
  if (attempt <= kLastRepeatedConfirmation) {
    Weak weak = weakSelf();
    platform_.queue.asyncAfter(kConfirmationDelay, [weak, resolution, replacement, range, field,
                                                    markers, current, pid, attempt] {
      if (EventMonitor* self = lock(weak))
        self->confirmBrowserEdit(resolution, replacement, range, field, markers, current, pid,
                                 attempt + 1);
    });
    return;
  }

  // A token that is still selected was not typed over, and the next key would erase it, so the
  // caret goes back behind it.
  if (frontmostIs(pid) && focusedEditableField() == field) {
    std::optional<TextMarkerRange> wordMarkers;
    if (markers) wordMarkers = markers->word;
    if (selection(field) == range || matchesBrowserSelection(wordMarkers, field))
      putCaret(field, range, markers);
  }
  log(LogLevel::defaultLevel, "Browser edit was not confirmed by the editor");
}

// Returns the key-down and key-up pair, or nothing when the source or either event cannot be made,
// so half a pair is never posted.
std::optional<std::vector<platform::Event>> EventMonitor::makeTextEvents(
    const std::u16string& text) {
  auto& tap = platform_.tap;
  platform::EventSource source = tap.createEventSource(platform::EventSourceState::privateState);
  if (!source) return std::nullopt;
  auto down = tap.createKeyboardEvent(source, kSynthesizedKeyCode, /*keyDown=*/true);
  auto up = tap.createKeyboardEvent(source, kSynthesizedKeyCode, /*keyDown=*/false);
  if (!down || !up) return std::nullopt;
  std::vector<platform::Event> events{*down, *up};
  for (platform::Event& event : events) {
    // The whole text in one event: splitting it would let the editor interleave.
    event.keyboardSetUnicodeString(text);
    // Cleared so that a modifier cannot turn the text into a shortcut.
    event.setFlags(0);
    event.setIntegerValueField(platform::EventField::eventSourceUserData, kOwnEventTag);
  }
  return events;
}

// Gives nothing when the attribute is absent or holds another type, which callers treat as an
// editor without marker support.
std::optional<TextMarkerRange> EventMonitor::selectedTextMarkers(const AXElement& field) {
  auto value = platform_.ax.copyAttributeValue(field, ax::kSelectedTextMarkerRange);
  if (!value) return std::nullopt;
  if (const auto* range = std::get_if<TextMarkerRange>(&*value)) return *range;
  return std::nullopt;
}

// Walks back from the caret one marker per grapheme, then reads the span to prove it is the token.
// An e with a combining accent plus a space is three units but two steps. Any failure returns
// nothing and the caller falls back to the character range.
std::optional<EventMonitor::BrowserMarkers> EventMonitor::browserSelectionRange(
    const AXElement& field, const std::u16string& matching) {
  auto& ax = platform_.ax;
  auto caretRange = selectedTextMarkers(field);
  if (!caretRange || !caretRange->end) return std::nullopt;

  // Markers step over user-perceived characters, not UTF-16 units.
  TextMarker marker = caretRange->end;
  for (std::size_t i = 0, n = unicode::graphemeCount(matching); i < n; ++i) {
    auto previous = ax.copyParameterizedAttributeValue(field, ax::kPreviousTextMarkerForTextMarker,
                                                       AXValue(marker));
    const TextMarker* step = previous ? std::get_if<TextMarker>(&*previous) : nullptr;
    if (!step || !*step) return std::nullopt;
    marker = *step;
  }
  const TextMarkerRange word{marker, caretRange->end};
  auto text =
      ax.copyParameterizedAttributeValue(field, ax::kStringForTextMarkerRange, AXValue(word));
  const auto* string = text ? std::get_if<std::u16string>(&*text) : nullptr;
  if (!string || *string != matching) return std::nullopt;
  return BrowserMarkers{word, *caretRange};
}

// Polls until the selection appears, something else shows up or the time is over. The deadline is
// tested after the reading, so the field is looked at least once.
bool EventMonitor::browserConfirmedSelection(Range expected, std::int64_t originalCaret,
                                             const std::optional<TextMarkerRange>& wordMarkers,
                                             const AXElement& field) {
  auto& queue = platform_.queue;
  const double deadline = queue.now() + kSelectionWait;
  for (;;) {
    const auto current = selection(field);
    if (current == expected) return true;
    // Either form is proof enough: the character range above or the markers here.
    if (wordMarkers) {
      auto selected = selectedTextMarkers(field);
      if (selected && selected->start == wordMarkers->start && selected->end == wordMarkers->end)
        return true;
    }
    // Still the old caret: the editor has not caught up yet. Anything else is the user.
    if (current != Range{originalCaret, 0}) return false;
    if (queue.now() >= deadline) return false;
    queue.sleep(kSelectionPoll);
  }
}

// A single look without waiting. Without markers it is false, which leaves the decision to the
// caller's range comparison.
bool EventMonitor::matchesBrowserSelection(const std::optional<TextMarkerRange>& markers,
                                           const AXElement& field) {
  if (!markers) return false;
  auto selected = selectedTextMarkers(field);
  return selected && selected->start == markers->start && selected->end == markers->end;
}

}  // namespace kavrin

// The correction of the word before the caret in an ordinary field: read, decide,
// verify, replace through accessibility writes, verify again.

#include <algorithm>
#include <utility>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/unicode.h"
#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

using platform::AXElement;
using platform::AXValue;
using platform::LogLevel;
namespace ax = platform::ax;

namespace {

bool isAcceptedSeparator(const std::u16string& text) {
  return text == u" " || text == u"\u00A0" || text == u"\n" || text == u"\r";
}

// Letters, numbers and "_" continue a word: a caret before one of them is inside a word.
bool continuesWord(const std::u16string& text) {
  if (text.empty()) return false;
  const char32_t c = unicode::firstCodePoint(text);
  return c == U'_' || unicode::isAlphabetic(c) || unicode::hasNumericType(c);
}

std::int64_t length16(const std::u16string& text) {
  return static_cast<std::int64_t>(text.size());
}

}  // namespace

void EventMonitor::correctPrecedingWord(KeyboardLanguage current, const LanguageSet& languages,
                                        bool afterInsertedSpace) {
  const std::int64_t contextLimit = KeyboardWordEdit::contextLimit;

  AXElement field = focusedEditableField();
  std::optional<Range> range = field ? selection(field) : std::nullopt;
  if (!range || range->length != 0 || range->location < 1) {
    log(LogLevel::debug, "Boundary left alone: no editable caret");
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
    log(LogLevel::debug, "Boundary left alone: no full word provided by the editor");
    return;
  }
  auto word = KeyboardWordEdit::precedingWord(*context, wordEnd <= contextLimit, current);
  if (!word) {
    log(LogLevel::debug, "Boundary left alone: no full word provided by the editor");
    return;
  }

  // A surrogate pair needs both halves to be classified.
  if (auto after = fieldText(field, wordEnd, 1); after && !after->empty()) {
    if (after->front() >= 0xD800 && after->front() <= 0xDBFF) {
      if (auto pair = fieldText(field, wordEnd, 2)) after = pair;
    }
    if (continuesWord(*after)) return;
  }

  const CustomWords personal = customWords();
  auto resolution = resolve(*word, current, languages, personal);
  if (!resolution) return;

  std::set<std::u16string> protectedWords;
  if (auto it = personal.find(current); it != personal.end()) protectedWords = it->second;
  const std::u16string written =
      replacement(*resolution, protectedWords, *context, wordEnd <= contextLimit);
  if (written == resolution->original) return;

  // The layout must still be the one the word was typed in.
  if (inputSources_.currentLayoutLanguage() != current) return;

  if (replaceVerifiedWord(resolution->original, written, field, wordEnd, caret) !=
      WordEditResult::applied) {
    log(LogLevel::defaultLevel, "The focused field rejected a verified word edit");
    return;
  }

  // A spelling repair keeps the layout; a layout correction switches to the word's.
  if (resolution->corrected && inputSources_.currentLayoutLanguage() == current &&
      focusedEditableField() == field) {
    inputSources_.select(resolution->language);
  }
  log(LogLevel::defaultLevel, "Verified word edit applied");
  playSound();
  didCorrect();
}

EventMonitor::WordEditResult EventMonitor::replaceVerifiedWord(const std::u16string& original,
                                                               const std::u16string& replacement,
                                                               const AXElement& field,
                                                               std::int64_t wordEnd,
                                                               std::int64_t actualCaret) {
  auto& ax = platform_.ax;

  auto check = KeyboardWordEdit::verificationRange(wordEnd, original);
  if (!check) return WordEditResult::unverified;
  auto held = fieldText(field, check->location, check->length);
  if (!held || !KeyboardWordEdit::matches(*held, original)) return WordEditResult::unverified;
  if (!(focusedEditableField() == field)) return WordEditResult::unverified;
  // The user must not have moved the caret since the word was read.
  if (selection(field) != Range{actualCaret, 0}) return WordEditResult::unverified;

  const std::int64_t n = length16(original);
  const std::int64_t wordStart = wordEnd - n;
  if (!ax.isAttributeSettable(field, ax::kSelectedText).value_or(false))
    return WordEditResult::rejected;

  const Range wordRange{wordStart, n};
  if (!ax.setAttributeValue(field, ax::kSelectedTextRange, AXValue(wordRange)))
    return WordEditResult::rejected;

  auto putCaretBack = [&] {
    ax.setAttributeValue(field, ax::kSelectedTextRange, AXValue(Range{actualCaret, 0}));
  };
  // The last call before the write: the write replaces whatever is selected when it
  // arrives, so a click after this read would take the replacement. Nothing else may be
  // asked in between; a misplaced write is then caught by the read-back below.
  if (selection(field) != wordRange) {
    putCaretBack();
    return WordEditResult::rejected;
  }
  if (!ax.setAttributeValue(field, ax::kSelectedText, AXValue(replacement))) {
    putCaretBack();
    return WordEditResult::rejected;
  }

  const std::int64_t m = length16(replacement);
  if (fieldText(field, wordStart, m) != replacement) {
    putCaretBack();
    return WordEditResult::unverified;
  }

  // After the separator, when one was already in the field.
  const Range caretAfter{actualCaret - n + m, 0};
  if (selection(field) != caretAfter)
    ax.setAttributeValue(field, ax::kSelectedTextRange, AXValue(caretAfter));
  return WordEditResult::applied;
}

}  // namespace kavrin

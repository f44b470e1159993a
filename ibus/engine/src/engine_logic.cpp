// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ibus/engine_logic.h"

#include <algorithm>

#include "kavrin/base/utf.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

namespace kavrin::ibus {
namespace {

// How much of the text before the caret the decision is given.
constexpr std::size_t kKeptBefore = 80;

// May stand directly before a word without making it part of a longer run.
bool isOpeningMark(const std::u16string& text) {
  static const std::u16string marks = u"([{\u00AB\u201C\"";
  return text.size() == 1 && marks.find(text[0]) != std::u16string::npos;
}

bool isClosingPunctuation(const std::u16string& text) {
  return text.size() == 1 &&
         WordResolver::closingPunctuation().find(text[0]) != std::u16string::npos;
}

}  // namespace

EngineLogic::EngineLogic(EngineContext& context, LayoutKeymaps& keymaps, WordDecision& decision,
                         EngineSettings settings, KeyboardLanguage language)
    : context_(context),
      keymaps_(keymaps),
      decision_(decision),
      settings_(std::move(settings)),
      session_(language) {}

std::vector<KeyboardLanguage> EngineLogic::languages() const {
  LanguageSet selected = settings_.enabledLanguages();
  selected.insert(language());
  return {selected.begin(), selected.end()};
}

bool EngineLogic::correcting() const {
  return !password_ && !excluded_ && settings_.isEnabled();
}

std::u16string EngineLogic::typed() const {
  std::u16string text;
  for (const auto& piece : pieces_) text += piece.text;
  return text;
}

bool EngineLogic::processKey(const KeyEvent& key) {
  if (key.release || password_) return false;
  const bool command = key.control || key.alt || key.super;
  switch (key.kind) {
    case KeyKind::modifier:
      return false;
    case KeyKind::nextLayout:
    case KeyKind::previousLayout:
      // The desktop sees its shortcut too; the engine types the next language from now on.
      switchLayout(key.kind == KeyKind::nextLayout ? 1 : -1);
      return false;
    case KeyKind::space:
    case KeyKind::returnKey:
    case KeyKind::keypadEnter:
      if (command) {
        endWordAsTyped();
        return false;
      }
      return handleBoundary(key);
    case KeyKind::backspace:
      if (command || !composing()) {
        endWordAsTyped();
        if (!ownCommitted_.empty()) ownCommitted_.pop_back();
        if (ownCommitted_.empty()) clearOwnCommitted();
        return false;
      }
      if (!pieces_.empty()) {
        if (pieces_.back().inSession) session_.deleteLast();
        if (inPlace_) replaceBeforeCaret(pieces_.back().text, u"");
        pieces_.pop_back();
      }
      if (session_.isEmpty() && !pieces_.empty()) {
        // Only punctuation is left: it is no word any more.
        endWordAsTyped();
      } else if (!inPlace_) {
        show(typed());
      }
      return true;
    case KeyKind::other:
      endWordAsTyped();
      plainRun_ = false;
      overflow_ = false;
      caretPlaced_ = true;
      // An arrow or another key that may move the caret: what was typed before is no
      // longer known to be before it.
      clearOwnCommitted();
      return false;
    case KeyKind::character:
      if (command) {
        endWordAsTyped();
        return false;
      }
      return handleCharacter(key);
  }
  return false;
}

bool EngineLogic::handleBoundary(const KeyEvent& key) {
  caretPlaced_ = false;
  plainRun_ = false;
  overflow_ = false;
  const bool space = key.kind == KeyKind::space;
  if (!composing()) return space ? typeSpace() : false;

  const KeyboardLanguage before = language();
  const CustomWords personal = settings_.customWords();
  std::u16string text = typed();
  // Typed in place: the earlier words replaced along with the word, as they are in the field.
  std::u16string earlierTyped;
  // Closing punctuation at the end stays as typed; the word before it is decided.
  std::size_t wordEnd = pieces_.size();
  while (wordEnd > 0 && isClosingPunctuation(pieces_[wordEnd - 1].text)) --wordEnd;
  std::u16string word;
  std::u16string tail;
  for (std::size_t i = 0; i < pieces_.size(); ++i) (i < wordEnd ? word : tail) += pieces_[i].text;
  for (std::size_t i = pieces_.size(); i > wordEnd; --i) {
    if (pieces_[i - 1].inSession) session_.deleteLast();
  }
  std::optional<WordResolution> resolution;
  if (!word.empty() && !session_.isEmpty()) {
    const LanguageSet languages = settings_.enabledLanguages();
    // The words of the sentence so far weigh the readings, as in the monitor.
    bool whole = false;
    const std::u16string textBeforeWord = textBeforeTheWord(&whole);
    const std::optional<KeyboardLanguage> sentence =
        decision_.sentenceLanguage(textBeforeWord, whole, languages, personal);
    resolution =
        session_.commit(languages, personal, decision_.validator(languages, before, sentence));
    // A word of one letter is decided by its sentence alone, as the monitor decides it.
    if (sentence && (!resolution || !resolution->corrected)) {
      if (auto inSentence =
              decision_.resolveInSentence(word, before, languages, personal, sentence);
          inSentence && inSentence->corrected) {
        resolution = std::move(inSentence);
        session_.syncLanguageIfIdle(resolution->language);
      }
    }
  }
  if (resolution) {
    std::set<std::u16string> protectedWords;
    if (auto it = personal.find(before); it != personal.end()) protectedWords = it->second;
    WordResolution decided = *resolution;
    // A word left alone is what the keys typed (the session reads the shifted
    // punctuation keys of the English layout as unshifted).
    if (!decided.corrected) decided.text = word;
    std::u16string replacement = decision_.replacement(decided, protectedWords);
    text = replacement + tail;
    if (replacement != word) settings_.didCorrect(decided.corrected);
    // The short words before it change with it, as in the monitor, but only where the
    // client has reported the text before the caret and nothing was committed since: the
    // engine then knows exactly what it deletes.
    // Typed in place, the word itself is in the field after them: they are replaced
    // with it.
    if (surroundingText_ && (committedSinceReport_.empty() || inPlace_) &&
        surroundingCursor_ == surroundingAnchor_) {
      bool whole = false;
      const std::u16string shown = textBeforeTheWord(&whole);
      if (auto earlier = decision_.earlierWords(shown, whole, before, decided,
                                                settings_.enabledLanguages(), personal)) {
        const std::size_t characters = utf::utf16ToUtf32(earlier->original).size();
        if (inPlace_) {
          earlierTyped = earlier->original;
          text = earlier->replacement + text;
          if (replacement == word) settings_.didCorrect(false);
        } else if (context_.deleteBeforeCaret(characters)) {
          text = earlier->replacement + text;
          if (replacement == word) settings_.didCorrect(false);
          if (ownCommitted_.ends_with(earlier->original)) {
            ownCommitted_.resize(ownCommitted_.size() - earlier->original.size());
            ownCommitted_ += earlier->replacement;
          }
        }
      }
    }
  }
  if (inPlace_) {
    // The word is in the field as typed: replaced there when it changed.
    const std::u16string typedText = earlierTyped + typed();
    clearWord();
    if (text == typedText) {
      languageMayHaveChanged(before);
      // Return and keypad Enter go on to the application.
      return space ? typeSpace() : false;
    }
    replaceBeforeCaret(typedText, space ? text + u' ' : text);
    languageMayHaveChanged(before);
    return space;
  }
  clearWord();
  if (space) text += u' ';
  commit(text);
  languageMayHaveChanged(before);
  // Return and keypad Enter reach the application after the word.
  return space;
}

bool EngineLogic::typeSpace() {
  // The engine commits the characters it types, so it commits the Space too: a key it
  // passes on reaches the field by another way (GTK queues it again as a new event), and
  // the next letter's commit could land before it ("b z" typed fast became "bz  ").
  commit(u" ");
  return true;
}

void EngineLogic::replaceBeforeCaret(const std::u16string& typedText, const std::u16string& text) {
  const std::u32string typed32 = utf::utf16ToUtf32(typedText);
  context_.deleteBeforeCaret(typed32.size());
  if (ownCommitted_.ends_with(typedText)) {
    ownCommitted_.resize(ownCommitted_.size() - typedText.size());
  }
  // What the engine committed and now took back no longer explains the field's text.
  if (committedSinceReport_.ends_with(typed32)) {
    committedSinceReport_.resize(committedSinceReport_.size() - typed32.size());
  } else {
    committedSinceReport_.clear();
  }
  commit(text);
}

void EngineLogic::setTypesInPlace(bool inPlace) {
  if (inPlace == inPlace_) return;
  endWordAsTyped();
  inPlace_ = inPlace;
}

void EngineLogic::showWord(const std::u16string& newPiece) {
  if (inPlace_) {
    commit(newPiece);
  } else {
    show(typed());
  }
}

std::optional<PhysicalKeyPress> EngineLogic::wordPress(const KeyEvent& key,
                                                       const std::u16string& text) const {
  const std::uint16_t code = key.evdevKey();
  if (key.levelThree || text.empty() || code == 0) return std::nullopt;
  std::optional<char16_t> plain = LanguageDetector{}.character(code, language());
  if (!plain) return std::nullopt;
  if (text == std::u16string(1, *plain)) return PhysicalKeyPress{code, false};
  const PhysicalKeyPress upper{code, true};
  const std::vector<PhysicalKeyPress> presses{upper};
  if (WordResolver::markedText(presses, language()) == text) return upper;
  // The nine shifted punctuation keys of the English layout belong to words there.
  if (language() == KeyboardLanguage::english && text.size() == 1) {
    const auto& shifted = LanguageDetector::shiftedEnglishKeys();
    if (auto it = shifted.find(text[0]); it != shifted.end() && it->second == code) return upper;
  }
  return std::nullopt;
}

bool EngineLogic::handleCharacter(const KeyEvent& key) {
  std::optional<std::u16string> text = keymaps_.text(language(), key);
  if (!text || text->empty()) {
    endWordAsTyped();
    return false;
  }
  if (!correcting()) {
    // Switched off mid-word: the word so far goes first, as typed.
    endWordAsTyped();
    commit(*text);
    return true;
  }
  // A word begun before the engine saw it is typed as it is: its first keys are unknown.
  if (!composing() && continuesUnseenWord()) plainRun_ = true;
  caretPlaced_ = false;
  const bool afterPunctuation = !pieces_.empty() && !pieces_.back().inSession;
  if (!plainRun_ && !overflow_ && !afterPunctuation) {
    if (std::optional<PhysicalKeyPress> press = wordPress(key, *text)) {
      if (session_.append(*press)) {
        pieces_.push_back({*text, true});
        showWord(*text);
        return true;
      }
      // Longer than any word the engine decides: the rest of it is typed as it is.
      endWordAsTyped();
      overflow_ = true;
      commit(*text);
      return true;
    }
  }
  if (composing() && isClosingPunctuation(*text)) {
    // Punctuation after a word stays with it until the boundary.
    pieces_.push_back({*text, false});
    showWord(*text);
    return true;
  }
  const bool opening = !composing() && !plainRun_ && isOpeningMark(*text);
  endWordAsTyped();
  if (!opening) plainRun_ = true;
  commit(*text);
  return true;
}

void EngineLogic::switchLayout(int step) {
  endWordAsTyped();
  std::vector<KeyboardLanguage> list = languages();
  auto it = std::find(list.begin(), list.end(), language());
  auto index = static_cast<long>(it - list.begin());
  const auto size = static_cast<long>(list.size());
  selectLanguage(list[static_cast<std::size_t>(((index + step) % size + size) % size)]);
}

void EngineLogic::selectLanguage(KeyboardLanguage language) {
  endWordAsTyped();
  const KeyboardLanguage before = this->language();
  session_.syncLanguageIfIdle(language);
  languageMayHaveChanged(before);
}

void EngineLogic::languageMayHaveChanged(KeyboardLanguage before) {
  if (language() != before) context_.showLanguage(language());
}

void EngineLogic::clearWord() {
  session_.cancel();
  pieces_.clear();
  if (!shownPreedit_.empty()) {
    shownPreedit_.clear();
    context_.showPreedit(u"");
  }
}

void EngineLogic::endWordAsTyped() {
  if (!composing()) return;
  std::u16string text = typed();
  clearWord();
  if (!inPlace_) commit(text);
}

void EngineLogic::dropWord() {
  // The client has already committed the word it showed (or thrown it away with the
  // text it replaced): only the engine's copy goes.
  session_.cancel();
  pieces_.clear();
  shownPreedit_.clear();
  plainRun_ = false;
  overflow_ = false;
}

void EngineLogic::commit(const std::u16string& text) {
  if (text.empty()) return;
  committedSinceReport_ += utf::utf16ToUtf32(text);
  ownCommitted_ += text;
  if (ownCommitted_.size() > kKeptBefore) {
    ownCommitted_.erase(0, ownCommitted_.size() - kKeptBefore);
    ownCommittedWhole_ = false;
  }
  context_.commitText(text);
}

void EngineLogic::clearOwnCommitted() {
  ownCommitted_.clear();
  ownCommittedWhole_ = true;
}

std::u16string EngineLogic::textBefore(bool* startsWithWord) const {
  if (!surroundingText_) {
    *startsWithWord = ownCommittedWhole_;
    return ownCommitted_;
  }
  std::u32string before = surroundingText_->substr(
      0, std::min<std::size_t>(surroundingCursor_, surroundingText_->size()));
  before += committedSinceReport_;
  *startsWithWord = before.size() <= kKeptBefore;
  if (before.size() > kKeptBefore) before.erase(0, before.size() - kKeptBefore);
  std::u16string out;
  for (char32_t c : before) utf::appendUtf16(out, c);
  return out;
}

std::u16string EngineLogic::textBeforeTheWord(bool* startsWithWord) const {
  std::u16string text = textBefore(startsWithWord);
  // Typed in place, the field ends with the word itself.
  if (const std::u16string word = typed(); inPlace_ && text.ends_with(word)) {
    text.resize(text.size() - word.size());
  }
  return text;
}

bool EngineLogic::continuesUnseenWord() const {
  if (!caretPlaced_ || !surroundingText_ || !committedSinceReport_.empty()) return false;
  if (surroundingCursor_ != surroundingAnchor_ || surroundingCursor_ == 0 ||
      surroundingCursor_ > surroundingText_->size())
    return false;
  const char32_t c = (*surroundingText_)[surroundingCursor_ - 1];
  return unicode::isAlphabetic(c) || (c >= U'0' && c <= U'9');
}

void EngineLogic::show(const std::u16string& text) {
  shownPreedit_ = text;
  context_.showPreedit(text);
}

void EngineLogic::focusIn(const std::optional<std::string>& application) {
  dropWord();
  caretPlaced_ = true;
  excluded_ = application && settings_.isExcluded(*application);
  surroundingText_.reset();
  committedSinceReport_.clear();
  clearOwnCommitted();
}

void EngineLogic::focusOut() {
  dropWord();
  caretPlaced_ = true;
  surroundingText_.reset();
  committedSinceReport_.clear();
  clearOwnCommitted();
}

void EngineLogic::reset() {
  dropWord();
  caretPlaced_ = true;
  clearOwnCommitted();
}

void EngineLogic::setPasswordField(bool password) {
  if (password && !password_) endWordAsTyped();
  password_ = password;
}

void EngineLogic::surroundingTextChanged(const std::u32string& text, unsigned cursor,
                                         unsigned anchor) {
  const bool changed = !surroundingText_ || *surroundingText_ != text ||
                       surroundingCursor_ != cursor || surroundingAnchor_ != anchor;
  const std::u32string before = text.substr(0, std::min<std::size_t>(cursor, text.size()));
  // The client reports late, and may be several keys behind: the field shows a first
  // part of what the engine committed since the last report (all of it, once it caught up).
  std::size_t shownPart = 0;
  const std::u32string_view committed(committedSinceReport_);
  for (std::size_t length = committed.size(); length > 0; --length) {
    if (before.ends_with(committed.substr(0, length))) {
      shownPart = length;
      break;
    }
  }
  if (changed && surroundingText_ && composing()) {
    // Anything but the engine's own text means the text or the caret moved under the word.
    // Typed in place, the field also shows the word itself (after a Backspace the
    // application handled, say).
    const bool ownWord = inPlace_ && before.ends_with(utf::utf16ToUtf32(typed()));
    const bool ownCommit = (shownPart > 0 || ownWord) && cursor == anchor;
    if (!ownCommit) endWordAsTyped();
  }
  // What the field shows no longer explains a change.
  committedSinceReport_.erase(0, shownPart);
  surroundingText_ = text;
  surroundingCursor_ = cursor;
  surroundingAnchor_ = anchor;
}

}  // namespace kavrin::ibus

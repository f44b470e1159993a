// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_input.h"
#include "kavrin/monitor/word_decision.h"

namespace kavrin::ibus {

// What a key is, as far as composing a word is concerned. The input method's glue
// classifies each key by its keysym; the character a key types comes from the keymap
// of the engine's own language, never from the desktop's layout.
enum class KeyKind {
  character,  // may type something (letters, digits, punctuation)
  space,
  returnKey,
  keypadEnter,
  backspace,
  modifier,    // Shift, Control, Caps Lock... alone
  nextLayout,  // the user's layout shortcut (ISO_Next_Group)
  previousLayout,
  other,  // arrows, Tab, Escape, Delete, function keys: end the word
};

struct KeyEvent {
  unsigned keycode = 0;  // X key code (evdev scan code + 8)
  // The physical key by evdev code, as core's key maps number it; 0 when unknown.
  std::uint16_t evdevKey() const {
    return keycode >= 8 ? static_cast<std::uint16_t>(keycode - 8) : std::uint16_t{0};
  }
  KeyKind kind = KeyKind::character;
  bool release = false;
  bool shift = false;
  bool capsLock = false;
  bool numLock = false;
  bool levelThree = false;  // AltGr
  bool control = false;
  bool alt = false;
  bool super = false;
};

// The text a key types in a language's layout with the event's modifiers; none for a
// key that types nothing there (a function key, a dead key).
class LayoutKeymaps {
 public:
  virtual ~LayoutKeymaps() = default;
  virtual std::optional<std::u16string> text(KeyboardLanguage language, const KeyEvent& key) = 0;
};

// The input context as the engine sees it: what it shows and what it writes.
class EngineContext {
 public:
  virtual ~EngineContext() = default;
  virtual void commitText(const std::u16string& text) = 0;
  // The word being composed, shown in place; an empty text hides it. The client commits
  // what is shown when it resets the context or loses focus.
  virtual void showPreedit(const std::u16string& text) = 0;
  // The engine's language changed (the language indicator).
  virtual void showLanguage(KeyboardLanguage language) = 0;
  // Deletes the `characters` (code points) right before the caret; false when the client
  // cannot be asked to.
  virtual bool deleteBeforeCaret(std::size_t characters) {
    (void)characters;
    return false;
  }
};

// The owner's answers; each is asked when needed, so that changed settings apply at once.
struct EngineSettings {
  std::function<bool()> isEnabled = [] { return true; };
  std::function<LanguageSet()> enabledLanguages = [] {
    return LanguageSet{KeyboardLanguage::english, KeyboardLanguage::russian};
  };
  std::function<CustomWords()> customWords = [] { return CustomWords{}; };
  // The client's application id ("gedit", "org.gnome.TextEditor").
  std::function<bool(const std::string& application)> isExcluded = [](const std::string&) {
    return false;
  };
  // One word was changed; `layout` when it was a layout correction.
  std::function<void(bool layout)> didCorrect = [](bool) {};
};

// The engine's behaviour, free of IBus: it types in its own language, composes a word
// key by key in a WordInputSession with the word shown as preedit, and at Space, Return
// or keypad Enter commits the decided word (layout correction, then spelling repair)
// before the key. Keys it does not handle are passed on (processKey answers false).
class EngineLogic {
 public:
  EngineLogic(EngineContext& context, LayoutKeymaps& keymaps, WordDecision& decision,
              EngineSettings settings, KeyboardLanguage language = KeyboardLanguage::english);

  // True when the key was handled here, false to pass it on to the application.
  bool processKey(const KeyEvent& key);

  void focusIn(const std::optional<std::string>& application);
  void focusOut();
  // The client reset the context (a click moved the caret, the text was replaced).
  void reset();
  // Password and PIN fields: nothing is composed, every key passes on.
  void setPasswordField(bool password);
  // Clients that can delete the text before the caret (IBus's surrounding-text
  // capability) get each key's text at once and, at the boundary, the word replaced in
  // place: nothing is ever held back, so a focus change never loses or moves a word.
  // Others see the word as preedit until the boundary.
  void setTypesInPlace(bool inPlace);
  bool typesInPlace() const { return inPlace_; }
  // The text around the caret as the client reports it; `cursor` and `anchor` count
  // characters (code points).
  void surroundingTextChanged(const std::u32string& text, unsigned cursor, unsigned anchor);

  // The language chosen from the indicator; ends the word as typed first.
  void selectLanguage(KeyboardLanguage language);
  KeyboardLanguage language() const { return session_.activeLanguage(); }
  // The selected languages in the indicator's order.
  std::vector<KeyboardLanguage> languages() const;

  bool composing() const { return !pieces_.empty(); }
  // Whether words are corrected in the focused field now.
  bool correcting() const;
  std::u16string preedit() const { return shownPreedit_; }
  // The word and its punctuation as the keys typed them.
  std::u16string typed() const;

 private:
  bool handleBoundary(const KeyEvent& key);
  bool handleCharacter(const KeyEvent& key);
  void switchLayout(int step);
  // The word as typed, committed unchanged (typed in place, it is in the field already).
  void endWordAsTyped();
  // Shows the word as typed so far: its preedit, or (typed in place) the new piece.
  void showWord(const std::u16string& newPiece);
  // Drops the word without committing it (the client keeps what it showed).
  void dropWord();
  void commit(const std::u16string& text);
  // Typed in place: takes the word as typed back from the field and writes `text`.
  void replaceBeforeCaret(const std::u16string& typedText, const std::u16string& text);
  // Types a Space as the engine types every character: committed. True.
  bool typeSpace();
  void show(const std::u16string& text);
  void languageMayHaveChanged(KeyboardLanguage before);
  // The press that types `text` on this key in the session's reading, if it is one.
  std::optional<PhysicalKeyPress> wordPress(const KeyEvent& key, const std::u16string& text) const;
  void clearWord();
  // The text before the word being decided, as far as the engine knows it: what the client
  // last reported before the caret and what was committed since, or else what the engine
  // itself committed since the focus came or the caret moved. `startsWithWord` tells
  // whether its first word is whole.
  std::u16string textBefore(bool* startsWithWord) const;
  // The same without the word being composed (typed in place, the field holds it).
  std::u16string textBeforeTheWord(bool* startsWithWord) const;
  void clearOwnCommitted();
  // The caret was just placed (focus, reset, a key that moves it) and a letter or digit
  // the engine did not type stands right before it: the keys go on with a word it never
  // saw whole (typed before the engine was there, or the caret put inside a word).
  bool continuesUnseenWord() const;

  EngineContext& context_;
  LayoutKeymaps& keymaps_;
  WordDecision& decision_;
  EngineSettings settings_;
  WordInputSession session_;
  std::u16string shownPreedit_;
  // What each key of the word typed, in order; a piece outside the session is closing
  // punctuation the session has no key for ("!" in English).
  struct Piece {
    std::u16string text;
    bool inSession = true;
  };
  std::vector<Piece> pieces_;
  bool password_ = false;
  bool excluded_ = false;
  bool inPlace_ = false;
  // Characters that are not part of a word (a digit, say) were typed since the last
  // space: the rest of this run of text is typed as it is, never corrected.
  bool plainRun_ = false;
  // The word outgrew the session: the rest of it is typed as it is.
  bool overflow_ = false;
  // What the client last reported around the caret, and what was committed since.
  std::optional<std::u32string> surroundingText_;
  unsigned surroundingCursor_ = 0;
  unsigned surroundingAnchor_ = 0;
  std::u32string committedSinceReport_;
  // The end of what this engine committed into the focused field, while the caret stayed
  // after it.
  std::u16string ownCommitted_;
  bool ownCommittedWhole_ = true;
  // No key was handled since the caret was placed.
  bool caretPlaced_ = true;
};

}  // namespace kavrin::ibus

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The undo key (Pause): right after a correction it takes the correction back and
// remembers the typed word as a personal word; otherwise it converts the word before the
// caret to its reading in another enabled language, and on each further press to the
// next reading, back to the word as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/platform/focused_field.h"

namespace kavrin {

class EventMonitor;

class UndoKey {
 public:
  explicit UndoKey(EventMonitor& monitor) : monitor_(monitor) {}

  // A correction the field confirmed: `typed` at `wordStart` became `written`, the word
  // typed with the layout of `typedIn`. Its separator follows (or already stands there).
  void noteCorrection(const platform::Field& field, std::int64_t wordStart, std::u16string typed,
                      std::u16string written, KeyboardLanguage typedIn);
  // Any other key: nothing is "right after" any more.
  void forget();

  // The key was pressed in `field` (focused, editable, not secure) with the layout of
  // `current`. True when the field was changed: the key is then the program's.
  bool press(const platform::Field& field, KeyboardLanguage current, const LanguageSet& languages);

 private:
  struct Correction {
    platform::Field field;
    std::int64_t wordStart = 0;
    std::u16string typed;
    std::u16string written;
    KeyboardLanguage typedIn = KeyboardLanguage::english;
  };
  struct Reading {
    std::u16string text;
    KeyboardLanguage language = KeyboardLanguage::english;
  };
  // The readings of one converted word, the word as it was first; `shown` is in the field.
  struct Cycle {
    platform::Field field;
    std::int64_t wordStart = 0;
    std::int64_t caret = 0;  // where the caret stood after the last conversion
    std::u16string tail;     // closing punctuation, kept as it is
    std::vector<Reading> readings;
    std::size_t shown = 0;
  };

  bool takeBack(const platform::Field& field, const Correction& correction);
  bool convertNext(const platform::Field& field, Cycle& cycle);
  std::optional<Cycle> readWord(const platform::Field& field, KeyboardLanguage current,
                                const LanguageSet& languages);
  // Replaces the text at `wordStart` (exactly `from`, then the caret or one separator and
  // the caret at `caret`) by `to`; the caret stays after the separator.
  bool replace(const platform::Field& field, std::int64_t wordStart, const std::u16string& from,
               const std::u16string& to, std::int64_t caret);
  void selectLayout(KeyboardLanguage language);

  EventMonitor& monitor_;
  std::optional<Correction> correction_;
  std::optional<Cycle> cycle_;
};

}  // namespace kavrin

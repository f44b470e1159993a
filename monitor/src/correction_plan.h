// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One correction as both paths make it: what the word becomes (decided once), and what
// follows an edit the field has confirmed.

#include <optional>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_resolver.h"
#include "kavrin/platform/focused_field.h"

namespace kavrin {

class EventMonitor;

class CorrectionPlan {
 public:
  // The resolution of `word` and the text that replaces it, with the personal words of
  // `current` protected from spelling repair; none when the word stays as typed.
  // `context` is the text read from the field, ending with the word, and
  // `contextStartsDocument` whether it starts at the field's beginning: the words of the
  // sentence before the word weigh its readings, and the spelling repair leaves a
  // capitalised word inside a sentence alone. When the word changes layout, the one or two
  // short words right before it that read as words of its new language change with it:
  // `original` and `replacement` then cover them and what separates them, and the edit
  // checks and replaces that whole range.
  static std::optional<CorrectionPlan> make(EventMonitor& monitor, std::u16string_view word,
                                            KeyboardLanguage current, const LanguageSet& languages,
                                            std::u16string_view context,
                                            bool contextStartsDocument);

  const WordResolution& resolution() const { return resolution_; }
  // The text replaced, ending where the word ends: the word, or the words before it too.
  const std::u16string& original() const { return original_; }
  // How many words before the word change with it (0, 1 or 2).
  int earlierWords() const { return earlierWords_; }
  const std::u16string& replacement() const { return replacement_; }

  // After the field showed the replacement: a layout correction (never a spelling repair)
  // selects the word's layout when `caretInPlace`, the layout is still `current` and
  // `field` still has focus; then the log line, the sound and the report to the owner.
  void finish(EventMonitor& monitor, const platform::Field& field, KeyboardLanguage current,
              bool caretInPlace) const;

 private:
  CorrectionPlan(WordResolution resolution, std::u16string original, std::u16string replacement,
                 int earlierWords)
      : resolution_(std::move(resolution)),
        original_(std::move(original)),
        replacement_(std::move(replacement)),
        earlierWords_(earlierWords) {}

  WordResolution resolution_;
  std::u16string original_;
  std::u16string replacement_;
  int earlierWords_ = 0;
};

}  // namespace kavrin

#pragma once

// One correction as both paths make it: what the word becomes (decided once), and what
// follows an edit the field has confirmed.

#include <optional>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_resolver.h"
#include "kavrin/platform/accessibility.h"

namespace kavrin {

class EventMonitor;

class CorrectionPlan {
 public:
  // The resolution of `word` and the text that replaces it, with the personal words of
  // `current` protected from spelling repair; none when the word stays as typed.
  // `context` is the text read from the field, ending with the word, and
  // `contextStartsDocument` whether it starts at the field's beginning: the spelling repair
  // leaves a capitalised word inside a sentence alone.
  static std::optional<CorrectionPlan> make(EventMonitor& monitor, std::u16string_view word,
                                            KeyboardLanguage current, const LanguageSet& languages,
                                            std::u16string_view context,
                                            bool contextStartsDocument);

  const WordResolution& resolution() const { return resolution_; }
  const std::u16string& original() const { return resolution_.original; }
  const std::u16string& replacement() const { return replacement_; }

  // After the field showed the replacement: a layout correction (never a spelling repair)
  // selects the word's layout when `caretInPlace`, the layout is still `current` and
  // `field` still has focus; then the log line, the sound and the report to the owner.
  void finish(EventMonitor& monitor, const platform::AXElement& field, KeyboardLanguage current,
              bool caretInPlace) const;

 private:
  CorrectionPlan(WordResolution resolution, std::u16string replacement)
      : resolution_(std::move(resolution)), replacement_(std::move(replacement)) {}

  WordResolution resolution_;
  std::u16string replacement_;
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"

namespace kavrin {

// A range of a field's text, in UTF-16 code units.
struct Utf16Range {
  std::int64_t location = 0;
  std::int64_t length = 0;
  friend bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

// Finds the word just typed in the text before the caret, and checks, before that word
// is replaced, that the field still holds it where it was found. Stateless and pure.
struct KeyboardWordEdit {
  // UTF-16 code units, ending where the word ends, that the caller reads from the field.
  static constexpr std::int64_t contextLimit = 40;

  // The "not found" position a field reports (the largest signed integer).
  static constexpr std::int64_t notFound = std::numeric_limits<std::int64_t>::max();

  // The six characters that may stand right before a word: ( [ { « “ ".
  static constexpr std::u16string_view openingMarks = u"([{\u00AB\u201C\"";
  // With the English layout, [, { and " are keys of letters in other layouts (х, Х, Э): only
  // three count. A word that starts with "[" keeps it; the resolver reads the word with it
  // first and, when that gives no correction, without it.
  static constexpr std::u16string_view englishOpeningMarks = u"(\u00AB\u201C";

  // The word that ends at the end of `text`, or none. `startsAtDocumentBeginning` says
  // whether `text` starts at offset 0 of the field (otherwise a word touching the start of
  // `text` may continue before it and is not taken). `language` is the active layout's
  // language, when known. Closing punctuation stays on the word.
  static std::optional<std::u16string> precedingWord(std::u16string_view text,
                                                     bool startsAtDocumentBeginning,
                                                     std::optional<KeyboardLanguage> language);

  // The range to read back before replacing `original`, which ends at offset `before`:
  // the word and, unless it starts at offset 0, the one code unit before it.
  static std::optional<Utf16Range> verificationRange(std::int64_t before,
                                                     std::u16string_view original);

  // Whether `text`, read from the verification range, still holds `original`
  // (ignoring case), alone or after a whitespace character or an opening mark.
  static bool matches(std::u16string_view text, std::u16string_view original);
};

}  // namespace kavrin

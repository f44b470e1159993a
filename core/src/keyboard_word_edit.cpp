// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/keyboard_word_edit.h"

#include <algorithm>
#include <vector>

#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

constexpr std::size_t kMinimumWordLength = 2;
constexpr std::size_t kMaximumWordLength = 32;

bool isWhiteSpaceUnit(char16_t c) {
  // Every White_Space code point is in the Basic Multilingual Plane, so a code unit test
  // is exact and never splits a surrogate pair.
  return unicode::isWhiteSpace(static_cast<char32_t>(c));
}

bool isMark(std::u16string_view character, std::u16string_view marks) {
  return character.size() == 1 && marks.find(character[0]) != std::u16string_view::npos;
}

bool isLetter(std::u16string_view character) {
  return unicode::isAlphabetic(unicode::firstCodePoint(character));
}

}  // namespace

std::optional<std::u16string> KeyboardWordEdit::precedingWord(
    std::u16string_view text, bool startsAtDocumentBeginning,
    std::optional<KeyboardLanguage> language) {
  if (text.empty()) return std::nullopt;
  // The caret must stand right after the word.
  if (isWhiteSpaceUnit(text.back())) return std::nullopt;

  std::size_t start = text.size();
  while (start > 0 && !isWhiteSpaceUnit(text[start - 1])) --start;
  // A word that touches the start of what was read may continue before it.
  if (start == 0 && !startsAtDocumentBeginning) return std::nullopt;

  const std::u16string_view marks =
      language == KeyboardLanguage::english ? englishOpeningMarks : openingMarks;
  std::vector<std::u16string_view> characters = unicode::graphemes(text.substr(start));
  std::size_t first = 0;
  std::size_t skippedUnits = 0;
  while (first < characters.size() && isMark(characters[first], marks)) {
    skippedUnits += characters[first].size();
    ++first;
  }

  const std::size_t count = characters.size() - first;
  if (count < kMinimumWordLength || count > kMaximumWordLength) return std::nullopt;
  if (std::none_of(characters.begin() + static_cast<std::ptrdiff_t>(first), characters.end(),
                   isLetter))
    return std::nullopt;
  return std::u16string(text.substr(start + skippedUnits));
}

std::optional<Utf16Range> KeyboardWordEdit::verificationRange(std::int64_t before,
                                                              std::u16string_view original) {
  const auto n = static_cast<std::int64_t>(original.size());
  if (n == 0) return std::nullopt;
  if (before == notFound || before < n) return std::nullopt;
  // One unit before the word, when there is one, lets matches() see what precedes it.
  const std::int64_t location = std::max<std::int64_t>(0, before - n - 1);
  return Utf16Range{location, before - location};
}

bool KeyboardWordEdit::matches(std::u16string_view text, std::u16string_view original) {
  const std::u16string word = unicode::toLower(original);
  if (unicode::toLower(text) == word) return true;
  if (text.empty()) return false;

  // The first character of the read-back text is the one before the word.
  const std::vector<std::u16string_view> characters = unicode::graphemes(text);
  if (characters.empty()) return false;
  const std::u16string_view head = characters.front();
  const bool separated =
      (head.size() == 1 && isWhiteSpaceUnit(head[0])) || isMark(head, openingMarks);
  if (!separated) return false;
  return unicode::toLower(text.substr(head.size())) == word;
}

}  // namespace kavrin

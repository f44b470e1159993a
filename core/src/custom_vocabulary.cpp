// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/custom_vocabulary.h"

#include <algorithm>

#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

constexpr std::size_t kMinimumLength = 2;
constexpr std::size_t kMaximumLength = 32;

// Spaces, tabs and line breaks (category Z, U+0009 to U+000D, U+0085), commas, semicolons.
bool isSeparator(char32_t c) {
  return c == U',' || c == U';' || (c >= 0x09 && c <= 0x0D) || c == 0x85 ||
         unicode::isSeparatorZ(c);
}

bool isCyrillic(char32_t c) {
  return c >= 0x0400 && c <= 0x052F;
}

std::u16string_view trimmed(std::u16string_view s) {
  auto white = [](char16_t c) { return unicode::isWhiteSpace(static_cast<char32_t>(c)); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

bool acceptable(std::u16string_view word, KeyboardLanguage language) {
  if (word.size() < kMinimumLength) return false;
  const auto characters = unicode::graphemes(word);
  if (characters.size() < kMinimumLength || characters.size() > kMaximumLength) return false;
  for (auto character : characters)
    if (!unicode::isAlphabetic(unicode::firstCodePoint(character))) return false;
  // A word of a Cyrillic language is written in its own alphabet; a word of a Latin one
  // holds no Cyrillic letter.
  const LanguageInfo& info = languageInfo(language);
  for (char32_t c : unicode::codePoints(word)) {
    if (info.script == Script::cyrillic) {
      if (c > 0xFFFF || info.alphabet.find(static_cast<char16_t>(c)) == std::u16string_view::npos)
        return false;
    } else if (isCyrillic(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::set<std::u16string> CustomVocabulary::words(std::u16string_view text,
                                                 KeyboardLanguage language) {
  std::set<std::u16string> result;
  std::size_t pieceStart = 0;
  auto takePiece = [&](std::size_t end) {
    if (end > pieceStart) {
      const std::u16string lowered = unicode::toLower(text.substr(pieceStart, end - pieceStart));
      // Composed form: a word typed with combining marks is the same word as the one
      // the keyboard produces.
      std::u16string word = unicode::nfc(trimmed(lowered));
      if (acceptable(word, language)) result.insert(std::move(word));
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    // Every separator is in the Basic Multilingual Plane; surrogates never match.
    if (isSeparator(static_cast<char32_t>(text[i]))) {
      takePiece(i);
      pieceStart = i + 1;
    }
    ++i;
  }
  takePiece(text.size());
  return result;
}

}  // namespace kavrin

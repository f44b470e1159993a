// SPDX-License-Identifier: GPL-3.0-or-later
// The personal word texts are typed by the user and stored: any UTF-16 must parse.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kavrin/core/custom_vocabulary.h"
#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

// The first byte picks the language and the rest becomes UTF-16 text; each word the parser returns
// is then checked for length, separators and script.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto language = kavrin::kAllKeyboardLanguages[data[0] % kavrin::kKeyboardLanguageCount];
  ++data;
  --size;
  std::u16string text;
  text.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const auto words = kavrin::CustomVocabulary::words(text, language);
  for (const auto& word : words) {
    const std::size_t n = kavrin::unicode::graphemeCount(word);
    if (n < 2 || n > 32) std::abort();
    for (char16_t c : word)
      if (c == u',' || c == u';' || kavrin::unicode::isWhiteSpace(c)) std::abort();
    const kavrin::LanguageInfo& info = kavrin::languageInfo(language);
    for (char32_t c : kavrin::unicode::codePoints(word)) {
      const bool cyrillic = c >= 0x0400 && c <= 0x052F;
      // The range test has to precede the narrowing cast: U+10430 would otherwise be cut to
      // 0x0430, a Cyrillic letter.
      const bool own =
          c <= 0xFFFF && info.alphabet.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
      // A Cyrillic language accepts only characters of its own alphabet, while the others merely
      // bar U+0400 to U+052F.
      if (info.script == kavrin::Script::cyrillic ? !own : cyrillic) std::abort();
    }
  }
  return 0;
}

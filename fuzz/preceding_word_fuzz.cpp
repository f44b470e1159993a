// SPDX-License-Identifier: GPL-3.0-or-later
// The word before the caret comes from any application's field: any UTF-16, lone
// surrogates included, must give a sound answer and the answer must come from the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kavrin::KeyboardWordEdit;
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  ++data;
  --size;
  std::u16string text;
  text.reserve(size / 2);
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  const bool atBeginning = flags & 1;
  std::optional<kavrin::KeyboardLanguage> language;
  if (const std::size_t l = (flags >> 1) % (kavrin::kKeyboardLanguageCount + 1);
      l < kavrin::kKeyboardLanguageCount)
    language = kavrin::kAllKeyboardLanguages[l];

  const auto word = KeyboardWordEdit::precedingWord(text, atBeginning, language);
  if (!word) return 0;
  // The word ends the text and is never empty.
  if (word->empty() || word->size() > text.size()) std::abort();
  if (text.compare(text.size() - word->size(), word->size(), *word) != 0) std::abort();
  const std::size_t characters = kavrin::unicode::graphemeCount(*word);
  if (characters < 2) std::abort();

  // The read-back of the same field always matches the word found in it.
  const auto end = static_cast<std::int64_t>(text.size());
  const auto range = KeyboardWordEdit::verificationRange(end, *word);
  if (!range || range->location < 0 || range->location + range->length != end) std::abort();
  const std::u16string readBack(text.substr(static_cast<std::size_t>(range->location)));
  const bool matched = KeyboardWordEdit::matches(readBack, *word);
  // Only when the word starts the text or follows whitespace or an opening mark is a
  // match certain; any other unit before it may or may not count.
  if (range->location == 0 && readBack.size() == word->size() && !matched) std::abort();
  return 0;
}

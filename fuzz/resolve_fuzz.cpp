// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary text and key codes through word resolution, detection and spelling repair:
// nothing may crash, hang or break the shape of a resolution.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kavrin/core/spelling_repair.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

using namespace kavrin;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const KeyboardLanguage current = kAllKeyboardLanguages[data[0] % kKeyboardLanguageCount];
  LanguageSet enabled;
  for (std::size_t k = 0; k < 5; ++k)
    if (data[1] & (1u << k)) enabled.insert(kAllKeyboardLanguages[k]);
  // The languages past the fifth take the high bits of the first byte.
  for (std::size_t k = 5; k < kKeyboardLanguageCount && k < 8; ++k)
    if (data[0] & (0x80u >> (k - 5))) enabled.insert(kAllKeyboardLanguages[k]);
  const bool rawUnits = (data[1] & 0x20) != 0;  // UTF-16 units as they come, lone surrogates too
  const bool withValidator = (data[1] & 0x40) != 0;
  data += 2;
  size -= 2;

  std::u16string word;
  if (rawUnits) {
    for (std::size_t i = 0; i + 1 < size; i += 2)
      word.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    word = unicode::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  }

  // Personal words and a validator that accept a few readings of the word itself.
  CustomWords custom;
  if (word.size() > 2) custom[current].insert(unicode::toLower(word.substr(1)));
  int validatorCalls = 0;
  WordValidator validator;
  if (withValidator)
    validator = [&](std::u16string_view w, KeyboardLanguage) {
      ++validatorCalls;
      return w.size() % 3 == 0;
    };

  // The work is bounded: resolving presses runs detection at most eight times (the whole
  // word, three trailing splits, four with a leading mark), each rating one reading per
  // enabled language, plus one more rating; a rating asks the validator at most three
  // times (lower case, capitalised for Russian, as typed). Text runs that up to four times
  // (the whole word and three runs of closing marks), twice with a leading "[".
  const int perPresses = (8 * static_cast<int>(enabled.size()) + 1) * 3;
  const auto r = WordResolver::resolve(word, current, enabled, custom, validator);
  if (r) {
    check(r->original == word);
    if (!r->corrected) {
      check(r->text == word);
      check(r->language == current);
    } else {
      check(r->language != current);
      check(enabled.contains(r->language));
    }
  }
  check(validatorCalls <= 8 * perPresses);

  // The same bytes as key presses.
  std::vector<PhysicalKeyPress> presses;
  for (std::size_t i = 0; i < size && presses.size() < 64; ++i)
    presses.push_back({static_cast<std::uint16_t>(data[i] & 0x3F), (data[i] & 0x40) != 0});
  validatorCalls = 0;
  const auto rp = WordResolver::resolve(presses, current, enabled, custom, validator);
  check(validatorCalls <= perPresses);
  if (rp && !rp->corrected) {
    check(rp->text == rp->original);
    check(WordResolver::markedText(presses, current) == rp->text);
  }
  const LanguageDetector detector;
  std::vector<std::uint16_t> codes;
  for (const auto& p : presses) codes.push_back(p.keyCode);
  if (auto d = detector.detect(codes, current, enabled, custom, validator)) {
    check(d->language != current);
    check(detector.word(codes, d->language) == d->replacement);
    check(detector.word(codes, current) == d->original);
  }

  // Spelling repair with a dictionary that proposes the word with one letter dropped.
  const auto suggest = [&](std::u16string_view w) -> std::optional<std::u16string> {
    if (w.size() < 2) return std::nullopt;
    return std::u16string(w.substr(1));
  };
  if (auto fixed = SpellingRepair::corrected(word, current, {}, suggest)) {
    check(!fixed->empty());
    check(unicode::toLower(*fixed) != unicode::toLower(word));
  }
  SpellingRepair::isSingleEdit(word, unicode::toUpper(word));
  return 0;
}

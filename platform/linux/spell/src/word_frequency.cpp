// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/word_frequency.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <mutex>
#include <numeric>
#include <string>

#include "kavrin/core/language_table.h"

// The tables, embedded as they are in the source tree.
#define KAVRIN_EMBED(name, file)                                                      \
  asm(".section .rodata\n.balign 16\n.global " #name "\n.hidden " #name "\n" #name    \
      ":\n.incbin \"" file "\"\n.global " #name "_end\n.hidden " #name "_end\n" #name \
      "_end:\n.byte 0\n.previous\n");                                                 \
  extern "C" const char name[];                                                       \
  extern "C" const char name##_end[];

// Every data/words-LL.tsv, as the build lists them: KAVRIN_WORD_DATA(LL, "path").
#define KAVRIN_WORD_DATA(code, file) KAVRIN_EMBED(kavrin_words_##code, file)
#include "word_data_files.inc"
#undef KAVRIN_WORD_DATA

namespace kavrin::linux_desktop {

namespace {

// Tells how common a word is, from word lists built into the program. On the first request for a
// language, forLanguage() has parse() turn its list into two parallel arrays, hashes in rising
// order and their counts; perMillion() hashes the word asked for and finds it by binary search.
// The words themselves are not kept, so a list entry and a lookup meet only because both go
// through normalised() and Hasher in the same way.
constexpr std::uint64_t kOffset = 1469598103934665603ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

// FNV-1a over the lower-case code points (as 32-bit values).
class Hasher {
 public:
  // Takes four bytes for each code point, lowest first, whatever its size, so a UTF-8 list and a
  // UTF-16 lookup get the same hash for the same letters.
  void add(char32_t c) {
    for (int i = 0; i < 4; ++i) {
      h_ ^= (c >> (8 * i)) & 0xFF;
      h_ *= kPrime;
    }
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = kOffset;
};

char32_t normalised(char32_t c, bool foldYo) {
  // Lowering comes first so that "Ё" is folded too.
  c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  if (foldYo && c == U'ё') c = U'е';
  return c;
}

// Russian text writes "ё" as "е" as often as not: the table folds them.
bool foldsYo(std::string_view code) {
  const LanguageInfo* row = languageInfoForDictionary(code);
  return row && row->alphabet.find(u'ё') != std::u16string_view::npos;
}

// begin and end are labels around the embedded bytes; the zero byte placed after end is not part
// of the text.
struct Embedded {
  const char* code;
  const char* begin;
  const char* end;
};

}  // namespace

std::uint64_t WordFrequency::key(std::u16string_view word) const {
  Hasher h;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char32_t c = word[i];
    // A surrogate pair is joined before it is hashed: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A high half at the very end is hashed as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < word.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (word[i + 1] - 0xDC00);
      ++i;
    }
    h.add(normalised(c, foldYo_));
  }
  return h.value();
}

WordFrequency WordFrequency::parse(std::string_view text, bool foldYo) {
  WordFrequency table;
  table.foldYo_ = foldYo;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
  std::uint64_t total = 0;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    std::uint32_t count = 0;
    const std::string_view number = line.substr(tab + 1);
    // from_chars stops at the first character that is no digit, so what follows the count does not
    // matter. A missing count, or one beyond 32 bits, drops the line.
    if (std::from_chars(number.data(), number.data() + number.size(), count).ec != std::errc{})
      continue;
    // UTF-8 to code points, hashed as lookups hash them.
    Hasher h;
    const std::string_view word = line.substr(0, tab);
    bool ok = true;
    for (std::size_t i = 0; i < word.size() && ok;) {
      const auto b = static_cast<unsigned char>(word[i]);
      int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
      if (length == 0 || i + length > word.size()) {
        ok = false;
        break;
      }
      // The shifted mask keeps the data bits of the lead byte. For "ё", bytes D1 91, 0xD1 & 0x1F
      // is 0x11, and 0x11 << 6 | 0x11 is 0x451.
      char32_t c = length == 1 ? b : b & (0x7F >> length);
      for (int k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(word[i + k]) & 0x3F);
      h.add(normalised(c, foldYo));
      i += static_cast<std::size_t>(length);
    }
    if (!ok) continue;
    entries.emplace_back(h.value(), count);
    total += count;
  }
  std::sort(entries.begin(), entries.end());
  // Forms that fold together ("ещё", "еще") add up.
  for (const auto& [hash, count] : entries) {
    // Sorting has put equal hashes side by side, so comparing with the last one is enough. It also
    // leaves hashes_ strictly rising, which the lookup's lower_bound relies on.
    if (!table.hashes_.empty() && table.hashes_.back() == hash) {
      table.counts_.back() += count;
    } else {
      table.hashes_.push_back(hash);
      table.counts_.push_back(count);
    }
  }
  table.hashes_.shrink_to_fit();
  table.counts_.shrink_to_fit();
  table.total_ = total;
  return table;
}

double WordFrequency::perMillion(std::u16string_view word) const {
  if (word.empty() || total_ == 0) return 0;
  const std::uint64_t k = key(word);
  const auto it = std::lower_bound(hashes_.begin(), hashes_.end(), k);
  if (it == hashes_.end() || *it != k) return 0;
  const auto count = counts_[static_cast<std::size_t>(it - hashes_.begin())];
  // A count of 50 in a total of 2,000,000 gives 25.
  return 1e6 * static_cast<double>(count) / static_cast<double>(total_);
}

const WordFrequency* WordFrequency::forLanguage(std::string_view languageOrIdentifier) {
#define KAVRIN_WORD_DATA(code, file) {#code, kavrin_words_##code, kavrin_words_##code##_end},
  static const Embedded embedded[] = {
#include "word_data_files.inc"
  };
#undef KAVRIN_WORD_DATA
  static std::array<std::once_flag, std::size(embedded)> once;
  static std::array<WordFrequency, std::size(embedded)> tables;

  std::string code;
  for (char c : languageOrIdentifier) {
    // "en_US" and "pt-BR" are cut to "en" and "pt".
    if (c == '_' || c == '-') break;
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (std::size_t i = 0; i < std::size(embedded); ++i) {
    if (code != embedded[i].code) continue;
    // Threads that ask for the same language wait for one parse, while each language has its own
    // flag. The tables are static, so the returned pointer stays good until the program shuts
    // down.
    std::call_once(once[i], [i] {
      tables[i] =
          parse(std::string_view(embedded[i].begin,
                                 static_cast<std::size_t>(embedded[i].end - embedded[i].begin)),
                foldsYo(embedded[i].code));
    });
    return &tables[i];
  }
  return nullptr;
}

}  // namespace kavrin::linux_desktop

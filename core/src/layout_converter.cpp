// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-text layout conversion between the US English and Russian layouts.
//
// The rule works on characters (extended grapheme clusters): a character converts when
// its lower-case form is one key of the chosen table. Only single code points can be such
// keys, so a code point converts exactly when it is a key on its own AND forms a cluster
// alone: the previous code point is not a Prepend and the next is not an Extend, ZWJ or
// SpacingMark (no other cluster rule can join a Latin or Cyrillic letter to a neighbour).
// That lets one table-driven pass over the code points, UTF-8 or UTF-16, give the same
// result as segmenting the text, at memory speed.
#include "kavrin/core/layout_converter.h"

#include <unicode/uchar.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>

#include "kavrin/base/utf.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

constexpr std::uint8_t kPrepend = 1;  // joins the following code point
constexpr std::uint8_t kJoiner = 2;   // joins the preceding code point
constexpr std::uint8_t kEnglishLetter = 4;
constexpr std::uint8_t kRussianLetter = 8;

struct CodePointInfo {
  char16_t toRussian = 0;  // the converted character when alone, 0 when it stays
  char16_t toEnglish = 0;
  std::uint8_t flags = 0;
};

// Code points at or above U+0800 whose lower-case form is a key of either table; the
// tests hold that the list is complete.
constexpr char32_t kWideKeys[] = {0x212A};  // KELVIN SIGN lowers to "k"

constexpr char32_t kTableLimit = 0x800;

std::uint8_t clusterFlags(char32_t cp) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_PREPEND:
      return kPrepend;
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_SPACING_MARK:
      return kJoiner;
    default:
      return 0;
  }
}

const std::unordered_map<char16_t, char16_t>& pairing(bool toRussian) {
  static const std::array<std::unordered_map<char16_t, char16_t>, 2> maps = [] {
    std::array<std::unordered_map<char16_t, char16_t>, 2> m;
    const std::u16string& en = LayoutConverter::english();
    const std::u16string& ru = LayoutConverter::russian();
    for (std::size_t i = 0; i < en.size(); ++i) {
      m[0].emplace(ru[i], en[i]);
      m[1].emplace(en[i], ru[i]);
    }
    return m;
  }();
  return maps[toRussian ? 1 : 0];
}

// The rule for one character, straight from its definition; tables are built from it.
char16_t convertedCharacter(std::u16string_view c, bool toRussian) {
  const std::u16string l = unicode::toLower(c);
  if (l.size() != 1) return 0;
  const bool eligible =
      unicode::isAlphabetic(l[0]) ||
      (toRussian && std::u16string_view(u"[];'").find(l[0]) != std::u16string_view::npos);
  if (!eligible) return 0;
  const auto& table = pairing(toRussian);
  auto it = table.find(l[0]);
  if (it == table.end()) return 0;
  if (!unicode::isUppercaseCharacter(c)) return it->second;
  const std::u16string upper = unicode::toUpper(std::u16string(1, it->second));
  return upper.size() == 1 ? upper[0] : it->second;
}

std::uint8_t letterFlags(std::u16string_view c) {
  const std::u16string l = unicode::toLower(c);
  if (l.size() != 1 || !unicode::isAlphabetic(l[0])) return 0;
  std::uint8_t f = 0;
  if (pairing(true).contains(l[0])) f |= kEnglishLetter;
  if (pairing(false).contains(l[0])) f |= kRussianLetter;
  return f;
}

CodePointInfo computeInfo(char32_t cp) {
  CodePointInfo info;
  info.flags = clusterFlags(cp);
  if (utf::isSurrogate(cp)) return info;
  std::u16string c;
  utf::appendUtf16(c, cp);
  info.toRussian = convertedCharacter(c, true);
  info.toEnglish = convertedCharacter(c, false);
  info.flags |= letterFlags(c);
  return info;
}

const std::array<CodePointInfo, kTableLimit>& smallTable() {
  static const std::array<CodePointInfo, kTableLimit> t = [] {
    std::array<CodePointInfo, kTableLimit> a{};
    for (char32_t cp = 0; cp < kTableLimit; ++cp) a[cp] = computeInfo(cp);
    return a;
  }();
  return t;
}

const std::array<CodePointInfo, std::size(kWideKeys)>& wideTable() {
  static const std::array<CodePointInfo, std::size(kWideKeys)> t = [] {
    std::array<CodePointInfo, std::size(kWideKeys)> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = computeInfo(kWideKeys[i]);
    return a;
  }();
  return t;
}

inline CodePointInfo lookup(const std::array<CodePointInfo, kTableLimit>& small, char32_t cp) {
  if (cp < kTableLimit) return small[cp];
  for (std::size_t i = 0; i < std::size(kWideKeys); ++i)
    if (kWideKeys[i] == cp) return wideTable()[i];
  CodePointInfo info;
  info.flags = clusterFlags(cp);
  return info;
}

// Every converted character lies below U+0800: at most two bytes of UTF-8.
inline char* putUtf8(char* out, char16_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
    return out;
  }
  return utf::encodeUtf8(c, out);
}

enum class Mode { toRussian, toEnglish, count };

struct Counts {
  std::size_t english = 0;
  std::size_t russian = 0;
  bool illFormed = false;  // some bytes were not well-formed UTF-8
};

// The hot tables for code points below U+0800: for each direction the UTF-8 form of what
// a code point becomes when it is a character of its own (itself when it is not a key),
// packed little-endian into 4 bytes, with its length; and the flags, which also mark the
// keys of each direction.
constexpr std::uint8_t kKeyToRussian = 16;
constexpr std::uint8_t kKeyToEnglish = 32;

struct FastTables {
  std::array<std::array<std::uint32_t, kTableLimit>, 2> utf8{};
  std::array<std::array<std::uint8_t, kTableLimit>, 2> utf8Length{};
  // The same with the length in the top byte (the forms take at most two bytes): one
  // load per code point in the hot loops.
  std::array<std::array<std::uint32_t, kTableLimit>, 2> utf8AndLength{};
  std::array<std::array<char16_t, kTableLimit>, 2> key{};   // 0: not a key
  std::array<std::array<char16_t, kTableLimit>, 2> unit{};  // the key's conversion, or itself
  std::array<std::uint8_t, kTableLimit> flags{};
};

std::uint32_t packUtf8(char16_t c, std::uint8_t& length) {
  char bytes[4] = {};
  length = static_cast<std::uint8_t>(putUtf8(bytes, c) - bytes);
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[k]);
  return v;
}

const FastTables& fastTables() {
  static const FastTables t = [] {
    FastTables f;
    const auto& small = smallTable();
    for (std::size_t cp = 0; cp < kTableLimit; ++cp) {
      f.flags[cp] = small[cp].flags;
      if (small[cp].toRussian != 0) f.flags[cp] |= kKeyToRussian;
      if (small[cp].toEnglish != 0) f.flags[cp] |= kKeyToEnglish;
      for (int d = 0; d < 2; ++d) {
        const char16_t key = d == 0 ? small[cp].toRussian : small[cp].toEnglish;
        f.key[d][cp] = key;
        f.unit[d][cp] = key != 0 ? key : static_cast<char16_t>(cp);
        f.utf8[d][cp] = packUtf8(key != 0 ? key : static_cast<char16_t>(cp), f.utf8Length[d][cp]);
        f.utf8AndLength[d][cp] =
            f.utf8[d][cp] | (static_cast<std::uint32_t>(f.utf8Length[d][cp]) << 24);
      }
    }
    return f;
  }();
  return t;
}

inline void store4(char* w, std::uint32_t packed) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(packed), static_cast<unsigned char>(packed >> 8),
      static_cast<unsigned char>(packed >> 16), static_cast<unsigned char>(packed >> 24)};
  std::memcpy(w, bytes, 4);
}

template <Mode M>
constexpr std::uint8_t keyMask() {
  if constexpr (M == Mode::toRussian)
    return kKeyToRussian;
  else if constexpr (M == Mode::toEnglish)
    return kKeyToEnglish;
  else
    return kEnglishLetter | kRussianLetter;
}

enum class Follower { free, joins, unknown };

// Whether the code point at p (n bytes left, n > 0, p[0] not ASCII) joins the one before.
inline Follower followerAt(const FastTables& t, const unsigned char* p, std::size_t n, bool final) {
  if (p[0] >= 0xC2 && p[0] <= 0xDF && n >= 2 && (p[1] & 0xC0) == 0x80) {
    const char32_t cp = (static_cast<char32_t>(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    return (t.flags[cp] & kJoiner) != 0 ? Follower::joins : Follower::free;
  }
  const utf::Utf8Step step = utf::decodeUtf8({reinterpret_cast<const char*>(p), n}, final);
  if (step.length == 0) return Follower::unknown;
  if (!step.valid) return Follower::free;
  return (lookup(smallTable(), step.codePoint).flags & kJoiner) != 0 ? Follower::joins
                                                                     : Follower::free;
}

// Plain blocks. Nearly all real text is ASCII and two-byte Cyrillic (U+0400 to U+047F,
// lead bytes D0 and D1), where no code point is a mark or a Prepend: there every code
// point is a character of its own and converts by table alone. plainBlock finds how many
// bytes from p form such a plain run (0 when the block is not plain), given that the code
// point before p is not a Prepend; the run never ends in a code point whose follower could
// be a mark. It needs 17 readable bytes. The converting and the counting passes both take
// their runs from it.
#if defined(__SSE2__)
struct PlainBlock {
  std::size_t length = 0;
  __m128i bytes, next;  // the 16 bytes from p, and from p + 1
  __m128i d0, d1;       // the lead bytes D0 and D1 among them
};

inline PlainBlock plainBlock(const unsigned char* p) {
  auto splat = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
  PlainBlock block;
  block.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  block.next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
  block.d0 = _mm_cmpeq_epi8(block.bytes, splat(0xD0));
  block.d1 = _mm_cmpeq_epi8(block.bytes, splat(0xD1));
  // Signed bytes: ASCII is 0..127, continuations 80-BF are -128..-65.
  const unsigned nonAscii = static_cast<unsigned>(_mm_movemask_epi8(block.bytes));
  const unsigned lead = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(block.d0, block.d1)));
  const unsigned cont =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(block.bytes, splat(0xC0))));
  if ((lead | cont) != nonAscii) return block;
  // Every continuation right after a lead; a lead in the last byte is left out.
  std::size_t length = 16;
  unsigned leadIn = lead;
  if (lead & 0x8000u) {
    length = 15;
    leadIn &= 0x7FFFu;
  }
  const unsigned contIn = length == 16 ? cont : cont & 0x7FFFu;
  if (((leadIn << 1) & 0xFFFFu) != contIn) return block;
  // A follower that is neither ASCII nor a plain lead might be a mark: leave out the last
  // code point for the careful path.
  const unsigned char follower = p[length];
  if (follower >= 0x80 && follower != 0xD0 && follower != 0xD1) {
    const bool lastIsCont = (contIn >> (length - 1)) & 1u;
    length -= lastIsCont ? 2 : 1;
  }
  block.length = length;
  return block;
}

inline std::size_t plainRunLength(const unsigned char* p) {
  return plainBlock(p).length;
}

// Counting over consecutive plain blocks: the letters are summed in vector lanes and
// folded only every 255 blocks, instead of a bit count per block. Advances i past the
// runs; stops before the first block that is not plain, or 17 bytes before the end.
inline void countPlainRuns(const unsigned char* p, std::size_t n, std::size_t& i,
                           std::size_t& english, std::size_t& russian) {
  alignas(16) static constexpr unsigned char kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                          0xFF, 0xFF, 0xFF, 0xFF};
  auto splat = [](int c) { return _mm_set1_epi8(static_cast<char>(c)); };
  const __m128i zero = _mm_setzero_si128();
  __m128i englishLanes = zero, russianLanes = zero;
  unsigned pending = 0;
  auto fold = [&] {
    const __m128i e = _mm_sad_epu8(englishLanes, zero);
    const __m128i r = _mm_sad_epu8(russianLanes, zero);
    english += static_cast<std::size_t>(_mm_cvtsi128_si32(e)) +
               static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(e, 8)));
    russian += static_cast<std::size_t>(_mm_cvtsi128_si32(r)) +
               static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(r, 8)));
    englishLanes = russianLanes = zero;
    pending = 0;
  };
  while (i + 17 <= n) {
    const PlainBlock block = plainBlock(p + i);
    const std::size_t length = block.length;
    if (length == 0) break;
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - length));
    const __m128i folded = _mm_or_si128(block.bytes, splat(0x20));
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(folded, splat('a' - 1)),
                                          _mm_cmplt_epi8(folded, splat('z' + 1)));
    // а-п, ё after D0 (90-BF, 81); р-я, ё after D1 (80-8F, 91).
    const __m128i next = block.next;
    const __m128i afterD0 = _mm_or_si128(
        _mm_cmpeq_epi8(next, splat(0x81)),
        _mm_and_si128(_mm_cmpgt_epi8(next, splat(0x8F)), _mm_cmplt_epi8(next, splat(0xC0))));
    const __m128i afterD1 =
        _mm_or_si128(_mm_cmpeq_epi8(next, splat(0x91)), _mm_cmplt_epi8(next, splat(0x90)));
    const __m128i ru =
        _mm_or_si128(_mm_and_si128(block.d0, afterD0), _mm_and_si128(block.d1, afterD1));
    englishLanes = _mm_sub_epi8(englishLanes, _mm_and_si128(letters, keep));
    russianLanes = _mm_sub_epi8(russianLanes, _mm_and_si128(ru, keep));
    i += length;
    if (++pending == 255) fold();
  }
  fold();
}
#else
// The careful path only.
inline std::size_t plainRunLength(const unsigned char*) {
  return 0;
}
#endif

// One pass over the code points. A key converts unless a Prepend precedes it or a mark
// follows it (both join it into a larger character). When `final` is false the pass
// stops before the first code point it cannot decide yet (an incomplete sequence, or a
// key whose follower is not all there) and returns the bytes consumed. In the converting
// modes `out` must have room for 2 bytes per input byte plus 4.
template <Mode M>
std::size_t scanUtf8(std::string_view data, bool final, bool& prevPrepend, char*& out,
                     Counts& totals) {
  constexpr int d = M == Mode::toEnglish ? 1 : 0;
  constexpr bool converting = M != Mode::count;
  constexpr std::uint8_t kKey = keyMask<M>();
  const FastTables& t = fastTables();
  const std::uint32_t* utf8 = t.utf8[d].data();
  const std::uint8_t* utf8Length = t.utf8Length[d].data();
  const std::uint32_t* packed = t.utf8AndLength[d].data();
  const std::uint8_t* flagsOf = t.flags.data();
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  // Locals only: stores through the char output pointer could alias anything in memory.
  char* w = out;
  std::size_t english = totals.english, russian = totals.russian;
  bool prep = prevPrepend;
  bool illFormed = totals.illFormed;
  std::size_t i = 0;

  while (i < n) {
#if defined(__SSE2__)
    if constexpr (converting) {
      // Sixteen ASCII bytes followed by ASCII or a plain Cyrillic lead (never a mark):
      // sixteen characters of their own, converted by table alone, without a branch.
      if (!prep && i + 17 <= n) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned char follower = p[i + 16];
        if (_mm_movemask_epi8(b) == 0 &&
            (follower < 0x80 || follower == 0xD0 || follower == 0xD1)) {
          for (std::size_t k = 0; k < 16; ++k) {
            const std::uint32_t e = packed[p[i + k]];
            store4(w, e);
            w += e >> 24;
          }
          i += 16;
          continue;
        }
      }
    }
#endif
#if defined(__SSE2__)
    if constexpr (!converting) {
      if (!prep && i + 17 <= n) {
        const std::size_t before = i;
        countPlainRuns(p, n, i, english, russian);
        if (i != before) continue;
      }
    }
#endif
    if constexpr (converting) {
      if (!prep && i + 17 <= n) {
        if (const std::size_t length = plainRunLength(p + i); length != 0) {
          const std::size_t end = i + length;
          while (i < end) {
            const unsigned char c = p[i];
            const char32_t bcp =
                c < 0x80 ? c : (static_cast<char32_t>(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
            i += c < 0x80 ? 1 : 2;
            const std::uint32_t e = packed[bcp];
            store4(w, e);
            w += e >> 24;
          }
          continue;
        }
      }
    }
    const unsigned char b0 = p[i];
    char32_t cp;
    std::size_t len;
    if (b0 < 0x80) {
      cp = b0;
      len = 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | (p[i + 1] & 0x3F);
      len = 2;
    } else {
      const utf::Utf8Step step = utf::decodeUtf8(data.substr(i), final);
      if (step.length == 0) break;  // unfinished, and more may follow
      cp = step.codePoint;
      len = step.length;
      if (!step.valid) {  // like U+FFFD: joins nothing, never converts
        if constexpr (converting) {
          std::memcpy(w, p + i, len);
          w += len;
        }
        illFormed = true;
        prep = false;
        i += len;
        continue;
      }
    }

    std::uint8_t f;
    char16_t wideKey = 0;
    if (cp < kTableLimit) {
      f = flagsOf[cp];
    } else {
      const CodePointInfo info = lookup(smallTable(), cp);
      f = info.flags;
      wideKey = M == Mode::toRussian ? info.toRussian : info.toEnglish;
      if (wideKey != 0 && converting) f |= kKey;
    }

    bool convert = false;
    if ((f & kKey) != 0 && !prep) {
      const std::size_t j = i + len;
      if (j < n) {
        if (p[j] >= 0x80) {
          const Follower next = followerAt(t, p + j, n - j, final);
          if (next == Follower::unknown) break;
          convert = next == Follower::free;
        } else {
          convert = true;
        }
      } else {
        if (!final) break;
        convert = true;
      }
    }

    if constexpr (converting) {
      if (cp < kTableLimit && (convert || (f & kKey) == 0)) {
        store4(w, utf8[cp]);  // the converted form, or the code point itself
        w += utf8Length[cp];
      } else if (convert) {
        w = putUtf8(w, wideKey);
      } else {
        std::memcpy(w, p + i, len);
        w += len;
      }
    } else if (convert) {
      english += (f & kEnglishLetter) != 0;
      russian += (f & kRussianLetter) != 0;
    }
    prep = (f & kPrepend) != 0;
    i += len;
  }
  out = w;
  prevPrepend = prep;
  totals = {english, russian, illFormed};
  return i;
}

std::size_t scanInto(std::string_view data, bool final, bool& prevPrepend,
                     LayoutDirection direction, std::string& out) {
  const std::size_t old = out.size();
  out.resize(old + 2 * data.size() + 4);
  char* begin = out.data() + old;
  char* w = begin;
  Counts unused;
  const std::size_t used = direction == LayoutDirection::englishToRussian
                               ? scanUtf8<Mode::toRussian>(data, final, prevPrepend, w, unused)
                               : scanUtf8<Mode::toEnglish>(data, final, prevPrepend, w, unused);
  out.resize(old + static_cast<std::size_t>(w - begin));
  return used;
}

std::size_t countInto(std::string_view data, bool final, bool& prevPrepend, Counts& counts) {
  char* none = nullptr;
  return scanUtf8<Mode::count>(data, final, prevPrepend, none, counts);
}

// Feeds a chunk after the carried tail. A decision needs at most two code points, so
// 16 bytes of the new chunk always settle the carry.
template <typename Step>
void feedChunk(std::string& carry, std::string_view chunk, Step step) {
  while (!carry.empty() && !chunk.empty()) {
    const std::size_t take = std::min<std::size_t>(chunk.size(), 16);
    std::string joined = carry;
    joined.append(chunk.substr(0, take));
    const std::size_t used = step(std::string_view(joined), false);
    if (used < carry.size() || take == chunk.size()) {
      carry = joined.substr(used);
      chunk.remove_prefix(take);
    } else {
      chunk.remove_prefix(used - carry.size());
      carry.clear();
    }
  }
  if (chunk.empty()) return;
  const std::size_t used = step(chunk, false);
  carry.assign(chunk.substr(used));
}

std::optional<LayoutDirection> directionFrom(const Counts& c) {
  if (c.english + c.russian == 0) return std::nullopt;
  return c.english < c.russian ? LayoutDirection::russianToEnglish
                               : LayoutDirection::englishToRussian;
}

// ---- UTF-16 ----

// A lone surrogate stands for itself and never joins anything.
inline char32_t decodeUtf16(std::u16string_view s, std::size_t i, std::size_t& len) {
  const utf::Utf16Step step = utf::decodeUtf16(s.substr(i));
  len = step.length;
  return step.codePoint;
}

// How many units from s[i] form a plain run (ASCII and U+0400 to U+047F, none of them a
// mark or a Prepend, see plainBlock), never ending before a possible mark; 0 if none.
// Needs 9 readable units.
inline std::size_t plainUnits(const char16_t* s) {
#if defined(__SSE2__)
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i high = _mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFF80)));
  const __m128i plain = _mm_or_si128(_mm_cmpeq_epi16(high, _mm_setzero_si128()),
                                     _mm_cmpeq_epi16(high, _mm_set1_epi16(0x0400)));
  if (_mm_movemask_epi8(plain) != 0xFFFF) return 0;
  const char16_t follower = s[8] & 0xFF80;
  return follower == 0 || follower == 0x0400 ? 8 : 7;
#else
  (void)s;
  return 0;
#endif
}

// The same pass over UTF-16, converting in place in `out` (a copy of the text): every
// key is one unit and converts to one unit.
template <Mode M>
void scanUtf16(std::u16string_view s, std::u16string* out, Counts& totals) {
  constexpr int d = M == Mode::toEnglish ? 1 : 0;
  constexpr std::uint8_t kKey = keyMask<M>();
  const FastTables& t = fastTables();
  const char16_t* keys = t.key[d].data();
  const std::uint8_t* flagsOf = t.flags.data();
  const auto& small = smallTable();
  char16_t* o = out != nullptr ? out->data() : nullptr;
  const std::size_t n = s.size();
  std::size_t english = totals.english, russian = totals.russian;
  bool prep = false;
  auto infoAt = [&](std::size_t i, std::size_t& len, char16_t& key) -> std::uint8_t {
    const char16_t c = s[i];
    if (c < kTableLimit) {
      len = 1;
      key = keys[c];
      return flagsOf[c];
    }
    const CodePointInfo info = lookup(small, decodeUtf16(s, i, len));
    key = M == Mode::toRussian ? info.toRussian : info.toEnglish;
    std::uint8_t f = info.flags;
    if (key != 0 && M != Mode::count) f |= kKey;
    return f;
  };
  const char16_t* units = t.unit[d].data();
  const char16_t* src = s.data();
  for (std::size_t i = 0; i < n;) {
    if (!prep && i + 9 <= n) {
      if (const std::size_t plain = plainUnits(src + i); plain != 0) {
        for (std::size_t k = i; k < i + plain; ++k) {
          if constexpr (M == Mode::count) {
            const std::uint8_t f = flagsOf[src[k]];
            english += (f & kEnglishLetter) != 0;
            russian += (f & kRussianLetter) != 0;
          } else {
            o[k] = units[src[k]];
          }
        }
        i += plain;
        continue;
      }
    }
    std::size_t len;
    char16_t key;
    const std::uint8_t f = infoAt(i, len, key);
    if ((f & kKey) != 0 && !prep) {
      bool joined = false;
      if (i + len < n) {
        const char16_t next = s[i + len];
        if (next < kTableLimit) {
          joined = (flagsOf[next] & kJoiner) != 0;
        } else {
          std::size_t nextLen;
          char16_t nextKey;
          joined = (infoAt(i + len, nextLen, nextKey) & kJoiner) != 0;
        }
      }
      if (!joined) {
        if constexpr (M == Mode::count) {
          english += (f & kEnglishLetter) != 0;
          russian += (f & kRussianLetter) != 0;
        } else {
          o[i] = key;
        }
      }
    }
    prep = (f & kPrepend) != 0;
    i += len;
  }
  totals = {english, russian};
}

// The converter's 34 keys, in keyboard order: the backquote key, then the three letter
// rows up to the slash key, as evdev codes. Their characters come from the detector's key
// maps, so the converter and the detector read every key alike.
constexpr std::array<std::uint16_t, 34> kConverterKeys = {
    41,                                              // `
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,  // q w e r t y u i o p [ ]
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,      // a s d f g h j k l ; '
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53};         // z x c v b n m , . /
// The slash key types a full stop in the Russian layout; not being a letter, it is the one
// key of the converter that the detector's Russian map leaves out.
constexpr std::uint16_t kSlashKey = 53;

std::u16string keysOf(const LanguageDetector::KeyMap& map) {
  std::u16string keys;
  for (std::uint16_t code : kConverterKeys) {
    auto it = map.find(code);
    keys.push_back(it != map.end() ? it->second : code == kSlashKey ? u'.' : u'\0');
  }
  return keys;
}

}  // namespace

const std::u16string& LayoutConverter::english() {
  static const std::u16string s = keysOf(LanguageDetector::englishMap());
  return s;
}

const std::u16string& LayoutConverter::russian() {
  static const std::u16string s = keysOf(LanguageDetector::russianMap());
  return s;
}

const std::unordered_map<char16_t, char16_t>& LayoutConverter::englishToRussian() {
  return pairing(true);
}

const std::unordered_map<char16_t, char16_t>& LayoutConverter::russianToEnglish() {
  return pairing(false);
}

std::optional<LayoutDirection> LayoutConverter::inferredDirection(std::u16string_view text) {
  Counts c;
  scanUtf16<Mode::count>(text, nullptr, c);
  return directionFrom(c);
}

std::u16string LayoutConverter::convert(std::u16string_view text,
                                        std::optional<LayoutDirection> direction) {
  if (!direction) direction = inferredDirection(text);
  std::u16string out(text);
  if (!direction) return out;
  Counts unused;
  if (*direction == LayoutDirection::englishToRussian)
    scanUtf16<Mode::toRussian>(text, &out, unused);
  else
    scanUtf16<Mode::toEnglish>(text, &out, unused);
  return out;
}

std::optional<LayoutDirection> LayoutConverter::inferredDirectionUtf8(std::string_view text) {
  Counts c;
  bool prep = false;
  countInto(text, true, prep, c);
  return directionFrom(c);
}

std::string LayoutConverter::convertUtf8(std::string_view text,
                                         std::optional<LayoutDirection> direction) {
  if (!direction) direction = inferredDirectionUtf8(text);
  if (!direction) return std::string(text);
  std::string out;
  bool prep = false;
  scanInto(text, true, prep, *direction, out);
  out.shrink_to_fit();
  return out;
}

void LayoutLetterCounter::add(std::string_view utf8Chunk) {
  Counts c{english_, russian_, illFormed_};
  feedChunk(carry_, utf8Chunk, [&](std::string_view data, bool final) {
    return countInto(data, final, prevPrepend_, c);
  });
  english_ = c.english;
  russian_ = c.russian;
  illFormed_ = c.illFormed;
  // The answers as if the input ended here: the undecided tail (a few bytes) counted once,
  // for all the getters.
  bool prep = prevPrepend_;
  countInto(carry_, true, prep, c);
  settledEnglish_ = c.english;
  settledRussian_ = c.russian;
  settledIllFormed_ = c.illFormed;
}

bool LayoutLetterCounter::sawIllFormedUtf8() const {
  return settledIllFormed_;
}
std::size_t LayoutLetterCounter::englishLetters() const {
  return settledEnglish_;
}
std::size_t LayoutLetterCounter::russianLetters() const {
  return settledRussian_;
}

std::optional<LayoutDirection> LayoutLetterCounter::direction() const {
  return directionFrom(Counts{settledEnglish_, settledRussian_});
}

void LayoutStreamConverter::convert(std::string_view utf8Chunk, std::string& out) {
  feedChunk(carry_, utf8Chunk, [&](std::string_view data, bool final) {
    return scanInto(data, final, prevPrepend_, direction_, out);
  });
}

void LayoutStreamConverter::finish(std::string& out) {
  scanInto(carry_, true, prevPrepend_, direction_, out);
  carry_.clear();
  prevPrepend_ = false;
}

}  // namespace kavrin

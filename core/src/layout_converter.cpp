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

#include <algorithm>
#include <array>
#include <cstring>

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
    case U_GCB_PREPEND: return kPrepend;
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_SPACING_MARK: return kJoiner;
    default: return 0;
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
  const bool eligible = unicode::isAlphabetic(l[0]) ||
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
  if (cp >= 0xD800 && cp <= 0xDFFF) return info;
  std::u16string c;
  if (cp < 0x10000) {
    c.push_back(static_cast<char16_t>(cp));
  } else {
    c.push_back(static_cast<char16_t>(0xD7C0 + (cp >> 10)));
    c.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
  }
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

// ---- UTF-8 decoding with maximal subparts, as the standard recommends ----

constexpr char32_t kInvalid = 0xFFFD;

enum class Decoded { complete, invalid, incomplete };

// Decodes the code point at p[0] with `avail` bytes available. Sets `len` to the bytes
// taken: the sequence, or the maximal ill-formed subpart (at least 1).
inline Decoded decodeUtf8(const unsigned char* p, std::size_t avail, char32_t& cp, std::size_t& len) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    cp = b0;
    len = 1;
    return Decoded::complete;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    cp = kInvalid;
    len = 1;
    return Decoded::invalid;
  }
  for (std::size_t k = 1; k < need; ++k) {
    if (k >= avail) {
      len = k;
      cp = kInvalid;
      return Decoded::incomplete;
    }
    const unsigned char b = p[k];
    if (b < lo || b > hi) {
      len = k;
      cp = kInvalid;
      return Decoded::invalid;
    }
    cp = (cp << 6) | (b & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  len = need;
  return Decoded::complete;
}

inline char* putUtf8(char* out, char16_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else {
    // Every converted character lies below U+0800.
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

enum class Mode { toRussian, toEnglish, count };

struct Counts {
  std::size_t english = 0;
  std::size_t russian = 0;
};

// One pass over data. Stops before the first code point it cannot decide when `final` is
// false (an incomplete sequence at the end, or a key whose follower is not all there) and
// returns the bytes consumed. `out` receives converted text in the converting modes and
// must have room for 2 bytes per input byte.
template <Mode M>
std::size_t scanUtf8(std::string_view data, bool final, bool& prevPrepend, char*& out,
                     Counts& counts) {
  const auto& small = smallTable();
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  std::size_t i = 0;
  std::size_t run = 0;  // start of bytes still to copy unchanged
  bool prep = prevPrepend;
  auto flush = [&](std::size_t upTo) {
    if constexpr (M != Mode::count) {
      std::memcpy(out, p + run, upTo - run);
      out += upTo - run;
    }
  };
  while (i < n) {
    char32_t cp;
    std::size_t len;
    CodePointInfo info;
    if (p[i] < 0x80) {
      info = small[p[i]];
      len = 1;
    } else {
      const Decoded d = decodeUtf8(p + i, n - i, cp, len);
      if (d == Decoded::incomplete && !final) break;
      info = d == Decoded::complete ? lookup(small, cp) : CodePointInfo{};
    }
    bool key;
    if constexpr (M == Mode::toRussian) key = info.toRussian != 0;
    else if constexpr (M == Mode::toEnglish) key = info.toEnglish != 0;
    else key = (info.flags & (kEnglishLetter | kRussianLetter)) != 0;
    if (key && !prep) {
      const std::size_t j = i + len;
      bool joined = false;
      if (j >= n) {
        if (!final) break;
      } else if (p[j] >= 0x80) {
        char32_t next;
        std::size_t nextLen;
        const Decoded d = decodeUtf8(p + j, n - j, next, nextLen);
        if (d == Decoded::incomplete && !final) break;
        joined = d == Decoded::complete && (lookup(small, next).flags & kJoiner) != 0;
      }
      if (!joined) {
        if constexpr (M == Mode::count) {
          if (info.flags & kEnglishLetter) ++counts.english;
          if (info.flags & kRussianLetter) ++counts.russian;
        } else {
          flush(i);
          out = putUtf8(out, M == Mode::toRussian ? info.toRussian : info.toEnglish);
          run = j;
        }
      }
    }
    prep = (info.flags & kPrepend) != 0;
    i += len;
  }
  flush(i);
  prevPrepend = prep;
  return i;
}

std::size_t scanInto(std::string_view data, bool final, bool& prevPrepend, LayoutDirection direction,
                     std::string& out) {
  const std::size_t old = out.size();
  out.resize(old + 2 * data.size());
  char* begin = out.data() + old;
  char* w = begin;
  Counts unused;
  const std::size_t used =
      direction == LayoutDirection::englishToRussian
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

inline char32_t decodeUtf16(std::u16string_view s, std::size_t i, std::size_t& len) {
  const char16_t c = s[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
    len = 2;
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
  }
  len = 1;
  return c;  // a lone surrogate stands for itself and never joins anything
}

template <Mode M>
void scanUtf16(std::u16string_view s, std::u16string* out, Counts& counts) {
  const auto& small = smallTable();
  bool prep = false;
  std::size_t i = 0;
  std::size_t len = 0;
  char32_t cp = s.empty() ? 0 : decodeUtf16(s, 0, len);
  CodePointInfo info = s.empty() ? CodePointInfo{} : lookup(small, cp);
  while (i < s.size()) {
    const std::size_t j = i + len;
    std::size_t nextLen = 0;
    CodePointInfo next{};
    if (j < s.size()) next = lookup(small, decodeUtf16(s, j, nextLen));
    const bool alone = !prep && (next.flags & kJoiner) == 0;
    if constexpr (M == Mode::count) {
      if (alone && (info.flags & kEnglishLetter)) ++counts.english;
      if (alone && (info.flags & kRussianLetter)) ++counts.russian;
    } else {
      const char16_t c = M == Mode::toRussian ? info.toRussian : info.toEnglish;
      if (alone && c != 0) (*out)[i] = c;  // every key is one unit and converts to one
    }
    prep = (info.flags & kPrepend) != 0;
    i = j;
    len = nextLen;
    info = next;
  }
}

}  // namespace

const std::u16string& LayoutConverter::english() {
  static const std::u16string s = u"`qwertyuiop[]asdfghjkl;'zxcvbnm,./";
  return s;
}

const std::u16string& LayoutConverter::russian() {
  static const std::u16string s = u"ёйцукенгшщзхъфывапролджэячсмитьбю.";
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
  Counts c{english_, russian_};
  feedChunk(carry_, utf8Chunk, [&](std::string_view data, bool final) {
    return countInto(data, final, prevPrepend_, c);
  });
  english_ = c.english;
  russian_ = c.russian;
}

std::size_t LayoutLetterCounter::englishLetters() const {
  Counts c{english_, russian_};
  bool prep = prevPrepend_;
  countInto(carry_, true, prep, c);
  return c.english;
}

std::size_t LayoutLetterCounter::russianLetters() const {
  Counts c{english_, russian_};
  bool prep = prevPrepend_;
  countInto(carry_, true, prep, c);
  return c.russian;
}

std::optional<LayoutDirection> LayoutLetterCounter::direction() const {
  Counts c{english_, russian_};
  bool prep = prevPrepend_;
  countInto(carry_, true, prep, c);
  return directionFrom(c);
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

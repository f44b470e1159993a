// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <memory>

namespace kavrin::unicode {
namespace {

// A break iterator is costly to create; keep one per thread and clone nothing per call.
icu::BreakIterator* characterIterator() {
  // Break iterators hold a text and a position, so threads cannot share one. The lambda runs once
  // per thread; if creation fails, the pointer stays null for that thread and graphemes() falls
  // back to single units.
  thread_local std::unique_ptr<icu::BreakIterator> it = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> bi(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) bi.reset();
    return bi;
  }();
  return it.get();
}

// Below U+0800 (ASCII, Latin, Greek, Cyrillic, ...) the answers that the hot paths need
// are read from a table computed once from ICU itself, so the fast paths cannot disagree
// with the general ones.
using SmallInfo = SimpleUnit;
constexpr char16_t kSmallLimit = kSimpleUnitLimit;

// The table is built on the first call and is read-only afterwards. C++ makes initialization of a
// function-local static thread-safe, so no lock is needed.
const std::array<SmallInfo, kSmallLimit>& smallInfo() {
  static const std::array<SmallInfo, kSmallLimit> table = [] {
    // Zero-filled, so a lower or upper of 0 means "no single-unit mapping" and sends the caller to
    // the full ICU path. U+0000 maps to itself and also holds 0, hence the extra test in
    // mapSmall().
    std::array<SmallInfo, kSmallLimit> t{};
    for (char16_t c = 0; c < kSmallLimit; ++c) {
      UChar src[1] = {static_cast<UChar>(c)};
      UChar dst[8];
      UErrorCode status = U_ZERO_ERROR;
      int32_t n = u_strToLower(dst, 8, src, 1, "", &status);
      // Capital sigma lowers by context (final form), so it never takes the fast path.
      if (U_SUCCESS(status) && n == 1 && c != 0x03A3) t[c].lower = dst[0];
      status = U_ZERO_ERROR;
      // A character that grows gets no entry: "ß" uppercases to "SS", so n is 2 and upper stays 0.
      n = u_strToUpper(dst, 8, src, 1, "", &status);
      if (U_SUCCESS(status) && n == 1) t[c].upper = dst[0];
      // CR is left out because CR LF is one cluster. LF can stay in: it joins only a preceding CR,
      // and that CR already fails the test. Combining marks such as U+0301 are excluded as well,
      // since they attach to the unit before them.
      const auto gcb = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
      t[c].ownCluster = gcb == U_GCB_OTHER || gcb == U_GCB_CONTROL || gcb == U_GCB_LF;
      t[c].uppercase = u_hasBinaryProperty(c, UCHAR_UPPERCASE);
    }
    return t;
  }();
  return table;
}

// Every unit below U+0800 and on its own: one cluster per unit.
bool simpleClusters(std::u16string_view text) {
  const auto& info = smallInfo();
  for (char16_t c : text)
    if (c >= kSmallLimit || !info[c].ownCluster) return false;
  return true;
}

// Field selects the lower or upper column. On false, out may be partly written and must be
// discarded; toLower() and toUpper() then start again with mapCase().
template <char16_t SmallInfo::*Field>
bool mapSmall(std::u16string_view text, std::u16string& out) {
  const auto& info = smallInfo();
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= kSmallLimit) return false;
    const char16_t m = info[c].*Field;
    if (m == 0 && c != 0) return false;
    out[i] = m;
  }
  return true;
}

template <typename F>
std::u16string mapCase(std::u16string_view text, F fn) {
  // The spare 8 units cover modest growth. Ten "ß" need 20 units but get 18, so ICU reports an
  // overflow with n = 20 and the second attempt runs with exactly that size. Any other failure
  // returns the text unchanged.
  std::u16string out(text.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t n =
        fn(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
           reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  return std::u16string(text);
}

}  // namespace

// The views point into the caller's text, so that storage must outlive the result. Joined in
// order, they give back the whole text.
std::vector<std::u16string_view> graphemes(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  if (text.empty()) return out;
  // Plain Latin or Cyrillic without combining marks: every unit is its own cluster,
  // the common case.
  if (simpleClusters(text)) {
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out.push_back(text.substr(i, 1));
    return out;
  }
  icu::BreakIterator* it = characterIterator();
  // Without an iterator each unit stands alone, so surrogate pairs and combining sequences are
  // split.
  if (it == nullptr) {
    for (std::size_t i = 0; i < text.size(); ++i) out.push_back(text.substr(i, 1));
    return out;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  utext_openUChars(&ut, reinterpret_cast<const UChar*>(text.data()),
                   static_cast<int64_t>(text.size()), &status);
  it->setText(&ut, status);
  int32_t start = it->first();
  // Boundaries are offsets in UTF-16 units, and each cluster runs from one to the next. For "е",
  // U+0301, "т" they are 0, 2 and 3, giving one view of two units and one of one.
  for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
    out.push_back(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  // Do not leave the iterator pointing at caller memory.
  static const char16_t kEmpty[1] = {0};
  UText empty = UTEXT_INITIALIZER;
  utext_openUChars(&empty, reinterpret_cast<const UChar*>(kEmpty), 0, &status);
  it->setText(&empty, status);
  utext_close(&empty);
  utext_close(&ut);
  return out;
}

// Valid indexes are below kSimpleUnitLimit, so check the unit first, for example with
// hasSimpleClusters(). The array lives until the program ends.
const SimpleUnit* simpleUnits() {
  return smallInfo().data();
}

bool hasSimpleClusters(std::u16string_view text) {
  return simpleClusters(text);
}

// A result of 0 means that toLower() has to be used: the unit is outside the table, changes
// length, or is capital sigma.
char16_t simpleLower(char16_t c) {
  if (c >= kSmallLimit) return 0;
  const char16_t m = smallInfo()[c].lower;
  return m == 0 && c == 0 ? 0 : m;
}

char16_t simpleUpper(char16_t c) {
  if (c >= kSmallLimit) return 0;
  return smallInfo()[c].upper;
}

// Simple text is counted without building the vector of views.
std::size_t graphemeCount(std::u16string_view text) {
  if (simpleClusters(text)) return text.size();
  return graphemes(text).size();
}

// The empty locale name selects ICU's root rules, so the result does not depend on the system
// language: "I" lowers to "i" even on a Turkish system.
std::u16string toLower(std::u16string_view text) {
  if (std::u16string out; mapSmall<&SmallInfo::lower>(text, out)) return out;
  return mapCase(text, [](UChar* d, int32_t dc, const UChar* s, int32_t sc, UErrorCode* e) {
    return u_strToLower(d, dc, s, sc, "", e);
  });
}

std::u16string toUpper(std::u16string_view text) {
  if (std::u16string out; mapSmall<&SmallInfo::upper>(text, out)) return out;
  return mapCase(text, [](UChar* d, int32_t dc, const UChar* s, int32_t sc, UErrorCode* e) {
    return u_strToUpper(d, dc, s, sc, "", e);
  });
}

std::u16string nfc(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::u16string(text);
  // The false flag makes src a read-only alias of text without a copy; it must not outlive this
  // call.
  icu::UnicodeString src(false, reinterpret_cast<const UChar*>(text.data()),
                         static_cast<int32_t>(text.size()));
  if (n->isNormalized(src, status) && U_SUCCESS(status)) return std::u16string(text);
  // Reset because ICU functions do nothing when handed a failed status, and the quick check may
  // have left one.
  status = U_ZERO_ERROR;
  icu::UnicodeString dst = n->normalize(src, status);
  if (U_FAILURE(status)) return std::u16string(text);
  return std::u16string(reinterpret_cast<const char16_t*>(dst.getBuffer()),
                        static_cast<std::size_t>(dst.length()));
}

bool isAlphabetic(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}
bool isUppercase(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}
bool isLowercase(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}
bool isWhiteSpace(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

// General categories Zs, Zl and Zp. Unlike isWhiteSpace(), this rejects tab and newline, which are
// control characters.
bool isSeparatorZ(char32_t c) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & U_GC_Z_MASK) != 0;
}

// Wider than decimal digits: "½" and "²" count too.
bool hasNumericType(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Empty text gives U+FFFD, which is not alphabetic, so letter tests on it fail.
char32_t firstCodePoint(std::u16string_view text) {
  if (text.empty()) return 0xFFFD;
  return utf::decodeUtf16(text).codePoint;
}

std::u32string codePoints(std::u16string_view text) {
  return utf::utf16ToUtf32(text);
}

// A single code point is judged by its Uppercase property. A longer cluster must be unchanged by
// uppercasing and changed by lowercasing, so a digit with a combining mark is not uppercase.
bool isUppercaseCharacter(std::u16string_view character) {
  if (character.empty()) return false;
  const utf::Utf16Step first = utf::decodeUtf16(character);
  if (first.length == character.size()) return isUppercase(first.codePoint);
  return toUpper(character) == character && toLower(character) != character;
}

}  // namespace kavrin::unicode

// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes through the layout converter: the UTF-8 and UTF-16 forms, whole and in
// chunks, must agree with each other and with cluster-by-cluster conversion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kavrin/core/layout_converter.h"
#include "kavrin/core/unicode.h"

using namespace kavrin;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Works out the expected result one grapheme cluster at a time. A cluster is swapped only when its
// lower-case form is a single UTF-16 unit that is a letter, or one of [ ] ; ' on the way to
// Russian, and the table has an entry for it; everything else is copied unchanged.
std::u16string referenceConvert(std::u16string_view text, LayoutDirection d) {
  const bool toRussian = d == LayoutDirection::englishToRussian;
  const auto& table =
      toRussian ? LayoutConverter::englishToRussian() : LayoutConverter::russianToEnglish();
  std::u16string out;
  for (std::u16string_view c : unicode::graphemes(text)) {
    const std::u16string l = unicode::toLower(c);
    // The size test must come first: it guards l[0], and it leaves out a letter followed by a
    // combining mark.
    const bool eligible =
        l.size() == 1 &&
        (unicode::isAlphabetic(l[0]) ||
         (toRussian && std::u16string_view(u"[];'").find(l[0]) != std::u16string_view::npos));
    auto it = eligible ? table.find(l[0]) : table.end();
    if (it == table.end()) {
      out += c;
    } else {
      // The lookup used the lower-case form, so the case is taken back from the original cluster.
      const std::u16string e(1, it->second);
      out += unicode::isUppercaseCharacter(c) ? unicode::toUpper(e) : e;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // UTF-8 whole text against UTF-16.
  const std::u16string decoded = unicode::fromUtf8(bytes);
  const std::string whole = LayoutConverter::convertUtf8(bytes);
  check(unicode::fromUtf8(whole) == LayoutConverter::convert(decoded));
  check(LayoutConverter::inferredDirectionUtf8(bytes) ==
        LayoutConverter::inferredDirection(decoded));

  // Chunked, split where the first byte says.
  for (LayoutDirection d : {LayoutDirection::englishToRussian, LayoutDirection::russianToEnglish}) {
    const std::string direct = LayoutConverter::convertUtf8(bytes, d);
    check(unicode::fromUtf8(direct) == referenceConvert(decoded, d));
    LayoutStreamConverter stream(d);
    LayoutLetterCounter counter;
    std::string out;
    // Steps run from 1 to 23 bytes: a mode of 25 gives 25 % 23 = 2, so 3. Short steps cut
    // multi-byte characters in two, and the stream and the counter must both join the halves.
    const std::size_t step = 1 + (mode % 23);
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      stream.convert(bytes.substr(at, step), out);
      counter.add(bytes.substr(at, step));
    }
    // finish also writes to out, so the comparison with the direct result has to wait for it.
    stream.finish(out);
    check(out == direct);
    check(counter.direction() == LayoutConverter::inferredDirection(decoded));
  }

  // Raw UTF-16 units, lone surrogates included.
  std::u16string units;
  // Low byte first: 0x3D 0xD8 becomes 0xD83D, half of a surrogate pair. An odd last byte is
  // dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  const LayoutDirection d =
      (mode & 0x80) ? LayoutDirection::russianToEnglish : LayoutDirection::englishToRussian;
  const std::u16string converted = LayoutConverter::convert(units, d);
  // Conversion replaces unit for unit, so the length may not change even around broken surrogates.
  check(converted.size() == units.size());
  check(converted == referenceConvert(units, d));
  return 0;
}

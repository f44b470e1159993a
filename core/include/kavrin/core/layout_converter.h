// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavrin {

enum class LayoutDirection : std::uint8_t { englishToRussian, russianToEnglish };

// Repairs a whole text typed in the wrong one of the US English and Russian layouts,
// character by character, without any dictionary. A character is an extended grapheme
// cluster: a letter followed by a combining mark is not a key of either layout and
// passes through, as does everything outside the two tables.
struct LayoutConverter {
  // The 34 unshifted keys in keyboard order, on each layout.
  static const std::u16string& english();  // "`qwertyuiop[]asdfghjkl;'zxcvbnm,./"
  static const std::u16string& russian();  // "ёйцукенгшщзхъфывапролджэячсмитьбю."
  static const std::unordered_map<char16_t, char16_t>& englishToRussian();
  static const std::unordered_map<char16_t, char16_t>& russianToEnglish();

  // Never fails: a text whose direction cannot be inferred comes back unchanged.
  // No direction means: infer it from the whole text.
  static std::u16string convert(std::u16string_view text,
                                std::optional<LayoutDirection> direction = std::nullopt);
  // More Russian letters than English ones: russianToEnglish; otherwise (ties included)
  // englishToRussian; none when the text has no letter of either alphabet.
  static std::optional<LayoutDirection> inferredDirection(std::u16string_view text);

  // The same two operations on UTF-8. Bytes that are not well-formed UTF-8 are copied
  // unchanged and treated like U+FFFD, so for any input
  //   fromUtf8(convertUtf8(x, d)) == convert(fromUtf8(x), d).
  static std::string convertUtf8(std::string_view text,
                                 std::optional<LayoutDirection> direction = std::nullopt);
  static std::optional<LayoutDirection> inferredDirectionUtf8(std::string_view text);
};

// Incremental forms for large UTF-8 inputs (the command line), table-driven.
//
// Chunks may be split anywhere, even inside a UTF-8 sequence: each object keeps the few
// bytes it cannot decide yet (an incomplete sequence, or a letter whose following
// character, possibly a combining mark, is still unseen) and settles them on the next
// call or at finish(). Feeding a text in any chunks therefore gives exactly the result of
// feeding it whole.
//
// The direction of convert() with no direction is inferred from the WHOLE text. A caller
// that wants that result for a stream counts the whole input first (LayoutLetterCounter
// over every chunk), then converts it with LayoutStreamConverter in the direction found;
// when direction() is none the input is copied unchanged. Inferring from the first chunk
// alone is a different operation and may choose the other direction for mixed text.
class LayoutLetterCounter {
 public:
  void add(std::string_view utf8Chunk);
  // Counts so far, the undecided tail counted as if the input ended here.
  std::size_t englishLetters() const;
  std::size_t russianLetters() const;
  std::optional<LayoutDirection> direction() const;
  // Whether some bytes so far were not well-formed UTF-8 (an unfinished sequence at the
  // end included): a caller that must replace them learns it from the counting pass.
  bool sawIllFormedUtf8() const;

 private:
  // Everything decided so far, and what it waits on.
  std::size_t english_ = 0;
  std::size_t russian_ = 0;
  bool illFormed_ = false;
  bool prevPrepend_ = false;
  std::string carry_;
  // The same with the undecided tail counted as if the input ended here.
  std::size_t settledEnglish_ = 0;
  std::size_t settledRussian_ = 0;
  bool settledIllFormed_ = false;
};

class LayoutStreamConverter {
 public:
  explicit LayoutStreamConverter(LayoutDirection direction) : direction_(direction) {}
  // Appends to `out` the conversion of everything that can be decided so far.
  void convert(std::string_view utf8Chunk, std::string& out);
  // Appends the rest; call once at the end of the input. The object may then be reused.
  void finish(std::string& out);

 private:
  LayoutDirection direction_;
  bool prevPrepend_ = false;
  std::string carry_;
};

}  // namespace kavrin

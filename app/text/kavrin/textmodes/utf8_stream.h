#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrin::textmodes {

// One step of UTF-8 decoding. An ill-formed sequence decodes to U+FFFD over its maximal
// valid prefix (at least one byte), the usual practice, so a stream split anywhere decodes
// the same as the whole.
struct Utf8Step {
  char32_t codePoint = 0;
  std::size_t length = 0;  // bytes consumed; 0: the bytes so far are an unfinished sequence
  bool valid = true;
};

// Decodes at `text`; with `atEnd` false an unfinished sequence at the end answers length 0.
Utf8Step decodeUtf8(std::string_view text, bool atEnd);

// Copies a UTF-8 stream, replacing each ill-formed sequence by U+FFFD (EF BF BD). Chunks
// may be split anywhere; the few bytes of an unfinished sequence wait for the next chunk.
class Utf8Sanitizer {
 public:
  void feed(std::string_view chunk, std::string& out);
  void finish(std::string& out);

 private:
  void process(std::string_view text, bool atEnd, std::string& out);
  std::string carry_;
};

}  // namespace kavrin::textmodes

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "kavrin/core/layout_converter.h"
#include "kavrin/textmodes/modes.h"
#include "kavrin/textmodes/utf8_stream.h"

namespace kavrin::textmodes {

namespace {

// Writes the converted text, except that nothing is written while it still equals the
// input: a conversion that changes nothing must leave standard output empty, and the
// converted text equals the input exactly as long as it is a prefix of it.
class Emitter {
 public:
  Emitter(const std::vector<std::string>& input, std::ostream& out) : input_(input), out_(out) {}

  void emit(std::string_view piece) {
    if (changed_) {
      out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      return;
    }
    if (matchesInput(piece)) return;
    changed_ = true;
    // Everything before was equal to the input: write that from the input itself.
    for (std::size_t c = 0; c < chunk_; ++c) {
      out_.write(input_[c].data(), static_cast<std::streamsize>(input_[c].size()));
    }
    out_.write(input_[chunk_].data(), static_cast<std::streamsize>(offset_));
    out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }

  bool changed() const { return changed_; }

 private:
  // Compares the piece with the input at the current position and advances on a match.
  bool matchesInput(std::string_view piece) {
    std::size_t chunk = chunk_, offset = offset_;
    while (!piece.empty()) {
      if (chunk >= input_.size()) return false;
      const std::string& current = input_[chunk];
      const std::size_t n = std::min(piece.size(), current.size() - offset);
      if (piece.compare(0, n, current, offset, n) != 0) return false;
      piece.remove_prefix(n);
      offset += n;
      if (offset == current.size() && chunk + 1 < input_.size()) ++chunk, offset = 0;
    }
    chunk_ = chunk, offset_ = offset;
    return true;
  }

  const std::vector<std::string>& input_;
  std::ostream& out_;
  bool changed_ = false;
  std::size_t chunk_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace

int runConvert(std::istream& in, std::ostream& out, std::ostream& err) {
  // The direction is inferred from the whole text, so all of it is read (and made
  // well-formed) before the first byte is converted. Linear in time and memory.
  std::vector<std::string> input;
  Utf8Sanitizer sanitizer;
  LayoutLetterCounter counter;
  std::string buffer(kChunkSize, '\0');
  std::size_t total = 0;
  for (;;) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    std::string clean;
    if (got > 0) {
      sanitizer.feed(std::string_view(buffer.data(), got), clean);
    } else {
      sanitizer.finish(clean);
    }
    if (!clean.empty()) {
      counter.add(clean);
      total += clean.size();
      input.push_back(std::move(clean));
    }
    if (got == 0) break;
  }
  if (in.bad()) {
    err << kUnreadableInput << '\n';
    return 1;
  }
  if (total == 0) {
    err << kEmptyInput << '\n';
    return 1;
  }
  const auto direction = counter.direction();
  if (!direction) {
    err << kNothingToConvert << '\n';
    return 1;
  }

  LayoutStreamConverter converter(*direction);
  Emitter emitter(input, out);
  std::string converted;
  for (const auto& chunk : input) {
    converted.clear();
    converter.convert(chunk, converted);
    emitter.emit(converted);
  }
  converted.clear();
  converter.finish(converted);
  emitter.emit(converted);
  if (!emitter.changed()) {
    err << kNothingToConvert << '\n';
    return 1;
  }
  out.flush();
  if (!out) {
    err << kUnwritableOutput << '\n';
    return 1;
  }
  return 0;
}

}  // namespace kavrin::textmodes

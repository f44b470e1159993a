// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "kavrin/base/utf.h"
#include "kavrin/core/layout_converter.h"
#include "kavrin/textmodes/modes.h"

namespace kavrin::textmodes {

namespace {

// The process's own standard streams as the program starts: only while they are still in
// place does reading fd 0 and writing fd 1 directly mean the same as using the streams.
std::streambuf* const initialCinBuffer = std::cin.rdbuf();
std::streambuf* const initialCoutBuffer = std::cout.rdbuf();

// Input converted at a time: the output block (at most twice as long) stays in the cache
// and is written straight away, so the converted text is never held whole.
constexpr std::size_t kConvertBlock = 256 * 1024;

// The whole of standard input in one place: the file's pages mapped when it is a regular
// file (no copy), otherwise read into one growing anonymous mapping (grown by mremap,
// which moves pages instead of copying them).
class StdinText {
 public:
  StdinText() = default;
  StdinText(const StdinText&) = delete;
  StdinText& operator=(const StdinText&) = delete;
  ~StdinText() { release(); }

  // False when standard input cannot be read.
  bool load() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      if (mapFile(st)) return true;
    }
    const std::size_t hint =
        S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 1 << 20;
    return readAll(hint);
  }

  std::string_view text() const { return {data_, size_}; }

  void release() {
    if (base_ != nullptr) munmap(base_, capacity_);
    if (mapped_) sigaction(SIGBUS, &previousBusAction_, nullptr);
    base_ = nullptr, data_ = nullptr, size_ = 0, capacity_ = 0, mapped_ = false;
  }

 private:
  bool mapFile(const struct stat& st) {
    const off_t position = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (position < 0 || position >= st.st_size) return false;
    const auto page = static_cast<off_t>(sysconf(_SC_PAGESIZE));
    const off_t start = position - position % page;
    const auto length = static_cast<std::size_t>(st.st_size - start);
    void* p = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, STDIN_FILENO, start);
    if (p == MAP_FAILED) return false;
    madvise(p, length, MADV_SEQUENTIAL);
    // A file cut short by someone else while it is converted: the pages past its new end
    // are gone. Say so and stop, as for any read error, rather than crash.
    struct sigaction onBusError {};
    onBusError.sa_handler = [](int) {
      [[maybe_unused]] ssize_t ignored =
          write(STDERR_FILENO, kUnreadableInput.data(), kUnreadableInput.size());
      ignored = write(STDERR_FILENO, "\n", 1);
      _exit(1);
    };
    sigemptyset(&onBusError.sa_mask);
    sigaction(SIGBUS, &onBusError, &previousBusAction_);
    mapped_ = true;
    base_ = static_cast<char*>(p);
    capacity_ = length;
    data_ = base_ + (position - start);
    size_ = static_cast<std::size_t>(st.st_size - position);
    // Consumed, as if read: whoever shares the descriptor continues after it.
    lseek(STDIN_FILENO, st.st_size, SEEK_SET);
    return true;
  }

  bool grow(std::size_t capacity) {
    void* p = base_ == nullptr ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                               : mremap(base_, capacity_, capacity, MREMAP_MAYMOVE);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base_ = data_ = static_cast<char*>(p);
    capacity_ = capacity;
    return true;
  }

  bool readAll(std::size_t hint) {
    grow(std::max<std::size_t>(hint, 64 * 1024));
    for (;;) {
      if (size_ == capacity_) grow(capacity_ * 2);
      const ssize_t got = read(STDIN_FILENO, data_ + size_, capacity_ - size_);
      if (got > 0) {
        size_ += static_cast<std::size_t>(got);
      } else if (got == 0) {
        return true;
      } else if (errno != EINTR) {
        return false;
      }
    }
  }

  char* base_ = nullptr;
  char* data_ = nullptr;
  bool mapped_ = false;
  struct sigaction previousBusAction_ {};
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

bool writeAllToStdout(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

enum class Outcome { converted, unchanged, unwritable };

// Converts the well-formed text in the direction inferred from all of it. Nothing is
// written while the conversion still equals the input: a conversion that changes nothing
// must leave standard output empty, and the converted text equals the input exactly as
// long as it is a prefix of it.
template <typename Write>
Outcome convertText(std::string_view text, std::optional<LayoutDirection> direction, Write write) {
  if (!direction) return Outcome::unchanged;
  LayoutStreamConverter converter(*direction);
  std::string converted;
  converted.reserve(2 * kConvertBlock + 64);
  bool changed = false;
  std::size_t same = 0;  // the conversion so far equals text[0, same)
  auto emit = [&]() -> bool {
    const std::string_view piece = converted;
    if (changed) return write(piece);
    if (piece.size() <= text.size() - same &&
        std::memcmp(piece.data(), text.data() + same, piece.size()) == 0) {
      same += piece.size();
      return true;
    }
    changed = true;
    return write(text.substr(0, same)) && write(piece);
  };
  for (std::size_t at = 0; at < text.size(); at += kConvertBlock) {
    converted.clear();
    converter.convert(text.substr(at, kConvertBlock), converted);
    if (!emit()) return Outcome::unwritable;
  }
  converted.clear();
  converter.finish(converted);
  if (!emit()) return Outcome::unwritable;
  return changed ? Outcome::converted : Outcome::unchanged;
}

// The input as read may hold ill-formed UTF-8; what is converted has each ill-formed
// sequence replaced by U+FFFD. The letter count tells whether there is any, so the usual,
// well-formed input is converted where it lies, with no copy and no extra pass.
template <typename Write>
int finishRun(std::string_view raw, Write write, std::ostream& err,
              void (*rawNoLongerNeeded)(void*), void* context) {
  if (raw.empty()) {
    err << kEmptyInput << '\n';
    return 1;
  }
  LayoutLetterCounter counter;
  counter.add(raw);
  std::string_view text = raw;
  std::string copy;
  if (counter.sawIllFormedUtf8()) {
    copy.reserve(raw.size() + raw.size() / 8 + 16);
    utf::Utf8Sanitizer sanitizer;
    sanitizer.feed(raw, copy);
    sanitizer.finish(copy);
    if (rawNoLongerNeeded != nullptr) rawNoLongerNeeded(context);
    text = copy;
    counter = LayoutLetterCounter();
    counter.add(text);
  }
  switch (convertText(text, counter.direction(), write)) {
    case Outcome::converted:
      return 0;
    case Outcome::unchanged:
      err << kNothingToConvert << '\n';
      return 1;
    case Outcome::unwritable:
      err << kUnwritableOutput << '\n';
      return 1;
  }
  return 1;
}

bool usesProcessStreams(std::istream& in, std::ostream& out) {
  return &in == &std::cin && &out == &std::cout && in.rdbuf() == initialCinBuffer &&
         out.rdbuf() == initialCoutBuffer && in.good() && out.good();
}

int runOnProcessStreams(std::ostream& err) {
  std::cout.flush();  // nothing of ours may be left behind the direct writes
  StdinText input;
  if (!input.load()) {
    err << kUnreadableInput << '\n';
    return 1;
  }
  return finishRun(
      input.text(), writeAllToStdout, err,
      [](void* self) { static_cast<StdinText*>(self)->release(); }, &input);
}

int runOnStreams(std::istream& in, std::ostream& out, std::ostream& err) {
  std::string raw;
  for (;;) {
    const std::size_t old = raw.size();
    raw.resize(old + kChunkSize);
    in.read(raw.data() + old, static_cast<std::streamsize>(kChunkSize));
    const auto got = static_cast<std::size_t>(in.gcount());
    raw.resize(old + got);
    if (got == 0 || !in) break;
  }
  if (in.bad()) {
    err << kUnreadableInput << '\n';
    return 1;
  }
  const int status = finishRun(
      raw,
      [&out](std::string_view bytes) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
      },
      err, nullptr, nullptr);
  if (status != 0) return status;
  out.flush();
  if (!out) {
    err << kUnwritableOutput << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int runConvert(std::istream& in, std::ostream& out, std::ostream& err) {
  // The direction is inferred from the whole text, so all of it is read before the first
  // byte is converted. Linear in time; memory about the input's size.
  if (usesProcessStreams(in, out)) return runOnProcessStreams(err);
  return runOnStreams(in, out, err);
}

}  // namespace kavrin::textmodes

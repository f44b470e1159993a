// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "kavrin/base/utf.h"
#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"
#include "kavrin/monitor/word_decision.h"
#include "kavrin/textmodes/modes.h"

namespace kavrin::textmodes {

namespace {

constexpr std::size_t kContext = static_cast<std::size_t>(KeyboardWordEdit::contextLimit);

bool isCyrillicLetter(char32_t c) {
  const bool cyrillic = (c >= 0x0400 && c <= 0x052F) || (c >= 0x1C80 && c <= 0x1C8F) ||
                        (c >= 0x2DE0 && c <= 0x2DFF) || (c >= 0xA640 && c <= 0xA69F);
  return cyrillic && unicode::isAlphabetic(c);
}

// Walks the input as the typing monitor walks a field: a word is decided each time it is
// ended, with the context the field would show at that moment (the text before it as
// already corrected, at most 40 UTF-16 units ending with the word).
class LayoutFixer {
 public:
  LayoutFixer(const FixLayoutOptions& options, platform::SpellChecker& spell, std::ostream& out)
      : options_(options), decision_(spell), out_(out) {}

  void feed(std::string_view chunk, bool atEnd) {
    if (!carry_.empty()) {
      carry_.append(chunk);
      std::string joined = std::move(carry_);
      carry_.clear();
      walk(joined, atEnd);
    } else {
      walk(chunk, atEnd);
    }
    if (atEnd) {
      endRun();
      flushPlain(/*all=*/true);
    }
  }

 private:
  void walk(std::string_view text, bool atEnd) {
    std::size_t i = 0;
    while (i < text.size()) {
      const utf::Utf8Step step = utf::decodeUtf8(text.substr(i), atEnd);
      if (step.length == 0) {
        carry_.assign(text.substr(i));
        break;
      }
      const std::string_view bytes = text.substr(i, step.length);
      i += step.length;
      if (step.valid && unicode::isWhiteSpace(step.codePoint)) {
        endRun();
        plain(bytes, step.codePoint);
      } else if (longRun_) {
        plain(bytes, step.codePoint);
      } else {
        run_.append(bytes);
        utf::appendUtf16(run16_, step.codePoint);
        points_.push_back({run_.size(), run16_.size(), step.valid});
        cyrillic_ = cyrillic_ || isCyrillicLetter(step.codePoint);
        if (run16_.size() > kContext) {
          // No word can be found in a piece longer than the context: copy it as it is.
          longRun_ = true;
          plainText(run_, run16_);
          clearRun();
        }
      }
    }
    flushPlain();
  }

  // Text copied unchanged; it joins the context of the words after it.
  void plain(std::string_view bytes, char32_t codePoint) {
    pending_.append(bytes);
    utf::appendUtf16(recent_, codePoint);
    documentUnits_ += utf::utf16Length(codePoint);
    trimRecent();
  }

  void plainText(std::string_view bytes, std::u16string_view text) {
    pending_.append(bytes);
    recent_.append(text);
    documentUnits_ += text.size();
    trimRecent();
  }

  void trimRecent() {
    if (recent_.size() > 4 * kContext) recent_.erase(0, recent_.size() - kContext);
  }

  // Writes the output so far up to its last line break: the words of the line after it may
  // still change with a correction of the word after them (a line without a break is held
  // back only by its last few words; all of it goes at the end of the input).
  void flushPlain(bool all = false) {
    std::size_t n = pending_.size();
    if (!all) {
      const std::size_t lineEnd = pending_.rfind('\n');
      n = lineEnd == std::string::npos ? 0 : lineEnd + 1;
      if (pending_.size() - n > kHeldBack) n = pending_.size() - kHeldBack;
    }
    if (n > 0) {
      out_.write(pending_.data(), static_cast<std::streamsize>(n));
      pending_.erase(0, n);
    }
  }
  static constexpr std::size_t kHeldBack = 4 * kContext * 4;

  void clearRun() {
    run_.clear();
    run16_.clear();
    points_.clear();
    cyrillic_ = false;
  }

  void endRun() {
    longRun_ = false;
    if (run_.empty()) return;
    decideRun();
    clearRun();
  }

  void decideRun() {
    const std::size_t wordEnd = documentUnits_ + run16_.size();
    std::u16string context = recent_.substr(recent_.size() - std::min(recent_.size(), kContext));
    context += run16_;
    if (context.size() > kContext) context.erase(0, context.size() - kContext);
    const KeyboardLanguage current = cyrillic_ ? cyrillicLayout() : options_.layout;

    std::optional<std::u16string> word =
        KeyboardWordEdit::precedingWord(context, wordEnd <= kContext, current);
    std::optional<std::u16string> replacement;
    if (word) {
      const Decided& decided = decide(*word, current, context, wordEnd <= kContext);
      replacement = decided.replacement;
      if (decided.resolution && word->size() == run16_.size())
        reviseEarlierWords(*decided.resolution, context, wordEnd <= kContext, current);
    }
    if (!replacement) {
      plainText(run_, run16_);
      return;
    }
    // The word is the end of the run: keep the bytes before it, replace the rest.
    const std::size_t keepUnits = run16_.size() - word->size();
    std::size_t keepPoints = 0;
    while (keepPoints < points_.size() && points_[keepPoints].unitsEnd <= keepUnits) ++keepPoints;
    const std::size_t keepBytes = keepPoints == 0 ? 0 : points_[keepPoints - 1].bytesEnd;
    const bool onBoundary = (keepPoints == 0 ? 0 : points_[keepPoints - 1].unitsEnd) == keepUnits;
    bool wellFormed = onBoundary;
    for (std::size_t p = keepPoints; p < points_.size(); ++p) wellFormed &= points_[p].valid;
    if (!wellFormed) {  // never rewrite bytes that were not text
      plainText(run_, run16_);
      return;
    }
    const std::string written = unicode::toUtf8(*replacement);
    pending_.append(run_, 0, keepBytes);
    pending_.append(written);
    recent_.append(run16_, 0, keepUnits);
    recent_.append(*replacement);
    documentUnits_ += keepUnits + replacement->size();
    trimRecent();
  }

  // The decision depends only on the word, the layout and the language of the sentence so
  // far, and real texts repeat their words: remember recent answers (bounded, so memory
  // stays flat on any input). A capitalised word's spelling depends on its place in the
  // sentence, so that place is part of what is remembered.
  struct Decided {
    std::optional<std::u16string> replacement;
    std::optional<WordResolution> resolution;
  };
  const Decided& decide(const std::u16string& word, KeyboardLanguage current,
                        const std::u16string& context, bool atStart) {
    const std::u16string_view before =
        std::u16string_view(context).substr(0, context.size() - word.size());
    const std::optional<KeyboardLanguage> sentence =
        decision_.sentenceLanguage(before, atStart, options_.languages, {});
    std::u16string key = word;
    key.push_back(static_cast<char16_t>(current));
    key.push_back(sentence ? static_cast<char16_t>(*sentence) + 1 : 0);
    key.push_back(sentencePlace(before, atStart));
    if (auto it = decided_.find(key); it != decided_.end()) return it->second;
    Decided decided;
    if (auto resolution =
            decision_.resolveInSentence(word, current, options_.languages, {}, sentence)) {
      const std::size_t n = std::min(context.size(), resolution->original.size());
      std::u16string text = decision_.replacement(
          *resolution, {}, std::u16string_view(context).substr(0, context.size() - n), atStart);
      if (text != resolution->original) decided.replacement = std::move(text);
      decided.resolution = std::move(resolution);
    }
    if (decided_.size() >= kRemembered) decided_.clear();
    return decided_.emplace(std::move(key), std::move(decided)).first->second;
  }

  // The short words right before a word that change with it (WordDecision::earlierWords),
  // as the monitor changes them in the same edit. They are still in the output held back.
  void reviseEarlierWords(const WordResolution& resolution, const std::u16string& context,
                          bool atStart, KeyboardLanguage current) {
    const std::u16string_view untilWord = std::u16string_view(context).substr(
        0, context.size() - std::min(context.size(), resolution.original.size()));
    auto earlier =
        decision_.earlierWords(untilWord, atStart, current, resolution, options_.languages, {});
    if (!earlier) return;
    const std::string was = unicode::toUtf8(earlier->original);
    const std::u16string_view recent(recent_);
    if (pending_.size() < was.size() ||
        pending_.compare(pending_.size() - was.size(), was.size(), was) != 0)
      return;
    if (recent.size() < earlier->original.size() ||
        recent.substr(recent.size() - earlier->original.size()) != earlier->original)
      return;
    pending_.resize(pending_.size() - was.size());
    pending_ += unicode::toUtf8(earlier->replacement);
    recent_.resize(recent_.size() - earlier->original.size());
    recent_ += earlier->replacement;
    documentUnits_ = documentUnits_ - earlier->original.size() + earlier->replacement.size();
  }

  // What the decision reads of the text before a word: the last character that is not a
  // space or an opening mark, a line break, or the start of the document.
  static char16_t sentencePlace(std::u16string_view before, bool atStart) {
    for (std::size_t i = before.size(); i > 0; --i) {
      const char16_t c = before[i - 1];
      if (c == u'\n' || c == u'\r' || c == u'\u2029') return u'\n';
      if (unicode::isWhiteSpace(c) ||
          KeyboardWordEdit::openingMarks.find(c) != std::u16string::npos || c == u'\'' ||
          c == u'\u2018' || c == u'-' || c == u'\u2014' || c == u'\u2013')
        continue;
      return c;
    }
    return atStart ? u'\n' : u'\0';
  }

  static constexpr std::size_t kRemembered = 1 << 16;
  std::unordered_map<std::u16string, Decided> decided_;

  const FixLayoutOptions& options_;
  WordDecision decision_;
  std::ostream& out_;

  std::string carry_;              // an unfinished UTF-8 sequence at the end of a chunk
  std::string pending_;            // output not yet written
  std::u16string recent_;          // the end of the output so far, as the field would hold it
  std::size_t documentUnits_ = 0;  // UTF-16 length of the output so far

  std::string run_;       // bytes of the current run of non-whitespace
  std::u16string run16_;  // ... decoded (U+FFFD for ill-formed bytes)
  struct Point {
    std::size_t bytesEnd;  // offset in run_ after this code point
    std::size_t unitsEnd;  // offset in run16_ after it
    bool valid;            // it was well-formed UTF-8
  };
  std::vector<Point> points_;  // the run's code points
  bool cyrillic_ = false;

  // The layout a run with a Cyrillic letter was typed in: the --layout language when it
  // writes Cyrillic, else the first enabled language that does, else Russian.
  KeyboardLanguage cyrillicLayout() const {
    if (languageInfo(options_.layout).script == Script::cyrillic) return options_.layout;
    for (KeyboardLanguage language : options_.languages)
      if (languageInfo(language).script == Script::cyrillic) return language;
    return KeyboardLanguage::russian;
  }
  bool longRun_ = false;
};

}  // namespace

namespace {

// The process's own standard input, not yet read through std::cin: read as it comes.
const std::streambuf* const initialCinBuffer = std::cin.rdbuf();

}  // namespace

int runFixLayout(const FixLayoutOptions& options, platform::SpellChecker& spell, std::istream& in,
                 std::ostream& out, std::ostream& err) {
  LayoutFixer fixer(options, spell, out);
  std::string buffer(kChunkSize, '\0');
  // From a pipe or a terminal, each read answers what has come so far (a line), and what
  // it decided is written at once, so a live filter sees every line when it ends; a file
  // still comes in whole chunks, one write each.
  const bool live = &in == &std::cin && in.rdbuf() == initialCinBuffer;
  bool unreadable = false;
  for (;;) {
    std::size_t got = 0;
    if (live) {
      const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) unreadable = true;
      got = n > 0 ? static_cast<std::size_t>(n) : 0;
    } else {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      got = static_cast<std::size_t>(in.gcount());
    }
    fixer.feed(std::string_view(buffer.data(), got), got == 0);
    if (live) out.flush();
    if (got == 0 || !out) break;
  }
  out.flush();
  // std::cin reports a failed read as the end of the input; only the C stream beneath
  // it knows the difference.
  if (unreadable || in.bad() || (&in == &std::cin && std::ferror(stdin))) {
    err << kUnreadableInput << '\n';
    return 1;
  }
  if (!out) {
    err << kUnwritableOutput << '\n';
    return 1;
  }
  return 0;
}

}  // namespace kavrin::textmodes

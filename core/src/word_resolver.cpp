// SPDX-License-Identifier: GPL-3.0-or-later
// Resolution of one finished word: detection on the whole word, then on the word with up
// to three trailing punctuation keys cut off, then, for text read from a field, with its
// closing punctuation set aside and restored after the correction.
#include "kavrin/core/word_resolver.h"

#include <array>

#include "internal/key_tables.h"
#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using Presses = std::span<const PhysicalKeyPress>;

const std::array<std::set<std::u16string>, kKeyboardLanguageCount>& acronymTables() {
  static const std::array<std::set<std::u16string>, kKeyboardLanguageCount> tables = [] {
    std::array<std::set<std::u16string>, kKeyboardLanguageCount> t;
    for (const LanguageInfo& row : languageTable()) {
      std::string_view list = row.acronyms;
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (!item.empty())
          t[static_cast<std::size_t>(row.language)].insert(unicode::fromUtf8(item));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    return t;
  }();
  return tables;
}

bool isAcronym(std::u16string_view word, KeyboardLanguage language) {
  const auto& set = acronymTables()[static_cast<std::size_t>(language)];
  if (set.empty() || word.size() > 5) return false;
  return set.contains(std::u16string(word));
}

// The key codes of the presses, without a heap allocation for words of ordinary length.
class KeyCodes {
 public:
  explicit KeyCodes(Presses presses) : size_(presses.size()) {
    if (size_ > inline_.size()) heap_.resize(size_);
    std::uint16_t* d = data();
    for (std::size_t i = 0; i < size_; ++i) d[i] = presses[i].keyCode;
  }
  std::span<const std::uint16_t> span() const {
    return {size_ > inline_.size() ? heap_.data() : inline_.data(), size_};
  }

 private:
  std::uint16_t* data() { return size_ > inline_.size() ? heap_.data() : inline_.data(); }
  std::size_t size_;
  std::array<std::uint16_t, 48> inline_{};
  std::vector<std::uint16_t> heap_;
};

WordResolution unchanged(std::u16string text, KeyboardLanguage current) {
  WordResolution r{std::move(text), {}, current, false};
  r.original = r.text;
  return r;
}

// Shift is part of a punctuation key: the key of "ж" pressed with Shift, read in English,
// is ":" (as "Б" is "<"), not ";".
void shiftPunctuation(std::u16string& text, Presses presses) {
  const std::size_t n = std::min(text.size(), presses.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!presses[i].uppercase || unicode::isAlphabetic(text[i])) continue;
    for (const auto& [c, code] : LanguageDetector::shiftedEnglishKeys())
      if (code == presses[i].keyCode) text[i] = c;
  }
}

bool isLetterOrNumber(char32_t c) {
  return unicode::isAlphabetic(c) || unicode::hasNumericType(c);
}

// Whether the keys read as marks only (no letter, no digit) in some enabled language other
// than the current one: otherwise no split at them can give a correction, and detection
// (with its validator calls) need not run.
bool marksInSomeLanguage(std::span<const std::uint16_t> keys, KeyboardLanguage current,
                         const LanguageSet& enabledLanguages) {
  for (KeyboardLanguage language : enabledLanguages) {
    if (language == current) continue;
    bool marks = true;
    for (std::uint16_t code : keys) {
      const char16_t c = detail::keyCharacter(code, language);
      marks &= c != 0 && !isLetterOrNumber(c);
    }
    if (marks) return true;
  }
  return false;
}

}  // namespace

const std::set<std::u16string>& WordResolver::commonAcronyms(KeyboardLanguage language) {
  return acronymTables()[static_cast<std::size_t>(language)];
}

const std::u16string& WordResolver::closingPunctuation() {
  static const std::u16string s = u"!?,.:;\u2026\u00BB\u201D)]";
  return s;
}

std::u16string WordResolver::applyingCase(std::u16string_view text, Presses presses) {
  if (unicode::hasSimpleClusters(text)) {
    const unicode::SimpleUnit* units = unicode::simpleUnits();
    std::u16string out(text);
    const std::size_t n = std::min(out.size(), presses.size());
    bool simple = true;
    for (std::size_t i = 0; i < n && simple; ++i) {
      if (!presses[i].uppercase) continue;
      const char16_t u = units[out[i]].upper;
      if (u == 0)
        simple = false;
      else
        out[i] = u;
    }
    if (simple) return out;
  }
  const auto characters = unicode::graphemes(text);
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i < presses.size() && presses[i].uppercase)
      out += unicode::toUpper(characters[i]);
    else
      out += characters[i];
  }
  return out;
}

std::optional<std::u16string> WordResolver::markedText(Presses presses, KeyboardLanguage language) {
  const KeyCodes codes(presses);
  std::optional<std::u16string> reading = detail::reading(codes.span(), language);
  if (!reading) return std::nullopt;
  return applyingCase(*reading, presses);
}

std::optional<WordResolution> WordResolver::resolve(Presses presses, KeyboardLanguage current,
                                                    const LanguageSet& enabledLanguages,
                                                    const CustomWords& customWords,
                                                    const WordValidator& validator) {
  if (presses.empty()) return std::nullopt;
  const KeyCodes keyCodes(presses);
  const std::span<const std::uint16_t> codes = keyCodes.span();
  std::optional<std::u16string> currentReading = detail::reading(codes, current);
  if (!currentReading) return std::nullopt;

  std::optional<LanguageDetector::WordConfidence> rating;
  if (auto d = detail::detect(codes, current, enabledLanguages, customWords, validator, &rating,
                              presses)) {
    std::u16string text = applyingCase(d->replacement, presses);
    if (d->language == KeyboardLanguage::english) shiftPunctuation(text, presses);
    return WordResolution{std::move(text), applyingCase(d->original, presses), d->language, true};
  }

  const std::size_t n = presses.size();
  // A word known in its own layout is not split. Detection usually rated it already.
  if (n > 1 && !rating)
    rating = detail::rateLowercase(*currentReading, current, customWords, validator, presses);
  const bool known = n == 1 || *rating != LanguageDetector::WordConfidence::unknown;
  if (!known) {
    const std::span<const std::uint16_t> all = codes;
    // Punctuation keys at the end (up to three), then also one at the start: an opening
    // quotation mark typed in the wrong layout reads as a letter too ("Эеру" is "\"the").
    for (std::size_t p = 0; p <= 1; ++p) {
      for (std::size_t k = p == 0 ? 1 : 0; k <= 3 && p + k + 2 <= n; ++k) {
        const std::size_t m = n - p - k;
        std::array<std::uint16_t, 4> outside{};
        std::copy(all.begin(), all.begin() + p, outside.begin());
        std::copy(all.end() - k, all.end(), outside.begin() + p);
        if (!marksInSomeLanguage(std::span(outside.data(), p + k), current, enabledLanguages))
          continue;
        auto d = detail::detect(all.subspan(p, m), current, enabledLanguages, customWords,
                                validator, nullptr, presses.subspan(p, m));
        if (!d) continue;
        std::optional<std::u16string> prefix = detail::reading(all.first(p), d->language);
        std::optional<std::u16string> suffix = detail::reading(all.last(k), d->language);
        if (!prefix || !suffix) continue;
        if (d->language == KeyboardLanguage::english) {
          shiftPunctuation(*prefix, presses.first(p));
          shiftPunctuation(*suffix, presses.last(k));
        }
        bool punctuationOnly = true;
        for (char32_t c : unicode::codePoints(*prefix + *suffix))
          punctuationOnly &= !isLetterOrNumber(c);
        if (!punctuationOnly) continue;
        // What stands before a word is an opening mark or a quotation mark, never a comma.
        if (p > 0 && KeyboardWordEdit::openingMarks.find((*prefix)[0]) == std::u16string::npos &&
            (*prefix)[0] != u'\'')
          continue;
        std::u16string text =
            *prefix + applyingCase(d->replacement, presses.subspan(p, m)) + *suffix;
        return WordResolution{std::move(text), applyingCase(*currentReading, presses), d->language,
                              true};
      }
    }
  }
  return unchanged(applyingCase(*currentReading, presses), current);
}

namespace {

// The punctuation of the digit row and of the slash key, which the key maps leave out:
// what the same key gives in the US layout and in the Russian one. A word typed in the
// wrong one of the two keeps the key, not the character: "ghbdtn/" is "привет.".
struct PunctuationKey {
  char16_t english;
  char16_t russian;
};
constexpr std::array<PunctuationKey, 12> kPunctuationKeys = {{{u'/', u'.'},
                                                              {u'?', u','},
                                                              {u'@', u'"'},
                                                              {u'#', u'\u2116'},
                                                              {u'$', u';'},
                                                              {u'^', u':'},
                                                              {u'&', u'?'},
                                                              {u'!', u'!'},
                                                              {u'%', u'%'},
                                                              {u'*', u'*'},
                                                              {u'(', u'('},
                                                              {u')', u')'}}};

PunctuationKeys punctuationOf(KeyboardLanguage language) {
  return languageInfo(language).punctuation;
}

std::optional<char16_t> sameKey(char16_t c, KeyboardLanguage from, KeyboardLanguage to) {
  const PunctuationKeys f = punctuationOf(from), t = punctuationOf(to);
  for (const PunctuationKey& key : kPunctuationKeys) {
    if (f == PunctuationKeys::us && t == PunctuationKeys::russian && key.english == c)
      return key.russian;
    if (f == PunctuationKeys::russian && t == PunctuationKeys::us && key.russian == c)
      return key.english;
  }
  return std::nullopt;
}

bool isTrailingMark(char16_t c, KeyboardLanguage current) {
  if (WordResolver::closingPunctuation().find(c) != std::u16string::npos) return true;
  const PunctuationKeys own = punctuationOf(current);
  if (own == PunctuationKeys::own) return false;
  for (const PunctuationKey& key : kPunctuationKeys)
    if ((own == PunctuationKeys::us ? key.english : key.russian) == c) return true;
  return false;
}

// The trailing marks as the keys give them in `to`; none when one of them has no such
// reading (then only closing punctuation may follow a corrected word, kept as typed).
std::optional<std::u16string> trailingIn(std::u16string_view tail, KeyboardLanguage from,
                                         KeyboardLanguage to) {
  std::u16string out;
  for (char16_t c : tail) {
    if (auto mapped = sameKey(c, from, to)) {
      out.push_back(*mapped);
    } else if (WordResolver::closingPunctuation().find(c) != std::u16string::npos) {
      out.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The end of a word that mixes marks the key maps lack with keys that are marks only in
// the layout meant: ")" and then the key of "." read in the Russian layout, "шые)ю" for
// "ist).". Each character as the layout `to` gives it; none when a key is not closing
// punctuation there, or when there is no such mix.
std::optional<std::u16string> mixedTail(std::u16string_view tail, KeyboardLanguage from,
                                        KeyboardLanguage to) {
  const LanguageDetector detector;
  std::u16string out;
  bool keyless = false, keyed = false;
  for (char16_t c : tail) {
    if (auto presses = detector.physicalPresses(std::u16string_view(&c, 1), from)) {
      const PhysicalKeyPress press = presses->front();
      char16_t mark = detail::keyCharacter(press.keyCode, to);
      if (press.uppercase) {
        // Shifted marks are known for the US layout only.
        if (to != KeyboardLanguage::english) return std::nullopt;
        for (const auto& [shifted, code] : LanguageDetector::shiftedEnglishKeys())
          if (code == press.keyCode) mark = shifted;
      }
      // A closing mark, or the quotation mark that may close a quotation ("цфн!Э" is
      // "way!\"").
      if (mark == 0 ||
          (WordResolver::closingPunctuation().find(mark) == std::u16string::npos && mark != u'"'))
        return std::nullopt;
      out.push_back(mark);
      keyed = true;
    } else if (auto typed = trailingIn(std::u16string_view(&c, 1), from, to)) {
      out.append(*typed);
      keyless = true;
    } else {
      return std::nullopt;
    }
  }
  if (!keyless || !keyed) return std::nullopt;
  return out;
}

// A word whose last (at most three) characters are such a mix: its core resolved, the
// tail put in the layout meant.
std::optional<WordResolution> withMixedTail(std::u16string_view word, KeyboardLanguage current,
                                            const LanguageSet& enabledLanguages,
                                            const CustomWords& customWords,
                                            const WordValidator& validator) {
  if (word.size() < 4) return std::nullopt;
  const LanguageDetector detector;
  bool anyKeyless = false;
  for (std::size_t i = word.size() - 3; i < word.size(); ++i)
    anyKeyless |=
        isTrailingMark(word[i], current) && !detector.physicalPresses(word.substr(i, 1), current);
  if (!anyKeyless) return std::nullopt;
  for (std::size_t t = 3; t >= 2; --t) {
    const std::u16string_view core = word.substr(0, word.size() - t);
    if (core.size() < 2 || isAcronym(core, current)) continue;
    auto presses = detector.physicalPresses(core, current);
    if (!presses) continue;
    auto r = WordResolver::resolve(*presses, current, enabledLanguages, customWords, validator);
    if (!r || !r->corrected) continue;
    if (auto tail = mixedTail(word.substr(core.size()), current, r->language)) {
      r->text.append(*tail);
      r->original = std::u16string(word);
      return r;
    }
  }
  return std::nullopt;
}

std::optional<WordResolution> resolveWord(std::u16string_view currentWord, KeyboardLanguage current,
                                          const LanguageSet& enabledLanguages,
                                          const CustomWords& customWords,
                                          const WordValidator& validator) {
  if (isAcronym(currentWord, current)) return unchanged(std::u16string(currentWord), current);

  const LanguageDetector detector;
  bool resolvedWhole = false;
  if (auto presses = detector.physicalPresses(currentWord, current)) {
    if (auto r =
            WordResolver::resolve(*presses, current, enabledLanguages, customWords, validator)) {
      if (r->corrected) {
        r->original = std::u16string(currentWord);
        return r;
      }
      resolvedWhole = true;
    }
  }

  // A word that is known without its closing marks is not read as a shorter word with
  // punctuation keys ("шею." is not "it./").
  bool knownCore = false;
  const auto mixedOrUnchanged = [&]() -> std::optional<WordResolution> {
    if (knownCore) return unchanged(std::u16string(currentWord), current);
    if (auto r = withMixedTail(currentWord, current, enabledLanguages, customWords, validator))
      return r;
    return resolvedWhole ? std::optional(unchanged(std::u16string(currentWord), current))
                         : std::nullopt;
  };
  // The run of closing marks at the end, counted in characters. Each of them is one unit,
  // so a word that does not end in one has none.
  if (currentWord.empty() || !isTrailingMark(currentWord.back(), current))
    return mixedOrUnchanged();
  const auto characters = unicode::graphemes(currentWord);
  std::size_t t = 0;
  while (t < characters.size()) {
    std::u16string_view ch = characters[characters.size() - 1 - t];
    if (ch.size() != 1 || !isTrailingMark(ch[0], current)) break;
    ++t;
  }
  // The shortest run first: a mark may be a letter key of the other layout, and the word
  // that keeps the most of its keys as letters is the one meant ("jgwb.?" is "опцию,", and
  // "levf.?" is "думаю," rather than "дума.,"). A run of more than three is never split off.
  const std::size_t run = t > 3 ? 0 : t;
  for (t = 1; t <= run; ++t) {
    // Closing marks are single units, so the core ends t units early.
    const std::u16string_view core = currentWord.substr(0, currentWord.size() - t);
    const std::u16string_view tail = currentWord.substr(core.size());
    if (!isAcronym(core, current)) {
      if (auto presses = detector.physicalPresses(core, current)) {
        auto r = WordResolver::resolve(*presses, current, enabledLanguages, customWords, validator);
        if (r && r->corrected) {
          if (auto typed = trailingIn(tail, current, r->language)) {
            r->text.append(*typed);
            r->original = std::u16string(currentWord);
            return r;
          }
        } else if (r && t == run && core.size() > 2 && validator &&
                   validator(unicode::toLower(core), current)) {
          knownCore = true;
        }
      }
    }
  }
  return mixedOrUnchanged();
}

}  // namespace

std::optional<WordResolution> WordResolver::resolve(std::u16string_view currentWord,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& enabledLanguages,
                                                    const CustomWords& customWords,
                                                    const WordValidator& validator) {
  auto whole = resolveWord(currentWord, current, enabledLanguages, customWords, validator);
  // With the English layout, "[" is the key of the Russian "х": the word is read with it
  // first, and only when that gives no correction without it, as an opening bracket.
  if (current == KeyboardLanguage::english && currentWord.size() > 1 && currentWord[0] == u'[' &&
      !(whole && whole->corrected)) {
    std::size_t marks = 0;
    while (marks < currentWord.size() &&
           (currentWord[marks] == u'[' ||
            KeyboardWordEdit::englishOpeningMarks.find(currentWord[marks]) != std::u16string::npos))
      ++marks;
    if (marks < currentWord.size() && marks > 0) {
      // Read as marks, they stay on the word as typed: the resolution still describes the
      // whole word, so that the caller replaces exactly what is in the text.
      auto bare =
          resolveWord(currentWord.substr(marks), current, enabledLanguages, customWords, validator);
      if (bare && bare->corrected) {
        bare->text.insert(0, currentWord.substr(0, marks));
        bare->original = std::u16string(currentWord);
        return bare;
      }
    }
  }
  return whole;
}

}  // namespace kavrin

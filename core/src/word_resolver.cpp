// Resolution of one finished word: detection on the whole word, then on the word with up
// to three trailing punctuation keys cut off, then, for text read from a field, with its
// closing punctuation set aside and restored after the correction.
#include "kavrin/core/word_resolver.h"

#include <array>

#include "kavrin/core/unicode.h"
#include "internal/key_tables.h"

namespace kavrin {
namespace {

using Presses = std::span<const PhysicalKeyPress>;

const std::array<std::set<std::u16string>, 5>& acronymTables() {
  static const std::array<std::set<std::u16string>, 5> tables = [] {
    std::array<std::set<std::u16string>, 5> t;
    t[static_cast<std::size_t>(KeyboardLanguage::english)] = {
        u"W",   u"WW",  u"WWW", u"API", u"UI",  u"UX",   u"QA",    u"VS",   u"PDF", u"URL",
        u"HTTP", u"HTTPS", u"SQL", u"RAM", u"CPU", u"GPU", u"USB", u"HTML", u"CSS"};
    t[static_cast<std::size_t>(KeyboardLanguage::russian)] = {
        u"РФ", u"СНГ", u"США", u"ЕС", u"ООН", u"ВУЗ", u"НДС", u"ИП", u"ООО"};
    return t;
  }();
  return tables;
}

bool isAcronym(std::u16string_view word, KeyboardLanguage language) {
  const auto& set = acronymTables()[static_cast<std::size_t>(language)];
  if (set.empty() || word.size() > 5) return false;
  return set.contains(std::u16string(word));
}

std::vector<std::uint16_t> keyCodesOf(Presses presses) {
  std::vector<std::uint16_t> codes(presses.size());
  for (std::size_t i = 0; i < presses.size(); ++i) codes[i] = presses[i].keyCode;
  return codes;
}

WordResolution unchanged(std::u16string text, KeyboardLanguage current) {
  WordResolution r{std::move(text), {}, current, false};
  r.original = r.text;
  return r;
}

bool isLetterOrNumber(char32_t c) { return unicode::isAlphabetic(c) || unicode::hasNumericType(c); }

}  // namespace

const std::set<std::u16string>& WordResolver::commonAcronyms(KeyboardLanguage language) {
  return acronymTables()[static_cast<std::size_t>(language)];
}

const std::u16string& WordResolver::closingPunctuation() {
  static const std::u16string s = u"!?,.:;\u2026\u00BB\u201D)]";
  return s;
}

std::u16string WordResolver::applyingCase(std::u16string_view text, Presses presses) {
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
  const std::vector<std::uint16_t> codes = keyCodesOf(presses);
  std::optional<std::u16string> reading = detail::reading(codes, language);
  if (!reading) return std::nullopt;
  return applyingCase(*reading, presses);
}

std::optional<WordResolution> WordResolver::resolve(Presses presses, KeyboardLanguage current,
                                                    const LanguageSet& enabledLanguages,
                                                    const CustomWords& customWords,
                                                    const WordValidator& validator) {
  if (presses.empty()) return std::nullopt;
  const std::vector<std::uint16_t> codes = keyCodesOf(presses);
  std::optional<std::u16string> currentReading = detail::reading(codes, current);
  if (!currentReading) return std::nullopt;

  const LanguageDetector detector;
  if (auto d = detector.detect(codes, current, enabledLanguages, customWords, validator))
    return WordResolution{applyingCase(d->replacement, presses), applyingCase(d->original, presses),
                          d->language, true};

  const std::size_t n = presses.size();
  // A word known in its own layout is not split.
  const bool known = n == 1 || detail::rateLowercase(*currentReading, current, customWords,
                                                     validator) !=
                                   LanguageDetector::WordConfidence::unknown;
  if (!known) {
    const std::span<const std::uint16_t> all(codes);
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, n - 1); ++k) {
      auto d = detector.detect(all.first(n - k), current, enabledLanguages, customWords, validator);
      if (!d) continue;
      std::optional<std::u16string> suffix = detail::reading(all.last(k), d->language);
      if (!suffix) continue;
      bool punctuationOnly = true;
      for (char32_t c : unicode::codePoints(*suffix)) punctuationOnly &= !isLetterOrNumber(c);
      if (!punctuationOnly) continue;
      std::u16string text = applyingCase(d->replacement, presses.first(n - k)) + *suffix;
      return WordResolution{std::move(text), applyingCase(*currentReading, presses), d->language,
                            true};
    }
  }
  return unchanged(applyingCase(*currentReading, presses), current);
}

std::optional<WordResolution> WordResolver::resolve(std::u16string_view currentWord,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& enabledLanguages,
                                                    const CustomWords& customWords,
                                                    const WordValidator& validator) {
  if (isAcronym(currentWord, current)) return unchanged(std::u16string(currentWord), current);

  const LanguageDetector detector;
  bool resolvedWhole = false;
  if (auto presses = detector.physicalPresses(currentWord, current)) {
    if (auto r = resolve(*presses, current, enabledLanguages, customWords, validator)) {
      if (r->corrected) {
        r->original = std::u16string(currentWord);
        return r;
      }
      resolvedWhole = true;
    }
  }

  // The run of closing punctuation at the end, counted in characters.
  const auto characters = unicode::graphemes(currentWord);
  const std::u16string& closing = closingPunctuation();
  std::size_t t = 0;
  while (t < characters.size()) {
    std::u16string_view ch = characters[characters.size() - 1 - t];
    if (ch.size() != 1 || closing.find(ch[0]) == std::u16string::npos) break;
    ++t;
  }
  if (t >= 1 && t <= 3) {
    // Closing punctuation characters are single units, so the core ends t units early.
    const std::u16string_view core = currentWord.substr(0, currentWord.size() - t);
    const std::u16string_view tail = currentWord.substr(core.size());
    if (!isAcronym(core, current)) {
      if (auto presses = detector.physicalPresses(core, current)) {
        if (auto r = resolve(*presses, current, enabledLanguages, customWords, validator);
            r && r->corrected) {
          r->text.append(tail);
          r->original = std::u16string(currentWord);
          return r;
        }
      }
    }
  }
  if (resolvedWhole) return unchanged(std::u16string(currentWord), current);
  return std::nullopt;
}

}  // namespace kavrin

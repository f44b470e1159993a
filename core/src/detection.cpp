// SPDX-License-Identifier: GPL-3.0-or-later
// Detection of the language a typed word was meant in: every enabled layout's reading of
// the same keys is rated against personal words, the built-in lists and the caller's
// validator, and the word switches only when one other language is clearly better.
#include <algorithm>
#include <array>
#include <string_view>

#include "internal/key_tables.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

namespace kavrin {
namespace {

using WordList = LanguageDetector::WordList;

WordList parseList(std::string_view list) {
  WordList out;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (!item.empty()) out.insert(unicode::nfc(unicode::fromUtf8(item)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return out;
}

const std::map<KeyboardLanguage, WordList>& builtInWords() {
  static const std::map<KeyboardLanguage, WordList> m = [] {
    std::map<KeyboardLanguage, WordList> lists;
    for (const LanguageInfo& row : languageTable())
      lists[row.language] = parseList(row.builtInWords);
    return lists;
  }();
  return m;
}

// Some dictionaries know proper names only capitalised ("Москва").
std::u16string capitalisedFirst(std::u16string_view lower, std::u16string_view first) {
  std::u16string out = unicode::toUpper(first);
  out.append(lower.substr(first.size()));
  return out;
}

bool allLetters(const std::vector<std::u16string_view>& characters) {
  for (std::u16string_view ch : characters)
    if (!unicode::isAlphabetic(unicode::firstCodePoint(ch))) return false;
  return true;
}

}  // namespace

const std::map<KeyboardLanguage, WordList>& LanguageDetector::words() {
  return builtInWords();
}

const WordList& LanguageDetector::words(KeyboardLanguage language) {
  // Indexed once so that the hot path does not walk the map.
  static const std::array<const WordList*, kKeyboardLanguageCount> byLanguage = [] {
    std::array<const WordList*, kKeyboardLanguageCount> a{};
    for (const auto& [l, list] : builtInWords()) a[static_cast<std::size_t>(l)] = &list;
    return a;
  }();
  return *byLanguage[static_cast<std::size_t>(language)];
}

namespace detail {

LanguageDetector::WordConfidence rateLowercase(const std::u16string& w, KeyboardLanguage language,
                                               const CustomWords& customWords,
                                               const WordValidator& validator,
                                               std::span<const PhysicalKeyPress> typed) {
  using C = LanguageDetector::WordConfidence;
  if (auto it = customWords.find(language); it != customWords.end() && it->second.contains(w))
    return C::personal;
  if (LanguageDetector::words(language).contains(w)) return C::builtIn;
  if (!validator) return C::unknown;
  if (validator(w, language)) return C::systemDictionary;
  std::u16string capitalised;
  if (languageInfo(language).namesCapitalised) {
    const auto characters = unicode::graphemes(w);
    if (characters.size() >= 3 && allLetters(characters)) {
      capitalised = capitalisedFirst(w, characters.front());
      if (validator(capitalised, language)) return C::systemDictionary;
    }
  }
  // Typed with a capital: the dictionary may know the word only so ("Linux", "American").
  if (std::any_of(typed.begin(), typed.end(),
                  [](const PhysicalKeyPress& p) { return p.uppercase; })) {
    const std::u16string asTyped = WordResolver::applyingCase(w, typed);
    if (asTyped != w && asTyped != capitalised && validator(asTyped, language))
      return C::systemDictionary;
  }
  return C::unknown;
}

}  // namespace detail

LanguageDetector::WordConfidence LanguageDetector::confidence(
    std::u16string_view reading, KeyboardLanguage language, const CustomWords& customWords,
    const WordValidator& additionalWordValidator) const {
  return detail::rateLowercase(unicode::toLower(reading), language, customWords,
                               additionalWordValidator);
}

std::optional<Detection> LanguageDetector::detect(std::span<const std::uint16_t> keyCodes,
                                                  KeyboardLanguage current,
                                                  const LanguageSet& enabledLanguages,
                                                  const CustomWords& customWords,
                                                  const WordValidator& validator) const {
  return detail::detect(keyCodes, current, enabledLanguages, customWords, validator, nullptr);
}

namespace detail {

std::optional<Detection> detect(std::span<const std::uint16_t> keyCodes, KeyboardLanguage current,
                                const LanguageSet& enabledLanguages, const CustomWords& customWords,
                                const WordValidator& validator,
                                std::optional<LanguageDetector::WordConfidence>* currentRatingOut,
                                std::span<const PhysicalKeyPress> typed) {
  using WordConfidence = LanguageDetector::WordConfidence;
  if (keyCodes.size() < 2 || keyCodes.size() > 32) return std::nullopt;
  if (!enabledLanguages.contains(current)) return std::nullopt;
  std::optional<std::u16string> currentReading = detail::reading(keyCodes, current);
  if (!currentReading) return std::nullopt;
  // Map entries are lower case already, so a reading is its own lower-case form.
  const WordConfidence currentRating =
      detail::rateLowercase(*currentReading, current, customWords, validator, typed);
  if (currentRatingOut != nullptr) *currentRatingOut = currentRating;

  std::optional<Detection> best;
  WordConfidence bestRating = WordConfidence::unknown;
  bool tie = false;
  for (KeyboardLanguage language : enabledLanguages) {
    if (language == current) continue;
    std::optional<std::u16string> candidate = detail::reading(keyCodes, language);
    if (!candidate) continue;
    const WordConfidence rating =
        detail::rateLowercase(*candidate, language, customWords, validator, typed);
    const bool retained =
        (currentRating == WordConfidence::unknown && rating != WordConfidence::unknown) ||
        (rating == WordConfidence::personal && currentRating != WordConfidence::personal);
    if (!retained) continue;
    if (!best || rating > bestRating) {
      best = Detection{language, std::move(*candidate), {}};
      bestRating = rating;
      tie = false;
    } else if (rating == bestRating &&
               (*candidate != best->replacement ||
                languageInfo(language).layoutFamily != languageInfo(best->language).layoutFamily)) {
      // Two layouts of one family that read the same word here (the Russian and the
      // Ukrainian one share most keys) agree on the text: the first of them takes it.
      tie = true;
    }
  }
  if (!best || tie) return std::nullopt;
  best->original = std::move(*currentReading);
  return best;
}

}  // namespace detail

}  // namespace kavrin

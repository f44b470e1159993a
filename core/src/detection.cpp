// SPDX-License-Identifier: GPL-3.0-or-later
// Detection of the language a typed word was meant in: every enabled layout's reading of
// the same keys is rated against personal words, the built-in lists and the caller's
// validator, and the word switches only when one other language is clearly better.
#include <algorithm>
#include <array>
#include <string_view>

#include "internal/key_tables.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"
#include "kavrin/core/word_resolver.h"

namespace kavrin {
namespace {

using WordList = LanguageDetector::WordList;

// The lists as comma-separated UTF-8, exactly as the product ships them.
constexpr std::string_view kEnglishWords =
    "about, again, all, also, and, any, app, are, back, because, before, best, book, but, "
    "can, change, check, code, come, computer, day, does, done, email, english, every, file, "
    "find, first, for, from, get, good, great, have, hello, help, here, home, how, input, "
    "just, keyboard, know, language, layout, like, look, make, message, more, need, new, "
    "not, now, one, open, our, please, quick, read, right, search, send, show, some, sound, "
    "switch, test, text, thank, thanks, that, the, there, they, this, time, today, type, "
    "use, very, want, well, what, when, where, which, will, with, word, work, world, write, "
    "yes, you, your";
constexpr std::string_view kRussianWords =
    "автоматически, аккаунт, английский, без, браузер, быстро, была, были, быть, вам, вас, "
    "ваш, время, все, всё, где, давай, дальше, дела, делать, для, должен, дома, другой, "
    "если, есть, ещё, здесь, иногда, как, какой, клавиатура, клавиатуре, клавиши, когда, "
    "который, креативный, мак, меня, мне, много, люблю, может, можно, надо, нам, нет, "
    "новый, ну, нужно, оптимизировать, очень, пока, помочь, поиск, пожалуйста, почему, "
    "привет, приложение, работа, работать, раскладка, раскладку, релиз, русский, сайт, "
    "сейчас, сделать, сегодня, слово, спасибо, строка, также, тебя, тебе, текст, хорошо, "
    "хочу, что, чтобы, это, язык";
constexpr std::string_view kGermanWords =
    "aber, alle, auch, auf, aus, automatisch, bitte, danke, das, dein, deutsch, die, eine, "
    "einen, einer, email, für, ganz, geht, gut, hallo, heute, hier, ich, immer, ist, kann, "
    "keine, mehr, mein, mit, nach, nicht, noch, oder, schreiben, sprache, tastatur, text, "
    "und, uns, von, warum, was, weiter, wenn, wie, wieder, wir, wird, wo, wort, zeit, zum";
constexpr std::string_view kSpanishWords =
    "ahora, algo, aquí, automático, bien, buscar, cada, cambiar, como, con, cuando, del, "
    "día, donde, es, escribir, español, esta, gracias, hacer, hasta, hola, idioma, más, "
    "mensaje, muy, nada, nuevo, para, pero, por, porque, puede, que, quiero, sin, sobre, "
    "también, teclado, texto, todo, trabajo, una, usted, vamos, vez";
constexpr std::string_view kFrenchWords =
    "alors, avec, automatique, avoir, bonjour, bonsoir, chercher, clavier, comme, comment, "
    "dans, encore, est, faire, français, ici, langue, mais, maintenant, merci, message, mon, "
    "nous, nouveau, pas, plus, pour, pourquoi, quand, que, qui, sans, sur, texte, toujours, "
    "tout, travail, très, une, vous, votre";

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
  static const std::map<KeyboardLanguage, WordList> m = {
      {KeyboardLanguage::english, parseList(kEnglishWords)},
      {KeyboardLanguage::russian, parseList(kRussianWords)},
      {KeyboardLanguage::german, parseList(kGermanWords)},
      {KeyboardLanguage::spanish, parseList(kSpanishWords)},
      {KeyboardLanguage::french, parseList(kFrenchWords)},
  };
  return m;
}

// Russian dictionaries know proper names only capitalised ("Москва").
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
  static const std::array<const WordList*, 5> byLanguage = [] {
    std::array<const WordList*, 5> a{};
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
  if (language == KeyboardLanguage::russian) {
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
    } else if (rating == bestRating) {
      tie = true;
    }
  }
  if (!best || tie) return std::nullopt;
  best->original = std::move(*currentReading);
  return best;
}

}  // namespace detail

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/language_set.h"
#include "kavrin/core/word_resolver.h"
#include "kavrin/platform/spell_checker.h"

namespace kavrin {

// What becomes of one finished word: the layout verdict of the resolver, with the
// desktop's spell checker as the validator, then single-edit spelling repair. Written
// once for every caller that decides a word at a boundary (the typing monitor, both of
// its correction paths, and the text command line), so that they always agree.
//
// The spell checker's language list is read on first use and kept for the life of the
// object: dictionaries installed meanwhile are seen after a restart. Safe to share
// between threads as long as the spell checker is.
class WordDecision {
 public:
  // `spellChecker` must outlive this object.
  explicit WordDecision(platform::SpellChecker& spellChecker);

  // The resolver's verdict on the word before the caret, typed with the layout of
  // `current`; the validator answers from the spell checker.
  std::optional<WordResolution> resolve(std::u16string_view word, KeyboardLanguage current,
                                        const LanguageSet& languages, const CustomWords& personal);
  // The same inside its sentence: `before` is the text in front of the word as the field
  // shows it (as far back as it was read), `beforeStartsDocument` whether it starts at the
  // beginning of the document. The words of the sentence so far weigh the readings: in a
  // sentence of the active layout's language a dictionary word of that language stays; in a
  // sentence of another language the keys are read in that language when they make a word
  // of it (short words and one-letter words included). Without such words (the first word,
  // an empty field) the word is decided on its own.
  std::optional<WordResolution> resolve(std::u16string_view word, KeyboardLanguage current,
                                        const LanguageSet& languages, const CustomWords& personal,
                                        std::u16string_view before, bool beforeStartsDocument);

  // The same with the language of the sentence already worked out (sentenceLanguage).
  std::optional<WordResolution> resolveInSentence(std::u16string_view word,
                                                  KeyboardLanguage current,
                                                  const LanguageSet& languages,
                                                  const CustomWords& personal,
                                                  std::optional<KeyboardLanguage> sentence);

  // The language the sentence is written in as far as `before` tells, back to the end of
  // the sentence before it: the language of which most of its words are words. None when
  // no word says, or two languages have as many.
  std::optional<KeyboardLanguage> sentenceLanguage(std::u16string_view before,
                                                   bool beforeStartsDocument,
                                                   const LanguageSet& languages,
                                                   const CustomWords& personal);

  // The one or two short words right before a word that change with it: for a word
  // corrected into another language, those typed with the same layout that read as words of
  // that language ("z" before "ndjb" is "я"); for a word left alone, those typed with
  // another layout just before it was switched that read as words of the word's language
  // ("Ш" before "think" is "I"). `before` is the text in front of the word, ending with what
  // separates them; `current` the layout the word was typed with; `decided` its resolution.
  // The result covers before[start, before.size()): `original` is that text, `replacement`
  // what it becomes (the separators kept). None when no word before is to change.
  struct EarlierWords {
    std::size_t start = 0;
    std::u16string original;
    std::u16string replacement;
  };
  std::optional<EarlierWords> earlierWords(std::u16string_view before, bool beforeStartsDocument,
                                           KeyboardLanguage current, const WordResolution& decided,
                                           const LanguageSet& languages,
                                           const CustomWords& personal);

  // The text to write for a resolution: its reading in another language when it was
  // corrected, otherwise its spelling repair, otherwise the word unchanged.
  //
  // A spelling repair is made only when it is clearly the word meant: never for a word the
  // dictionary knows in any case form (as typed, lower case, capitalised), never for a
  // capitalised word inside a sentence (a name), and only into a word in common use.
  // `before` is the text in front of the word as the field shows it, and
  // `beforeStartsDocument` whether it starts at the beginning of the document; without
  // them (the two-argument form) the word's place in its sentence is unknown.
  std::u16string replacement(const WordResolution& resolution,
                             const std::set<std::u16string>& protectedWords);
  std::u16string replacement(const WordResolution& resolution,
                             const std::set<std::u16string>& protectedWords,
                             std::u16string_view before, bool beforeStartsDocument);

  // The spell checker's correction of a misspelled word; none for a correctly spelled
  // word, a language without a dictionary, or when the checker has none.
  std::optional<std::u16string> spellingSuggestion(std::u16string_view word,
                                                   KeyboardLanguage language);

  // The spell checker's identifier for a language: an exact one ("en") before any
  // regional one ("en_GB", "en-US"), regional ones in the checker's order; none when
  // the checker has no dictionary for it.
  std::optional<std::string> dictionaryIdentifier(KeyboardLanguage language);

  // Whether the spell checker knows the word in the language (false without a dictionary).
  bool isKnownWord(std::u16string_view word, KeyboardLanguage language);
  // isKnownWord as the resolver's validator; it refers to this object.
  WordValidator validator();

  // Whether a person plausibly meant `word` in `language` when typing its keys with one of
  // `languages` enabled: the dictionary knows it, and the same keys do not read, in another
  // of the languages, a word in far more common use (the dictionary accepts "еру" and "pf",
  // but whoever typed those keys meant "the" and "за"). Without word frequencies for the
  // languages this is isKnownWord.
  bool isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                       const LanguageSet& languages);
  // With `quoted`, a word in use in another language's writing counts too (a reading of
  // the keys in a layout other than the active one: "packages" in Spanish text).
  bool isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                       const LanguageSet& languages, bool quoted);
  // With `sentence`, the language of the sentence the word stands in: a word of that
  // language is not doubted on the ground of frequency, and a reading typed with the layout
  // of another language loses to a word of the sentence's language read from the same keys.
  bool isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                       const LanguageSet& languages, bool quoted,
                       std::optional<KeyboardLanguage> sentence);
  // isPlausibleWord as the resolver's validator, for the enabled `languages`.
  WordValidator validator(const LanguageSet& languages);
  // The same for words typed with the layout of `current`: the readings in the other
  // layouts are taken as quoted.
  WordValidator validator(const LanguageSet& languages, KeyboardLanguage current);
  // ... inside a sentence of `sentence` (see isPlausibleWord).
  WordValidator validator(const LanguageSet& languages, KeyboardLanguage current,
                          std::optional<KeyboardLanguage> sentence);

  // Occurrences per million words of running text; none without frequency data. The
  // commonest words of everyday speech count as at least a common word, as the tables come
  // from written documentation.
  std::optional<double> frequency(std::u16string_view word, KeyboardLanguage language);

  // The spell checker's languages, as read on first use.
  const std::vector<std::string>& spellLanguages();

  // Lets the spell checker load the dictionaries of these languages in the background
  // (for example when the monitor starts), so that no boundary key waits for a load.
  void prepare(const LanguageSet& languages);

 private:
  void loadLanguages();
  // Whether `word` (lower case, letters) is a word of `language` for the purpose of weighing
  // a sentence: a personal, built-in or everyday word, one seen in real text, or one the
  // dictionary knows.
  bool isWordOf(std::u16string_view word, KeyboardLanguage language, const CustomWords& personal);
  std::u16string repairedSpelling(const std::u16string& word, KeyboardLanguage language,
                                  const std::set<std::u16string>& protectedWords,
                                  std::u16string_view before, bool beforeStartsDocument);

  platform::SpellChecker& spellChecker_;
  std::once_flag languagesOnce_;
  std::vector<std::string> spellLanguages_;
  // dictionaryIdentifier of each language, worked out once with the list.
  std::array<std::optional<std::string>, kAllKeyboardLanguages.size()> identifiers_;
};

// The identifier for `code` ("en") among `identifiers`, by the rule of
// WordDecision::dictionaryIdentifier. Exposed for the ordering tests.
std::optional<std::string> dictionaryIdentifier(std::string_view code,
                                                const std::vector<std::string>& identifiers);

}  // namespace kavrin

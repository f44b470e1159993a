// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::platform {

// The desktop's spell checker, in the shape of the three calls the monitor makes:
// the list of dictionaries, a spelling check of one word, and the single best correction.
//
// Implementations must be safe to call from any thread and must never block for long:
// the check and the correction run while a boundary key is held. They answer neutrally
// (false / none) for a language without a dictionary and for text they cannot read
// (an empty word, ill-formed UTF-16); they never throw.
class SpellChecker {
 public:
  virtual ~SpellChecker() = default;

  // Language identifiers of the installed dictionaries, in the checker's own order,
  // as the checker spells them ("en_US", "ru_RU", "fr", ...).
  virtual std::vector<std::string> availableLanguages() = 0;

  // True when the dictionary of `language` (an identifier from availableLanguages)
  // knows `word`; false when it does not, or when there is no such dictionary.
  virtual bool isCorrectlySpelled(std::u16string_view word, std::string_view language) = 0;

  // The single most plausible correct spelling of `word` in `language`, in the case
  // pattern of the word; none when the checker has none, when the word is already
  // correctly spelled, or when there is no such dictionary.
  virtual std::optional<std::u16string> correction(std::u16string_view word,
                                                   std::string_view language) = 0;

  // The correction a writer most likely meant, weighing the candidates by how common they
  // are in running text; none unless one is in common use. Checkers without frequency data
  // answer with correction().
  virtual std::optional<std::u16string> likelyCorrection(std::u16string_view word,
                                                         std::string_view language) {
    return correction(word, language);
  }

  // How common `word` is in running text of `language`, in occurrences per million words
  // (0 for a word too rare to be counted); none when the checker has no frequency data for
  // the language. Lets the decision tell the word a person plausibly meant from a rare
  // form the dictionary merely accepts.
  virtual std::optional<double> frequency(std::u16string_view word, std::string_view language) {
    (void)word;
    (void)language;
    return std::nullopt;
  }

  // A hint that these dictionaries will be asked soon: a checker that loads them lazily
  // may start now, off the caller's thread, so that the first word at a boundary does
  // not wait for a load. Returns at once; the default does nothing.
  virtual void prepare(const std::vector<std::string>& languages) { (void)languages; }
};

}  // namespace kavrin::platform

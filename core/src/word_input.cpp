// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/word_input.h"

namespace kavrin {

WordInputSession::WordInputSession(KeyboardLanguage activeLanguage)
    : activeLanguage_(activeLanguage) {
  // Together with the limit in append(), this keeps the buffer from reallocating while a word is
  // typed.
  presses_.reserve(maximumWordLength);
}

// At the limit the press is dropped and false returned; the stored presses stay as they are.
bool WordInputSession::append(PhysicalKeyPress press) {
  if (presses_.size() >= maximumWordLength) return false;
  presses_.push_back(press);
  return true;
}

bool WordInputSession::deleteLast() {
  if (presses_.empty()) return false;
  presses_.pop_back();
  return true;
}

// Ignored in the middle of a word, because all stored presses are read in one layout.
void WordInputSession::syncLanguageIfIdle(KeyboardLanguage language) {
  if (presses_.empty()) activeLanguage_ = language;
}

// Empty when the resolver has no reading for the presses.
std::u16string WordInputSession::markedText() const {
  return resolver_.markedText(presses_, activeLanguage_).value_or(std::u16string());
}

std::optional<WordResolution> WordInputSession::commit(
    const LanguageSet& enabledLanguages, const CustomWords& customWords,
    const WordValidator& additionalWordValidator) {
  // With no presses the session is left untouched. Otherwise the word ends here even if resolving
  // fails, and the language then stays as it was.
  if (presses_.empty()) return std::nullopt;
  auto resolution = resolver_.resolve(presses_, activeLanguage_, enabledLanguages, customWords,
                                      additionalWordValidator);
  // After a correction the next word starts in the language switched to.
  if (resolution) activeLanguage_ = resolution->language;
  presses_.clear();  // keeps the storage for the next word
  return resolution;
}

void WordInputSession::cancel() {
  presses_.clear();
}

}  // namespace kavrin

#include "kavrin/core/language_detector.h"

namespace kavrin {

const std::map<KeyboardLanguage, LanguageDetector::WordList>& LanguageDetector::words() {
  static const std::map<KeyboardLanguage, WordList> m;
  return m;
}

const LanguageDetector::WordList& LanguageDetector::words(KeyboardLanguage) {
  static const WordList empty;
  return empty;
}

std::optional<Detection> LanguageDetector::detect(std::span<const std::uint16_t>, KeyboardLanguage,
                                                  const LanguageSet&, const CustomWords&,
                                                  const WordValidator&) const {
  return std::nullopt;
}

LanguageDetector::WordConfidence LanguageDetector::confidence(std::u16string_view, KeyboardLanguage,
                                                              const CustomWords&,
                                                              const WordValidator&) const {
  return WordConfidence::unknown;
}

}  // namespace kavrin

#include "kavrin/core/word_resolver.h"

namespace kavrin {

const std::set<std::u16string>& WordResolver::commonAcronyms(KeyboardLanguage) {
  static const std::set<std::u16string> none;
  return none;
}

const std::u16string& WordResolver::closingPunctuation() {
  static const std::u16string s = u"!?,.:;…»”)]";
  return s;
}

std::optional<WordResolution> WordResolver::resolve(std::u16string_view, KeyboardLanguage,
                                                    const LanguageSet&, const CustomWords&,
                                                    const WordValidator&) {
  return std::nullopt;
}

std::optional<WordResolution> WordResolver::resolve(std::span<const PhysicalKeyPress>,
                                                    KeyboardLanguage, const LanguageSet&,
                                                    const CustomWords&, const WordValidator&) {
  return std::nullopt;
}

std::optional<std::u16string> WordResolver::markedText(std::span<const PhysicalKeyPress>,
                                                       KeyboardLanguage) {
  return std::nullopt;
}

std::u16string WordResolver::applyingCase(std::u16string_view text,
                                          std::span<const PhysicalKeyPress>) {
  return std::u16string(text);
}

}  // namespace kavrin

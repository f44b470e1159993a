#include "kavrin/monitor/word_decision.h"

#include <cctype>

#include "kavrin/core/spelling_repair.h"

namespace kavrin {

namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> dictionaryIdentifier(std::string_view code,
                                                const std::vector<std::string>& identifiers) {
  for (const auto& identifier : identifiers) {
    if (lowerAscii(identifier) == code) return identifier;
  }
  for (const auto& identifier : identifiers) {
    const std::string lower = lowerAscii(identifier);
    if (lower.size() > code.size() && lower.compare(0, code.size(), code) == 0 &&
        (lower[code.size()] == '_' || lower[code.size()] == '-')) {
      return identifier;
    }
  }
  return std::nullopt;
}

WordDecision::WordDecision(platform::SpellChecker& spellChecker) : spellChecker_(spellChecker) {}

void WordDecision::loadLanguages() {
  std::call_once(languagesOnce_, [this] {
    spellLanguages_ = spellChecker_.availableLanguages();
    for (KeyboardLanguage language : kAllKeyboardLanguages) {
      identifiers_[static_cast<std::size_t>(language)] =
          kavrin::dictionaryIdentifier(rawValue(language), spellLanguages_);
    }
  });
}

const std::vector<std::string>& WordDecision::spellLanguages() {
  loadLanguages();
  return spellLanguages_;
}

std::optional<std::string> WordDecision::dictionaryIdentifier(KeyboardLanguage language) {
  loadLanguages();
  return identifiers_[static_cast<std::size_t>(language)];
}

void WordDecision::prepare(const LanguageSet& languages) {
  loadLanguages();
  std::vector<std::string> identifiers;
  for (KeyboardLanguage language : languages) {
    if (const auto& identifier = identifiers_[static_cast<std::size_t>(language)]) {
      identifiers.push_back(*identifier);
    }
  }
  if (!identifiers.empty()) spellChecker_.prepare(identifiers);
}

bool WordDecision::isKnownWord(std::u16string_view word, KeyboardLanguage language) {
  loadLanguages();
  const auto& identifier = identifiers_[static_cast<std::size_t>(language)];
  return identifier && spellChecker_.isCorrectlySpelled(word, *identifier);
}

WordValidator WordDecision::validator() {
  return [this](std::u16string_view word, KeyboardLanguage language) {
    return isKnownWord(word, language);
  };
}

std::optional<WordResolution> WordDecision::resolve(std::u16string_view word,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& languages,
                                                    const CustomWords& personal) {
  return WordResolver::resolve(word, current, languages, personal, validator());
}

std::u16string WordDecision::replacement(const WordResolution& resolution,
                                         const std::set<std::u16string>& protectedWords) {
  if (resolution.corrected) return resolution.text;
  const KeyboardLanguage language = resolution.language;
  auto repaired = SpellingRepair::corrected(
      resolution.text, language, protectedWords,
      [this, language](std::u16string_view word) { return spellingSuggestion(word, language); });
  return repaired ? *repaired : resolution.text;
}

std::optional<std::u16string> WordDecision::spellingSuggestion(std::u16string_view word,
                                                               KeyboardLanguage language) {
  loadLanguages();
  const auto& identifier = identifiers_[static_cast<std::size_t>(language)];
  if (!identifier) return std::nullopt;
  if (spellChecker_.isCorrectlySpelled(word, *identifier)) return std::nullopt;
  return spellChecker_.correction(word, *identifier);
}

}  // namespace kavrin

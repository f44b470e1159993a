#include "kavrin/monitor/word_decision.h"

#include <algorithm>
#include <cctype>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/spelling_repair.h"
#include "kavrin/core/unicode.h"

namespace kavrin {

namespace {

// The weighing of a dictionary word against the other languages' reading of its keys:
// the other reading wins when it is in common use (at least kCommonUse per million words)
// and more than kOutweighs times as frequent as the word (taken as at least kRare).
constexpr double kCommonUse = 20.0;
constexpr double kOutweighs = 40.0;
constexpr double kRare = 0.5;
// A spelling repair only into a word used at least this often (per million), and never of
// a word that is itself used this often.
constexpr double kRepairTarget = 2.0;
constexpr double kInUse = 1.0;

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

std::optional<double> WordDecision::frequency(std::u16string_view word, KeyboardLanguage language) {
  loadLanguages();
  const auto& identifier = identifiers_[static_cast<std::size_t>(language)];
  if (!identifier) return std::nullopt;
  return spellChecker_.frequency(word, *identifier);
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages) {
  if (!isKnownWord(word, language)) return false;
  const std::optional<double> own = frequency(word, language);
  if (!own) return true;
  const LanguageDetector detector;
  std::optional<std::vector<PhysicalKeyPress>> presses;
  for (KeyboardLanguage other : languages) {
    if (other == language) continue;
    if (!presses) {
      presses = detector.physicalPresses(word, language);
      if (!presses) return true;
    }
    std::vector<std::uint16_t> codes;
    codes.reserve(presses->size());
    for (const PhysicalKeyPress& p : *presses) codes.push_back(p.keyCode);
    const std::optional<std::u16string> reading = detector.word(codes, other);
    if (!reading) continue;
    const std::optional<double> theirs = frequency(*reading, other);
    if (!theirs || *theirs < kCommonUse || *theirs <= kOutweighs * std::max(*own, kRare)) continue;
    if (LanguageDetector::words(other).contains(*reading) || isKnownWord(*reading, other))
      return false;
  }
  return true;
}

WordValidator WordDecision::validator(const LanguageSet& languages) {
  return [this, languages](std::u16string_view word, KeyboardLanguage language) {
    return isPlausibleWord(word, language, languages);
  };
}

std::optional<WordResolution> WordDecision::resolve(std::u16string_view word,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& languages,
                                                    const CustomWords& personal) {
  return WordResolver::resolve(word, current, languages, personal, validator(languages));
}

namespace {

// Where the word stands in its sentence, from the text before it: true at the start of a
// sentence, false inside one, none when the text before it does not tell.
std::optional<bool> startsSentence(std::u16string_view before, bool beforeStartsDocument) {
  std::size_t end = before.size();
  bool lineBreak = false;
  while (end > 0) {
    const char16_t c = before[end - 1];
    if (c == u'\n' || c == u'\r' || c == u'\u2029') lineBreak = true;
    if (unicode::isWhiteSpace(c) ||
        KeyboardWordEdit::openingMarks.find(c) != std::u16string::npos || c == u'\'' ||
        c == u'\u2018' || c == u'-' || c == u'\u2014' || c == u'\u2013') {
      --end;
      continue;
    }
    break;
  }
  if (lineBreak) return true;
  if (end == 0) return beforeStartsDocument ? std::optional(true) : std::nullopt;
  const char16_t last = before[end - 1];
  return last == u'.' || last == u'!' || last == u'?' || last == u'\u2026' || last == u':';
}

}  // namespace

std::u16string WordDecision::replacement(const WordResolution& resolution,
                                         const std::set<std::u16string>& protectedWords) {
  return replacement(resolution, protectedWords, {}, false);
}

std::u16string WordDecision::replacement(const WordResolution& resolution,
                                         const std::set<std::u16string>& protectedWords,
                                         std::u16string_view before, bool beforeStartsDocument) {
  if (resolution.corrected) return resolution.text;
  const KeyboardLanguage language = resolution.language;
  const std::u16string& word = resolution.text;
  if (word.empty()) return word;
  const std::u16string lower = unicode::toLower(word);
  const bool capitalised = lower != word;
  // A capitalised word inside a sentence is a name or a term: the writer's own spelling.
  if (capitalised && startsSentence(before, beforeStartsDocument) == false) return word;
  // Known as typed, or in another case form: nothing to repair.
  if (isKnownWord(word, language)) return word;
  if (capitalised && isKnownWord(lower, language)) return word;
  if (!capitalised) {
    const auto characters = unicode::graphemes(word);
    if (!characters.empty()) {
      std::u16string title = unicode::toUpper(characters.front());
      title.append(std::u16string_view(word).substr(characters.front().size()));
      if (isKnownWord(title, language)) return word;
    }
  }
  // A word in real use is meant as it is, whatever the dictionary says.
  if (auto own = frequency(lower, language); own && *own >= kInUse) return word;
  auto repaired = SpellingRepair::corrected(
      word, language, protectedWords,
      [this, language](std::u16string_view w) -> std::optional<std::u16string> {
        auto proposal = spellingSuggestion(w, language);
        if (!proposal) return std::nullopt;
        // Only into a word in common use.
        if (auto f = frequency(*proposal, language); f && *f < kRepairTarget) return std::nullopt;
        return proposal;
      });
  return repaired ? *repaired : word;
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

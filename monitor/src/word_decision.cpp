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
constexpr double kOutweighs = 10.0;
constexpr double kRare = 0.5;
// What a built-in word counts as at least, per million.
constexpr double kBuiltInUse = 100.0;
// A word seen at least this often (per million) in real text is a word, known or not.
constexpr double kAttested = 2.0;
// A spelling repair only into a word used at least this often (per million), and never of
// a word that is itself used this often.
constexpr double kRepairTarget = 2.0;
constexpr double kInUse = 0.0;
// Two or three letters read a word in almost any language: a word this short must also be
// seen in real text (kAttested) to count.
constexpr std::size_t kShort = 3;
// A reading of at most this many letters that its dictionary does not know is taken for
// an abbreviation.
constexpr std::size_t kAbbreviation = 2;
constexpr bool kShortNeedsUse = false;

// Letters, then at most the closing marks a word may be typed with ("ie,").
bool lettersThenClosing(std::u16string_view word) {
  const std::u16string& closing = WordResolver::closingPunctuation();
  while (!word.empty() && closing.find(word.back()) != std::u16string::npos) word.remove_suffix(1);
  if (word.empty()) return false;
  for (char32_t c : unicode::codePoints(word))
    if (!unicode::isAlphabetic(c)) return false;
  return true;
}

// Two to four letters, all capitals.
bool isShortCapitals(std::u16string_view word) {
  std::size_t letters = 0;
  for (char32_t c : unicode::codePoints(word)) {
    if (!unicode::isAlphabetic(c)) continue;
    if (!unicode::isUppercase(c)) return false;
    ++letters;
  }
  return letters >= 2 && letters <= 4;
}

// How plausible the single edit from `typed` to `meant` is as a slip: 0 two letters swapped,
// 1 a doubled letter typed once or a letter typed twice, 2 anything else.
int slipRank(std::u16string_view typed, std::u16string_view meant) {
  if (typed.size() == meant.size()) {
    std::size_t i = 0;
    while (i < typed.size() && typed[i] == meant[i]) ++i;
    const bool swap = i + 1 < typed.size() && typed[i] == meant[i + 1] && typed[i + 1] == meant[i];
    return swap ? 0 : 2;
  }
  const std::u16string_view longer = typed.size() > meant.size() ? typed : meant;
  const std::u16string_view shorter = typed.size() > meant.size() ? meant : typed;
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  const bool doubled = (i > 0 && longer[i - 1] == longer[i]) ||
                       (i + 1 < longer.size() && longer[i + 1] == longer[i]);
  return doubled ? 1 : 2;
}

// The built-in word of the language a single edit away from the lower-case `word`, the
// likeliest slip first; none when two are equally likely. These are the commonest words of
// everyday writing, which documentation-based frequencies may miss ("превет", "helo").
std::optional<std::u16string> builtInNeighbour(std::u16string_view word,
                                               KeyboardLanguage language) {
  std::optional<std::u16string> found;
  int best = 3;
  bool tie = false;
  for (const std::u16string& candidate : LanguageDetector::words(language)) {
    if (candidate.size() + 1 < word.size() || candidate.size() > word.size() + 1) continue;
    if (candidate == word || !SpellingRepair::isSingleEdit(word, candidate)) continue;
    // The first letter is rarely the one mistyped, other than in a swap ("faber" is not
    // "aber").
    if (candidate[0] != word[0] && !(word.size() > 1 && candidate.size() > 1 &&
                                     candidate[0] == word[1] && candidate[1] == word[0]))
      continue;
    const int rank = slipRank(word, candidate);
    if (rank < best) {
      best = rank;
      found = candidate;
      tie = false;
    } else if (rank == best) {
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return found;
}

std::size_t letterCount(std::u16string_view word) {
  std::size_t n = 0;
  for (char32_t c : unicode::codePoints(word)) n += unicode::isAlphabetic(c) ? 1 : 0;
  return n;
}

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
  // Counted without the closing marks a reading may end in ("it." is "it").
  const std::u16string& closing = WordResolver::closingPunctuation();
  while (!word.empty() && closing.find(word.back()) != std::u16string::npos) word.remove_suffix(1);
  if (word.empty()) return 0.0;
  return spellChecker_.frequency(word, *identifier);
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages) {
  return isPlausibleWord(word, language, languages, false);
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages, bool quoted) {
  const std::optional<double> own = frequency(word, language);
  // Known to the dictionary, or seen often enough in real text of the language ("gtk",
  // "TLS" are what their writers meant, whatever the dictionary says).
  bool attested = own && *own >= kAttested && lettersThenClosing(word);
  // The reading of another layout may be a word that this language's writing quotes from
  // another one, or a name or term in use there ("packages" in Spanish text). Two letters
  // are an abbreviation.
  if (quoted && !attested && lettersThenClosing(word) && letterCount(word) > kAbbreviation &&
      !isKnownWord(word, language)) {
    for (KeyboardLanguage other : kAllKeyboardLanguages) {
      if (other == language) continue;
      if (auto used = frequency(word, other); used && *used >= kAttested) attested = true;
    }
  }
  if (!isKnownWord(word, language) && !attested) return false;
  if (!own) return true;
  if (kShortNeedsUse && !attested && letterCount(word) <= kShort) return false;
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
    // Only a reading of letters outweighs: one that ends in a mark ("шею" reads "it.") is
    // too uncertain to overrule a dictionary word.
    if (!reading || !lettersThenClosing(*reading) || letterCount(*reading) != reading->size())
      continue;
    std::optional<double> theirs = frequency(*reading, other);
    if (!theirs) continue;
    // The built-in words are the commonest of everyday writing, which documentation-based
    // frequencies underrate ("ну").
    const bool builtIn = LanguageDetector::words(other).contains(*reading);
    if (builtIn) theirs = std::max(*theirs, kBuiltInUse);
    if (*theirs < kCommonUse || *theirs <= kOutweighs * std::max(*own, kRare)) continue;
    if (builtIn || isKnownWord(*reading, other)) return false;
    // In common use, it is a word of that language's writing whether or not its dictionary
    // has it ("the" in German or Spanish text); but two letters the dictionary lacks are
    // an abbreviation ("ns"), and the common word they would take ("ты") may be one the
    // frequencies underrate.
    if (letterCount(*reading) > kAbbreviation) return false;
  }
  return true;
}

WordValidator WordDecision::validator(const LanguageSet& languages) {
  return [this, languages](std::u16string_view word, KeyboardLanguage language) {
    return isPlausibleWord(word, language, languages);
  };
}

WordValidator WordDecision::validator(const LanguageSet& languages, KeyboardLanguage current) {
  return [this, languages, current](std::u16string_view word, KeyboardLanguage language) {
    return isPlausibleWord(word, language, languages, language != current);
  };
}

std::optional<WordResolution> WordDecision::resolve(std::u16string_view word,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& languages,
                                                    const CustomWords& personal) {
  auto resolution =
      WordResolver::resolve(word, current, languages, personal, validator(languages, current));
  // "GBK", "FHS": a short word in capitals is an abbreviation, unless the other layout's
  // reading is itself seen in real text ("ПЗП" is "GPG") or is a word the user or the
  // built-in lists know.
  if (resolution && resolution->corrected && isShortCapitals(word)) {
    std::u16string core = unicode::toLower(resolution->text);
    while (!core.empty() && !unicode::isAlphabetic(core.back())) core.pop_back();
    while (!core.empty() && !unicode::isAlphabetic(core.front())) core.erase(0, 1);
    const auto it = personal.find(resolution->language);
    const bool known = (it != personal.end() && it->second.contains(core)) ||
                       LanguageDetector::words(resolution->language).contains(core);
    const auto used = frequency(core, resolution->language);
    std::u16string typedCore = resolution->text;
    while (!typedCore.empty() && !unicode::isAlphabetic(typedCore.back())) typedCore.pop_back();
    while (!typedCore.empty() && !unicode::isAlphabetic(typedCore.front())) typedCore.erase(0, 1);
    // An abbreviation the dictionary has ("GUI"; any word is accepted in capitals).
    if (isKnownWord(typedCore, resolution->language) && !isKnownWord(core, resolution->language))
      return resolution;
    if (!known && used && *used < kAttested)
      return WordResolution{std::u16string(word), std::u16string(word), current, false};
  }
  // A word with a mark the layout has no key for ("пакеты," in the key maps) still stands,
  // so that its spelling can be looked at.
  if (!resolution && !word.empty())
    resolution = WordResolution{std::u16string(word), std::u16string(word), current, false};
  return resolution;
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
  // The marks around the word stay as typed: "recieve," is repaired as "recieve".
  const std::u16string& text = resolution.text;
  const std::u16string& closing = WordResolver::closingPunctuation();
  std::size_t lead = 0, trail = 0;
  while (lead < text.size() &&
         KeyboardWordEdit::openingMarks.find(text[lead]) != std::u16string::npos)
    ++lead;
  while (trail < 3 && lead + trail < text.size() &&
         closing.find(text[text.size() - 1 - trail]) != std::u16string::npos)
    ++trail;
  if (lead + trail >= text.size()) return text;
  const std::u16string word = text.substr(lead, text.size() - lead - trail);
  const std::u16string head = text.substr(0, lead);
  const std::u16string tail = text.substr(text.size() - trail);
  return head +
         repairedSpelling(word, resolution.language, protectedWords, std::u16string(before) + head,
                          beforeStartsDocument) +
         tail;
}

std::u16string WordDecision::repairedSpelling(const std::u16string& word, KeyboardLanguage language,
                                              const std::set<std::u16string>& protectedWords,
                                              std::u16string_view before,
                                              bool beforeStartsDocument) {
  if (word.empty()) return word;
  const std::u16string lower = unicode::toLower(word);
  const bool capitalised = lower != word;
  // German writes every noun with a capital: a capitalised word may be a noun mistyped,
  // which the dictionary knows only capitalised.
  const bool nouns = language == KeyboardLanguage::german;
  // A capitalised word inside a sentence is a name or a term: the writer's own spelling
  // (in German, unless it is repaired into a noun).
  const bool inside = capitalised && startsSentence(before, beforeStartsDocument) == false;
  if (inside && !nouns) return word;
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
  // A word in real use is meant as it is, whatever the dictionary says; so is one in use in
  // another language's writing ("days" inside German text is quoted, not mistyped).
  if (auto own = frequency(lower, language); own && *own > kInUse) return word;
  for (KeyboardLanguage other : kAllKeyboardLanguages) {
    if (other == language) continue;
    if (auto used = frequency(lower, other); used && *used >= kAttested) return word;
  }
  auto repaired = SpellingRepair::corrected(
      word, language, protectedWords,
      [&, this](std::u16string_view w) -> std::optional<std::u16string> {
        // The dictionary must know a built-in word too (none without a dictionary).
        auto proposal = builtInNeighbour(w, language);
        if (proposal && !isKnownWord(*proposal, language)) proposal.reset();
        if (!proposal && !inside) proposal = spellingSuggestion(w, language);
        // A noun: asked as typed, the repair lower-cased (the capital is put back).
        bool noun = false;
        if (proposal && inside) proposal.reset();
        if (!proposal && nouns && capitalised) {
          if (auto asTyped = spellingSuggestion(word, language)) {
            const std::u16string lowered = unicode::toLower(*asTyped);
            noun = lowered != *asTyped && !isKnownWord(lowered, language);
            if (noun) proposal = lowered;
          }
        }
        if (!proposal || (inside && !noun)) return std::nullopt;
        // Only into a word in common use.
        if (auto f = frequency(*proposal, language);
            f && *f < kRepairTarget && !LanguageDetector::words(language).contains(*proposal))
          return std::nullopt;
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
  return spellChecker_.likelyCorrection(word, *identifier);
}

}  // namespace kavrin

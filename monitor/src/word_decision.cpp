// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/word_decision.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/language_table.h"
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
// What an everyday word counts as at least, per million.
constexpr double kEverydayUse = 100.0;

// The commonest words of everyday speech, which documentation rarely uses ("ты", "руку"),
// from the language table.
const std::unordered_set<std::u16string>& everydayWords(KeyboardLanguage language) {
  static const auto lists = [] {
    std::array<std::unordered_set<std::u16string>, kAllKeyboardLanguages.size()> out;
    for (const LanguageInfo& row : languageTable()) {
      std::string_view list = row.everydayWords;
      auto& words = out[static_cast<std::size_t>(row.language)];
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (!item.empty()) words.insert(unicode::fromUtf8(item));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
      }
    }
    return out;
  }();
  return lists[static_cast<std::size_t>(language)];
}

// The word of one letter a lower-case letter is in the language, with its case ("i" is
// "I" in English); none when it is no word there.
std::optional<char16_t> oneLetterWord(char16_t c, KeyboardLanguage language) {
  const std::u16string_view words = languageInfo(language).oneLetterWords;
  if (words.find(c) != std::u16string_view::npos) return c;
  const std::u16string upper = unicode::toUpper(std::u16string(1, c));
  if (upper.size() == 1 && words.find(upper[0]) != std::u16string_view::npos) return upper[0];
  return std::nullopt;
}

bool isOneLetterWord(char16_t c, KeyboardLanguage language) {
  return oneLetterWord(c, language).has_value();
}

// The ends of a sentence.
bool endsSentence(char16_t c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026';
}

std::u16string_view withoutMarks(std::u16string_view token, std::size_t* lead = nullptr) {
  const std::u16string& closing = WordResolver::closingPunctuation();
  std::size_t start = 0;
  while (start < token.size() &&
         (KeyboardWordEdit::openingMarks.find(token[start]) != std::u16string::npos ||
          token[start] == u'\'' || token[start] == u'\u2018'))
    ++start;
  token.remove_prefix(start);
  while (!token.empty() && (closing.find(token.back()) != std::u16string::npos ||
                            token.back() == u'"' || token.back() == u'\''))
    token.remove_suffix(1);
  if (lead) *lead = start;
  return token;
}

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
  std::optional<double> f = spellChecker_.frequency(word, *identifier);
  if (f && *f < kEverydayUse) {
    const auto& everyday = everydayWords(language);
    if (!everyday.empty() && everyday.contains(unicode::toLower(word))) f = kEverydayUse;
  }
  return f;
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages) {
  return isPlausibleWord(word, language, languages, false);
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages, bool quoted) {
  return isPlausibleWord(word, language, languages, quoted, std::nullopt);
}

bool WordDecision::isWordOf(std::u16string_view word, KeyboardLanguage language,
                            const CustomWords& personal) {
  if (word.empty()) return false;
  const std::u16string w(word);
  if (auto it = personal.find(language); it != personal.end() && it->second.contains(w))
    return true;
  if (LanguageDetector::words(language).contains(w)) return true;
  if (word.size() == 1) return isOneLetterWord(word[0], language);
  const auto& everyday = everydayWords(language);
  if (everyday.contains(w)) return true;
  const std::optional<double> used = frequency(word, language);
  // Two or three letters read some word of almost any dictionary: they must be in use.
  if (letterCount(word) <= kShort) return used ? *used >= kCommonUse : isKnownWord(word, language);
  if (used && *used >= kAttested) return true;
  return isKnownWord(word, language);
}

bool WordDecision::isPlausibleWord(std::u16string_view word, KeyboardLanguage language,
                                   const LanguageSet& languages, bool quoted,
                                   std::optional<KeyboardLanguage> sentence) {
  // An opening quotation mark typed before a word ("\"At", read from its key as "'at"): the
  // word is what counts.
  if (!quoted && word.size() > 2 &&
      (word[0] == u'"' || word[0] == u'\'' || word[0] == u'\u201C' || word[0] == u'\u00AB' ||
       word[0] == u'(') &&
      lettersThenClosing(word.substr(1)))
    return isPlausibleWord(word.substr(1), language, languages, quoted, sentence);
  const std::optional<double> own = frequency(word, language);
  const LanguageDetector keys;
  // The same keys read in another language, or none.
  auto readingIn = [&](KeyboardLanguage other) -> std::optional<std::u16string> {
    auto presses = keys.physicalPresses(word, language);
    if (!presses) return std::nullopt;
    std::vector<std::uint16_t> codes;
    codes.reserve(presses->size());
    for (const PhysicalKeyPress& p : *presses) codes.push_back(p.keyCode);
    return keys.word(codes, other);
  };
  if (sentence && *sentence == language) {
    // A word of the sentence's own language: known is enough.
    if (lettersThenClosing(word) && (isKnownWord(word, language) || (own && *own >= kAttested)))
      return true;
  } else if (sentence && !quoted && languages.contains(*sentence)) {
    // Typed with the layout of another language than the sentence's: the keys mean a word
    // of the sentence's language when they make one.
    if (auto reading = readingIn(*sentence)) {
      const std::u16string_view core = withoutMarks(*reading);
      if (!core.empty() && letterCount(core) == core.size() &&
          (core.size() == reading->size() || letterCount(*reading) == reading->size() ||
           core.size() >= 2) &&
          (isWordOf(core, *sentence, {}) ||
           (core.size() > kAbbreviation && isKnownWord(core, *sentence))))
        return false;
    }
  }
  if (!quoted && sentence != language && !lettersThenClosing(word)) {
    // Punctuation keys inside or at the end of a reading that another layout reads as a
    // word of letters only ("gm." is "пью", "ve;" is "муж"): the word wins unless what is
    // left of the reading is itself a word in common use ("it." is not "шею").
    const std::u16string_view core = withoutMarks(word);
    const double coreUse = core.empty() || letterCount(core) != core.size()
                               ? 0.0
                               : frequency(core, language).value_or(0.0);
    for (KeyboardLanguage other : languages) {
      if (other == language) continue;
      auto reading = readingIn(other);
      if (!reading || reading->size() < 2 || letterCount(*reading) != reading->size()) continue;
      if (!isKnownWord(*reading, other) && !isWordOf(*reading, other, {})) continue;
      if (coreUse < kCommonUse || coreUse < frequency(*reading, other).value_or(0.0)) return false;
    }
  }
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
  return validator(languages, current, std::nullopt);
}

WordValidator WordDecision::validator(const LanguageSet& languages, KeyboardLanguage current,
                                      std::optional<KeyboardLanguage> sentence) {
  return [this, languages, current, sentence](std::u16string_view word, KeyboardLanguage language) {
    return isPlausibleWord(word, language, languages, language != current, sentence);
  };
}

std::optional<WordResolution> WordDecision::resolve(std::u16string_view word,
                                                    KeyboardLanguage current,
                                                    const LanguageSet& languages,
                                                    const CustomWords& personal) {
  return resolveInSentence(word, current, languages, personal, std::nullopt);
}

std::optional<WordResolution> WordDecision::resolve(
    std::u16string_view word, KeyboardLanguage current, const LanguageSet& languages,
    const CustomWords& personal, std::u16string_view before, bool beforeStartsDocument) {
  return resolveInSentence(word, current, languages, personal,
                           sentenceLanguage(before, beforeStartsDocument, languages, personal));
}

std::optional<KeyboardLanguage> WordDecision::sentenceLanguage(std::u16string_view before,
                                                               bool beforeStartsDocument,
                                                               const LanguageSet& languages,
                                                               const CustomWords& personal) {
  std::array<int, kAllKeyboardLanguages.size()> votes{};
  const LanguageDetector keys;
  std::size_t end = before.size();
  while (end > 0) {
    while (end > 0 && unicode::isWhiteSpace(before[end - 1])) {
      const char16_t c = before[end - 1];
      if (c == u'\n' || c == u'\r' || c == u'\u2029') {
        end = 0;
        break;
      }
      --end;
    }
    if (end == 0) break;
    std::size_t start = end;
    while (start > 0 && !unicode::isWhiteSpace(before[start - 1])) --start;
    const std::u16string_view token = before.substr(start, end - start);
    // The previous sentence ends here; a word cut off by the start of what was read says
    // nothing.
    if (endsSentence(token.back()) && end != before.size()) break;
    if (start == 0 && !beforeStartsDocument) break;
    end = start;
    if (endsSentence(token.back())) break;
    const std::u16string_view core = withoutMarks(token);
    if (core.empty() || letterCount(core) != core.size()) continue;
    const std::u16string lower = unicode::toLower(core);
    for (KeyboardLanguage language : languages) {
      if (!keys.physicalPresses(lower, language)) continue;
      if (isWordOf(lower, language, personal)) ++votes[static_cast<std::size_t>(language)];
    }
  }
  std::optional<KeyboardLanguage> best;
  int most = 0;
  bool tie = false;
  for (KeyboardLanguage language : kAllKeyboardLanguages) {
    const int v = votes[static_cast<std::size_t>(language)];
    if (v > most) {
      most = v;
      best = language;
      tie = false;
    } else if (v == most && v > 0) {
      tie = true;
    }
  }
  if (tie) return std::nullopt;
  return best;
}

std::optional<WordResolution> WordDecision::resolveInSentence(
    std::u16string_view word, KeyboardLanguage current, const LanguageSet& languages,
    const CustomWords& personal, std::optional<KeyboardLanguage> sentence) {
  // The quotation mark of the Russian-style layouts is Shift+2, "@" on the US layout: a
  // word of theirs typed with the US layout opens its quotation with it ("@Ytn" is
  // "\"Нет").
  if (languageInfo(current).punctuation == PunctuationKeys::us && word.size() > 2 &&
      word[0] == u'@' && word[1] != u'@') {
    auto quoted = resolveInSentence(word.substr(1), current, languages, personal, sentence);
    if (quoted && quoted->corrected &&
        languageInfo(quoted->language).punctuation == PunctuationKeys::russian) {
      quoted->text.insert(0, u"\"");
      quoted->original = std::u16string(word);
      return quoted;
    }
  }
  const LanguageDetector keys;
  std::size_t lead = 0;
  const std::u16string_view core = withoutMarks(word, &lead);
  const std::u16string_view head = word.substr(0, lead);
  const std::u16string_view tail = word.substr(lead + core.size());
  const auto personalWord = [&](std::u16string_view w, KeyboardLanguage language) {
    const auto it = personal.find(language);
    return it != personal.end() && it->second.contains(unicode::toLower(w));
  };
  auto resolution = WordResolver::resolve(word, current, languages, personal,
                                          validator(languages, current, sentence));
  // A built-in word of the layout's language outranks any dictionary word read from the
  // same keys: inside a sentence of another language, the word of that language the keys
  // read is weighed as the user's own ("here" in a Russian sentence is "руку").
  if (!(resolution && resolution->corrected) && sentence && *sentence != current &&
      languages.contains(*sentence) && core.size() > kAbbreviation &&
      letterCount(core) == core.size() && !isShortCapitals(core) && !personalWord(core, current) &&
      LanguageDetector::words(current).contains(unicode::toLower(core))) {
    if (auto presses = keys.physicalPresses(core, current)) {
      std::vector<std::uint16_t> codes;
      for (const PhysicalKeyPress& p : *presses) codes.push_back(p.keyCode);
      if (auto reading = keys.word(codes, *sentence); reading &&
                                                      letterCount(*reading) == reading->size() &&
                                                      isWordOf(*reading, *sentence, personal)) {
        CustomWords weighed = personal;
        weighed[*sentence].insert(*reading);
        if (auto r = WordResolver::resolve(word, current, languages, weighed,
                                           validator(languages, current, sentence));
            r && r->corrected && r->language == *sentence)
          resolution = std::move(r);
      }
    }
  }
  const bool whole = resolution && resolution->corrected;
  // One letter, in a sentence of another language: its word of one letter ("z" is "я").
  if (!whole && sentence && *sentence != current && languages.contains(*sentence) &&
      core.size() == 1 && unicode::isAlphabetic(core[0]) && !personalWord(core, current)) {
    if (auto presses = keys.physicalPresses(core, current)) {
      if (auto c = keys.character((*presses)[0].keyCode, *sentence);
          c && isOneLetterWord(*c, *sentence)) {
        std::u16string text(head);
        // A word written in capitals ("I") keeps them; the others take the case typed.
        const char16_t written = *oneLetterWord(*c, *sentence);
        text += written != *c ? std::u16string(1, written)
                              : WordResolver::applyingCase(std::u16string(1, *c), *presses);
        text += tail;
        return WordResolution{std::move(text), std::u16string(word), *sentence, true};
      }
    }
  }
  // A hyphenated word is one word: its parts are read together ("rnj-nj" is "кто-то").
  if (!whole && core.find(u'-') != std::u16string_view::npos && core.front() != u'-' &&
      core.back() != u'-' && letterCount(core) + 3 >= core.size()) {
    std::vector<std::u16string_view> parts;
    for (std::size_t from = 0;;) {
      const std::size_t dash = core.find(u'-', from);
      parts.push_back(core.substr(from, dash - from));
      if (dash == std::u16string_view::npos) break;
      from = dash + 1;
    }
    const auto allWords = [&](const std::vector<std::u16string>& ps, KeyboardLanguage language,
                              bool quoted) {
      for (const auto& p : ps)
        if (p.empty() || !isPlausibleWord(p, language, languages, quoted, sentence)) return false;
      return true;
    };
    std::vector<std::u16string> typed;
    bool typeable = true;
    for (auto p : parts) {
      typed.push_back(unicode::toLower(p));
      typeable = typeable && !p.empty() && keys.physicalPresses(p, current).has_value();
    }
    // A dictionary accepts a hyphenated word when it accepts its parts: the parts decide.
    if (typeable && !personalWord(core, current) && !allWords(typed, current, false)) {
      for (KeyboardLanguage other : languages) {
        if (other == current) continue;
        std::u16string joined;
        std::u16string joinedLower;
        std::vector<std::u16string> read;
        bool ok = true;
        for (std::size_t i = 0; i < parts.size() && ok; ++i) {
          auto presses = keys.physicalPresses(parts[i], current);
          std::vector<std::uint16_t> codes;
          for (const PhysicalKeyPress& p : *presses) codes.push_back(p.keyCode);
          auto reading = keys.word(codes, other);
          ok = reading && letterCount(*reading) == reading->size();
          if (!ok) break;
          if (i > 0) {
            joined += u'-';
            joinedLower += u'-';
          }
          joined += WordResolver::applyingCase(*reading, *presses);
          joinedLower += *reading;
          read.push_back(*reading);
        }
        if (!ok) continue;
        if (isKnownWord(joinedLower, other) || allWords(read, other, true)) {
          return WordResolution{std::u16string(head) + joined + std::u16string(tail),
                                std::u16string(word), other, true};
        }
      }
    }
  }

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

std::optional<WordDecision::EarlierWords> WordDecision::earlierWords(
    std::u16string_view before, bool beforeStartsDocument, KeyboardLanguage current,
    const WordResolution& decided, const LanguageSet& languages, const CustomWords& personal) {
  // The words before change into the language of the word: the one it was corrected to,
  // typed with the same layout; or, for a word left alone, its own, when they were typed
  // with another layout before it was switched ("Ш think" is "I think").
  const KeyboardLanguage target = decided.corrected ? decided.language : current;
  if (decided.corrected && decided.language == current) return std::nullopt;
  const LanguageDetector keys;
  if (!decided.corrected) {
    const std::u16string_view core = withoutMarks(decided.original);
    if (core.size() < 2 || letterCount(core) != core.size() ||
        !isWordOf(unicode::toLower(core), current, personal))
      return std::nullopt;
  }
  // The layout a word before was typed with.
  const auto layoutOf = [&](std::u16string_view core) -> std::optional<KeyboardLanguage> {
    if (decided.corrected) return current;
    for (KeyboardLanguage language : languages) {
      if (language != current && keys.physicalPresses(core, language)) return language;
    }
    return std::nullopt;
  };
  constexpr int kMostWords = 2;
  std::size_t start = before.size();
  std::vector<std::pair<std::size_t, std::u16string>> changed;  // start of each, its text
  std::vector<std::size_t> ends;
  for (int n = 0; n < kMostWords; ++n) {
    std::size_t end = start;
    // Words of one line, apart by spaces.
    while (end > 0 && (before[end - 1] == u' ' || before[end - 1] == u'\u00A0')) --end;
    if (end == start || end == 0) break;
    std::size_t b = end;
    while (b > 0 && !unicode::isWhiteSpace(before[b - 1])) --b;
    if (b == 0 && !beforeStartsDocument) break;
    const std::u16string_view token = before.substr(b, end - b);
    if (endsSentence(token.back())) break;
    const std::u16string_view core = withoutMarks(token);
    if (core.empty() || letterCount(core) > kShort) break;
    // Typed with the layout of the word when it was corrected; with another one (the
    // layout was switched after them) when it was not.
    if (!decided.corrected && keys.physicalPresses(core, current)) break;
    const std::optional<KeyboardLanguage> layout = layoutOf(core);
    if (!layout) break;
    auto r = resolveInSentence(token, *layout, languages, personal, target);
    if (!r || !r->corrected || r->language != target) break;
    changed.emplace_back(b, r->text);
    ends.push_back(end);
    start = b;
  }
  if (changed.empty()) return std::nullopt;
  EarlierWords out;
  out.start = start;
  out.original = std::u16string(before.substr(start));
  // Rebuilt from the left: each word's new text, then what followed it as typed.
  for (std::size_t i = changed.size(); i-- > 0;) {
    out.replacement += changed[i].second;
    const std::size_t next = i == 0 ? before.size() : changed[i - 1].first;
    out.replacement += before.substr(ends[i], next - ends[i]);
  }
  return out;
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

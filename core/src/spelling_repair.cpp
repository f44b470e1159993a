// SPDX-License-Identifier: GPL-3.0-or-later
// Single-edit spelling repair: the dictionary proposes, this decides whether the proposal
// is close enough and ordinary enough to replace what the user typed.
#include "kavrin/core/spelling_repair.h"

#include <vector>

#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

constexpr std::size_t kMinCharacters = 4;
constexpr std::size_t kMaxCharacters = 32;

bool isLetter(std::u16string_view ch) {
  return unicode::isAlphabetic(unicode::firstCodePoint(ch));
}

// A single lower-case code point, or a cased cluster that lower-casing keeps.
bool isLowercaseCharacter(std::u16string_view ch) {
  const std::u32string cps = unicode::codePoints(ch);
  if (cps.size() == 1) return unicode::isLowercase(cps[0]);
  return unicode::toLower(ch) == ch && unicode::toUpper(ch) != ch;
}

bool inAlphabet(std::u16string_view ch, KeyboardLanguage language) {
  // One code point, and every letter of every alphabet is a single unit.
  return ch.size() == 1 && languageInfo(language).alphabet.find(ch[0]) != std::u16string_view::npos;
}

// A repair is defined only where the language table switches it on (Spanish has none: on
// running Spanish text too many words were changed that stood as they had been typed).
bool repairable(KeyboardLanguage language) {
  return languageInfo(language).spellingRepair;
}

std::vector<std::u16string> canonicalCharacters(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::u16string_view ch : unicode::graphemes(text)) out.push_back(unicode::nfc(ch));
  return out;
}

}  // namespace

bool SpellingRepair::isSingleEdit(std::u16string_view a, std::u16string_view b) {
  const std::vector<std::u16string> ca = canonicalCharacters(a);
  const std::vector<std::u16string> cb = canonicalCharacters(b);
  // On equal length the shorter is b.
  const bool bShorter = cb.size() <= ca.size();
  const std::vector<std::u16string>& s = bShorter ? cb : ca;
  const std::vector<std::u16string>& l = bShorter ? ca : cb;

  if (s.size() == l.size()) {
    std::vector<std::size_t> diff;
    for (std::size_t i = 0; i < s.size() && diff.size() <= 2; ++i)
      if (s[i] != l[i]) diff.push_back(i);
    if (diff.size() == 1) return true;
    return diff.size() == 2 && diff[1] == diff[0] + 1 && s[diff[0]] == l[diff[1]] &&
           s[diff[1]] == l[diff[0]];
  }
  if (l.size() != s.size() + 1) return false;
  std::size_t p = 0;
  while (p < s.size() && s[p] == l[p]) ++p;
  for (std::size_t i = p; i < s.size(); ++i)
    if (l[i + 1] != s[i]) return false;
  return true;
}

std::optional<std::u16string> SpellingRepair::corrected(
    std::u16string_view word, KeyboardLanguage language,
    const std::set<std::u16string>& protectedWords, const Suggest& suggest) {
  // Cheap bound before segmenting: a cluster holds at least one unit.
  if (word.size() < kMinCharacters) return std::nullopt;
  const auto characters = unicode::graphemes(word);
  if (characters.size() < kMinCharacters || characters.size() > kMaxCharacters) return std::nullopt;
  for (std::u16string_view ch : characters)
    if (!isLetter(ch)) return std::nullopt;
  for (std::size_t i = 1; i < characters.size(); ++i)
    if (!isLowercaseCharacter(characters[i])) return std::nullopt;

  const std::u16string w = unicode::toLower(word);
  if (protectedWords.contains(w)) return std::nullopt;
  // Without an alphabet no proposal could pass, so the dictionary is not even asked.
  if (!repairable(language)) return std::nullopt;

  std::u16string s;
  if (language == KeyboardLanguage::russian && w == u"курицой") {
    s = u"курицей";
  } else {
    if (!suggest) return std::nullopt;
    std::optional<std::u16string> proposal = suggest(w);
    if (!proposal) return std::nullopt;
    s = std::move(*proposal);
  }
  if (s == w) return std::nullopt;
  if (unicode::toLower(s) != s) return std::nullopt;
  const auto proposed = unicode::graphemes(s);
  for (std::u16string_view ch : proposed)
    if (!inAlphabet(ch, language)) return std::nullopt;
  if (!isSingleEdit(w, s)) return std::nullopt;

  if (unicode::isUppercaseCharacter(characters.front())) {
    std::u16string out = unicode::toUpper(proposed.front());
    out.append(std::u16string_view(s).substr(proposed.front().size()));
    return out;
  }
  return s;
}

}  // namespace kavrin

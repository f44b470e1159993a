// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/single_edit_corrector.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <tuple>
#include <unordered_set>

#include "kavrin/core/language_table.h"

namespace kavrin::linux_desktop {

namespace {

// Looks for the word a misspelt one was meant to be by trying spellings one keystroke away: two
// letters swapped, one removed, one added or one replaced. search() lowers the word unless its
// capitals are mixed, files the edits in tiers from likely to unlikely slips, then spells them
// out, restores the typed capitals and asks the caller's check. Without a score the first accepted
// candidate in tier order wins; with one, candidates are weighed by frequency and tier and sorted
// before they are checked. The constructor builds the map of neighbouring keys that the tiering
// reads.
enum class CasePattern { lower, capitalised, upper, mixed };

// The order of the tests settles the overlaps. "Hello" has no capital after the first letter, so
// it is capitalised; "HELO" fails that and has no small letter, so it is upper; "iPhone" is mixed.
// An empty word returns at the first test, before word[0] is read.
CasePattern casePattern(std::u32string_view word) {
  bool anyUpper = false, anyLower = false, restLower = true;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const bool upper = u_isUUppercase(static_cast<UChar32>(word[i]));
    const bool lower = u_isULowercase(static_cast<UChar32>(word[i]));
    anyUpper |= upper;
    anyLower |= lower;
    if (i > 0 && upper) restLower = false;
  }
  if (!anyUpper) return CasePattern::lower;
  if (restLower && u_isUUppercase(static_cast<UChar32>(word[0]))) {
    // A single capital letter is both capitalised and upper case; either reads the same.
    return CasePattern::capitalised;
  }
  if (!anyLower) return CasePattern::upper;
  return CasePattern::mixed;
}

char32_t lower(char32_t c) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}
char32_t upper(char32_t c) {
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

void applyPattern(std::u32string& text, CasePattern pattern) {
  switch (pattern) {
    case CasePattern::lower:
    case CasePattern::mixed:
      return;
    case CasePattern::capitalised:
      if (!text.empty()) text[0] = upper(text[0]);
      return;
    case CasePattern::upper:
      for (auto& c : text) c = upper(c);
      return;
  }
}

enum class EditKind : std::uint8_t { swap, deletion, insertion, substitution };

// One candidate, as the edit that makes it, and where it stands in the order.
struct Edit {
  std::uint32_t rank;     // alphabet position of the new letter (0 when there is none)
  std::uint32_t fromEnd;  // distance of the edit from the word's end
  EditKind kind;
  std::uint32_t position;
  char32_t letter;

  // Position is left out because fromEnd already fixes it for a given word. Within a tier the
  // letter's place in the alphabet counts first, then edits nearer the word's end.
  bool operator<(const Edit& other) const {
    return std::tie(rank, fromEnd, kind, letter) <
           std::tie(other.rank, other.fromEnd, other.kind, other.letter);
  }
};

constexpr std::size_t kTiers = 7;  // doubled: edits of the first letter come after all others

}  // namespace

SingleEditCorrector::SingleEditCorrector(std::u32string alphabet,
                                         std::vector<std::u32string> keyboardRows,
                                         std::vector<std::u32string> confusable)
    : alphabet_(std::move(alphabet)), confusable_(std::move(confusable)) {
  // Rows are staggered like a real keyboard: besides its row neighbours, key i of a row
  // touches keys i and i + 1 of the row above it.
  auto link = [this](char32_t a, char32_t b) {
    neighbours_[a].push_back(b);
    neighbours_[b].push_back(a);
  };
  for (std::size_t r = 0; r < keyboardRows.size(); ++r) {
    const auto& row = keyboardRows[r];
    for (std::size_t i = 0; i + 1 < row.size(); ++i) link(row[i], row[i + 1]);
    if (r + 1 < keyboardRows.size()) {
      const auto& below = keyboardRows[r + 1];
      for (std::size_t i = 0; i < below.size(); ++i) {
        // With the rows "qwertyuiop" and "asdfghjkl", "a" is linked to "q" and "w", and "s" to "w"
        // and "e". When the lower row is the longer one, its extra keys get no link upwards.
        if (i < row.size()) link(below[i], row[i]);
        if (i + 1 < row.size()) link(below[i], row[i + 1]);
      }
    }
  }
}

bool SingleEditCorrector::areNeighbours(char32_t a, char32_t b) const {
  auto it = neighbours_.find(a);
  return it != neighbours_.end() && it->second.find(b) != std::u32string::npos;
}

bool SingleEditCorrector::areConfusable(char32_t a, char32_t b) const {
  for (const auto& group : confusable_) {
    if (group.find(a) != std::u32string::npos && group.find(b) != std::u32string::npos) {
      return true;
    }
  }
  return false;
}

std::optional<std::u32string> SingleEditCorrector::correct(std::u32string_view word,
                                                           const Check& check,
                                                           const Filter& filter) const {
  return search(word, check, nullptr, filter, 0);
}

std::optional<std::u32string> SingleEditCorrector::mostLikely(std::u32string_view word,
                                                              const Check& check,
                                                              const Score& score,
                                                              const Filter& filter,
                                                              double minimumScore) const {
  // An unset score must become a null pointer, or search() would call it. The result is then the
  // same as from correct().
  return search(word, check, score ? &score : nullptr, filter, minimumScore);
}

std::optional<std::u32string> SingleEditCorrector::search(std::u32string_view word,
                                                          const Check& check, const Score* score,
                                                          const Filter& filter,
                                                          double minimumScore) const {
  if (word.empty() || word.size() > kMaximumLength) return std::nullopt;
  const CasePattern pattern = casePattern(word);
  std::u32string base(word);
  if (pattern != CasePattern::mixed) {
    for (auto& c : base) c = lower(c);
  }
  const std::size_t n = base.size();
  std::u32string lowerBase = base;
  if (pattern == CasePattern::mixed) {
    for (auto& c : lowerBase) c = lower(c);
  }
  // Positions outside the filter's window cannot give a word: no edit is made there.
  std::ptrdiff_t first = 0, last = static_cast<std::ptrdiff_t>(n);
  // The window is inclusive and may reach past the word on either side. If first is greater than
  // last, no edit is made. Without a window the whole word is open, including position n, where a
  // letter can be appended.
  if (filter.editWindow) {
    if (auto window = filter.editWindow(lowerBase)) std::tie(first, last) = *window;
  }
  auto changes = [&](std::size_t i) {
    const auto p = static_cast<std::ptrdiff_t>(i);
    return p >= first && p <= last;
  };

  // Candidates are kept as edits and spelled out only when their turn comes.
  std::array<std::vector<Edit>, 2 * kTiers> tiers;
  // Tiers from 0 up: swaps; a doubled letter removed or a letter doubled; a near letter as
  // replacement; a letter removed beside a neighbouring key; other insertions; other replacements;
  // other removals. The first-letter forms of tiers 1 to 6 sit seven places later.
  auto add = [&](std::size_t tier, std::size_t rank, std::size_t position, EditKind kind,
                 char32_t letter) {
    tiers[tier].push_back({static_cast<std::uint32_t>(rank),
                           static_cast<std::uint32_t>(n - std::min(position, n)), kind,
                           static_cast<std::uint32_t>(position), letter});
  };

  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Swapping two equal letters would give the word itself. It is enough that one of the two
    // places lies in the window.
    if (base[i] != base[i + 1] && (changes(i) || changes(i + 1))) add(0, 0, i, EditKind::swap, 0);
  }
  // The first letter is rarely the one mistyped: edits there (other than a swap) come
  // after every edit elsewhere.
  auto at = [](std::size_t i, std::size_t tier) { return i == 0 ? tier + kTiers : tier; };
  if (n > 1) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!changes(i)) continue;
      const char32_t c = base[i];
      const bool doubled = (i > 0 && base[i - 1] == c) || (i + 1 < n && base[i + 1] == c);
      const bool besideNeighbour =
          (i > 0 && areNeighbours(c, base[i - 1])) || (i + 1 < n && areNeighbours(c, base[i + 1]));
      add(at(i, doubled ? 1 : besideNeighbour ? 3 : 6), 0, i, EditKind::deletion, 0);
    }
  }
  for (std::size_t i = 0; i <= n; ++i) {
    // The new letter falls between i - 1 and i, so either place being in the window is enough.
    if (!changes(i) && !(i > 0 && changes(i - 1))) continue;
    for (std::size_t r = 0; r < alphabet_.size(); ++r) {
      const char32_t c = alphabet_[r];
      // For "helo" and the alphabet a to z, an "l" before or after the "l" is a doubling and
      // spells "hello"; `tried` drops the repeat later. By rank, tier 1 then gives "heelo" (4),
      // "hhelo" (7), "hello" (11) and "heloo" (14).
      const bool doubling = (i > 0 && base[i - 1] == c) || (i < n && base[i] == c);
      add(at(i, doubling ? 1 : 4), r, i, EditKind::insertion, c);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (!changes(i)) continue;
    for (std::size_t r = 0; r < alphabet_.size(); ++r) {
      const char32_t c = alphabet_[r];
      if (c == base[i]) continue;
      const bool near = areNeighbours(base[i], c) || areConfusable(base[i], c);
      add(at(i, near ? 2 : 5), r, i, EditKind::substitution, c);
    }
  }

  // How much likelier a slip of each tier is than an arbitrary one, for the weighing by
  // frequency: swaps and doubled letters are the commonest slips, then neighbouring keys.
  static constexpr std::array<double, kTiers> kTierWeight = {1.0, 1.0, 0.4, 0.4, 0.4, 0.01, 0.01};
  struct Scored {
    double weight;
    std::size_t order;
    std::u32string text;
  };
  std::vector<Scored> scored;
  std::unordered_set<std::u32string> tried;
  std::u32string text;
  text.reserve(n + 1);
  for (std::size_t t = 0; t < tiers.size(); ++t) {
    auto& tier = tiers[t];
    std::sort(tier.begin(), tier.end());
    for (const Edit& edit : tier) {
      text.assign(base);
      switch (edit.kind) {
        case EditKind::swap:
          std::swap(text[edit.position], text[edit.position + 1]);
          break;
        case EditKind::deletion:
          text.erase(edit.position, 1);
          break;
        case EditKind::insertion:
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(edit.position), edit.letter);
          break;
        case EditKind::substitution:
          text[edit.position] = edit.letter;
          break;
      }
      // The filter gets lower case in both branches: outside a mixed word the text is still
      // lowered here, since applyPattern() has not run yet.
      if (filter.mayBeWord) {
        if (pattern == CasePattern::mixed) {
          std::u32string lowered = text;
          for (auto& c : lowered) c = lower(c);
          if (!filter.mayBeWord(lowered)) continue;
        } else if (!filter.mayBeWord(text)) {
          continue;
        }
      }
      if (score != nullptr) {
        std::u32string lowered = text;
        if (pattern == CasePattern::mixed)
          for (auto& c : lowered) c = lower(c);
        const double frequency = (*score)(lowered);
        applyPattern(text, pattern);
        // A candidate can turn back into the typed word: where the alphabet has "ı", "HIT" is
        // edited as "hit", and "hıt" in capitals is "HIT" again. A text met twice keeps the weight
        // of its earlier tier.
        if (frequency <= 0 || text == word || !tried.insert(text).second) continue;
        // t % kTiers leads a first-letter tier back to its plain one. A near replacement with
        // frequency 50 weighs 50 * 0.4 = 20 inside the word, but 2 at its first letter.
        const double weight = kTierWeight[t % kTiers] * (t >= kTiers ? 0.1 : 1.0);
        if (frequency * weight < minimumScore) continue;
        scored.push_back({frequency * weight, scored.size(), text});
        continue;
      }
      applyPattern(text, pattern);
      if (text == word) continue;
      if (!tried.insert(text).second) continue;
      if (check(text)) return text;
    }
  }
  // Equal weights fall back on the order in which they were found, which std::sort alone does not
  // keep.
  std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.order < b.order;
  });
  for (const Scored& candidate : scored)
    if (check(candidate.text)) return candidate.text;
  return std::nullopt;
}

std::vector<std::u32string> confusableLettersFor(std::string_view dictionaryIdentifier) {
  const LanguageInfo* row = languageInfoForDictionary(dictionaryIdentifier);
  if (!row) return {};
  return {row->confusableLetters.begin(), row->confusableLetters.end()};
}

// The constructor takes each next row as the one below, so the order of the rows matters. An
// unknown dictionary gives no rows, and then no two keys are neighbours.
std::vector<std::u32string> keyboardRowsFor(std::string_view dictionaryIdentifier) {
  const LanguageInfo* row = languageInfoForDictionary(dictionaryIdentifier);
  if (!row) return {};
  return {row->rows.begin(), row->rows.end()};
}

}  // namespace kavrin::linux_desktop

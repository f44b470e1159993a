// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrin::linux_desktop {

// Finds the most plausible correction of a word that is exactly one keystroke away,
// asking a fast word check for every candidate. Hunspell's own suggestion search is far
// too slow to run while a boundary key is held, and the caller only ever accepts a
// single edit anyway, so the candidates are generated here and only checked by the
// dictionary.
//
// Candidates are the deletions, insertions (letters of the language's alphabet),
// substitutions and adjacent transpositions of the word's lower-case form; each one is
// given the case pattern of the word (all lower, capitalised, all upper) before it is
// checked, so "Helo" is answered with "Hello". Candidates are tried in order of
// plausibility and the first one the dictionary accepts wins:
//
//   0. two neighbouring letters swapped                   ("teh"    -> "the")
//   1. a doubled letter typed once, or a letter typed twice ("helo", "helllo" -> "hello")
//   2. a letter replaced by a keyboard neighbour, or by a letter the language's
//      spelling often confuses with it (Russian о/а, е/и) ("hrllo"  -> "hello")
//   3. an extra letter beside its keyboard neighbour       ("hellpo" -> "hello")
//   4. any other missing letter                           ("hllo"   -> "hello")
//   5. any other replaced letter                          ("hallo"  -> "hello" if nothing above
//   fits)
//   6. any other extra letter
//   7-13. the same tiers for an edit of the first letter (other than a swap): slips there
//      are rare, so "превет" is "привет", not "ревет".
//
// Within a tier, a candidate whose new letter comes earlier in the alphabet's frequency
// order (the dictionary's TRY line) goes first, then the edit nearer the word's end,
// then swap, deletion, insertion, substitution in that order, then the letter's code
// point, so the answer never depends on hash or iteration order (nor on timing).
// (No word-frequency list is installed with the dictionaries, so letters stand in.)
class SingleEditCorrector {
 public:
  // Asked with a candidate in the word's case pattern; true when the dictionary knows it.
  using Check = std::function<bool(const std::u32string&)>;

  // `alphabet`: lower-case letters, most frequent first. `keyboardRows`: the letter rows
  // of the language's usual layout, top row first, for the neighbour tiers (may be empty).
  // `confusable`: groups of letters the language's spelling mixes up (may be empty).
  SingleEditCorrector(std::u32string alphabet, std::vector<std::u32string> keyboardRows,
                      std::vector<std::u32string> confusable = {});

  // The best single-edit correction of `word`, or none. Words longer than
  // kMaximumLength code points are not searched.
  // A cheap pre-check of the dictionary, on lower-case candidates (both parts optional).
  struct Filter {
    // False: the candidate is certainly not a word.
    Check mayBeWord;
    // For the lower-case word: the inclusive range of positions a single edit must touch
    // (an insertion just after it included); none when it may fall anywhere.
    std::function<std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>>(const std::u32string&)>
        editWindow;
  };

  std::optional<std::u32string> correct(std::u32string_view word, const Check& check,
                                        const Filter& filter = {}) const;

  // How common a lower-case candidate is in running text (0: not known to be used).
  using Score = std::function<double(const std::u32string&)>;
  // The correction a writer most likely meant: among the candidates with a score above 0,
  // the one whose score, weighed by how plausible its kind of slip is (the tiers above),
  // is highest and which the dictionary accepts. None when no candidate has a score, so a
  // word is never "corrected" into one nobody uses.
  // Candidates whose weighed score stays below `minimumScore` are not considered.
  std::optional<std::u32string> mostLikely(std::u32string_view word, const Check& check,
                                           const Score& score, const Filter& filter = {},
                                           double minimumScore = 0) const;

  bool areNeighbours(char32_t a, char32_t b) const;
  bool areConfusable(char32_t a, char32_t b) const;

  static constexpr std::size_t kMaximumLength = 48;

 private:
  std::optional<std::u32string> search(std::u32string_view word, const Check& check,
                                       const Score* score, const Filter& filter,
                                       double minimumScore) const;

  std::u32string alphabet_;
  std::unordered_map<char32_t, std::u32string> neighbours_;
  std::vector<std::u32string> confusable_;
};

// The letter rows of the usual keyboard layout for a dictionary identifier ("en_US",
// "ru_RU", "de", ...); empty for a language without a known layout.
std::vector<std::u32string> keyboardRowsFor(std::string_view dictionaryIdentifier);
// Groups of letters the spelling of that language often confuses; empty when none known.
std::vector<std::u32string> confusableLettersFor(std::string_view dictionaryIdentifier);

}  // namespace kavrin::linux_desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kavrin::linux_desktop {

// Every run of four letters (word-start and word-end marks included) of every word form a Hunspell
// dictionary can produce from its stems and single affixes. A candidate correction with a
// trigram outside the index cannot be a word of the dictionary, so the corrector skips
// Hunspell for it: most single-edit candidates are rejected this way in well under a
// microsecond, where Hunspell needs several for an unknown word.
//
// The index is only built for dictionaries whose word forms it can enumerate completely
// (single-letter, UTF-8 or two-letter flags, no flag aliases, no affixes on affixes, no
// compounding of letters, no ignored characters); for the others build() answers none and
// every candidate goes to Hunspell. Lower case throughout.
class TrigramIndex {
 public:
  // `decode` turns one line of the dictionary files into code points (their encoding).
  using Decode = std::function<std::u32string(const std::string&)>;

  // Gives up (none) as soon as `cancel` turns true.
  static std::optional<TrigramIndex> build(const std::filesystem::path& aff,
                                           const std::filesystem::path& dic, const Decode& decode,
                                           const std::atomic<bool>* cancel = nullptr);

  // False when some trigram of the lower-case letters `word` cannot occur in the dictionary.
  bool mayContain(std::u32string_view word) const;

  // Where a single edit of the lower-case letters `word` must fall to make a word: the
  // inclusive range [first, last] of positions every candidate must change (an insertion
  // at `last` + 1 included). None when the word's runs are all known, or it is too short
  // to tell; first > last + 1 when no single edit can fix it.
  std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>> editWindow(
      std::u32string_view word) const;

  std::size_t size() const { return sorted_.size() + adding_.size(); }
  void add(std::u32string_view lowerWord);  // with start and end marks
  // Moves what was added into the compact sorted form the index keeps for its life.
  void seal();

 private:
  bool contains(std::uint64_t gram) const;
  // A dictionary gives a few hundred thousand distinct runs: kept in a hash set they cost
  // about 40 bytes each (node, allocation, bucket), sorted in a vector 8.
  std::vector<std::uint64_t> sorted_;
  std::unordered_set<std::uint64_t> adding_;
};

}  // namespace kavrin::linux_desktop

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kavrin::linux_desktop {

// How often words occur in real running text of a language: the tables built from the
// documentation of Debian packages (see scripts/data/build-word-data.sh), compiled into the
// program. Words are looked up in lower case; in Russian "ё" and "е" count as one letter,
// since people write either. A word the table does not hold has frequency 0.
//
// Compact: a sorted array of 64-bit hashes and one count each, under 1 MB per language.
class WordFrequency {
 public:
  // The table of a language code ("en", "ru", "de", "es", "fr") or of a dictionary
  // identifier that starts with one ("ru_RU"); null when there is none. Parsed on first use,
  // once; safe to call from any thread.
  static const WordFrequency* forLanguage(std::string_view languageOrIdentifier);

  // Occurrences per million words of running text; 0 for a word the table does not hold.
  double perMillion(std::u16string_view word) const;
  // Entries and total words counted.
  std::size_t size() const { return hashes_.size(); }
  std::uint64_t totalWords() const { return total_; }

  // Builds a table from the text format (word TAB count per line, '#' comments).
  static WordFrequency parse(std::string_view text, bool foldYo);

 private:
  std::uint64_t key(std::u16string_view word) const;

  std::vector<std::uint64_t> hashes_;
  std::vector<std::uint32_t> counts_;
  std::uint64_t total_ = 0;
  bool foldYo_ = false;
};

}  // namespace kavrin::linux_desktop

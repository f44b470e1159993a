// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "kavrin/platform/spell_checker.h"

namespace kavrin::linux_desktop {

// The spell checker backed by Hunspell dictionaries (.aff + .dic pairs).
//
// Dictionaries are looked for in the system folder (/usr/share/hunspell) and then in the
// user's ($XDG_DATA_HOME/hunspell, by default ~/.local/share/hunspell). An identifier
// found in both is listed once, at its first place, and the user's files are used.
// Each dictionary is loaded on first use, once; loading ru_RU takes over 100 ms, so the
// owner may call preload() at start-up to do it off the keyboard's path.
//
// Words cross the interface as UTF-16 and are converted to the dictionary's own
// encoding (its SET line: UTF-8, KOI8-R, ISO8859-x, ...); a word that the encoding
// cannot hold is simply not in that dictionary. All calls are thread-safe.
class HunspellSpellChecker final : public platform::SpellChecker {
 public:
  // The standard folders described above.
  HunspellSpellChecker();
  // Explicit folders, searched in order (tests, and users with their own layout).
  explicit HunspellSpellChecker(std::vector<std::filesystem::path> folders);
  ~HunspellSpellChecker() override;

  HunspellSpellChecker(const HunspellSpellChecker&) = delete;
  HunspellSpellChecker& operator=(const HunspellSpellChecker&) = delete;

  std::vector<std::string> availableLanguages() override;
  bool isCorrectlySpelled(std::u16string_view word, std::string_view language) override;
  // The most plausible correction one keystroke away (see SingleEditCorrector).
  std::optional<std::u16string> correction(std::u16string_view word,
                                           std::string_view language) override;
  // The likeliest single edit by word frequency weighed by the kind of slip (see
  // SingleEditCorrector::mostLikely); as correction() for a language without a table.
  std::optional<std::u16string> likelyCorrection(std::u16string_view word,
                                                 std::string_view language) override;
  // From the word-frequency table of the dictionary's language, loaded with the dictionary.
  std::optional<double> frequency(std::u16string_view word, std::string_view language) override;

  // Loads the named dictionaries, and the index that speeds up their corrections, on a
  // background thread; returns at once. Calls for a dictionary still loading wait for it.
  void preload(std::vector<std::string> languages);
  void prepare(const std::vector<std::string>& languages) override { preload(languages); }
  // Waits until every preload() so far has finished.
  void waitForPreload();

  // The standard folders, in search order, from the current environment.
  static std::vector<std::filesystem::path> standardFolders();

 private:
  class Dictionary;
  std::shared_ptr<Dictionary> dictionary(std::string_view language);
  void scanLocked();

  std::vector<std::filesystem::path> folders_;
  std::mutex mutex_;
  bool scanned_ = false;
  std::vector<std::string> order_;
  std::map<std::string, std::shared_ptr<Dictionary>, std::less<>> dictionaries_;
  std::vector<std::thread> loaders_;
};

}  // namespace kavrin::linux_desktop

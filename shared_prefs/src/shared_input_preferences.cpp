// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shared_prefs/shared_input_preferences.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

// The shared suite, or the standard domain when the suite cannot be opened.
std::shared_ptr<platform::PreferencesDomain> openSuite(
    platform::PreferencesDomainFactory& preferences) {
  // The second open is returned unchecked, so it can be null too and each caller has to test the
  // result.
  if (auto suite = preferences.open(SharedInputPreferences::suiteName)) return suite;
  return preferences.open(platform::kStandardPreferencesDomain);
}

}  // namespace

std::string SharedInputPreferences::customWordsKey(KeyboardLanguage language) {
  std::string key(customWordsKeyPrefix);
  key += rawValue(language);
  return key;
}

KeyboardLanguage SharedInputPreferences::activeLanguage(
    platform::PreferencesDomainFactory& preferences) {
  auto suite = openSuite(preferences);
  if (!suite) return KeyboardLanguage::russian;
  const auto stored = suite->text(activeLanguageKey);
  if (!stored) return KeyboardLanguage::russian;
  // Text that is no language code, such as "xx", parses to an empty optional and ends as Russian.
  return keyboardLanguageFromRaw(std::string_view(*stored)).value_or(KeyboardLanguage::russian);
}

void SharedInputPreferences::setActiveLanguage(platform::PreferencesDomainFactory& preferences,
                                               KeyboardLanguage language) {
  if (auto suite = openSuite(preferences)) suite->setText(activeLanguageKey, rawValue(language));
}

std::set<std::u16string> SharedInputPreferences::customWords(
    platform::PreferencesDomainFactory& preferences, KeyboardLanguage language) {
  std::set<std::u16string> words;
  auto suite = openSuite(preferences);
  if (!suite) return words;
  const auto stored = suite->textArray(customWordsKey(language));
  // An absent array and a stored empty one both come out as the empty set, so callers cannot tell
  // them apart.
  if (!stored) return words;
  // The set orders by UTF-16 unit, so the stored order is not kept; repeated words collapse into
  // one.
  for (const auto& word : *stored) words.insert(unicode::fromUtf8(word));
  return words;
}

void SharedInputPreferences::setCustomWords(platform::PreferencesDomainFactory& preferences,
                                            const std::set<std::u16string>& words,
                                            KeyboardLanguage language) {
  auto suite = openSuite(preferences);
  if (!suite) return;
  std::vector<std::string> sorted;
  sorted.reserve(words.size());
  // Words that differ in the set can become equal here: "e" with U+0301 and the single U+00E9 both
  // end as U+00E9.
  for (const auto& word : words) sorted.push_back(unicode::toUtf8(unicode::nfc(word)));
  // UTF-8 byte order is code point order (UTF-16 unit order is not, past U+FFFF).
  std::sort(sorted.begin(), sorted.end());
  // std::unique drops only neighbouring equals, so this has to follow the sort.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // An empty set still writes an empty array; the key is not removed.
  suite->setTextArray(customWordsKey(language), std::move(sorted));
}

CustomWords SharedInputPreferences::automaticCustomWords(
    platform::PreferencesDomainFactory& preferences) {
  CustomWords result;
  // Assigning through operator[] creates the entry even for an empty set. Each call opens the
  // suite for itself, so a write by another process can fall between the two reads.
  result[KeyboardLanguage::english] = customWords(preferences, KeyboardLanguage::english);
  result[KeyboardLanguage::russian] = customWords(preferences, KeyboardLanguage::russian);
  return result;
}

}  // namespace kavrin

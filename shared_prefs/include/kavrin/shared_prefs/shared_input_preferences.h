// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"
#include "kavrin/platform/preferences_domain.h"

namespace kavrin {

// The active input language and the English and Russian personal words, kept in the
// shared preferences suite that other processes can read as well.
//
// Every operation opens the suite anew through `preferences` and caches nothing. When the
// suite cannot be opened the application's standard domain is used instead; when neither
// opens, reads give the neutral values (Russian, no words) and writes are dropped.
// Safe from any thread as long as the factory and its domains are.
struct SharedInputPreferences {
  static constexpr std::string_view suiteName = platform::kSharedPreferencesDomain;

  static constexpr std::string_view activeLanguageKey = "activeLanguage";
  // Followed by a language's raw value: "customWords.en".
  static constexpr std::string_view customWordsKeyPrefix = "customWords.";

  // The language of the input layout last chosen; Russian when nothing valid is stored.
  static KeyboardLanguage activeLanguage(platform::PreferencesDomainFactory& preferences);
  static void setActiveLanguage(platform::PreferencesDomainFactory& preferences,
                                KeyboardLanguage language);

  // Personal words stored for `language`; empty when none are stored.
  static std::set<std::u16string> customWords(platform::PreferencesDomainFactory& preferences,
                                              KeyboardLanguage language);
  // Stores `words` for `language` as an array sorted by code point (after NFC),
  // replacing what was there.
  static void setCustomWords(platform::PreferencesDomainFactory& preferences,
                             const std::set<std::u16string>& words, KeyboardLanguage language);

  // The stored words of English and Russian: exactly these two entries, even when empty.
  static CustomWords automaticCustomWords(platform::PreferencesDomainFactory& preferences);

  // "customWords." + raw value.
  static std::string customWordsKey(KeyboardLanguage language);
};

}  // namespace kavrin

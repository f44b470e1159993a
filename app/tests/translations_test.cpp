// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the interface, read from the environment as gettext reads it.
#include "kavrin/app/translations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Each case feeds userLanguage() an environment of its own, leaving the process's variables alone.
// LANGUAGE is a list tried in order: "uk:de:en" passes over uk and gives de, while "ja:zh" offers
// nothing usable, so LANG decides and gives es. Where no variable names a usable language, ru is
// expected.
TEST(TranslationsTest, TheUsersLanguageFollowsTheEnvironmentInGettextsOrder) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    const char* language;
  } cases[] = {
      {{}, "ru"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "de_AT.UTF-8@euro"}}, "de"},
      {{{"LANG", "C.UTF-8"}}, "ru"},
      {{{"LANG", "POSIX"}}, "ru"},
      {{{"LANG", "ja_JP.UTF-8"}}, "ru"},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
      {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
      {{{"LANGUAGE", "uk:de:en"}, {"LANG", "en_US.UTF-8"}}, "de"},
      {{{"LANGUAGE", "ru:en"}, {"LANG", "en_US.UTF-8"}}, "ru"},
      {{{"LANGUAGE", "ja:zh"}, {"LANG", "es_MX.UTF-8"}}, "es"},
      {{{"LANGUAGE", "pt_BR"}}, "ru"},
  };
  for (const Case& c : cases) {
    QString language = kavrin::i18n::userLanguage([&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      // An unset variable is nullptr, as with getenv(); the other pointers stay valid because the
      // case outlives the call.
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    std::string name;
    // Spells out the environment so that a failure shows which case it was.
    for (const auto& [key, value] : c.environment) name += key + "=" + value + " ";
    EXPECT_EQ(language.toStdString(), c.language) << name;
  }
}

}  // namespace

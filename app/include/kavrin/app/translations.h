// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace kavrin::i18n {

// The languages the interface is translated to; Russian is the source language, the
// texts of the program are written in it.
inline constexpr const char* kTranslatedLanguages[] = {"en", "de", "es", "fr"};

// The language of the user's messages, as gettext reads the environment: each entry of
// LANGUAGE (a colon-separated list), then LC_ALL, LC_MESSAGES and LANG (the first one
// set). The first entry naming a translated language wins ("de_AT.UTF-8" is "de");
// "ru" when an entry names Russian first or nothing matches.
QString userLanguage(const std::function<const char*(const char*)>& environment = {});

// Loads the translation of the user's language (once; a second call keeps the first
// choice unless `language` is given) and installs it into the Qt application when one
// exists. Call it again after creating the application.
void install(const QString& language = {});

// A text of the program in the user's language: through the application's translators
// when one runs, through the loaded translation otherwise (the command-line modes run
// without an application). `n` fills %n and picks the plural form.
QString text(const char* context, const char* source, int n = -1);
std::string utf8(const char* context, const char* source, int n = -1);

}  // namespace kavrin::i18n

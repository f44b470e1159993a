// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language table: one row per language says everything the program knows of it,
// from its code and layout to its key map, its built-in words and where its dictionary
// and word data come from. Every layer asks here instead of switching on the language;
// a new language is a row here, its enumerator in keyboard_language.h and its data.

#include <cstdint>
#include <span>
#include <string_view>

#include "kavrin/core/keyboard_language.h"

namespace kavrin {

// One key of a layout's map: the physical key (its evdev code, as libxkbcommon and the
// platform name keys) -> the lower-case character it types.
struct LanguageKey {
  std::uint16_t keyCode;
  char16_t character;
};

// The writing system of a language: personal words of a language hold its script only.
enum class Script : std::uint8_t { latin, cyrillic };

// How the digit row and the slash key of a layout type punctuation. The US layout and the
// Russian-style layouts (Russian, Ukrainian) share these keys with different marks ("/"
// types "." there): a word typed in the wrong one of two such layouts keeps the key, not
// the character. Other layouts have marks of their own on these keys.
enum class PunctuationKeys : std::uint8_t { own, us, russian };

struct LanguageInfo {
  KeyboardLanguage language;
  std::string_view code;         // "en": the id in settings files and on the command line
  std::string_view englishName;  // "English": names the stored key "customEnglishText"
  std::string_view shortName;    // "EN": the indicator
  std::string_view nativeName;   // "English", "Русский": UTF-8
  std::string_view xkbLayout;    // "us": the layout typed with, by its XKB name
  // Further XKB layouts that type the language ("gb" for English); comma-separated.
  std::string_view otherXkbLayouts;
  std::span<const LanguageKey> keys;          // the key map, letters lower case
  std::span<const std::u32string_view> rows;  // letter rows: which keys are neighbours
  std::u16string_view alphabet;               // lower-case letters of the writing
  // Groups of letters that writers confuse by rule, not by key ("оа": unstressed vowels).
  std::span<const std::u32string_view> confusableLetters = {};
  Script script;
  // Layouts of one family type most keys alike (the Ukrainian layout is the Russian one
  // but for four keys): where two of them read the same word, they agree, not compete.
  std::string_view layoutFamily;
  PunctuationKeys punctuation;
  // Single-edit spelling repair; off where it changed too many words typed right.
  bool spellingRepair;
  // The dictionary knows proper names only capitalised ("Москва"): a reading is also
  // checked with a capital.
  bool namesCapitalised;
  // The writing gives every noun a capital (German): a capitalised word inside a sentence
  // may be a noun mistyped, not only a name.
  bool nounsCapitalised;
  std::string_view builtInWords;  // the commonest everyday words, comma-separated, UTF-8
  std::string_view acronyms;      // kept as typed in capitals, comma-separated, UTF-8
  std::string_view dictionary;    // "en": Hunspell dictionaries named so or "en_*"
  std::string_view wordData;      // "en": the word-frequency table words-en.tsv
  // The commonest words of everyday speech that written documentation rarely uses ("ты",
  // "руку"): weighed as words in common use. Comma-separated, UTF-8.
  std::string_view everydayWords = "";
  // The words of one letter (lower case): what a single key may mean inside a sentence.
  std::u16string_view oneLetterWords = u"";
};

// Every row, in the order of KeyboardLanguage.
std::span<const LanguageInfo> languageTable();
const LanguageInfo& languageInfo(KeyboardLanguage language);
// The language of a code ("uk"), exactly; none for anything else.
const LanguageInfo* languageInfoForCode(std::string_view code);
// The language an XKB layout types ("ua" -> Ukrainian, "gb" -> English); none when no row
// names the layout.
const LanguageInfo* languageInfoForXkbLayout(std::string_view layout);
// The language of a dictionary or word-data identifier: "ru_RU", "uk-UA", "fr" (the part
// before '_' or '-', case-insensitively); none when no row has it.
const LanguageInfo* languageInfoForDictionary(std::string_view identifier);

}  // namespace kavrin

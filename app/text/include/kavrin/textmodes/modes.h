// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string_view>

#include "kavrin/core/keyboard_language.h"
#include "kavrin/core/language_set.h"

namespace kavrin::platform {
class SpellChecker;
}

namespace kavrin::textmodes {

// The program's own messages, each written as one line; the entry translates them
// (a line it does not know is written as it is).
inline constexpr std::string_view kEmptyInput = "Сначала выделите текст.";
inline constexpr std::string_view kNothingToConvert =
    "В выделении нет русских или английских букв.";
inline constexpr std::string_view kUnreadableInput = "Не удалось прочитать стандартный ввод.";
inline constexpr std::string_view kUnwritableOutput = "Не удалось записать стандартный вывод.";
inline constexpr std::string_view kOutOfMemory = "Недостаточно памяти.";
inline constexpr std::string_view kUsage =
    "Использование: kavrin --convert | kavrin --fix-layout [--layout КОД] "
    "[--languages КОД,КОД...] (коды: en, ru, de, es, fr, uk)";

// Bytes read from standard input at a time.
inline constexpr std::size_t kChunkSize = 1 << 20;

int runConvert(std::istream& in, std::ostream& out, std::ostream& err);

struct FixLayoutOptions {
  KeyboardLanguage layout = KeyboardLanguage::english;
  LanguageSet languages = {KeyboardLanguage::english, KeyboardLanguage::russian};
};

int runFixLayout(const FixLayoutOptions& options, platform::SpellChecker& spell, std::istream& in,
                 std::ostream& out, std::ostream& err);

}  // namespace kavrin::textmodes

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of --help and --version, shared by the application's entry and the `kavrin`
// command (which has no Qt): the translators find them under "KavrinMain".
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#define KAVRIN_OWN_TRANSLATE_NOOP
#endif

namespace kavrin::cli {

// Holds the Russian source texts that double as lookup keys: runFront passes them to translated(),
// which compares the whole string with its table. Change one character here without changing the
// table's source, and every language falls back to this Russian text. Without Qt the macro yields
// just the literal, dropping the context.
inline constexpr const char* kHelp = QT_TRANSLATE_NOOP(
    "KavrinMain",
    "Использование:\n"
    "  kavrin                          приложение на панели\n"
    "  kavrin --headless [--enable]    исправление без окон\n"
    "  kavrin --convert                перевод стандартного ввода между раскладками\n"
    "  kavrin --fix-layout [--layout КОД] [--languages КОД,КОД...]\n"
    "                                  исправление каждого слова стандартного ввода\n"
    "  kavrin --proofread ДЕЙСТВИЕ     локальная проверка или перевод стандартного ввода\n"
    "  kavrin --diagnose               состояние источников ввода и доступа\n"
    "  kavrin --render-preview [ПАПКА] картинки превью (по умолчанию design-previews)\n"
    "  kavrin --convert-selection      перевод выделенного текста запущенным приложением\n"
    "  kavrin --quick-search           быстрый поиск запущенного приложения\n"
    "  kavrin --ibus                   метод ввода IBus (его запускает ibus-daemon)\n"
    "  kavrin --help | --version\n"
    "ДЕЙСТВИЕ: proofread, translateToRussian, translateToEnglish; КОД: en, ru, de, es, fr, uk\n");
// runFront puts KAVRIN_VERSION in place of %1 after translation, so a translation must keep that
// marker: here it is found at 7, leaving "kavrin " before it and nothing after. The newline is
// appended there too, unlike kHelp, which carries its own.
inline constexpr const char* kVersion = QT_TRANSLATE_NOOP("KavrinMain", "kavrin %1");

}  // namespace kavrin::cli

#ifdef KAVRIN_OWN_TRANSLATE_NOOP
#undef QT_TRANSLATE_NOOP
#undef KAVRIN_OWN_TRANSLATE_NOOP
#endif

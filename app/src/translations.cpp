// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cstdlib>
#include <memory>

namespace kavrin::i18n {

namespace {

// "de_AT.UTF-8@euro" -> "de"; empty for "C" and "POSIX".
QString languageOf(QString entry) {
  // Encoding and modifier go first, then the region after either separator, so "pt-BR" gives "pt"
  // as "pt_BR.UTF-8" does.
  entry = entry.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  entry = entry.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
  if (entry == QLatin1String("c") || entry == QLatin1String("posix")) return {};
  return entry;
}

// Callers test for "ru" themselves, next to this call.
bool translated(const QString& language) {
  for (const char* code : kTranslatedLanguages) {
    if (language == QLatin1String(code)) return true;
  }
  return false;
}

// One state for the whole process. `done` is set even if no file could be loaded, so a missing
// translation is not looked for on each text; `installedIn` tells a new application from the one
// already served.
struct Loaded {
  bool done = false;
  QString language;
  std::unique_ptr<QTranslator> translator;
  QCoreApplication* installedIn = nullptr;
};

Loaded& loaded() {
  static Loaded state;
  return state;
}

}  // namespace

QString userLanguage(const std::function<const char*(const char*)>& environment) {
  auto get = [&](const char* name) -> QString {
    const char* value = environment ? environment(name) : std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
  };
  QStringList entries = get("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  // Only the first of these that is not empty counts: LC_ALL=C hides LANG=de_DE, and unless
  // LANGUAGE names a known language the result is then "ru".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    QString value = get(name);
    if (!value.isEmpty()) {
      entries << value;
      break;
    }
  }
  for (const QString& entry : entries) {
    QString language = languageOf(entry);
    if (language == QLatin1String("ru") || translated(language)) return language;
  }
  return QStringLiteral("ru");
}

// An empty language keeps what is loaded, or picks the user's on the first call; a named one
// always loads afresh.
void install(const QString& language) {
  Loaded& state = loaded();
  if (!state.done || !language.isEmpty()) {
    QString wanted = language.isEmpty() ? userLanguage() : language;
    // The old application's pointer is only compared, never followed, as that application may be
    // gone by now.
    if (state.translator && state.installedIn && state.installedIn == QCoreApplication::instance())
      QCoreApplication::removeTranslator(state.translator.get());
    state.translator.reset();
    state.installedIn = nullptr;
    state.language = wanted;
    state.done = true;
    // Russian is the source language; its file holds only the plural forms.
    if (translated(wanted) || wanted == QLatin1String("ru")) {
      auto translator = std::make_unique<QTranslator>();
      if (translator->load(QStringLiteral(":/i18n/kavrin_%1.qm").arg(wanted)))
        state.translator = std::move(translator);
    }
  }
  // Reached on every call, so a translator loaded before the application existed is installed by
  // the first call after its creation.
  QCoreApplication* application = QCoreApplication::instance();
  if (state.translator && application && state.installedIn != application) {
    QCoreApplication::installTranslator(state.translator.get());
    state.installedIn = application;
  }
}

QString text(const char* context, const char* source, int n) {
  install();
  Loaded& state = loaded();
  // With no application Qt has no installed translators to ask, so the loaded one is asked
  // directly. The fallback to the source text and the filling in of %n, which
  // QCoreApplication::translate() does itself, are then done here.
  if (QCoreApplication::instance() || !state.translator)
    return QCoreApplication::translate(context, source, nullptr, n);
  QString result = state.translator->translate(context, source, nullptr, n);
  if (result.isEmpty()) result = QString::fromUtf8(source);
  if (n >= 0) result.replace(QLatin1String("%n"), QString::number(n));
  return result;
}

std::string utf8(const char* context, const char* source, int n) {
  return text(context, source, n).toStdString();
}

}  // namespace kavrin::i18n

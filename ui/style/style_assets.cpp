// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/style_assets.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <array>

namespace kavrin::ui {

namespace {

// Asks the font database on each call, so it needs a running QGuiApplication. A missing family is
// replaced by that of the application's default font.
QString familyOrDesktop(const char* family) {
  const QString wanted = QString::fromLatin1(family);
  if (QFontDatabase::hasFamily(wanted)) return wanted;
  return QGuiApplication::font().family();
}

// One char16_t holds one UTF-16 unit, so a glyph here must lie at or below 0xffff; symbol() relies
// on this to return a single QChar.
struct Symbol {
  const char* name;
  char16_t glyph;  // Material Icons code point
};

// The one table from the Material Icons names the views use to their glyphs.
constexpr std::array<Symbol, 18> kSymbols = {{
    {"search", 0xe8b6},
    {"close", 0xe5cd},
    {"arrow_forward", 0xe5c8},
    {"tune", 0xe429},
    {"manage_search", 0xf02f},
    {"circle", 0xef4a},
    {"account_circle", 0xe853},
    {"swap_horiz", 0xe8d4},
    {"verified_user", 0xe8e8},
    {"warning", 0xe002},
    {"cancel", 0xe5c9},
    {"message", 0xe0c9},
    {"check_circle", 0xe86c},
    {"radio_button_unchecked", 0xe836},
    {"laptop", 0xe31e},
    {"keyboard", 0xe312},
    {"expand_more", 0xe5cf},
    {"apps", 0xe5c3},
}};

}  // namespace

QString StyleAssets::uiFamily() {
  return familyOrDesktop(kUiFamily);
}
QString StyleAssets::monoFamily() {
  return familyOrDesktop(kMonoFamily);
}

// Matches the exact name, case included; an unknown name gives an empty string.
QString StyleAssets::symbol(const QString& name) {
  for (const Symbol& s : kSymbols) {
    if (name == QLatin1String(s.name)) return QString(QChar(s.glyph));
  }
  return {};
}

QStringList StyleAssets::symbolNames() {
  QStringList names;
  for (const Symbol& s : kSymbols) names << QString::fromLatin1(s.name);
  return names;
}

// Builds the path without checking that the picture exists. The ":/" form suits QFile and QImage;
// a QUrl needs "qrc" in front.
QString StyleAssets::bundledPicture(const QString& name) {
  return QStringLiteral(":/qt/qml/Kavrin/Ui/pictures/%1.png").arg(name);
}

// Prefers the bundled picture: "idea" is looked up as story-idea.png and returned with the "qrc"
// prefix added. Next comes Resources/Story under the working directory of the moment, and an empty
// URL means neither exists.
QUrl StyleAssets::storyPicture(const QString& mood) {
  const QString name = QStringLiteral("story-") + mood;
  const QString bundled = bundledPicture(name);
  if (QFile::exists(bundled)) return QUrl(QStringLiteral("qrc") + bundled);
  const QString local =
      QDir::current().filePath(QStringLiteral("Resources/Story/%1.png").arg(name));
  if (QFile::exists(local)) return QUrl::fromLocalFile(local);
  return {};
}

// Two moods take the laptop; every other text, unknown moods included, takes the keyboard.
QString StyleAssets::storyFallbackSymbol(const QString& mood) {
  const bool laptop = mood == QLatin1String("celebrating") || mood == QLatin1String("relieved");
  return symbol(laptop ? QStringLiteral("laptop") : QStringLiteral("keyboard"));
}

}  // namespace kavrin::ui

#include "style_assets.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <array>

namespace kavrin::ui {

namespace {

QString familyOrDesktop(const char* family) {
  const QString wanted = QString::fromLatin1(family);
  if (QFontDatabase::hasFamily(wanted)) return wanted;
  return QGuiApplication::font().family();
}

struct Symbol {
  const char* name;
  char16_t glyph;  // Material Icons code point
};

// The one table from the description's symbol names to glyphs.
constexpr std::array<Symbol, 16> kSymbols = {{
    {"magnifyingglass", 0xe8b6},                // search
    {"xmark", 0xe5cd},                          // close
    {"arrow.right", 0xe5c8},                    // arrow_forward
    {"slider.horizontal.3", 0xe429},            // tune
    {"text.magnifyingglass", 0xf02f},           // manage_search
    {"circle.fill", 0xef4a},                    // circle
    {"person.crop.circle.fill", 0xe853},        // account_circle
    {"arrow.left.arrow.right", 0xe8d4},         // swap_horiz
    {"checkmark.shield", 0xe8e8},               // verified_user
    {"exclamationmark.triangle.fill", 0xe002},  // warning
    {"xmark.circle.fill", 0xe5c9},              // cancel
    {"message.fill", 0xe0c9},                   // message
    {"checkmark.circle.fill", 0xe86c},          // check_circle
    {"circle", 0xe836},                         // radio_button_unchecked
    {"laptopcomputer.and.arrow.down", 0xe31e},  // laptop
    {"keyboard.badge.ellipsis", 0xe312},        // keyboard
}};

}  // namespace

QString StyleAssets::uiFamily() {
  return familyOrDesktop(kUiFamily);
}
QString StyleAssets::monoFamily() {
  return familyOrDesktop(kMonoFamily);
}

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

QString StyleAssets::bundledPicture(const QString& name) {
  return QStringLiteral(":/qt/qml/Kavrin/Ui/pictures/%1.png").arg(name);
}

QUrl StyleAssets::storyPicture(const QString& mood) {
  const QString name = QStringLiteral("story-") + mood;
  const QString bundled = bundledPicture(name);
  if (QFile::exists(bundled)) return QUrl(QStringLiteral("qrc") + bundled);
  const QString local =
      QDir::current().filePath(QStringLiteral("Resources/Story/%1.png").arg(name));
  if (QFile::exists(local)) return QUrl::fromLocalFile(local);
  return {};
}

QString StyleAssets::storyFallbackSymbol(const QString& mood) {
  const bool laptop = mood == QLatin1String("celebrating") || mood == QLatin1String("relieved");
  return symbol(laptop ? QStringLiteral("laptopcomputer.and.arrow.down")
                       : QStringLiteral("keyboard.badge.ellipsis"));
}

}  // namespace kavrin::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>

namespace kavrin::ui {

// The fonts and symbols of the style kit, chosen once: one UI family and one monospaced
// family (both with Cyrillic), the desktop's font where they are missing, and the
// Material Icons names mapped to glyphs of that font.
class StyleAssets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString uiFamily READ uiFamily CONSTANT)
  Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
  Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)
 public:
  using QObject::QObject;

  static constexpr const char* kUiFamily = "Inter";
  static constexpr const char* kMonoFamily = "JetBrains Mono";
  static constexpr const char* kSymbolFamily = "Material Icons";

  static QString uiFamily();
  static QString monoFamily();
  static QString symbolFamily() { return QString::fromLatin1(kSymbolFamily); }

  // The glyph of a symbol name ("search"), empty for an unknown name.
  Q_INVOKABLE static QString symbol(const QString& name);
  // Every symbol name the views use, for tests that check the font has each glyph.
  static QStringList symbolNames();

  // Where a story picture is read from: the bundled resource first, then
  // Resources/Story/<name>.png under the working directory; empty when neither exists
  // (the artwork then shows its symbol). Looked up on every call, nothing is cached.
  Q_INVOKABLE static QUrl storyPicture(const QString& mood);
  // The symbol shown when a mood has no picture.
  Q_INVOKABLE static QString storyFallbackSymbol(const QString& mood);
  // The bundled path of a picture resource.
  static QString bundledPicture(const QString& name);
};

}  // namespace kavrin::ui

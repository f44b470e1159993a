// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C++ pieces of the store-only views: the converter window's logic and the samples
// of the status icon.

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

#include "kavrin/app/app_settings.h"

namespace kavrin::preview {

// The converter: its output is the layout conversion of the input in the inferred
// direction; a conversion that changes the text counts as a correction in the store.
class ConverterModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* settings READ settings WRITE setSettings NOTIFY settingsChanged)
  Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
  Q_PROPERTY(QString output READ output NOTIFY outputChanged)
 public:
  using QObject::QObject;

  QObject* settings() const { return settings_; }
  void setSettings(QObject* settings);
  QString input() const { return input_; }
  void setInput(const QString& input);
  QString output() const { return output_; }

  Q_INVOKABLE void convert();

 signals:
  void settingsChanged();
  void inputChanged();
  void outputChanged();

 private:
  QPointer<AppSettings> settings_;
  QString input_;
  QString output_;
};

// The tray's status icon, drawn in one colour as the tray does for a light or a dark panel.
class StatusIconSample : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
 public:
  explicit StatusIconSample(QQuickItem* parent = nullptr);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void paint(QPainter* painter) override;

 signals:
  void colorChanged();

 private:
  QColor color_ = Qt::black;
};

}  // namespace kavrin::preview

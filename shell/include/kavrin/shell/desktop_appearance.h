// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>

namespace kavrin {

// Whether the desktop's panel is dark: the desktop's colour-scheme preference when it
// says so, else the palette's window colour.
bool desktopPrefersDark();

// The same, followed while Kavrin runs: the desktop portal's SettingChanged for
// org.freedesktop.appearance color-scheme, and the application palette's change where
// no portal says anything. `changed` comes only when the answer changes.
class DesktopAppearance : public QObject {
  Q_OBJECT

 public:
  explicit DesktopAppearance(QObject* parent = nullptr);
  bool prefersDark() const { return dark_; }

 signals:
  void changed(bool dark);

 public slots:
  // The portal's signal (public for the tests, which have no portal).
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void update(bool dark);
  int portalScheme_ = -1;  // 0 none, 1 dark, 2 light; -1 not heard yet
  bool dark_ = false;
};

}  // namespace kavrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace kavrin {

// Starting the application when the user logs in.
class AutostartService {
 public:
  virtual ~AutostartService() = default;
  // Whether the application is registered and enabled to start at login.
  virtual bool isEnabled() const = 0;
  // Each answers nothing on success, or the reason it failed, for the user.
  virtual std::optional<QString> registerItem() = 0;
  virtual std::optional<QString> unregisterItem() = 0;
};

// The XDG autostart entry: $XDG_CONFIG_HOME/autostart/app.kavrin.desktop. Switching on
// writes it, switching off removes it; it counts as enabled when it is there and neither
// hidden nor switched off by the desktop's own flag.
class XdgAutostart : public AutostartService {
 public:
  // The entry for the running executable at the user's autostart folder.
  XdgAutostart();
  XdgAutostart(QString entryPath, QString executable);

  bool isEnabled() const override;
  std::optional<QString> registerItem() override;
  std::optional<QString> unregisterItem() override;

  const QString& entryPath() const { return entryPath_; }

  static QString defaultEntryPath();
  static QString currentExecutable();
  // The Exec= value that runs `executable` with no arguments, quoted for desktop entries.
  static QString execValue(const QString& executable);

 private:
  QString entryPath_;
  QString executable_;
};

}  // namespace kavrin

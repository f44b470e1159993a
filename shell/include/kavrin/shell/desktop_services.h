// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "kavrin/app/selection_conversion.h"

namespace kavrin {

// The desktop's clipboard through Qt, as the selection conversion uses it. Needs a
// QGuiApplication.
class QtConversionClipboard : public QObject, public ConversionClipboard {
  Q_OBJECT

 public:
  explicit QtConversionClipboard(QObject* parent = nullptr);
  std::optional<QString> text() const override;
  void setText(const QString& text) override;
  std::shared_ptr<Contents> save() const override;
  void restore(const std::shared_ptr<Contents>& contents) override;
  std::uint64_t changeCount() const override { return changes_; }

 private:
  std::uint64_t changes_ = 0;
};

// A short message to the user through the desktop's notification service; without
// one, nothing is shown. Never waits for the service.
void showShortNotification(const QString& body);

// Switches the desktop's accessibility on: on GNOME also its toolkit setting, which
// applications started later read. The accessibility bus switch itself is the backend's.
void enableToolkitAccessibility();

// Opens an address with the desktop's opener (xdg-open), started directly so the
// address is one argument and never a command.
void openWithDesktop(const QString& url);

// The search page for `query`: the search endpoint with exactly one query item "q".
QString searchURL(const QString& query);

}  // namespace kavrin

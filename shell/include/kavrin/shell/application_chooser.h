// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QDialog;

namespace kavrin {

// A modal list of the installed applications (their names and icons, hidden ones left
// out) from which the user picks one; answers its desktop-file id, the identifier the
// workspace reports for that application's windows.
// In the style kit's colours: paper, ink outlines, the chosen row on yellow. Down and Up
// in the search field move through the list; Enter there adds the chosen row.
struct ApplicationChooser {
  static std::optional<QString> choose(const QString& title);
  // The dialog itself, not yet shown (its search field "filter", list "applications",
  // button "addButton"); accepted with the chosen row current.
  static std::unique_ptr<QDialog> make(const QString& title);
};

}  // namespace kavrin

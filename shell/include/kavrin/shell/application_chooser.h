// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace kavrin {

// A modal list of the installed applications (their names and icons, hidden ones left
// out) from which the user picks one; answers its desktop-file id, the identifier the
// workspace reports for that application's windows.
struct ApplicationChooser {
  static std::optional<QString> choose(const QString& title);
};

}  // namespace kavrin

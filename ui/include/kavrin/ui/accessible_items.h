// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrin::ui {

// What the views tell assistive technology beyond Qt Quick's own reports: a control that
// is not enabled is reported disabled (not enabled, not sensitive, not focusable), and a
// control of a hidden window is never reported focused. Installs itself once; call it
// after the application object exists and before the first view is shown.
void installAccessibleItems();

}  // namespace kavrin::ui

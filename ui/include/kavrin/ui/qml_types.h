// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Types of the application layer that the views use without owning them.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "kavrin/app/app_settings.h"

namespace kavrin::ui {

// The one real settings store, handed to each root view as a required property.
struct AppSettingsForeign {
  Q_GADGET
  QML_FOREIGN(kavrin::AppSettings)
  QML_NAMED_ELEMENT(AppSettings)
  QML_UNCREATABLE("The settings store is owned by the application and handed to the views.")
};

}  // namespace kavrin::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QQuickItem>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "kavrin/ui/offscreen_view.h"
#include "kavrin/ui/view_actions.h"
#include "kavrin/ui/view_store.h"

namespace kavrin::ui::testing {

// The pixel of `image` at a point given in `item`'s own coordinates.
QColor pixelAt(const QImage& image, const QQuickItem* item, QPointF local);
// Whether two colours differ by at most `tolerance` in each channel.
bool near(const QColor& a, const QColor& b, int tolerance = 6);
// The palette, as the views draw it.
QColor palette(const char* name);

// Compares a rendered view with its committed reference picture under tests/reference/.
// With KAVRIN_UPDATE_REFERENCES=1 in the environment the reference is written instead
// (scripts/refresh-ui-references.sh). Returns an empty text when they match.
QString compareWithReference(const QImage& image, const QString& name);

// Clicks the centre of an item with the left button.
void click(QQuickItem* item);

// A store in a private folder of the test, with the views' closures counting their use.
struct ViewFixture {
  QTemporaryDir home;
  std::unique_ptr<ViewStore> store = std::make_unique<ViewStore>(home.path());
  ViewAction action;
  ViewAction requestAccess, openSearch, openDashboard, openOnboarding, quit, openTextAssistant;
  ViewAction finish, close;
  TextAction submit;

  AppSettings& settings() { return store->settings(); }
  QVariantMap panelProperties(bool withAssistant = true);
  QVariantMap dashboardProperties(int tab, TextRequest* picker = nullptr);
  QVariantMap onboardingProperties(bool automatic = true);
  QVariantMap searchProperties();
};

}  // namespace kavrin::ui::testing

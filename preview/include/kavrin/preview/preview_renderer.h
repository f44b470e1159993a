// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The preview pictures: the application's own views, and the views made for the
// software-centre listing, rendered offscreen into PNG files of exact sizes.
//
//   kavrin --render-preview [FOLDER]      (FOLDER defaults to "design-previews")

#include <QSize>
#include <QString>
#include <stdexcept>
#include <string>

namespace kavrin::preview {

// A failed step of a run, with its description.
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Renders every picture into `folder` (created with its missing parents), in order,
// stopping at the first failure; files written before it stay. Needs a
// QGuiApplication prepared with kavrin::ui::prepareOffscreenRendering().
void renderAll(const QString& folder);

// The application icon from the icon view: PNG files in the hicolor sizes
// (`folder`/<n>x<n>/apps/app.kavrin.Kavrin.png) and the vector form
// (`folder`/scalable/apps/app.kavrin.Kavrin.svg).
void renderIcons(const QString& folder);

// The command-line mode: sets up the offscreen application if none exists and renders
// everything. Answers false with the description in `error` on failure.
bool renderPreviews(const std::string& folder, std::string& error);

}  // namespace kavrin::preview

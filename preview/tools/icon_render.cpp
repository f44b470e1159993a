// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the application icon into a hicolor tree: kavrin_icon_render <folder>
#include <QGuiApplication>
#include <cstdio>

#include "kavrin/preview/preview_renderer.h"
#include "kavrin/ui/offscreen_view.h"

// Renders the icons into the one folder given; exits 0 when done, 1 when rendering throws, 2 on a
// wrong argument count.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavrin_icon_render FOLDER\n");
    return 2;
  }
  // Comes before the QGuiApplication because Qt picks its platform plugin while that object is
  // constructed.
  kavrin::ui::prepareOffscreenRendering();
  QGuiApplication app(argc, argv);
  try {
    kavrin::preview::renderIcons(QString::fromLocal8Bit(argv[1]));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "kavrin_icon_render: %s\n", failure.what());
    return 1;
  }
  return 0;
}

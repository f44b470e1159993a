// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/kavrin_main.h"
#include "kavrin/preview/preview_renderer.h"
#include "kavrin/shell/kavrin_delegate.h"

// Registers the preview renderer first, then hands the command line and two TrayApplication entry
// points to KavrinMain::main, whose result becomes the exit code.
int main(int argc, char** argv) {
  kavrin::KavrinMain::setPreviewRenderer(&kavrin::preview::renderPreviews);
  kavrin::KavrinMain::ApplicationMode application{&kavrin::TrayApplication::runConvertSelection,
                                                  &kavrin::TrayApplication::run};
  return kavrin::KavrinMain::main(argc, argv, application);
}

/*
 * Hands KavrinMain the preview renderer, then lets it run the program.
 */
#include "kavrin/app/kavrin_main.h"
#include "preview_renderer.h"

int main(int argc, char** argv) {
  kavrin::KavrinMain::setPreviewRenderer(&kavrin::preview::renderPreviews);
  return kavrin::KavrinMain::main(argc, argv);
}

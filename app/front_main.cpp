// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/cli/front.h"

// Exits with runFront's status, unless a successful execv replaces the process first.
int main(int argc, char** argv) {
  return kavrin::cli::runFront(argc, argv);
}

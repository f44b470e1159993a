// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "kavrin/app/headless.h"
#include "kavrin/app/translations.h"

// `kavrin --headless [--enable]`, handed over by `kavrin`: the application without any
// window, linked without the libraries of the windows.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  kavrin::i18n::install();
  return kavrin::Headless::run(args).value_or(2);
}

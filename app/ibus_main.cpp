// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "kavrin/app/ibus_mode.h"
#include "kavrin/app/translations.h"

// `kavrin --ibus`, handed over by `kavrin`: the input method's engine, linked without the
// libraries of the windows.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  kavrin::i18n::install();
  return kavrin::IbusMode::run(args).value_or(2);
}

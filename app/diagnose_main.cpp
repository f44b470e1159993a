// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include "kavrin/cli/front.h"

// `kavrin --diagnose`, handed over by `kavrin`.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return kavrin::cli::runDiagnose(args, std::cout).value_or(2);
}

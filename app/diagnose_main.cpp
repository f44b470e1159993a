#include <iostream>
#include <string>
#include <vector>

#include "kavrin/cli/command_line.h"

// `kavrin --diagnose`, handed over by `kavrin` once the arguments are checked.
int main(int argc, char** argv) {
  kavrin::cli::reserveStandardDescriptors();
  std::vector<std::string> args(argv, argv + argc);
  if (auto status = kavrin::cli::argumentCheck(args, std::cout, std::cerr)) return *status;
  return kavrin::cli::runDiagnose(args, std::cout).value_or(2);
}

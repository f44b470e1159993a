#include "kavrin/app/kavrin_main.h"

#include <cstdio>

namespace kavrin {

int KavrinMain::main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fputs("kavrin: the desktop application is not available in this build\n", stderr);
  return 1;
}

}  // namespace kavrin

#include "kavrin/cli/command_line.h"

int main(int argc, char** argv) {
  return kavrin::cli::runFront(argc, argv);
}

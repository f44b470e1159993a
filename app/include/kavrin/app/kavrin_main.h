#pragma once

namespace kavrin {

// The program's entry: tries the command-line modes in order, then the application.
struct KavrinMain {
  static int main(int argc, char** argv);
};

}  // namespace kavrin

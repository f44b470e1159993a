#include "kavrin/app/kavrin_main.h"

int main(int argc, char** argv) { return kavrin::KavrinMain::main(argc, argv); }

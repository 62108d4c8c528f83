// The pictor command line: check, make and render self-printing pictures.
#include <iostream>

#include "cli/commands.h"

int main(int argc, char** argv) {
  return pictor::cli::Main(argc, argv, std::cout, std::cerr);
}

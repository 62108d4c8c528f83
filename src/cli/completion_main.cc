// Writes pictor's bash completion to standard output; run by the build.
#include <iostream>

#include "cli/completion.h"

int main() {
  std::cout << pictor::cli::BashCompletion();
  return std::cout.flush() ? 0 : 1;
}

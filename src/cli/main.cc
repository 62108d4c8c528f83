// The pictor command line: check, make, render, mask and play
// self-printing pictures.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/commands.h"

int main(int argc, char** argv) {
  pictor::cli::Terminal terminal;
  terminal.err_is_terminal = isatty(2) == 1;
  terminal.out_is_terminal = isatty(1) == 1;
  const char* no_color = std::getenv("NO_COLOR");
  terminal.no_color = no_color != nullptr && no_color[0] != '\0';
  int status = pictor::cli::Main(argc, argv, std::cout, std::cerr, terminal);
  // Output lost to a full disk or a closed descriptor must not pass for
  // success. errno still tells why the last write failed.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "<standard output>: error: cannot write"
              << (errno ? std::string(": ") + std::strerror(errno) : "")
              << " [io]\n";
    return pictor::cli::kUsage;
  }
  return status;
}

// The pictor command line: check, make and render self-printing pictures.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/commands.h"

int main(int argc, char** argv) {
  int status = pictor::cli::Main(argc, argv, std::cout, std::cerr);
  // Output lost to a full disk or a closed descriptor must not pass for
  // success. errno still tells why the last write failed.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "<standard output>: error: cannot write"
              << (errno ? std::string(": ") + std::strerror(errno) : "")
              << " [io]\n";
    return 2;
  }
  return status;
}

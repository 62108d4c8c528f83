// The pictor command line: check, make, render, mask and play
// self-printing pictures.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/commands.h"

namespace {

// The whole number that the variable `name` holds, or 0.
int Number(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return *end == '\0' && n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

// The size of the terminal on standard output: COLUMNS and LINES where
// set, as curses takes them (a command whose output is piped may be told
// the width to lay it out in), else the window's own.
void MeasureTerminal(pictor::cli::Terminal& terminal) {
  terminal.columns = Number("COLUMNS");
  terminal.rows = Number("LINES");
  winsize size{};
  if (!terminal.out_is_terminal ||
      ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    return;
  }
  if (terminal.columns == 0) terminal.columns = size.ws_col;
  if (terminal.rows == 0) terminal.rows = size.ws_row;
}

}  // namespace

int main(int argc, char** argv) {
  pictor::cli::Terminal terminal;
  terminal.err_is_terminal = isatty(2) == 1;
  terminal.out_is_terminal = isatty(1) == 1;
  MeasureTerminal(terminal);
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

// The pictor commands, behind a main that only passes its streams.
#ifndef PICTOR_CLI_COMMANDS_H_
#define PICTOR_CLI_COMMANDS_H_

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/options.h"

namespace pictor::cli {

/// The commands, with the bit by which the table of options names each.
struct CommandName {
  std::string_view name;
  CommandSet set;
};
inline constexpr CommandName kCommandNames[] = {
    {"check", kForCheck}, {"make", kForMake}, {"render", kForRender},
    {"mask", kForMask},   {"play", kForPlay}, {"inks", kForInks}};

/// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kViolations = 1;  ///< violations found, or a refusal
inline constexpr int kUsage = 2;       ///< usage or I/O error

/// How long a make runs before its progress line shows: a quick one says
/// nothing of itself.
inline constexpr std::chrono::milliseconds kProgressAfter{1000};

/// What main knows of its surroundings.
struct Terminal {
  bool err_is_terminal = false;  ///< standard error is a terminal
  bool out_is_terminal = false;  ///< standard output is a terminal
  bool no_color = false;         ///< NO_COLOR is set
  /// How long a make runs before its progress line shows, where standard
  /// error is a terminal.
  std::chrono::milliseconds progress_after = kProgressAfter;
  /// The size to lay output out in, in characters: COLUMNS and LINES where
  /// set, else the window of the terminal that standard output is; 0 where
  /// neither says.
  int columns = 0;
  int rows = 0;
};

/// Runs the command line `argv`; returns the exit status.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err,
         const Terminal& terminal = {});

}  // namespace pictor::cli

#endif  // PICTOR_CLI_COMMANDS_H_

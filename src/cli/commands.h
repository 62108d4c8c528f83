// The pictor commands, behind a main that only passes its streams.
#ifndef PICTOR_CLI_COMMANDS_H_
#define PICTOR_CLI_COMMANDS_H_

#include <ostream>

namespace pictor::cli {

/// Runs the command line `argv`; returns the exit status: 0 ok, 1
/// violations found (or a refusal), 2 usage or I/O error.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace pictor::cli

#endif  // PICTOR_CLI_COMMANDS_H_

// The bash completion of the command line, written from the table of
// options and the list of commands, so that it offers what the help lists.
#ifndef PICTOR_CLI_COMPLETION_H_
#define PICTOR_CLI_COMPLETION_H_

#include <string>

namespace pictor::cli {

/// The completion script for bash (it needs bash-completion's
/// _init_completion and _filedir).
std::string BashCompletion();

}  // namespace pictor::cli

#endif  // PICTOR_CLI_COMPLETION_H_

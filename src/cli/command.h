// What the commands share: one interface, the streams they use, and the
// steps several of them take (reading the program, writing the output).
#ifndef PICTOR_CLI_COMMAND_H_
#define PICTOR_CLI_COMMAND_H_

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report.h"
#include "pictor/diagnostic.h"
#include "pictor/program.h"

namespace pictor::cli {

struct Context {
  std::ostream& out;
  Reporter& report;
  Terminal terminal;  ///< where the streams go
};

/// One subcommand: declares its options, then runs with them.
class Command {
 public:
  virtual ~Command() = default;
  /// Declares the subcommand and its options on `app`.
  virtual CLI::App* Add(CLI::App& app) = 0;
  /// Runs with the options parsed; returns the exit status.
  virtual int Run(Context& context) = 0;
  /// The files it reads, as given: those an error of memory names.
  virtual std::vector<std::string> Inputs() const = 0;
};

std::unique_ptr<Command> NewCheckCommand();
std::unique_ptr<Command> NewMakeCommand();
std::unique_ptr<Command> NewRenderCommand();
std::unique_ptr<Command> NewMaskCommand();
std::unique_ptr<Command> NewPlayCommand();
std::unique_ptr<Command> NewInksCommand();

/// What the exit statuses mean, as the help lists them.
inline constexpr std::string_view kExitStatus =
    "Exit status:\n"
    "  0  ok\n"
    "  1  violations found, or a refusal\n"
    "  2  usage or I/O error\n";

/// A help footer's "Examples:", one command line a line, each of
/// `commands` after "$ pictor ".
std::string Examples(const std::vector<std::string>& commands);

/// `help` with each line longer than kHelpWidth broken at spaces; the lines
/// of an indented entry (an option, a command) go on at `column`.
inline constexpr size_t kHelpWidth = 80;
std::string WrapHelp(const std::string& help, size_t column);

/// The status of a failure: a file that cannot be read or written or an
/// option out of range is a usage or I/O error (kUsage), anything else a
/// violation or refusal (kViolations).
int StatusOf(const Diagnostic& d);

/// Shows `diagnostics` (see Reporter::Show); the status of the first
/// error, kOk when there is none.
int ShowAll(const Diagnostics& diagnostics, Context& context,
            std::string_view text = {},
            const std::vector<std::string>* pictures = nullptr);

/// The error of a command that ran out of memory on `inputs`: an I/O
/// error (status kUsage) that names them and says what to try.
Diagnostic OutOfMemory(const std::vector<std::string>& inputs);

/// Shows `diagnostics` of `text`, the contents of `file`, as check shows
/// its violations: each placed in a picture (a pair's two, an animation's
/// frames by their shapes) with that picture's line under it; the status
/// as ShowAll's.
int ShowInPictures(const Diagnostics& diagnostics, Context& context,
                   const std::string& text, const std::string& file);

/// The settings that `options` give, or nothing after reporting why not.
std::optional<Settings> SettingsOf(const OptionSet& options, Context& context);

/// An input that writing to `output` would overwrite: the error that says
/// so, naming it as `what` says ("the input mask " + path, say).
struct Input {
  std::string path;
  std::string what;
};
std::optional<Diagnostic> Overwrites(const std::string& output,
                                     const std::vector<Input>& inputs);

/// The source in `file` that `command` ("check") reads; nothing, after
/// reporting why and setting `status`, when it cannot be read or is an
/// image, which make takes and no source is.
std::optional<std::string> ReadSource(const std::string& file,
                                      std::string_view command,
                                      Context& context, int& status);

/// The program in `path`, or the built-in one when `path` is empty;
/// nothing, after reporting why and setting `status`, when it cannot be
/// read or is not one that the checker models.
std::optional<ProgramText> ReadProgram(const std::string& path,
                                       Context& context, int& status);

/// Writes `contents` to `path` atomically, or to standard output when
/// `path` is empty or "-"; the exit status.
int WriteOutput(const std::string& path, const std::string& contents,
                Context& context);

}  // namespace pictor::cli

#endif  // PICTOR_CLI_COMMAND_H_

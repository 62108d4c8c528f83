// What the commands share: one interface, the streams they use, and the
// steps several of them take (reading the program, writing the output).
#ifndef PICTOR_CLI_COMMAND_H_
#define PICTOR_CLI_COMMAND_H_

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "cli/report.h"
#include "core/diagnostic.h"
#include "core/mask_input.h"
#include "core/program.h"

namespace pictor::cli {

struct Context {
  std::ostream& out;
  Reporter& report;
};

/// One subcommand: declares its options, then runs with them.
class Command {
 public:
  virtual ~Command() = default;
  /// Declares the subcommand and its options on `app`.
  virtual CLI::App* Add(CLI::App& app) = 0;
  /// Runs with the options parsed; returns the exit status.
  virtual int Run(Context& context) = 0;
};

std::unique_ptr<Command> NewCheckCommand();
std::unique_ptr<Command> NewMakeCommand();
std::unique_ptr<Command> NewRenderCommand();
std::unique_ptr<Command> NewMaskCommand();

/// The status of a failure: a file that cannot be read or written or an
/// option out of range is a usage or I/O error (2), anything else a
/// violation or refusal (1).
int StatusOf(const Diagnostic& d);

/// The program in `path`, or the built-in one when `path` is empty;
/// nothing, after reporting why, when it cannot be read.
std::optional<ProgramText> ReadProgram(const std::string& path,
                                       Context& context);

/// Warns, for each image of `inputs`, when the ink `options` choose
/// loses most of its figure (see InkNote).
void WarnAboutInk(std::span<const MaskInput> inputs,
                  const ImageOptions& options, Reporter& report);

/// Writes `contents` to `path` atomically, or to standard output when
/// `path` is empty or "-"; the exit status.
int WriteOutput(const std::string& path, const std::string& contents,
                Context& context);

}  // namespace pictor::cli

#endif  // PICTOR_CLI_COMMAND_H_

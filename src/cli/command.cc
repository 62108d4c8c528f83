// Steps that several commands take.
#include "cli/command.h"

#include <algorithm>

#include "cli/commands.h"
#include "io/files.h"
#include "io/inputs.h"
#include "pictor/print.h"

namespace pictor::cli {

// Carries the steps around a command's own work: laying out help, turning options into settings,
// reading sources and programs, showing diagnostics and writing output. The readers return nothing
// on failure, having shown the reason and set `status`, so a caller need only return it. That
// status comes from ShowAll, which asks StatusOf about the first error. Overwrites and OutOfMemory
// only build a diagnostic and leave showing it to the caller.
std::string Examples(const std::vector<std::string>& commands) {
  std::string out = "Examples:";
  for (const std::string& command : commands) {
    out += "\n  $ pictor " + command;
  }
  return out;
}

std::string WrapHelp(const std::string& help, size_t column) {
  std::string out;
  size_t start = 0;
  while (start < help.size()) {
    size_t end = help.find('\n', start);
    if (end == std::string::npos) end = help.size();
    std::string line = help.substr(start, end - start);
    start = end + 1;
    // Only a line that starts with two blanks goes on at `column` when broken; others go on at the
    // left edge.
    const size_t indent = line.rfind("  ", 0) == 0 ? column : 0;
    while (line.size() > kHelpWidth) {
      const size_t space = line.rfind(' ', kHelpWidth);
      // A break inside the indent would put the same indent back and never shorten the line. With
      // `column` 30, a rest of 30 blanks and a 60-letter word has its last blank at 29 and is left
      // whole, over-wide.
      if (space == std::string::npos || space <= indent) break;
      const size_t last = line.find_last_not_of(' ', space);
      const size_t next = line.find_first_not_of(' ', space);
      out += line.substr(0, last + 1) + "\n";
      line = std::string(indent, ' ') + line.substr(next);
    }
    out += line;
    // The newline goes back only where `help` had one, so a last line without one stays so.
    if (end < help.size()) out += "\n";
  }
  return out;
}

int StatusOf(const Diagnostic& d) {
  RuleKind kind = InfoOf(d.rule).kind;
  return kind == RuleKind::kIo || kind == RuleKind::kUsage ? kUsage
                                                           : kViolations;
}

int ShowAll(const Diagnostics& diagnostics, Context& context,
            std::string_view text, const std::vector<std::string>* pictures) {
  int status = kOk;
  for (const Diagnostic& d : diagnostics) {
    context.report.Show(d, text, pictures);
    // The first error alone sets the status, though all are shown: a violation followed by an I/O
    // error gives kViolations.
    if (d.severity == Severity::kError && status == kOk) status = StatusOf(d);
  }
  return status;
}

int ShowInPictures(const Diagnostics& diagnostics, Context& context,
                   const std::string& text, const std::string& file) {
  size_t shapes = 0;
  for (const Diagnostic& d : diagnostics) {
    if (d.location.within == Within::kFile) continue;
    // At least two, for a pair's pictures, and enough to index the highest frame: frame 4 needs
    // five, and a negative frame counts as 0. When every diagnostic is placed in the file itself,
    // no picture is made.
    shapes = std::max({shapes, size_t{2},
                       static_cast<size_t>(std::max(d.location.frame, 0)) + 1});
  }
  std::vector<std::string> pictures(shapes);
  for (size_t k = 0; k < pictures.size(); ++k) {
    Printed printed = PictureOfShape(text, file, static_cast<int>(k));
    // A picture that fails stays an empty string, so that index k still stands for shape k.
    if (printed.ok()) pictures[k] = std::move(printed.output);
  }
  return ShowAll(diagnostics, context, text, &pictures);
}

Diagnostic OutOfMemory(const std::vector<std::string>& inputs) {
  std::string named;
  for (const std::string& input : inputs) {
    // An optional input that was not given may be listed as an empty path.
    if (input.empty()) continue;
    named += (named.empty() ? "" : ", ") + input;
  }
  return Raise<MessageId::kOutOfMemory>({named.empty() ? "pictor" : named});
}

std::optional<Settings> SettingsOf(const OptionSet& options, Context& context) {
  Settings settings;
  if (std::optional<Diagnostic> bad = options.Fill(settings)) {
    context.report.Show(*bad);
    context.report.stream() << "Run 'pictor help' for usage.\n";
    return std::nullopt;
  }
  return settings;
}

std::optional<Diagnostic> Overwrites(const std::string& output,
                                     const std::vector<Input>& inputs) {
  if (output.empty() || output == "-") return std::nullopt;
  for (const Input& input : inputs) {
    if (!input.path.empty() && SameFile(input.path, output)) {
      return Raise<MessageId::kWouldOverwrite>({output},
                                               Arg<"input">(input.what));
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadSource(const std::string& file,
                                      std::string_view command,
                                      Context& context, int& status) {
  Result<std::string> text = ReadInput(file);
  if (!text) {
    status = ShowAll({text.error()}, context);
    return std::nullopt;
  }
  // Sure signs alone, and never the name: a source named x.png is still
  // checked as the source it is.
  const std::string_view format = SureImageFormat(*text);
  if (!format.empty()) {
    status = ShowAll({Raise<MessageId::kImageNotSource>(
                         {file}, Arg<"format">(format), Arg<"command">(command),
                         Arg<"file">(file))},
                     context);
    return std::nullopt;
  }
  return std::move(*text);
}

std::optional<ProgramText> ReadProgram(const std::string& path,
                                       Context& context, int& status) {
  if (path.empty()) return DefaultProgram();
  Result<std::string> text = ReadInput(path);
  if (!text) {
    status = ShowAll({text.error()}, context);
    return std::nullopt;
  }
  Result<ProgramText> program = ParseProgram(*text, path);
  if (!program) {
    status = ShowAll({program.error()}, context, *text);
    return std::nullopt;
  }
  // Parsing well is not enough: a program that the checker does not model is refused here, before
  // a caller checks a source against it.
  if (std::optional<Diagnostic> unmodeled = UnmodeledProgram(*program, path)) {
    status = ShowAll({*unmodeled}, context);
    return std::nullopt;
  }
  return *program;
}

int WriteOutput(const std::string& path, const std::string& contents,
                Context& context) {
  if (path.empty() || path == "-") {
    context.out << contents;
    // Flush before testing the stream: buffered output can fail as late as the flush, and the
    // state tells of it only then.
    context.out.flush();
    return context.out ? kOk : kUsage;
  }
  if (std::optional<Diagnostic> failed = WriteFileAtomically(path, contents)) {
    context.report.Show(*failed);
    return kUsage;
  }
  return kOk;
}

}  // namespace pictor::cli

// Steps that several commands take.
#include "cli/command.h"

#include "cli/commands.h"
#include "io/files.h"

namespace pictor::cli {

int StatusOf(const Diagnostic& d) {
  RuleKind kind = InfoOf(d.rule).kind;
  return kind == RuleKind::kIo || kind == RuleKind::kUsage ? kUsage
                                                           : kViolations;
}

std::optional<ProgramText> ReadProgram(const std::string& path,
                                       Context& context) {
  if (path.empty()) return DefaultProgram();
  Result<std::string> text = ReadInput(path);
  if (!text) {
    context.report.Error(text.error());
    return std::nullopt;
  }
  Result<ProgramText> program = ParseProgram(*text, path);
  if (!program) {
    context.report.Error(program.error(), *text);
    return std::nullopt;
  }
  return *program;
}

void WarnAboutInk(std::span<const MaskInput> inputs,
                  const ImageOptions& options, Reporter& report) {
  for (const MaskInput& input : inputs) {
    if (input.is_text) continue;
    std::string note = InkNote(input.image, options);
    if (!note.empty()) report.Warning(input.name, note);
  }
}

int WriteOutput(const std::string& path, const std::string& contents,
                Context& context) {
  if (path.empty() || path == "-") {
    context.out << contents;
    context.out.flush();
    return context.out ? kOk : kUsage;
  }
  if (std::optional<Diagnostic> failed = WriteFileAtomically(path, contents)) {
    context.report.Error(*failed);
    return kUsage;
  }
  return kOk;
}

}  // namespace pictor::cli

// pictor check: verify candidates, print their figures when clean.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "pictor/check.h"

namespace pictor::cli {
namespace {

// Checks source files against one program and reports on each: its violations or, unless quiet,
// its warnings and figures. Add binds the options and the file list to members that parsing fills,
// so the object must outlive the parse and Run must come after it. Run loads the program once and
// hands it to CheckOne for each file in turn; a file that fails does not keep the later ones from
// being checked.
class CheckCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* check = app.add_subcommand(
        "check",
        "verify that each FILE prints itself and keeps every rule a rebuild "
        "relies on; print its figures when clean");
    check->add_option("FILE", files_,
                      "candidate sources (- for standard input)");
    options_.Add(*check, kForCheck);
    check->footer(
        Examples({"check sun-moon.cpp", "check --list-rules",
                  "check --program shapes/program.txt portrait.cpp"}));
    return check;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    if (settings->Text(OptionId::kListRules) == "true") {
      ListRules(context.out);
      return kOk;
    }
    // FILE is not declared required, because --list-rules works without one; so a missing file is
    // caught here, after that option has returned.
    if (files_.empty()) {
      context.report.Usage("check needs at least one FILE");
      return kUsage;
    }
    int status = kOk;
    std::optional<ProgramText> program =
        ReadProgram(settings->Text(OptionId::kProgram), context, status);
    if (!program) return status;
    const bool quiet = settings->Text(OptionId::kQuiet) == "true";
    for (const std::string& file : files_) {
      int one = CheckOne(file, *program, quiet, context);
      // The worst status wins whatever the order of the files: results 0, 1, 2, 1 leave 0, 1, 2,
      // 2, since only kUsage replaces a status that is no longer kOk.
      if (one == kUsage || status == kOk) status = one;
    }
    return status;
  }

  std::vector<std::string> Inputs() const override { return files_; }

 private:
  int CheckOne(const std::string& file, const ProgramText& program, bool quiet,
               Context& context) const {
    int status = kOk;
    std::optional<std::string> text =
        ReadSource(file, "check", context, status);
    if (!text) return status;
    CheckReport report = Check(*text, file, program);
    if (!report.ok()) {
      ShowInPictures(report.violations, context, *text, file);
      return kViolations;
    }
    // Quiet drops the warnings as well as the figures; violations are shown before this test.
    if (quiet) return kOk;
    ShowAll(report.warnings, context);
    const std::string prints =
        report.kind == ProgramKind::kPair ? "prints itself and its partner"
        : report.kind == ProgramKind::kByStep
            ? "prints the next of its " + std::to_string(report.frames) +
                  " frames, and the last the first"
            : "prints at each build digit the frame it chooses, of " +
                  std::to_string(report.frames) + " (digits " +
                  report.digit_groups + ")";
    context.out << file << ": ok, " << prints << ", and keeps every rule\n"
                << FiguresTable(report);
    return kOk;
  }

  // The rules, one a line: name, what it is about, what it keeps true.
  static void ListRules(std::ostream& out) {
    // Indexed by the value of RuleKind, so the order must follow that enum, and a kind added there
    // needs a name here.
    constexpr const char* kKinds[] = {"check", "input", "refusal", "io",
                                      "usage"};
    for (const RuleInfo& info : Rules()) {
      std::string name(info.name);
      std::string kind = kKinds[static_cast<int>(info.kind)];
      // Padding by resize also cuts: a name over 16 characters would lose its end.
      name.resize(16, ' ');
      kind.resize(9, ' ');
      out << name << kind << info.guards << "\n";
    }
  }

  std::vector<std::string> files_;
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewCheckCommand() {
  return std::make_unique<CheckCommand>();
}

}  // namespace pictor::cli

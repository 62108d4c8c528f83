// pictor make: fit the program into two masks and write the picture.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "cli/command.h"
#include "cli/commands.h"
#include "io/inputs.h"
#include "pictor/make.h"

namespace pictor::cli {
namespace {

// "first picture: 40 lines, widest 80, 14 of 3600 cells differ from MASK
// (0.39%)".
std::string FiguresLine(int k, const MadePicture& made,
                        const std::string& mask) {
  const CellGrid& cells = made.cells;
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f%%",
                cells.mask_cells
                    ? 100.0 * static_cast<double>(cells.differing) /
                          static_cast<double>(cells.mask_cells)
                    : 0.0);
  std::string line = std::string(k == 0 ? "first" : "second") +
                     " picture: " + std::to_string(made.lines) +
                     " lines, widest " + std::to_string(made.widest) + ", " +
                     std::to_string(cells.differing) + " of " +
                     std::to_string(cells.mask_cells) + " cells differ from " +
                     mask + " (" + percent + ")";
  // For an image, how much of it the mask is: a picture close to a poor
  // mask is a poor picture.
  if (made.edges_kept) {
    line += "; its mask keeps " +
            std::to_string(std::lround(100 * *made.edges_kept)) +
            "% of the image's edges";
  }
  return line + "\n";
}

class MakeCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* make = app.add_subcommand(
        "make",
        "fit the program into two masks (text masks, or PNG, JPEG, GIF, "
        "WebP, PBM or PGM images) and write the first-shape picture");
    make->add_option("FIRST", masks_[0],
                     "the first picture's mask (- for standard input)")
        ->required();
    make->add_option("SECOND", masks_[1], "the second picture's mask")
        ->required();
    options_.Add(*make, kForMake);
    make->footer(
        Examples({"make --fit sun.png moon.png -o sun-moon.cpp",
                  "make --width 72 --edges sun.png moon.png -o edges.cpp",
                  "make shapes/first.txt shapes/second.txt -o portrait.cpp"}));
    return make;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    const std::string& program_file = settings->Text(OptionId::kProgram);
    if (std::optional<Diagnostic> clash = Overwrites(
            output, {{masks_[0], "the input mask " + masks_[0]},
                     {masks_[1], "the input mask " + masks_[1]},
                     {program_file, "the program " + program_file}})) {
      context.report.Show(*clash);
      return kUsage;
    }
    int status = kOk;
    std::optional<ProgramText> program =
        ReadProgram(program_file, context, status);
    if (!program) return status;
    MakeRequest request{&*program, {}, *settings};
    Result<std::array<MaskInput, 2>> inputs =
        LoadMaskInputs(masks_[0], masks_[1], settings->image);
    if (!inputs) return ShowAll({inputs.error()}, context);
    for (int k = 0; k < 2; ++k) request.inputs[k] = std::move((*inputs)[k]);
    const MakeOutcome outcome = Make(std::move(request));
    const bool quiet = settings->Text(OptionId::kQuiet) == "true";
    // A refusal's notes say how to mend it, so --quiet keeps them.
    if (!outcome.made || !quiet) {
      status = ShowAll(outcome.diagnostics, context, outcome.refused_source);
    }
    if (!outcome.made) return status;
    const Made& made = *outcome.made;
    if (quiet) return WriteOutput(output, made.source, context);
    std::ostream& err = context.report.stream();
    if (made.fitted) {
      err << "fitted to " << made.pictures[0].mask_width << " and "
          << made.pictures[1].mask_width << " columns\n";
    }
    ShowAll(made.warnings, context);
    for (int k = 0; k < 2; ++k)
      err << FiguresLine(k, made.pictures[k], masks_[k]);
    return WriteOutput(output, made.source, context);
  }

 private:
  std::string masks_[2];
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewMakeCommand() {
  return std::make_unique<MakeCommand>();
}

}  // namespace pictor::cli

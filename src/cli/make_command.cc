// pictor make: fit the program into two masks, or an animation's, and
// write the picture.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "io/inputs.h"
#include "pictor/make.h"

namespace pictor::cli {
namespace {

// "first picture: 40 lines of its mask's 40, widest 80; against MASK, 14
// cells differ: ..." (CellFigures); "frame 3: ..." of an animation.
std::string FiguresLine(size_t k, size_t count, const MadePicture& made,
                        const std::string& mask) {
  const std::string which =
      count == 2 ? std::string(k == 0 ? "first picture" : "second picture")
                 : "frame " + std::to_string(k + 1);
  std::string line = which + ": " + std::to_string(made.lines) +
                     " lines of its mask's " +
                     std::to_string(made.cells.mask_rows) + ", widest " +
                     std::to_string(made.widest) + "; against " + mask + ", " +
                     CellFigures(made.cells);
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
        "WebP, PBM or PGM images), or an animation's three to ten, and write "
        "the first picture");
    make->add_option("FIRST", masks_[0],
                     "the first picture's mask (- for standard input)")
        ->required();
    make->add_option("SECOND", masks_[1],
                     "the second picture's mask (none when FIRST is an "
                     "animated GIF or WebP, whose frames make an animation)");
    make->add_option("MORE", more_,
                     "up to eight masks more: three or more make an "
                     "animation, a picture a frame (see --by and --digits)");
    options_.Add(*make, kForMake);
    make->footer(
        Examples({"make --fit sun.png moon.png -o sun-moon.cpp",
                  "make --fit --by step sun.png moon.png sun.png -o turns.cpp",
                  "make --fit --digits 0-4/5-9 sun.png moon.png -o halves.cpp",
                  "make --width 72 --edges sun.png moon.png -o edges.cpp",
                  "make shapes/first.txt shapes/second.txt -o portrait.cpp"}));
    return make;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    const std::string& program_file = settings->Text(OptionId::kProgram);
    std::vector<std::string> masks = {masks_[0]};
    if (!masks_[1].empty()) masks.push_back(masks_[1]);
    masks.insert(masks.end(), more_.begin(), more_.end());
    std::vector<Input> inputs_named;
    for (const std::string& mask : masks) {
      inputs_named.push_back({mask, "the input mask " + mask});
    }
    inputs_named.push_back({program_file, "the program " + program_file});
    if (std::optional<Diagnostic> clash = Overwrites(output, inputs_named)) {
      context.report.Show(*clash);
      return kUsage;
    }
    int status = kOk;
    std::optional<ProgramText> program =
        ReadProgram(program_file, context, status);
    if (!program) return status;
    const bool quiet = settings->Text(OptionId::kQuiet) == "true";
    MakeRequest request{&*program, {}, *settings, {}};
    Diagnostics notes;
    ProgressLine progress(context.report.stream(),
                          context.terminal.err_is_terminal && !quiet,
                          context.terminal.progress_after);
    progress.Say("pictor make: reading the masks");
    if (std::optional<Diagnostic> error =
            Load(masks, *settings, request.inputs, notes)) {
      progress.Clear();
      return ShowAll({*error}, context);
    }
    request.progress = [&progress](const MakeProgress& stage) {
      progress.Tell(stage);
    };
    const MakeOutcome outcome = Make(std::move(request));
    progress.Clear();
    // A refusal's notes say how to mend it, so --quiet keeps them.
    if (!outcome.made || !quiet) {
      notes.insert(notes.end(), outcome.diagnostics.begin(),
                   outcome.diagnostics.end());
      status = ShowAll(notes, context, outcome.refused_source);
    }
    if (!outcome.made) return status;
    const Made& made = *outcome.made;
    if (quiet) return WriteOutput(output, made.source, context);
    std::ostream& err = context.report.stream();
    if (made.fitted) err << FittedWords(made) << "\n";
    ShowAll(made.warnings, context);
    for (size_t k = 0; k < made.pictures.size(); ++k) {
      err << FiguresLine(k, made.pictures.size(), made.pictures[k],
                         made_from_[k]);
    }
    return WriteOutput(output, made.source, context);
  }

  std::vector<std::string> Inputs() const override {
    std::vector<std::string> inputs = {masks_[0], masks_[1]};
    inputs.insert(inputs.end(), more_.begin(), more_.end());
    return inputs;
  }

 private:
  // The inputs in `masks`: two read side by side, and any more after; or,
  // for one mask alone or with --frames, the frames each holds. Notes say
  // which frames were taken where the choice was pictor's.
  std::optional<Diagnostic> Load(const std::vector<std::string>& masks,
                                 const Settings& settings,
                                 std::vector<MaskInput>& inputs,
                                 Diagnostics& notes) {
    made_from_.clear();
    if (masks.size() == 1 || settings.Given(OptionId::kFrames)) {
      const std::string& text = settings.Text(OptionId::kFrames);
      Result<FrameList> list = ParseFrameList(text.empty() ? "all" : text);
      if (!list) return list.error();
      for (const std::string& mask : masks) {
        Result<AnimationInput> frames =
            LoadAnimationInput(mask, *list, settings.image);
        if (!frames) return frames.error();
        if (frames->note) notes.push_back(Raise({mask}, *frames->note));
        for (MaskInput& frame : frames->frames) {
          made_from_.push_back(frame.name);
          inputs.push_back(std::move(frame));
        }
      }
      return std::nullopt;
    }
    Result<std::array<MaskInput, 2>> pair =
        LoadMaskInputs(masks[0], masks[1], settings.image);
    if (!pair) return pair.error();
    inputs = {std::move((*pair)[0]), std::move((*pair)[1])};
    for (size_t k = 2; k < masks.size(); ++k) {
      Result<MaskInput> input = LoadMaskInput(masks[k], settings.image);
      if (!input) return input.error();
      inputs.push_back(std::move(*input));
    }
    made_from_ = masks;
    return std::nullopt;
  }

  std::string masks_[2];
  std::vector<std::string> made_from_;
  std::vector<std::string> more_;
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewMakeCommand() {
  return std::make_unique<MakeCommand>();
}

}  // namespace pictor::cli

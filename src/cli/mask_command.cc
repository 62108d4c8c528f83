// pictor mask: the text mask that make would use.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "io/inputs.h"
#include "pictor/make.h"

namespace pictor::cli {
namespace {

class MaskCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* mask = app.add_subcommand(
        "mask",
        "write the text mask that make would use for IMAGE at the same "
        "options, for touching up by hand");
    mask->add_option("IMAGE", input_,
                     "an image or text mask (- for standard input)")
        ->required();
    options_.Add(*mask, kForMask);
    mask->footer(Examples({"mask --width 60 sun.png -o sun.txt",
                           "mask --width 40 --ink light moon.png",
                           "mask --fill --threshold 100 sun.png"}));
    return mask;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    if (std::optional<Diagnostic> clash =
            Overwrites(output, {{input_, "the input"}})) {
      context.report.Show(*clash);
      return kUsage;
    }
    Result<MaskInput> input = LoadMaskInput(input_, settings->image);
    if (!input) return ShowAll({input.error()}, context);
    const MaskOutcome outcome = MakeMaskText(*input, *settings);
    const int status = ShowAll(outcome.diagnostics, context);
    if (!outcome.text) return status;
    return WriteOutput(output, *outcome.text, context);
  }

  std::vector<std::string> Inputs() const override { return {input_}; }

 private:
  std::string input_;
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewMaskCommand() {
  return std::make_unique<MaskCommand>();
}

}  // namespace pictor::cli

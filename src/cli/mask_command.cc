// pictor mask: the text mask that make would use.
#include <string>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "io/files.h"
#include "io/inputs.h"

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
                     "an image or text mask (- for "
                     "standard input)")
        ->required();
    AddOutputOption(*mask, output_);
    image_.Add(*mask);
    return mask;
  }

  int Run(Context& context) override {
    if (!output_.empty() && output_ != "-" && SameFile(input_, output_)) {
      context.report.Error(
          {output_, 0, 0, "the output would overwrite the input", Rule::kIo});
      return kUsage;
    }
    Result<MaskInput> input = LoadMaskInput(input_);
    if (!input) {
      context.report.Error(input.error());
      return StatusOf(input.error());
    }
    const ImageOptions image = image_.Resolved();
    const std::span<const MaskInput> inputs(&*input, 1);
    if (std::optional<Diagnostic> misused =
            ImageOnlyOptionsOnText(inputs, image)) {
      context.report.Usage(misused->message);
      return kUsage;
    }
    WarnAboutInk(inputs, image, context.report);
    Result<Mask> mask = MaskAt(*input, image);
    if (!mask) {
      context.report.Error(mask.error());
      return StatusOf(mask.error());
    }
    return WriteOutput(output_, mask->ToText(), context);
  }

 private:
  std::string input_;
  std::string output_;
  ImageFlags image_;
};

}  // namespace

std::unique_ptr<Command> NewMaskCommand() {
  return std::make_unique<MaskCommand>();
}

}  // namespace pictor::cli

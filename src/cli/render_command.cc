// pictor render: what a source prints, without compiling it.
#include <string>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/layout.h"
#include "core/preview.h"
#include "core/svg.h"
#include "io/files.h"
#include "io/inputs.h"

namespace pictor::cli {
namespace {

class RenderCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* render = app.add_subcommand(
        "render", "print what FILE prints when built with build digit N");
    render->add_option("FILE", file_, "the source (- for standard input)")
        ->required();
    render
        ->add_option("--digit", digit_,
                     "the build digit, the units of the build time's "
                     "seconds (default 0)")
        ->check(CLI::Range(0, 9))
        ->option_text("N");
    render
        ->add_option("--mask", mask_file_,
                     "mark the cells that differ from MASK: '+' ink "
                     "outside it, '-' its ink left empty")
        ->option_text("MASK");
    render
        ->add_option("--format", format_,
                     "text (the default), or svg: the picture drawn as an "
                     "image, with --mask's cells marked")
        ->check(CLI::IsMember({"text", "svg"}))
        ->option_text("text|svg");
    AddOutputOption(*render, output_);
    image_.Add(*render);
    return render;
  }

  int Run(Context& context) override {
    Result<std::string> text = ReadInput(file_);
    if (!text) {
      context.report.Error(text.error());
      return kUsage;
    }
    Printed printed = PrintOf(*text, file_, static_cast<char>('0' + digit_));
    if (!printed.ok()) {
      for (const Diagnostic& d : printed.problems) {
        context.report.Error(d, *text);
      }
      return StatusOf(printed.problems.front());
    }
    if (mask_file_.empty()) {
      return WriteOutput(
          output_,
          format_ == "svg" ? PictureSvg(printed.output) : printed.output,
          context);
    }
    return Preview(printed.output, context);
  }

 private:
  int Preview(const std::string& output, Context& context) const {
    Result<MaskInput> input = LoadMaskInput(mask_file_);
    if (!input) {
      context.report.Error(input.error());
      return kUsage;
    }
    Result<Mask> mask = MaskAt(*input, image_.Resolved());
    if (!mask) {
      context.report.Error(mask.error());
      return StatusOf(mask.error());
    }
    const std::string picture = output.substr(0, output.size() - 1);
    int status = WriteOutput(output_,
                             format_ == "svg" ? PictureSvg(picture, &*mask)
                                              : MarkDifferences(picture, *mask),
                             context);
    if (status != kOk) return status;
    const long differ = Mismatches(SplitLines(picture), *mask);
    const long cells = static_cast<long>(mask->Width()) * mask->Height();
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f%%",
                  cells ? 100.0 * static_cast<double>(differ) / cells : 0.0);
    context.report.stream()
        << differ << " of " << cells << " cells differ from " << mask_file_
        << " (" << percent << "); '+' ink outside the mask, '-' mask left "
        << "empty\n";
    return kOk;
  }

  std::string file_;
  std::string mask_file_;
  std::string format_ = "text";
  std::string output_;
  int digit_ = 0;
  ImageFlags image_;
};

}  // namespace

std::unique_ptr<Command> NewRenderCommand() {
  return std::make_unique<RenderCommand>();
}

}  // namespace pictor::cli

// pictor render: what a source prints, without compiling it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "io/inputs.h"
#include "pictor/make.h"
#include "pictor/print.h"
#include "pictor/svg.h"

namespace pictor::cli {
namespace {

// Prints what a source would print, as text or SVG, working from the source text alone. Run reads
// the settings and the source, then takes one of three ways: the whole animation as one SVG, a
// single picture written as it is, or a single picture compared with a mask. PictureToShow makes
// the single picture from a digit or a frame number, and Preview does the comparing. A step that
// fails reports its problem first and hands back the exit status that Run returns.
class RenderCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* render = app.add_subcommand(
        "render", "print what FILE prints when built with build digit N");
    render->add_option("FILE", file_, "the source (- for standard input)")
        ->required();
    options_.Add(*render, kForRender);
    render->footer(
        Examples({"render sun-moon.cpp --digit 9", "render turns.cpp --frame 3",
                  "render sun-moon.cpp --mask sun.png --width 60",
                  "render portrait.cpp --format svg -o portrait.svg"}));
    return render;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& mask_file = settings->Text(OptionId::kMask);
    // Copied to the member because the settings end with Run, while Inputs reads the name from the
    // object.
    mask_file_ = mask_file;
    // Comes before the source is read or anything is written, so a clash ends the run with no
    // output begun.
    if (std::optional<Diagnostic> clash =
            Overwrites(settings->Text(OptionId::kOutput),
                       {{file_, "the source " + file_},
                        {mask_file, "the mask " + mask_file}})) {
      context.report.Show(*clash);
      return kUsage;
    }
    int read_status = kOk;
    std::optional<std::string> text =
        ReadSource(file_, "render", context, read_status);
    if (!text) return read_status;
    const bool svg = settings->Text(OptionId::kFormat) == "svg";
    const std::string& output = settings->Text(OptionId::kOutput);
    // The whole animation is drawn only when nothing asks for a single picture. With --format svg
    // alone, three frames all go into the SVG; adding --digit 9 gives one still picture.
    if (svg && !settings->Given(OptionId::kDigit) &&
        !settings->Given(OptionId::kFrame) &&
        !settings->Given(OptionId::kMask)) {
      const Animation animation = FramesOf(*text, file_);
      if (!animation.ok())
        return ShowInPictures(animation.problems, context, *text, file_);
      // A pair falls through to the code below and is drawn as the one picture its digit prints.
      if (animation.kind != ProgramKind::kPair) {
        return WriteOutput(
            output, AnimationSvg(animation.frames, settings->fps), context);
      }
    }
    int status = kUsage;
    std::optional<std::string> picture =
        PictureToShow(*text, *settings, context, status);
    if (!picture) return status;
    if (!settings->Given(OptionId::kMask)) {
      return WriteOutput(output, svg ? PictureSvg(*picture) : *picture,
                         context);
    }
    return Preview(*picture, *settings, svg, context);
  }

  std::vector<std::string> Inputs() const override {
    return {file_, mask_file_};
  }

 private:
  // What `text` prints at the digit the settings give, or its frame
  // --frame K; nothing after reporting why not, with `status` set.
  std::optional<std::string> PictureToShow(const std::string& text,
                                           const Settings& settings,
                                           Context& context,
                                           int& status) const {
    // With --frame given, the digit is not consulted.
    if (!settings.Given(OptionId::kFrame)) {
      Printed printed =
          PrintOf(text, file_, static_cast<char>('0' + settings.digit));
      if (printed.ok()) return std::move(printed.output);
      status = ShowInPictures(printed.problems, context, text, file_);
      return std::nullopt;
    }
    Animation animation = FramesOf(text, file_);
    if (!animation.ok()) {
      status = ShowInPictures(animation.problems, context, text, file_);
      return std::nullopt;
    }
    // Frames count from 1 on the command line, so --frame 3 takes frames[2]. With five frames, 6
    // is refused; k must be at least 1 for k - 1 to be an index.
    const size_t k = static_cast<size_t>(settings.frame);
    if (k > animation.frames.size()) {
      status = ShowAll(
          {Raise<MessageId::kFrameOfCount>(
              {file_}, Arg<"frame">(k), Arg<"count">(animation.frames.size()))},
          context);
      return std::nullopt;
    }
    return std::move(animation.frames[k - 1]);
  }

  // The picture with the cells that differ from the mask marked, and how
  // many do.
  int Preview(const std::string& output, const Settings& settings, bool svg,
              Context& context) const {
    const std::string& mask_file = settings.Text(OptionId::kMask);
    Result<MaskInput> input = LoadMaskInput(mask_file, settings.image);
    if (!input) return ShowAll({input.error()}, context);
    // Takes off the last character, so "ab\ncd\n" is compared as "ab\ncd", with no newline after
    // the last row. An empty output stays empty, since size() - 1 wraps round to the largest
    // size_t and substr stops at the end.
    const std::string picture = output.substr(0, output.size() - 1);
    Result<CellGrid> cells = CompareWithInput(picture, *input, settings);
    if (!cells) return ShowAll({cells.error()}, context);
    const int status = WriteOutput(
        settings.Text(OptionId::kOutput),
        svg ? PictureSvg(picture, &*cells) : MarkDifferences(picture, *cells),
        context);
    if (status != kOk) return status;
    // The figures go to the report's stream, not into the output, and only once the picture is
    // written. Differing cells are no failure: the status is still kOk.
    context.report.stream()
        << "against " << mask_file << ", " << CellFigures(*cells)
        << "; '+' ink outside the mask, '-' mask left empty\n";
    return kOk;
  }

  std::string file_;
  std::string mask_file_;  ///< --mask, once the options are read
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewRenderCommand() {
  return std::make_unique<RenderCommand>();
}

}  // namespace pictor::cli

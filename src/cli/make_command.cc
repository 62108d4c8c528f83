// pictor make: fit the program into two masks and write the picture.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "core/check.h"
#include "core/fit.h"
#include "io/files.h"
#include "io/inputs.h"

namespace pictor::cli {
namespace {

std::string Percent(long part, long whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%",
                whole ? 100.0 * static_cast<double>(part) / whole : 0.0);
  return text;
}

// The leading comment that names the output file: its name, with what a
// comment of ours cannot hold made a dash; empty (the program's own) for
// standard output or a name that would still not do.
std::string CommentFor(const std::string& output) {
  if (output.empty() || output == "-") return {};
  std::string name = output.substr(output.rfind('/') + 1);
  for (char& c : name) {
    if (c <= ' ' || c > '~' || c == '"' || c == '\\') c = '-';
  }
  if (name.empty() || name.find("*/") != std::string::npos ||
      name.find("/*") != std::string::npos ||
      name.find("??") != std::string::npos || name.front() == '/' ||
      name.back() == '/') {
    return {};
  }
  return name;
}

class MakeCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* make = app.add_subcommand(
        "make",
        "fit the program into two masks (text masks, or PNG, JPEG, GIF, "
        "WebP, PBM or PGM images) and write the first-shape picture");
    make->add_option("FIRST", masks_[0],
                     "the first picture's mask (- for "
                     "standard input)")
        ->required();
    make->add_option("SECOND", masks_[1], "the second picture's mask")
        ->required();
    AddOutputOption(*make, output_);
    make->add_option("--comment", options_.comment,
                     "text of the leading comment (default: the output's "
                     "file name)")
        ->option_text("TEXT");
    make->add_option("--free-text", options_.free_text,
                     "start of the free text in the template")
        ->option_text("TEXT");
    make->add_option("--program", program_file_,
                     "the unshaped program (default: built in)")
        ->option_text("FILE");
    make->add_flag("--fit", fit_,
                   "size both masks to the least ink that holds the program "
                   "within 1% of the masks, up to --width columns");
    image_.Add(*make);
    return make;
  }

  int Run(Context& context) override {
    for (const std::string& mask : masks_) {
      if (!output_.empty() && output_ != "-" && SameFile(mask, output_)) {
        context.report.Error(
            {output_, 0, 0, "the output would overwrite the input mask " + mask,
             Rule::kIo});
        return kUsage;
      }
    }
    if (!program_file_.empty() && !output_.empty() &&
        SameFile(program_file_, output_)) {
      context.report.Error(
          {output_, 0, 0,
           "the output would overwrite the program " + program_file_,
           Rule::kIo});
      return kUsage;
    }
    std::optional<ProgramText> program = ReadProgram(program_file_, context);
    if (!program) return kUsage;
    MaskInput inputs[2];
    for (int k = 0; k < 2; ++k) {
      Result<MaskInput> input = LoadMaskInput(masks_[k]);
      if (!input) {
        context.report.Error(input.error());
        return StatusOf(input.error());
      }
      inputs[k] = std::move(*input);
    }
    const ImageOptions image = image_.Resolved();
    if (std::optional<Diagnostic> misused =
            ImageOnlyOptionsOnText(inputs, image)) {
      context.report.Usage(misused->message);
      return kUsage;
    }
    WarnAboutInk(inputs, image, context.report);
    if (options_.comment.empty()) options_.comment = CommentFor(output_);
    Result<Sized> sized =
        fit_ ? FitPictures(*program, inputs[0], inputs[1], image, options_)
             : MakeFromInputs(*program, inputs[0], inputs[1], image, options_);
    if (!sized) {
      Diagnostic d = sized.error();
      if (d.file.empty()) d.file = masks_[0] + ", " + masks_[1];
      context.report.Error(d);
      return kViolations;
    }
    return Finish(*sized, *program, context);
  }

 private:
  int Finish(const Sized& sized, const ProgramText& program,
             Context& context) const {
    std::ostream& err = context.report.stream();
    if (fit_) {
      err << "fitted to " << sized.widths[0] << " and " << sized.widths[1]
          << " columns\n";
    }
    for (const std::string& note : sized.notes) {
      context.report.Warning(masks_[0] + ", " + masks_[1], note);
    }
    const Made& made = sized.made;
    // Nothing is written unless the checker accepts the result.
    const std::string name =
        output_.empty() || output_ == "-" ? "<output>" : output_;
    CheckReport report = Check(made.source, name, program);
    if (!report.ok()) {
      for (const Diagnostic& d : report.violations) {
        context.report.Error(d, made.source);
      }
      context.report.Error({name, 0, 0,
                            "the generated picture fails the check; nothing "
                            "written",
                            Rule::kMake});
      return kViolations;
    }
    for (int k = 0; k < 2; ++k) {
      const PictureReport& r = k == 0 ? made.first : made.second;
      err << (k == 0 ? "first" : "second") << " picture: " << r.lines
          << " lines, widest " << r.width << ", " << r.mismatches << " of "
          << r.mask_cells << " cells differ from " << masks_[k] << " ("
          << Percent(r.mismatches, r.mask_cells) << ")\n";
    }
    return WriteOutput(output_, made.source, context);
  }

  std::string masks_[2];
  std::string output_;
  std::string program_file_;
  MakeOptions options_;
  ImageFlags image_;
  bool fit_ = false;
};

}  // namespace

std::unique_ptr<Command> NewMakeCommand() {
  return std::make_unique<MakeCommand>();
}

}  // namespace pictor::cli

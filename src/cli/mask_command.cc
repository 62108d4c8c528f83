// pictor mask: the text mask that make would use.
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "io/inputs.h"
#include "pictor/make.h"
#include "pictor/messages.h"

namespace pictor::cli {
namespace {

// Turns a single input, either the file in input_ or one --text, into a text mask and writes it
// out. Add binds input_ and options_ to the parser, so both hold the command line only once
// parsing is done; Run and Inputs read them after that. Run settles every usage error before it
// loads anything.
class MaskCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* mask = app.add_subcommand(
        "mask",
        "write the text mask that make would use for IMAGE at the same "
        "options, for touching up by hand");
    mask->add_option("IMAGE", input_,
                     "an image or text mask (- for standard input)");
    options_.Add(*mask, kForMask);
    mask->footer(Examples({"mask --width 60 sun.png -o sun.txt",
                           "mask --width 40 --ink light moon.png",
                           "mask --fill --threshold 100 sun.png",
                           "mask --width 60 --text HELLO"}));
    return mask;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    // Checked before the input is read or the output written, so a clash is refused with the file
    // untouched.
    if (std::optional<Diagnostic> clash =
            Overwrites(output, {{input_, "the input"}})) {
      context.report.Show(*clash);
      return kUsage;
    }
    const std::vector<std::string>& texts = options_.Values(OptionId::kText);
    // sun.png alone or --text HELLO alone gives 1; both together give 2 and neither gives 0, and
    // those are refused. Load relies on this: past the check, exactly one of the two sources is
    // set.
    const size_t count = texts.size() + (input_.empty() ? 0 : 1);
    if (count != 1) {
      context.report.Show(
          Raise<MessageId::kMaskOneInput>({}, Arg<"count">(count)));
      return kUsage;
    }
    Result<MaskInput> input = Load(texts, *settings);
    if (!input) return ShowAll({input.error()}, context);
    const MaskOutcome outcome = MakeMaskText(*input, *settings);
    // Diagnostics are shown even when a mask was made, but their status is returned only when
    // there is no text to write.
    const int status = ShowAll(outcome.diagnostics, context);
    if (!outcome.text) return status;
    return WriteOutput(output, *outcome.text, context);
  }

  std::vector<std::string> Inputs() const override {
    const std::vector<std::string>& texts = options_.Values(OptionId::kText);
    return {texts.empty() ? input_ : TextInputName(texts[0])};
  }

 private:
  // The file, or the words set as make sets them alone.
  Result<MaskInput> Load(const std::vector<std::string>& texts,
                         const Settings& settings) {
    if (texts.empty()) return LoadMaskInput(input_, settings.image);
    Diagnostics notes;
    // No text is asked to be set at its tallest, as in make's first try. With one text in, element
    // 0 is the mask wanted.
    Result<std::vector<MaskInput>> set =
        LoadTextInputs(texts, settings.Text(OptionId::kFont), settings.image,
                       false, {}, notes);
    if (!set) return set.error();
    return std::move((*set)[0]);
  }

  std::string input_;
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewMaskCommand() {
  return std::make_unique<MaskCommand>();
}

}  // namespace pictor::cli

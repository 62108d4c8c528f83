// pictor make: fit the program into two masks, or an animation's, and
// write the picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "io/inputs.h"
#include "pictor/make.h"
#include "pictor/messages.h"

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
                     "the first picture's mask (- for standard input); none "
                     "where --text gives the masks");
    make->add_option("SECOND", masks_[1],
                     "the second picture's mask (none when FIRST is an "
                     "animated GIF or WebP, whose frames make an animation)");
    make->add_option("MORE", more_,
                     "up to eight masks more: three or more make an "
                     "animation, a picture a frame (see --by and --digits)");
    options_.Add(*make, kForMake);
    make_ = make;
    make->footer(Examples(
        {"make --fit sun.png moon.png -o sun-moon.cpp",
         "make --fit --by step sun.png moon.png sun.png -o turns.cpp",
         "make --fit --digits 0-4/5-9 sun.png moon.png -o halves.cpp",
         "make --width 72 --edges sun.png moon.png -o edges.cpp",
         "make --fit --text HELLO --text WORLD -o hello.cpp",
         "make --fit --by step --text 3 --text 2 --text 1 -o count.cpp",
         "make shapes/first.txt shapes/second.txt -o portrait.cpp"}));
    return make;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    const std::string& program_file = settings->Text(OptionId::kProgram);
    const std::vector<Given> given = InOrder();
    if (given.empty()) {
      context.report.Show(Raise<MessageId::kMakeNoMasks>({}));
      return kUsage;
    }
    std::vector<Input> inputs_named;
    for (const Given& one : given) {
      if (!one.is_text) {
        inputs_named.push_back({one.value, "the input mask " + one.value});
      }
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
    Diagnostics notes;
    ProgressLine progress(context.report.stream(),
                          context.terminal.err_is_terminal && !quiet,
                          context.terminal.progress_after);
    MakeOutcome outcome;
    // Words that do not hold the program within the columns they are
    // shaped for, as the estimate set them, are made again at their
    // tallest: each text of a pair alone, then both, as inks are tried
    // (Note [text masks]); a refusal of all is the first's.
    for (const std::vector<bool>& tallest : TallerTries(given)) {
      if (!tallest.empty() && !WantsTaller(outcome)) break;
      progress.Say("pictor make: reading the masks");
      MakeRequest request{&*program, {}, *settings, {}};
      Diagnostics set_notes;
      if (std::optional<Diagnostic> error =
              LoadGiven(given, *settings, request.inputs, set_notes, tallest)) {
        progress.Clear();
        return ShowAll({*error}, context);
      }
      request.progress = [&progress](const MakeProgress& stage) {
        progress.Tell(stage);
      };
      MakeOutcome tried = Make(std::move(request));
      if (tallest.empty() || tried.made) {
        outcome = std::move(tried);
        notes = std::move(set_notes);
      }
    }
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
    std::vector<std::string> inputs;
    for (const Given& one : InOrder()) {
      inputs.push_back(one.is_text ? TextInputName(one.value) : one.value);
    }
    return inputs;
  }

 private:
  // A mask as the command line gives it: a file, or words to set.
  struct Given {
    bool is_text = false;
    std::string value;
  };

  // The masks and the texts in the order the command line gives them.
  std::vector<Given> InOrder() const {
    const CLI::Option* text = options_.Declared(OptionId::kText);
    const std::vector<std::string>& texts = options_.Values(OptionId::kText);
    std::vector<std::string> files = {masks_[0]};
    if (!masks_[1].empty()) files.push_back(masks_[1]);
    files.insert(files.end(), more_.begin(), more_.end());
    if (files[0].empty()) files.clear();
    std::vector<Given> given;
    size_t next_text = 0, next_file = 0;
    for (const CLI::Option* option : make_->parse_order()) {
      if (option == text && next_text < texts.size()) {
        given.push_back({true, texts[next_text++]});
      } else if (option->get_positional() && next_file < files.size()) {
        given.push_back({false, files[next_file++]});
      }
    }
    return given;
  }

  // True when `outcome` refused the words for want of room within the
  // columns they are shaped for: a width that works, if any, is wider.
  static bool WantsTaller(const MakeOutcome& outcome) {
    if (outcome.made || !outcome.refused_source.empty()) return false;
    for (const Diagnostic& d : outcome.diagnostics) {
      for (const Setting& setting : d.suggestion) {
        if (setting.option == OptionId::kWidth &&
            std::atoi(setting.value.c_str()) <= kWordsColumns) {
          return false;
        }
      }
    }
    return true;
  }

  // The texts set at their tallest in each make of `given`, a flag for
  // each: none first; then, for a pair of texts, each alone and both; for
  // any other, every text.
  static std::vector<std::vector<bool>> TallerTries(
      const std::vector<Given>& given) {
    size_t count = 0;
    for (const Given& one : given) count += one.is_text;
    if (count == 0) return {{}};
    if (count == 2 && given.size() == 2) {
      return {{}, {true, false}, {false, true}, {true, true}};
    }
    return {{}, std::vector<bool>(count, true)};
  }

  // The inputs in `given`, in order: with no text, as Load reads them;
  // else each file read in its place (an animated one's frames with
  // {frames}), and the texts set beforehand (at their tallest with
  // `tallest`).
  std::optional<Diagnostic> LoadGiven(const std::vector<Given>& given,
                                      const Settings& settings,
                                      std::vector<MaskInput>& inputs,
                                      Diagnostics& notes,
                                      const std::vector<bool>& tallest) {
    std::vector<std::string> files, texts;
    for (const Given& one : given) {
      (one.is_text ? texts : files).push_back(one.value);
    }
    if (texts.empty()) return Load(files, settings, inputs, notes);
    // The frames of an animation share one size and canvas; a pair's two
    // are set each alone (Note [text masks]).
    const bool together = given.size() > 2 ||
                          settings.by == FrameChoice::kByStep ||
                          settings.Given(OptionId::kDigits);
    Result<std::vector<MaskInput>> set =
        LoadTextInputs(texts, settings.Text(OptionId::kFont), settings.image,
                       together, tallest, notes);
    if (!set) return set.error();
    const std::string& frames = settings.Text(OptionId::kFrames);
    Result<FrameList> list = ParseFrameList(frames.empty() ? "all" : frames);
    if (!list) return list.error();
    made_from_.clear();
    size_t next_text = 0;
    for (const Given& one : given) {
      if (one.is_text) {
        made_from_.push_back((*set)[next_text].name);
        inputs.push_back(std::move((*set)[next_text++]));
        continue;
      }
      if (!settings.Given(OptionId::kFrames)) {
        Result<MaskInput> input = LoadMaskInput(one.value, settings.image);
        if (!input) return input.error();
        made_from_.push_back(one.value);
        inputs.push_back(std::move(*input));
        continue;
      }
      Result<AnimationInput> animation =
          LoadAnimationInput(one.value, *list, settings.image);
      if (!animation) return animation.error();
      if (animation->note)
        notes.push_back(Raise({one.value}, *animation->note));
      for (MaskInput& frame : animation->frames) {
        made_from_.push_back(frame.name);
        inputs.push_back(std::move(frame));
      }
    }
    return std::nullopt;
  }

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
  CLI::App* make_ = nullptr;
};

}  // namespace

std::unique_ptr<Command> NewMakeCommand() {
  return std::make_unique<MakeCommand>();
}

}  // namespace pictor::cli

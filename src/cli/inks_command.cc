// pictor inks: each candidate ink of an image drawn small, side by side,
// with what it keeps, the width at which it holds and the make that does.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "io/inputs.h"
#include "pictor/inks.h"
#include "pictor/svg.h"

namespace pictor::cli {
namespace {

// Columns of a candidate's drawing, and the blank columns between two.
constexpr int kThumbColumns = 28;
constexpr int kGap = 3;
// Of the SVG sheet: the drawings to a row, and the widest caption line.
constexpr int kSheetAcross = 4;
constexpr size_t kSheetCaption = 40;
// The columns where the terminal's are not known.
constexpr int kUnknownWidth = 80;

// "--ink light --fill": a recipe as the options spell it.
std::string RecipeWords(const InkRecipe& recipe) {
  std::string words = "--ink " + std::string(NameOf(recipe.ink));
  if (recipe.threshold) {
    words += " --threshold " + std::to_string(*recipe.threshold);
  }
  if (recipe.edges) words += " --edges";
  if (recipe.fill) words += " --fill";
  return words;
}

// Where a word needs no quotes for a shell, as it stands; else in single
// quotes.
std::string ShellWord(const std::string& word) {
  const bool plain =
      !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("-_./+=:,@%").find(c) != std::string::npos;
      });
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command that makes the pair `images` with `settings`: the ink's
// options first, then the size, then every other option that they give.
std::string MakeCommandLine(const std::vector<std::string>& images,
                            const Settings& settings) {
  std::vector<OptionId> order = {OptionId::kInk,   OptionId::kThreshold,
                                 OptionId::kEdges, OptionId::kFill,
                                 OptionId::kFit,   OptionId::kWidth};
  for (const OptionInfo& info : Options()) {
    if (std::find(order.begin(), order.end(), info.id) == order.end()) {
      order.push_back(info.id);
    }
  }
  std::string line = "pictor make";
  for (const std::string& image : images) line += " " + ShellWord(image);
  for (OptionId id : order) {
    const OptionInfo& info = InfoOf(id);
    // The listing's own output is not the make's.
    if (!(info.commands & kForMake) || !settings.Given(id) ||
        id == OptionId::kOutput) {
      continue;
    }
    const std::string& value = settings.Text(id);
    if (info.kind == ValueKind::kFlag) {
      if (value == "true") line += " " + std::string(info.flag);
    } else {
      line += " " + std::string(info.flag) + " " + ShellWord(value);
    }
  }
  return line;
}

// `text` broken at spaces into lines of at most `width` (a word longer
// stands alone), the lines after the first indented.
std::vector<std::string> Wrapped(const std::string& text,
                                 size_t width = kThumbColumns) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line = "  ";
    }
    line += (line.empty() || line == "  " ? "" : " ") + word;
  }
  lines.push_back(line);
  return lines;
}

// The lines under a candidate's drawing, each within `width` columns.
std::vector<std::string> Caption(size_t number, const CandidateInk& ink,
                                 int budget, size_t width = kThumbColumns) {
  std::vector<std::string> lines =
      Wrapped(std::to_string(number) + (ink.chosen ? "* " : ". ") +
                  RecipeWords(ink.recipe),
              width);
  lines.push_back("keeps " + std::to_string(std::lround(100 * ink.edges_kept)) +
                  "% of its edges");
  if (!ink.sized) {
    lines.push_back("not sized");
  } else if (ink.width) {
    lines.push_back("holds at --width " + std::to_string(*ink.width));
  } else {
    lines.push_back("does not hold within " + std::to_string(budget));
  }
  return lines;
}

// The drawing of a candidate: its mask's rows, ground as '.', so that a
// mask all ground still shows its extent.
std::vector<std::string> Drawing(const CandidateInk& ink) {
  std::vector<std::string> rows;
  std::istringstream text(ink.mask);
  for (std::string row; std::getline(text, row);) {
    std::replace(row.begin(), row.end(), ' ', '.');
    rows.push_back(std::move(row));
  }
  return rows;
}

// `row` of a drawing with its ink as `block`.
std::string Blocked(const std::string& row, const std::string& block) {
  std::string out;
  for (char c : row) out += c == '#' ? block : std::string(1, c);
  return out;
}

// `line` padded with blanks to `width` columns.
std::string Padded(const std::string& line, size_t width) {
  return line + std::string(width > line.size() ? width - line.size() : 0, ' ');
}

// The candidates `from` to `to` of `image` side by side, each in a column
// `width` wide: drawings, then captions, the rows of each padded.
void DrawRow(std::ostream& out, const ImageInks& image, size_t from, size_t to,
             int budget, const std::string& block) {
  std::vector<std::vector<std::string>> drawn, captions;
  size_t height = 0, caption_height = 0;
  for (size_t i = from; i < to; ++i) {
    drawn.push_back(Drawing(image.candidates[i]));
    captions.push_back(Caption(i + 1, image.candidates[i], budget));
    height = std::max(height, drawn.back().size());
    caption_height = std::max(caption_height, captions.back().size());
  }
  const size_t cell = kThumbColumns + kGap;
  for (size_t r = 0; r < height + 1 + caption_height; ++r) {
    std::string line;
    for (size_t j = 0; j < drawn.size(); ++j) {
      const bool last = j + 1 == drawn.size();
      if (r < height) {
        const std::string row = r < drawn[j].size() ? drawn[j][r] : "";
        line += Blocked(last ? row : Padded(row, cell), block);
      } else if (r > height && r - height - 1 < captions[j].size()) {
        const std::string& text = captions[j][r - height - 1];
        line += last ? text : Padded(text, cell);
      } else if (!last) {
        line += std::string(cell, ' ');
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
}

class InksCommand : public Command {
 public:
  CLI::App* Add(CLI::App& app) override {
    CLI::App* inks = app.add_subcommand(
        "inks",
        "draw each candidate ink of IMAGE small, with the share of its edges "
        "that it keeps, the least width at which make holds it and the make "
        "that does; * marks make's choice");
    inks->add_option("IMAGE", images_[0], "an image (- for standard input)")
        ->required();
    inks->add_option("SECOND", images_[1],
                     "the other image of the pair that make is to be given");
    options_.Add(*inks, kForInks);
    inks->footer(
        "Widths: one image is sized as the pair IMAGE IMAGE, the picture "
        "that prints itself, for the least width that the image holds the "
        "program at; two, as the pair, each in the candidate's ink, as "
        "--ink gives one ink to both. The search stops at --width (default " +
        std::to_string(kInksBudget) + "); the best " +
        std::to_string(kInksSized) +
        " candidates of each image and make's choice are sized, the rest "
        "drawn. --ink keeps the candidates of that ink alone. Drawings are " +
        std::to_string(kThumbColumns) +
        " columns wide, as many side by side as COLUMNS or the terminal "
        "allows (80 when unknown); --format svg draws them on one SVG sheet, "
        "each with its caption and command, make's choice framed.\n\n" +
        Examples({"inks sun.png", "inks sun.png moon.png --width 100",
                  "inks --ink dark logo.png",
                  "inks sun.png moon.png --format svg -o inks.svg"}));
    return inks;
  }

  int Run(Context& context) override {
    std::optional<Settings> settings = SettingsOf(options_, context);
    if (!settings) return kUsage;
    const std::string& output = settings->Text(OptionId::kOutput);
    if (std::optional<Diagnostic> clash =
            Overwrites(output, {{images_[0], "the image " + images_[0]},
                                {images_[1], "the image " + images_[1]}})) {
      context.report.Show(*clash);
      return kUsage;
    }
    MakeRequest request;
    request.settings = *settings;
    if (images_[1].empty()) {
      Result<MaskInput> input = LoadMaskInput(images_[0], settings->image);
      if (!input) return ShowAll({input.error()}, context);
      request.inputs = {std::move(*input)};
    } else {
      Result<std::array<MaskInput, 2>> pair =
          LoadMaskInputs(images_[0], images_[1], settings->image);
      if (!pair) return ShowAll({pair.error()}, context);
      request.inputs = {std::move((*pair)[0]), std::move((*pair)[1])};
    }
    const InksOutcome outcome = ListInks(std::move(request), kThumbColumns);
    const int status = ShowAll(outcome.diagnostics, context);
    if (outcome.images.empty()) return status;
    const bool to_terminal =
        (output.empty() || output == "-") && context.terminal.out_is_terminal;
    const int written =
        WriteOutput(output,
                    settings->Text(OptionId::kFormat) == "svg"
                        ? Sheet(outcome)
                        : Text(outcome, context.terminal.columns, to_terminal),
                    context);
    return written != kOk ? written : status;
  }

  std::vector<std::string> Inputs() const override {
    return {images_[0], images_[1]};
  }

 private:
  // The pair that each candidate's make is given.
  std::vector<std::string> Pair() const {
    return {images_[0], images_[1].empty() ? images_[0] : images_[1]};
  }

  // The candidates as text, as many side by side as `terminal_columns`
  // (0: unknown) allow, ink drawn as blocks on a terminal.
  std::string Text(const InksOutcome& outcome, int terminal_columns,
                   bool to_terminal) const {
    const int columns = terminal_columns > 0 ? terminal_columns : kUnknownWidth;
    const size_t across = static_cast<size_t>(
        std::max(1, (columns + kGap) / (kThumbColumns + kGap)));
    const std::string block = to_terminal ? "\u2588" : "#";
    std::ostringstream out;
    for (size_t k = 0; k < outcome.images.size(); ++k) {
      const ImageInks& image = outcome.images[k];
      if (k > 0) out << "\n";
      out << image.name << ": " << image.candidates.size()
          << " candidate inks, the best first\n\n";
      for (size_t i = 0; i < image.candidates.size(); i += across) {
        DrawRow(out, image, i, std::min(image.candidates.size(), i + across),
                outcome.budget, block);
        out << "\n";
      }
      for (size_t i = 0; i < image.candidates.size(); ++i) {
        const CandidateInk& ink = image.candidates[i];
        if (!ink.width) continue;
        out << std::to_string(i + 1) << (ink.chosen ? "* " : ". ")
            << MakeCommandLine(Pair(), ink.settings) << "\n";
      }
    }
    return out.str();
  }

  // The candidates as an SVG sheet: a section an image, each candidate's
  // mask with its caption and, where it holds, the command that makes it.
  std::string Sheet(const InksOutcome& outcome) const {
    std::vector<SheetSection> sections;
    for (const ImageInks& image : outcome.images) {
      SheetSection& section = sections.emplace_back();
      section.title = image.name + ": " +
                      std::to_string(image.candidates.size()) +
                      " candidate inks, the best first";
      for (size_t i = 0; i < image.candidates.size(); ++i) {
        const CandidateInk& ink = image.candidates[i];
        SheetDrawing& drawing = section.drawings.emplace_back();
        drawing.mask = ink.mask;
        drawing.marked = ink.chosen;
        drawing.caption = Caption(i + 1, ink, outcome.budget, kSheetCaption);
        if (!ink.width) continue;
        for (std::string& line :
             Wrapped(MakeCommandLine(Pair(), ink.settings), kSheetCaption)) {
          drawing.caption.push_back(std::move(line));
        }
      }
    }
    return MaskSheetSvg(sections, kSheetAcross);
  }

  std::string images_[2];
  OptionSet options_;
};

}  // namespace

std::unique_ptr<Command> NewInksCommand() {
  return std::make_unique<InksCommand>();
}

}  // namespace pictor::cli

// The requests: make, mask and compare, each from inputs and settings to
// what the user sees.
#include <algorithm>
#include <cmath>

#include "make/fit.h"
#include "image/ink.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/make.h"

namespace pictor {
namespace {

// Whether `input` is an image that was read and prepared: the inputs whose
// ink can be chosen and whose structure a mask keeps.
bool IsImage(const MaskInput& input) {
  return !input.is_text && input.prepared && input.prepared->valid;
}

// The warnings for each image of `inputs` whose ink loses most of it.
Diagnostics InkWarnings(std::span<const MaskInput> inputs,
                        const ImageOptions& options) {
  Diagnostics warnings;
  for (const MaskInput& input : inputs) {
    if (input.is_text) continue;
    std::string note = InkNote(input.image, options);
    if (!note.empty()) {
      warnings.push_back(Warning(Rule::kImage, input.name, std::move(note)));
    }
  }
  return warnings;
}

// Pictures alike beyond this share of cells, from images apart beyond the
// other, earn a warning: the masks lost what tells the images apart.
constexpr double kAlikeCells = 0.10;
constexpr double kApartImages = 0.08;

// How far apart two images and their masks are, compared on one small grid:
// the share of cells inked in one mask and not the other, and the mean
// difference of the images' darkness over the whole range.
struct Apart {
  double cells = 0;
  double images = 0;
  bool Alike() const { return cells <= kAlikeCells && images >= kApartImages; }
};

// `inputs` compared with the inks they have now; nothing where one is not
// an image or gives no mask.
std::optional<Apart> HowFarApart(std::span<const MaskInput, 2> inputs,
                                 const ImageOptions& options) {
  constexpr int kColumns = 24;
  constexpr int kRows = 12;
  std::vector<bool> ink[2];
  std::vector<double> dark[2];
  for (int k = 0; k < 2; ++k) {
    const MaskInput& input = inputs[k];
    if (!IsImage(input)) return std::nullopt;
    ImageOptions grid = options;
    grid.width = kColumns;
    grid.aspect = static_cast<double>(input.prepared->height) * kColumns /
                  input.prepared->width / kRows;
    // Edges asked for are blank lines too fine for this grid; edges chosen
    // for an image stand, as they tell candidates apart.
    grid.edges = false;
    Result<Mask> mask = MaskAt(input, grid);
    if (!mask) return std::nullopt;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) ink[k].push_back(mask->Ink(r, c));
    }
    dark[k] = Darkness(*input.prepared, kColumns, kRows);
  }
  Apart apart;
  for (size_t i = 0; i < ink[0].size(); ++i) {
    apart.cells += ink[0][i] != ink[1][i];
    apart.images += std::abs(dark[0][i] - dark[1][i]) / 255;
  }
  apart.cells /= static_cast<double>(ink[0].size());
  apart.images /= static_cast<double>(ink[0].size());
  return apart;
}

// The warning for two images whose masks are nearly the same while the
// images are not; nothing otherwise.
std::optional<Diagnostic> AlikeWarning(std::span<const MaskInput, 2> inputs,
                                       const ImageOptions& options) {
  const std::optional<Apart> apart = HowFarApart(inputs, options);
  if (!apart || !apart->Alike()) return std::nullopt;
  return Warning(
      Rule::kMake, inputs[0].name + ", " + inputs[1].name,
      "the two pictures are nearly the same, though their images "
      "differ: the masks lose what tells them apart; try {ink dark}, "
      "{ink light} or {edges}");
}

void Take(MaskInput& input, const InkCandidate& candidate) {
  input.ink = candidate.ink;
  input.fill = candidate.fill;
  input.edges = candidate.edges;
  input.threshold = candidate.threshold;
}

// The candidates of each of a pair's two images that the pair takes to
// tell them apart, where the inks chosen one by one give masks alike while
// the images are not: of the best few of each, the two whose masks are not
// alike with the best score together, each then the choice, its old one
// the runner-up; the choices stand where none are. True when it took
// others.
bool TellApart(std::span<MaskInput, 2> inputs, std::span<InkChoice, 2> choices,
               const ImageOptions& options) {
  constexpr size_t kTried = 4;
  const std::optional<Apart> now = HowFarApart(inputs, options);
  if (!now || !now->Alike()) return false;
  const InkCandidate* best[2] = {nullptr, nullptr};
  double best_score = 0;
  const auto& a = choices[0].candidates;
  const auto& b = choices[1].candidates;
  for (size_t i = 0; i < std::min(kTried, a.size()); ++i) {
    for (size_t j = 0; j < std::min(kTried, b.size()); ++j) {
      Take(inputs[0], a[i]);
      Take(inputs[1], b[j]);
      const std::optional<Apart> apart = HowFarApart(inputs, options);
      const double score = a[i].kept.Score() + b[j].kept.Score();
      if (apart && !apart->Alike() && (!best[0] || score > best_score)) {
        best[0] = &a[i];
        best[1] = &b[j];
        best_score = score;
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (best[0]) {
      choices[k].runner_up = choices[k].chosen;
      choices[k].chosen = *best[k];
    }
    Take(inputs[k], choices[k].chosen);
  }
  return best[0] != nullptr;
}

// The ink of an animation, chosen for its first image among the plainer
// candidates and taken by every image, so that the frames do not flicker
// from one ink to another; the note says so.
Diagnostics ChooseFramesInk(std::span<MaskInput> inputs,
                            const ImageOptions& reference) {
  const auto first = std::find_if(inputs.begin(), inputs.end(), IsImage);
  if (first == inputs.end()) return {};
  const InkChoice choice =
      ChooseInk(*first->prepared, reference, Candidates::kPlainer);
  if (choice.chosen.ink == Ink::kAuto) return {};
  for (MaskInput& input : inputs) {
    if (IsImage(input)) Take(input, choice.chosen);
  }
  return {
      Note(Rule::kImage, first->name,
           "every frame: " + ExplainInk(choice, first->prepared->transparent))};
}

// Chooses the ink of each image of `inputs` where `settings` leave it open,
// at 80 columns: for a pair, inks that tell the two apart; for an
// animation, the first image's ink for all. The notes say what was chosen
// and why.
Diagnostics ChooseInks(std::span<MaskInput> inputs, const Settings& settings,
                       bool name_them) {
  Diagnostics notes;
  if (settings.image.ink != Ink::kAuto) return notes;
  // At one size whatever the width, so that every width draws the same
  // ink: a refusal's advice of another width holds for the ink it saw.
  ImageOptions reference = settings.image;
  reference.width = kFitColumns;
  if (inputs.size() > 2) return ChooseFramesInk(inputs, reference);
  std::vector<InkChoice> choices(inputs.size());
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (!IsImage(inputs[k])) continue;
    choices[k] = ChooseInk(*inputs[k].prepared, reference);
    Take(inputs[k], choices[k].chosen);
  }
  bool apart = false;
  if (inputs.size() == 2 && IsImage(inputs[0]) && IsImage(inputs[1])) {
    apart =
        TellApart(inputs.first<2>(), std::span(choices).first<2>(), reference);
  }
  for (size_t k = 0; k < inputs.size(); ++k) {
    MaskInput& input = inputs[k];
    if (!IsImage(input) || input.ink == Ink::kAuto) continue;
    const InkChoice& choice = choices[k];
    const char* which = name_them ? (k == 0 ? "first: " : "second: ") : "";
    notes.push_back(Note(Rule::kImage, input.name,
                         which +
                             ExplainInk(choice, input.prepared->transparent) +
                             (apart ? ", to tell the two apart" : "")));
  }
  return notes;
}

MadePicture PictureOf(const PictureReport& report, int mask_width) {
  MadePicture made;
  made.picture = report.picture;
  made.lines = report.lines;
  made.widest = report.width;
  made.mask_width = mask_width;
  made.cells = report.cells;
  return made;
}

// The share of `input`'s strong edges that its mask at `width` keeps;
// nothing for a text mask.
std::optional<double> EdgesKept(const MaskInput& input,
                                const ImageOptions& options, int width) {
  if (!IsImage(input)) return std::nullopt;
  ImageOptions at = options;
  at.width = width;
  Result<Mask> mask = MaskAt(input, at);
  if (!mask) return std::nullopt;
  return StructureOf(*input.prepared, at, *mask).edges;
}

// The comment of a picture written to standard output: named after the
// first input when that is an image ("sun.cpp" for sun.png), as the picture
// is its own; empty (the program's own) for a text mask, from which the
// committed portrait.cpp is made.
std::string CommentForInput(const MaskInput& input) {
  if (input.is_text) return {};
  std::string name = input.name.substr(input.name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.empty() || name == "-" || name.front() == '<') return {};
  return CommentFor(name + ".cpp");
}

}  // namespace

std::string CommentFor(std::string_view output) {
  if (output.empty() || output == "-") return {};
  std::string name(output.substr(output.rfind('/') + 1));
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

namespace {

// "a.png, b.png, c.png": every input, for a message about them all.
std::string NamesOf(std::span<const MaskInput> inputs) {
  std::string names;
  for (const MaskInput& input : inputs) {
    names += (names.empty() ? "" : ", ") + input.name;
  }
  return names;
}

// The digit map that the settings give `count` frames, empty for the
// built-in choice; or why the groups do not do.
Result<std::string> DigitMapFor(const Settings& settings, size_t count) {
  if (!settings.Given(OptionId::kDigits)) return std::string();
  if (std::optional<Diagnostic> clash = CheckTogether(settings)) return *clash;
  Result<std::string> map = ParseDigitGroups(settings.Text(OptionId::kDigits),
                                             static_cast<int>(count));
  if (!map) return map.error();
  return *map == DefaultDigitMap(static_cast<int>(count)) ? std::string()
                                                          : *map;
}

// The program that pictures of `request`'s inputs are made of, with
// `digit_map`: the one given (or built in) for a pair by digit of the
// built-in choice, an animation's built-in one otherwise; or why there is
// none.
Result<const ProgramText*> ProgramFor(const MakeRequest& request,
                                      const std::string& digit_map) {
  const size_t count = request.inputs.size();
  const FrameChoice by = request.settings.by;
  if (count == 2 && by == FrameChoice::kByDigit && digit_map.empty()) {
    const ProgramText& program =
        request.program ? *request.program : DefaultProgram();
    if (std::optional<Diagnostic> unmodeled =
            UnmodeledProgram(program, "the program")) {
      return *unmodeled;
    }
    return &program;
  }
  if (request.settings.Given(OptionId::kProgram)) {
    return UsageError("",
                      "{program} makes pairs by digit, 0 to 8 the first; an "
                      "animation, or a pair of other {digits}, is made of "
                      "the built-in program for it");
  }
  return &AnimationProgram(by, static_cast<int>(count), digit_map);
}

// The made pictures' warnings of a pair: the same, or nearly.
void PairWarnings(std::span<const MaskInput> inputs,
                  const ImageOptions& options, Made& made) {
  if (made.pictures[0].picture == made.pictures[1].picture) {
    made.warnings.push_back(Warning(
        Rule::kMake, NamesOf(inputs),
        "the two pictures are the same: the program prints itself at every "
        "digit, and its partner is itself"));
  } else if (std::optional<Diagnostic> alike =
                 AlikeWarning(inputs.first<2>(), options)) {
    made.warnings.push_back(std::move(*alike));
  }
}

// "1, 2 and 4".
std::string NumbersText(const std::vector<size_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    text += (i == 0                    ? ""
             : i + 1 == numbers.size() ? " and "
                                       : ", ") +
            std::to_string(numbers[i]);
  }
  return text;
}

// Where `picture` has ink: each character but blanks and line feeds as '#'.
std::string InkOf(std::string picture) {
  for (char& c : picture) {
    if (c != ' ' && c != '\n') c = '#';
  }
  return picture;
}

// The made pictures' warnings of an animation: a picture that stands in
// two frames or more, once for each such picture, naming its frames. By
// step the frames' texts differ in the next frame's digit alone, so their
// ink is compared, as a viewer sees them.
void AnimationWarnings(std::span<const MaskInput> inputs, Made& made) {
  std::vector<std::string> ink;
  for (const MadePicture& made_picture : made.pictures) {
    ink.push_back(InkOf(made_picture.picture));
  }
  std::vector<bool> told(ink.size(), false);
  for (size_t k = 0; k < ink.size(); ++k) {
    if (told[k]) continue;
    std::vector<size_t> frames = {k + 1};
    std::string names = inputs[k].name;
    for (size_t j = k + 1; j < ink.size(); ++j) {
      if (ink[j] != ink[k]) continue;
      told[j] = true;
      frames.push_back(j + 1);
      names += ", " + inputs[j].name;
    }
    if (frames.size() < 2) continue;
    made.warnings.push_back(
        Warning(Rule::kMake, names,
                "the pictures of frames " + NumbersText(frames) +
                    " are the same: the animation shows one picture in each of "
                    "them"));
  }
}

}  // namespace

std::optional<Diagnostic> CheckMaskCount(size_t count) {
  if (IsFrameCount(static_cast<long long>(count))) return std::nullopt;
  return UsageError("", "make takes " + std::to_string(kMinFrames) + " to " +
                            std::to_string(kMaxFrames) +
                            " masks, one a picture, or an animated GIF "
                            "or WebP of as many frames; it was given " +
                            std::to_string(count));
}

MakeOutcome Make(MakeRequest request) {
  MakeOutcome out;
  const Settings& settings = request.settings;
  if (std::optional<Diagnostic> bad = CheckMaskCount(request.inputs.size())) {
    out.diagnostics.push_back(*bad);
    return out;
  }
  Result<std::string> digit_map = DigitMapFor(settings, request.inputs.size());
  Result<const ProgramText*> chosen =
      digit_map ? ProgramFor(request, *digit_map)
                : Result<const ProgramText*>(digit_map.error());
  if (!chosen) {
    out.diagnostics.push_back(chosen.error());
    return out;
  }
  const ProgramText& program = **chosen;
  std::vector<MaskInput>& inputs = request.inputs;
  if (std::optional<Diagnostic> misused =
          ImageOnlyOptionsOnText(inputs, settings)) {
    out.diagnostics.push_back(*misused);
    return out;
  }
  out.diagnostics = InkWarnings(inputs, settings.image);
  for (Diagnostic& note : ChooseInks(inputs, settings, true)) {
    out.diagnostics.push_back(std::move(note));
  }
  MakeOptions texts = settings.make;
  texts.digit_map = *digit_map;
  const std::string& output = settings.Text(OptionId::kOutput);
  if (texts.comment.empty()) {
    texts.comment = output.empty() || output == "-" ? CommentForInput(inputs[0])
                                                    : CommentFor(output);
  }
  const bool framed = settings.by == FrameChoice::kByStep;
  Result<Sized> sized =
      SizeFrames(program, inputs, framed, settings.fit, settings.image, texts);
  if (!sized) {
    Diagnostic refusal = sized.error();
    if (refusal.location.file.empty()) refusal.location.file = NamesOf(inputs);
    out.diagnostics.push_back(std::move(refusal));
    return out;
  }
  const std::string name =
      output.empty() || output == "-" ? "<output>" : output;
  CheckReport report = Check(sized->made.source, name, program);
  if (!report.ok()) {
    out.diagnostics.insert(out.diagnostics.end(), report.violations.begin(),
                           report.violations.end());
    out.diagnostics.push_back(Refusal(
        name, "the generated picture fails the check; nothing written"));
    out.refused_source = sized->made.source;
    return out;
  }
  Made& made = out.made.emplace();
  made.source = sized->made.source;
  for (size_t k = 0; k < inputs.size(); ++k) {
    made.pictures.push_back(PictureOf(sized->made.frames[k], sized->widths[k]));
    made.pictures[k].edges_kept =
        EdgesKept(inputs[k], settings.image, sized->widths[k]);
  }
  made.fitted = settings.fit;
  made.warnings = std::move(sized->notes);
  if (inputs.size() == 2) PairWarnings(inputs, settings.image, made);
  if (inputs.size() > 2) AnimationWarnings(inputs, made);
  return out;
}

MaskOutcome MakeMaskText(MaskInput input, const Settings& settings) {
  MaskOutcome out;
  const std::span<const MaskInput> inputs(&input, 1);
  if (std::optional<Diagnostic> misused =
          ImageOnlyOptionsOnText(inputs, settings)) {
    out.diagnostics.push_back(*misused);
    return out;
  }
  out.diagnostics = InkWarnings(inputs, settings.image);
  for (Diagnostic& note : ChooseInks({&input, 1}, settings, false)) {
    out.diagnostics.push_back(std::move(note));
  }
  Result<Mask> mask = MaskAt(input, settings.image);
  if (!mask) {
    out.diagnostics.push_back(mask.error());
    return out;
  }
  out.text = mask->ToText();
  return out;
}

Result<CellGrid> CompareWithInput(std::string_view picture, MaskInput input,
                                  const Settings& settings) {
  ChooseInks({&input, 1}, settings, false);
  Result<Mask> mask = MaskAt(input, settings.image);
  if (!mask) return mask.error();
  return Compare(picture, mask->Trimmed());
}

}  // namespace pictor

// The requests: make, mask and compare, each from inputs and settings to
// what the user sees.
#include <algorithm>
#include <cmath>

#include "base/lists.h"
#include "image/choose.h"
#include "make/fit.h"
#include "make/fit_advice.h"
#include "make/fit_inks.h"
#include "make/other_inks.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/make.h"

namespace pictor {
namespace {

MadePicture PictureOf(const PictureReport& report, int mask_width) {
  MadePicture made;
  made.picture = report.picture;
  made.lines = report.lines;
  made.widest = report.width;
  made.mask_width = mask_width;
  made.cells = report.cells;
  return made;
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

// The program that the settings choose for `count` frames, the one place
// where a make's program is chosen; or why the digits' groups do not do.
Result<ProgramChoice> ChoiceFor(const Settings& settings, size_t count) {
  const int frames = static_cast<int>(count);
  std::string map = DefaultDigitMap(frames);
  if (settings.Given(OptionId::kDigits)) {
    if (std::optional<Diagnostic> clash = CheckTogether(settings)) {
      return *clash;
    }
    Result<std::string> given =
        ParseDigitGroups(settings.Text(OptionId::kDigits), frames);
    if (!given) return given.error();
    map = *given;
  }
  return ChooseProgram(settings.by, frames, std::move(map));
}

// The text of the program `choice` for `request`: of a pair, the one
// given, or the built-in one; an animation's built-in one otherwise; or
// why there is none.
Result<const ProgramText*> ProgramFor(const MakeRequest& request,
                                      const ProgramChoice& choice) {
  if (choice.kind == ProgramKind::kPair) {
    const ProgramText& program =
        request.program ? *request.program : DefaultProgram();
    if (std::optional<Diagnostic> unmodeled =
            UnmodeledProgram(program, "the program")) {
      return *unmodeled;
    }
    return &program;
  }
  if (request.settings.Given(OptionId::kProgram)) {
    return Raise<MessageId::kProgramMakesPairs>({});
  }
  return &BuiltInProgram(choice.kind);
}

// `notes` of inks taken in place of those chosen first, each in place of
// the note that said its image's first choice.
void ReplaceInkNotes(Diagnostics& notes, Diagnostics& said) {
  for (Diagnostic& note : notes) {
    const auto first =
        std::find_if(said.begin(), said.end(), [&](const auto& d) {
          return d.severity == Severity::kNote &&
                 d.location.file == note.location.file &&
                 InfoOf(d.id).rule == Rule::kImage &&
                 d.Slot("which") == note.Slot("which");
        });
    if (first == said.end()) {
      said.push_back(std::move(note));
    } else {
      *first = std::move(note);
    }
  }
}

// The made pictures' warnings of a pair: the same, or nearly.
void PairWarnings(std::span<const MaskInput> inputs,
                  const ImageOptions& options, Made& made) {
  if (made.pictures[0].picture == made.pictures[1].picture) {
    const std::string ink = InkThatTellsApart(inputs.first<2>(), options);
    made.warnings.push_back(
        ink.empty() ? Raise<MessageId::kPicturesSame>({NamesOf(inputs)})
                    : Raise<MessageId::kPicturesSameTry>({NamesOf(inputs)},
                                                         Arg<"ink">(ink)));
  } else if (std::optional<Diagnostic> alike =
                 AlikeWarning(inputs.first<2>(), options)) {
    made.warnings.push_back(std::move(*alike));
  }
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
    std::vector<std::string> frames = {std::to_string(k + 1)};
    std::string names = inputs[k].name;
    for (size_t j = k + 1; j < ink.size(); ++j) {
      if (ink[j] != ink[k]) continue;
      told[j] = true;
      frames.push_back(std::to_string(j + 1));
      names += ", " + inputs[j].name;
    }
    if (frames.size() < 2) continue;
    made.warnings.push_back(
        Raise<MessageId::kFramesSame>({names}, Arg<"frames">(AndList(frames))));
  }
}

}  // namespace

std::string FittedWords(const Made& made) {
  std::vector<std::string> widths;
  for (const MadePicture& picture : made.pictures) {
    widths.push_back(std::to_string(picture.mask_width));
  }
  return "fitted to " + AndList(widths) + " columns";
}

std::optional<Diagnostic> CheckMaskCount(size_t count) {
  if (IsFrameCount(static_cast<long long>(count))) return std::nullopt;
  return Raise<MessageId::kMaskCount>({}, Arg<"least">(kMinFrames),
                                      Arg<"most">(kMaxFrames),
                                      Arg<"count">(count));
}

MakeOutcome Make(MakeRequest request) {
  MakeOutcome out;
  const Settings& settings = request.settings;
  if (std::optional<Diagnostic> bad = CheckMaskCount(request.inputs.size())) {
    out.diagnostics.push_back(*bad);
    return out;
  }
  if (std::optional<Diagnostic> bad =
          CheckInkCount(settings.image, request.inputs.size())) {
    out.diagnostics.push_back(*bad);
    return out;
  }
  Result<ProgramChoice> choice = ChoiceFor(settings, request.inputs.size());
  Result<const ProgramText*> chosen =
      choice ? ProgramFor(request, *choice)
             : Result<const ProgramText*>(choice.error());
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
  const auto tell = [&request](MakeProgress::Stage stage,
                               const std::vector<int>& widths = {}) {
    if (request.progress) request.progress({stage, widths});
  };
  out.diagnostics = InkWarnings(inputs, settings.image);
  tell(MakeProgress::Stage::kChoosingInk);
  for (Diagnostic& note : ChooseInks(inputs, settings, true)) {
    out.diagnostics.push_back(std::move(note));
  }
  for (Diagnostic& note : IdleOptionNotes(inputs, settings.image)) {
    out.diagnostics.push_back(std::move(note));
  }
  MakeOptions texts = settings.make;
  const std::string& output = settings.Text(OptionId::kOutput);
  if (texts.comment.empty()) {
    texts.comment = output.empty() || output == "-" ? CommentForInput(inputs[0])
                                                    : CommentFor(output);
  }
  Result<Sized> sized =
      SizeFrames(program, *choice, inputs, settings.fit, settings.image, texts,
                 [&tell](const std::vector<int>& widths) {
                   tell(MakeProgress::Stage::kTryingWidths, widths);
                 });
  if (!sized && RefusedForRoom(sized.error())) {
    Diagnostics held;
    if (std::optional<Sized> other = SizeWithOtherInks(
            program, *choice, inputs, settings, texts, held,
            [&tell](const std::vector<int>& widths) {
              tell(MakeProgress::Stage::kTryingWidths, widths);
            })) {
      ReplaceInkNotes(held, out.diagnostics);
      sized = std::move(*other);
    }
  }
  if (!sized) {
    Diagnostic refusal = sized.error();
    if (refusal.location.file.empty()) refusal.location.file = NamesOf(inputs);
    std::optional<Diagnostic> other_ink = InkWithinBudget(request, refusal);
    out.diagnostics.push_back(std::move(refusal));
    if (other_ink) out.diagnostics.push_back(std::move(*other_ink));
    return out;
  }
  const std::string name =
      output.empty() || output == "-" ? "<output>" : output;
  tell(MakeProgress::Stage::kChecking);
  CheckReport report = Check(sized->made.source, name, program);
  if (!report.ok()) {
    out.diagnostics.insert(out.diagnostics.end(), report.violations.begin(),
                           report.violations.end());
    out.diagnostics.push_back(Raise<MessageId::kMadeFailsCheck>({name}));
    out.refused_source = sized->made.source;
    return out;
  }
  Made& made = out.made.emplace();
  made.source = sized->made.source;
  for (size_t k = 0; k < inputs.size(); ++k) {
    made.pictures.push_back(PictureOf(sized->made.frames[k], sized->widths[k]));
    made.pictures[k].edges_kept =
        EdgesKept(inputs[k], settings.image.For(k), sized->widths[k]);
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
  if (std::optional<Diagnostic> bad = CheckInkCount(settings.image, 1)) {
    out.diagnostics.push_back(*bad);
    return out;
  }
  out.diagnostics = InkWarnings(inputs, settings.image);
  for (Diagnostic& note : ChooseInks({&input, 1}, settings, false)) {
    out.diagnostics.push_back(std::move(note));
  }
  Result<Mask> mask = MaskAt(input, settings.image.For(0));
  if (!mask) {
    out.diagnostics.push_back(mask.error());
    return out;
  }
  out.text = mask->ToText();
  return out;
}

Result<CellGrid> CompareWithInput(std::string_view picture, MaskInput input,
                                  const Settings& settings) {
  if (std::optional<Diagnostic> bad = CheckInkCount(settings.image, 1)) {
    return *bad;
  }
  ChooseInks({&input, 1}, settings, false);
  Result<Mask> mask = MaskAt(input, settings.image.For(0));
  if (!mask) return mask.error();
  return Compare(picture, mask->Trimmed());
}

}  // namespace pictor

// Running a source's stored texts, and marking a picture against its mask.
#include "pictor/print.h"

#include <algorithm>
#include <optional>

#include "base/lines.h"
#include "pictor/check.h"
#include "program/model.h"
#include "program/run.h"
#include "program/source.h"

namespace pictor {

namespace {

// The stored texts and the model of `text`, or the problems that keep it
// from running, into `problems`.
struct Runnable {
  StoredTexts texts;
  ProgramModel model;
};

std::optional<Runnable> ReadRunnable(const std::string& text,
                                     const std::string& file,
                                     Diagnostics& problems) {
  std::optional<SourceParts> parts = ReadSourceParts(text, file, problems);
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    if (problems.empty()) {
      problems.push_back(Raise<MessageId::kNoLiterals>({file}));
    }
    return std::nullopt;
  }
  problems.clear();
  Runnable runnable{StoredTextsOf(*parts), {}};
  if (runnable.texts.text_size == 0 || runnable.texts.picture_size == 0) {
    problems.push_back(Raise<MessageId::kUnreadSizes>({file}));
    return std::nullopt;
  }
  Result<SourceModel> model = ModelOf(*parts, file);
  if (!model) {
    problems.push_back(model.error());
    return std::nullopt;
  }
  runnable.model = model->model;
  return runnable;
}

// The output of `run`, or the problem that keeps it from being told.
// What a run printed, or why a build could not print it. A frame's digit
// written before v is such a reason for what the build prints, but not for
// the picture the checker renders, which is drawn as the digit's place
// stands (`as_checked`).
Printed Output(RunResult run, const std::string& file,
               bool as_checked = false) {
  Printed printed;
  if (run.text_overflow) {
    printed.problems.push_back(Raise<MessageId::kTextOverflow>({file}));
  } else if (run.digit_outside && !as_checked) {
    printed.problems.push_back(Raise<MessageId::kDigitBeforeV>({file}));
  } else {
    printed.output = std::move(run.output);
  }
  return printed;
}

// PrintOf without the check, for the frames of a source checked whole.
Printed PrintUnchecked(const std::string& text, const std::string& file,
                       char digit) {
  Printed printed;
  std::optional<Runnable> runnable = ReadRunnable(text, file, printed.problems);
  if (!runnable) return printed;
  return Output(RunProgram(runnable->texts, runnable->model, digit), file);
}

// The check's violations of `text`: what shows a picture of a source
// refuses it first, as make refuses to write one (Note [one place]).
Diagnostics Refusals(const std::string& text, const std::string& file) {
  return Check(text, file).violations;
}

}  // namespace

Printed PrintOf(const std::string& text, const std::string& file, char digit) {
  Printed printed;
  if ((digit < '0' || digit > '9') && digit != '?') {
    printed.problems.push_back(
        Raise<MessageId::kNotADigit>({file}, Arg<"digit">(digit)));
    return printed;
  }
  printed.problems = Refusals(text, file);
  if (!printed.ok()) return printed;
  return PrintUnchecked(text, file, digit);
}

Printed PictureOfShape(const std::string& text, const std::string& file,
                       int shape) {
  Printed printed;
  std::optional<Runnable> runnable = ReadRunnable(text, file, printed.problems);
  if (!runnable) return printed;
  if (shape < 0 || shape > 9) {
    printed.problems.push_back(
        Raise<MessageId::kNotAShape>({file}, Arg<"shape">(shape)));
    return printed;
  }
  return Output(RunShape(runnable->texts, runnable->model, shape), file, true);
}

Animation FramesOf(const std::string& text, const std::string& file) {
  Animation animation;
  animation.problems = Refusals(text, file);
  if (!animation.ok()) return animation;
  std::optional<Runnable> runnable =
      ReadRunnable(text, file, animation.problems);
  if (!runnable) return animation;
  const ProgramModel& model = runnable->model;
  animation.kind = model.kind;
  if (model.kind != ProgramKind::kByStep) {
    // Each frame as the first digit that shows it prints it: a digit map
    // may show them in any order, and each at several digits.
    for (int shape = 0; shape < model.Frames(); ++shape) {
      char digit = '0';
      while (digit < '9' && model.ShapeAt(digit) != shape) ++digit;
      Printed printed = PrintUnchecked(text, file, digit);
      if (!printed.ok()) {
        animation.problems = std::move(printed.problems);
        return animation;
      }
      animation.frames.push_back(std::move(printed.output));
    }
    return animation;
  }
  animation.frames.push_back(text);
  for (int step = 0; step < model.frames; ++step) {
    Printed printed = PrintUnchecked(animation.frames.back(), file, '0');
    if (!printed.ok()) {
      animation.problems = std::move(printed.problems);
      return animation;
    }
    if (printed.output == text) return animation;
    animation.frames.push_back(std::move(printed.output));
  }
  animation.frames.pop_back();
  animation.problems.push_back(
      Raise<MessageId::kCycleOpen>({file}, Arg<"frames">(model.frames)));
  return animation;
}

std::string MarkDifferences(std::string_view picture, const CellGrid& cells) {
  const std::vector<std::string> lines = SplitLines(picture);
  std::string out;
  for (int r = 0; r < cells.rows; ++r) {
    std::string line =
        r < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(r)] : "";
    line.resize(static_cast<size_t>(cells.columns), ' ');
    for (int c = 0; c < cells.columns; ++c) {
      const CellMatch match = cells.At(r, c);
      if (match == CellMatch::kExtraInk) line[static_cast<size_t>(c)] = '+';
      if (match == CellMatch::kMissingInk) line[static_cast<size_t>(c)] = '-';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace pictor

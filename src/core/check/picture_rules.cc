// The rules on what each shape renders: what it consumes, where its lines
// end, whether it fits b, whether it squeezes back to its text, whether the
// file is the picture it prints, and the other picture's build.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "program/lexer.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {

size_t SqueezedCell(std::string_view picture, size_t i) {
  std::vector<size_t> cells;  // of each character that the squeeze keeps
  for (size_t p = 0; p < picture.size() && picture[p] != 0; ++p) {
    const char c = picture[p];
    if (!IsKept(c)) continue;
    if (c == '"' && !cells.empty() && picture[cells.back()] == '"') {
      cells.pop_back();
    } else {
      cells.push_back(p);
    }
  }
  if (i < cells.size()) return cells[i];
  return cells.empty() ? 0 : cells.back() + 1;
}

// The copy codes take exactly the text and its ')', the last code copying.
void Checker::CheckConsumption(const ShapeRun& shape) {
  const std::string name = kShapeNames[shape.k];
  const RenderStats& stats = shape.run.render.stats;
  const RenderTrace& trace = shape.trace;
  if (stats.read_end != static_cast<long>(shape.expected.size()) ||
      stats.read_outside) {
    const size_t code = trace.last_copy_code < 0
                            ? shape.start
                            : shape.start + trace.last_copy_code;
    Report({kInFile, shape.file->CodeOffset(code)},
           Say<MessageId::kCopyCount>(Arg<"shape">(name),
                                      Arg<"copied">(stats.copied),
                                      Arg<"read">(stats.read_end),
                                      Arg<"breaks">(stats.instring_breaks),
                                      Arg<"need">(shape.expected.size())));
  }
  if (trace.ends_with_break) {
    Report({kInFile, shape.file->CodeOffset(shape.start + stats.codes - 1)},
           Say<MessageId::kEndsWithBreak>(Arg<"shape">(name)));
  }
}

void Checker::CheckPictureBuffer(const ShapeRun& shape) {
  const std::string& picture = pictures_[shape.k];
  if (shape.run.render.stats.wrote_outside ||
      picture.size() + 1 > report_.picture_size) {
    Report({kInFile, shape.file->template_start},
           Say<MessageId::kPictureOverB>(Arg<"shape">(kShapeNames[shape.k]),
                                         Arg<"length">(picture.size()),
                                         Arg<"size">(report_.picture_size)));
  }
}

// See Note [in-string break]: the read cursor moves back two characters.
void Checker::CheckEarlyBreak(const ShapeRun& shape) {
  const long read = shape.run.render.stats.first_instring_read;
  if (read < 0 || read >= 2) return;
  Report({kInFile, shape.file->CodeOffset(shape.start)},
         Say<MessageId::kEarlyBreak>(Arg<"shape">(kShapeNames[shape.k])));
}

void Checker::CheckLineEnds(const ShapeRun& shape) {
  const std::string name = kShapeNames[shape.k];
  for (size_t code : shape.trace.breaks_without_copy) {
    Report({kInFile, shape.file->CodeOffset(shape.start + code)},
           Say<MessageId::kBreakWithoutCopy>(Arg<"shape">(name)));
  }
  for (const RenderTrace::InStringBreak& at : shape.trace.instring_breaks) {
    if (at.last != '"') continue;
    Report({shape.k, at.cell}, Say<MessageId::kLineEndsAtQuote>());
  }
}

// No line ends on a backslash before the quote that closes it, and no gap
// or break splits a backslash from the character it escapes.
void Checker::CheckPictureBackslashes(const ShapeRun& shape) {
  for (const RenderTrace::InStringBreak& at : shape.trace.instring_breaks) {
    if (at.last == '"' || at.before_last != '\\') continue;
    Report({shape.k, at.cell}, Say<MessageId::kLineEndsAtBackslash>());
  }
  const std::string& picture = pictures_[shape.k];
  for (size_t i = 0; i + 1 < picture.size(); ++i) {
    if (picture[i] == '\\' &&
        (picture[i + 1] == ' ' || picture[i + 1] == '\n')) {
      Report({shape.k, i}, Say<MessageId::kSplitEscape>());
    }
  }
}

// The fixed point: the picture squeezes back to the text it was made of.
void Checker::CheckSqueezeBack(const ShapeRun& shape) {
  const std::string& picture = pictures_[shape.k];
  const std::string back = Squeeze(picture);
  const std::string& expected = shape.expected;
  if (back == expected) return;
  const size_t i =
      std::mismatch(back.begin(), back.end(), expected.begin(), expected.end())
          .first -
      back.begin();
  Report({shape.k, SqueezedCell(picture, i)},
         Say<MessageId::kNoSqueezeBack>(Arg<"at">(i + 1),
                                        Arg<"length">(expected.size())));
}

namespace {

// Why `run` does not print `want`, "" when it does: "(first difference at
// L:C)" and what it did out of bounds.
std::string Departure(const RunResult& run, const std::string& want) {
  const RenderStats& stats = run.render.stats;
  const std::string_view got = run.Picture();
  if (!stats.read_outside && !stats.wrote_outside && !run.digit_outside &&
      got == want) {
    return "";
  }
  const size_t i =
      std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
      got.begin();
  const Place place = PlaceOf(want, i);
  const std::string why = stats.read_outside    ? "it reads beyond v; "
                          : stats.wrote_outside ? "it writes beyond b; "
                          : run.digit_outside   ? "it writes before v; "
                                                : "";
  return "(" + why + "first difference at " + std::to_string(place.line) + ":" +
         std::to_string(place.column) + ")";
}

}  // namespace

void Checker::CheckOtherFixedPoint(const Subject& subject) {
  switch (model_.kind) {
    case ProgramKind::kPair:
      return CheckPairFixedPoint(subject);
    case ProgramKind::kByDigit:
    case ProgramKind::kByDigitMap:
      return CheckDigitFrames(subject);
    case ProgramKind::kByStep:
      return CheckNextFrame(subject);
  }
}

void Checker::CheckPairFixedPoint(const Subject& subject) {
  for (int k = 0; k < 2; ++k) {
    const std::string why = Departure(RunProgram(subject.texts, kDigits[k]),
                                      pictures_[static_cast<size_t>(k)]);
    if (why.empty()) continue;
    Report(subject.At(subject.template_start),
           Say<MessageId::kBuiltAtDigit>(Arg<"digit">(kDigits[k]),
                                         Arg<"shape">(kShapeNames[k]),
                                         Arg<"departure">(why)));
  }
}

// Every digit, and the time unknown, since each frame's own code chooses:
// the frame that the file's program shows there, each told once.
void Checker::CheckDigitFrames(const Subject& subject) {
  std::vector<bool> told(pictures_.size(), false);
  for (char digit : kBuildCharacters) {
    const size_t k = static_cast<size_t>(model_.ShapeAt(digit));
    if (k >= pictures_.size() || told[k]) continue;
    const std::string why = Departure(
        RunProgram(subject.texts, subject.model, digit), pictures_[k]);
    if (why.empty()) continue;
    told[k] = true;
    const auto shape = Arg<"shape">(kShapeNames[k]);
    const auto departure = Arg<"departure">(why);
    Report(subject.At(subject.template_start),
           digit == '?' ? Say<MessageId::kBuiltTimeUnknown>(shape, departure)
                        : Say<MessageId::kBuiltAtDigit>(Arg<"digit">(digit),
                                                        shape, departure));
  }
}

// Each frame prints the next and the last the first, so that the cycle
// from the file comes back to it.
void Checker::CheckNextFrame(const Subject& subject) {
  const int next = (subject.picture + 1) % frames_;
  const std::string why =
      Departure(RunProgram(subject.texts, subject.model, '0'),
                pictures_[static_cast<size_t>(next)]);
  if (why.empty()) return;
  Report(subject.At(subject.template_start),
         Say<MessageId::kBuiltNotNext>(
             Arg<"shape">(kShapeNames[static_cast<size_t>(next)]),
             Arg<"departure">(why)));
}

void Checker::CheckTrigraphs() {
  for (int k = 0; k < frames_; ++k) {
    const std::string& picture = pictures_[static_cast<size_t>(k)];
    for (size_t i = 0; i + 2 < picture.size(); ++i) {
      if (picture[i] == '?' && picture[i + 1] == '?' &&
          std::string_view("=(/)'<!>-").find(picture[i + 2]) !=
              std::string_view::npos) {
        Report({k, i}, Say<MessageId::kTrigraph>(Arg<"last">(picture[i + 2])));
      }
    }
  }
}

void Checker::CheckSelf() {
  if (report_.own_shape >= 0) return;
  // Compare with the picture that the file follows the longer.
  size_t best = 0;
  int which = 0;
  for (int k = 0; k < frames_; ++k) {
    std::string printed = pictures_[static_cast<size_t>(k)] + "\n";
    size_t common = std::mismatch(text_.begin(), text_.end(), printed.begin(),
                                  printed.end())
                        .first -
                    text_.begin();
    if (k == 0 || common > best) {
      which = k;
      best = common;
    }
  }
  const std::string printed = pictures_[static_cast<size_t>(which)] + "\n";
  const auto shape = Arg<"shape">(kShapeNames[which]);
  Report({kInFile, best},
         best >= printed.size()  ? Say<MessageId::kNotSelfPastEnd>(shape)
         : printed[best] == '\n' ? Say<MessageId::kNotSelfAtLineEnd>(shape)
                                 : Say<MessageId::kNotSelfAt>(
                                       shape, Arg<"printed">(printed[best])));
}

}  // namespace pictor::checking

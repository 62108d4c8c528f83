// The run sequence of the program, over a model of its static buffers.
#include "program/run.h"

#include <algorithm>

#include "program/squeeze.h"

namespace pictor {
namespace {

// How a run chooses its shape: the template's zeros it skips, what it leaves
// in the counter `d` for the render, and, for a program that keeps its frame
// in its code, the digit it writes `digit_at` cells before `q`.
struct Choice {
  size_t skip = 0;
  signed char counter = 0;
  size_t digit_at = 0;  // 0: no digit is written
  char digit = 0;
};

Choice ChoiceAt(const ProgramModel& model, int code) {
  Choice choice;
  switch (model.kind) {
    case ProgramKind::kPair:
      choice.skip = code / 57 != 0 ? 1 : 0;
      choice.counter = static_cast<signed char>(code);
      break;
    case ProgramKind::kByDigit: {
      // The loop counts a zero for each shape it passes, down to the base;
      // a code past the digits enters it not at all.
      const bool counted = code > model.digit_base && code <= '9';
      choice.skip = counted ? static_cast<size_t>(code - model.digit_base) : 0;
      choice.counter =
          static_cast<signed char>(counted ? model.digit_base : code);
      break;
    }
    case ProgramKind::kByDigitMap: {
      // A digit's character in the map, 0 for any other code, is counted
      // down to 48 as the base program counts the digit.
      const bool digit = code >= '0' && code <= '9';
      const size_t at = static_cast<size_t>(code - '0');
      const int mapped = digit && at < model.digit_map.size()
                             ? SignedCode(model.digit_map[at])
                             : 0;
      choice.skip = mapped > '0' ? static_cast<size_t>(mapped - '0') : 0;
      choice.counter = static_cast<signed char>(std::min(mapped, int{'0'}));
      break;
    }
    case ProgramKind::kByStep:
      choice.skip = static_cast<size_t>((model.frame + 1) % model.frames);
      choice.digit_at = model.frame_at;
      choice.digit = static_cast<char>('0' + choice.skip);
      break;
  }
  return choice;
}

RunResult Run(const StoredTexts& texts, const Choice& choice,
              RenderTrace* trace) {
  RunResult result;
  std::vector<char>& v = result.text;
  v.assign(texts.text_size, 0);

  // Join: the prefix is the buffer's load value; the body follows it.
  size_t q = std::min(texts.prefix.size(), v.size());
  std::copy_n(texts.prefix.begin(), q, v.begin());
  q = std::find(v.begin(), v.begin() + q, '\0') - v.begin();
  for (char c : texts.body) {
    if (c == '\0') break;
    if (q >= v.size()) break;
    v[q++] = c;
  }
  result.joined_length = q;
  result.text_overflow = q >= v.size();
  if (result.text_overflow) return result;
  v[q] = 0;

  // Squeeze, then the closing parenthesis right after the squeezed text.
  q = SqueezeInPlace(v);
  result.squeezed_length = q;
  v[q] = ')';

  if (choice.digit_at > 0) {
    result.digit_outside = choice.digit_at > q;
    if (!result.digit_outside) v[q - choice.digit_at] = choice.digit;
  }

  // Shape selection: shape k starts after the template's k-th zero.
  std::string_view shape = texts.shape_template;
  for (size_t k = 0; k < choice.skip; ++k) {
    size_t zero = shape.find('\0');
    shape = zero == std::string_view::npos ? std::string_view()
                                           : shape.substr(zero + 1);
  }
  result.shape = static_cast<int>(choice.skip);
  result.second_shape = choice.skip == 1;

  result.render = Render(v, shape, texts.picture_size, trace, choice.counter);
  result.output = std::string(result.render.Picture()) + '\n';
  return result;
}

}  // namespace

bool SelectsSecondShape(char digit) { return SignedCode(digit) / 57 != 0; }

int ProgramModel::Frames() const {
  switch (kind) {
    case ProgramKind::kPair:
      return 2;
    case ProgramKind::kByDigit:
      return '9' + 1 - digit_base;
    case ProgramKind::kByStep:
    case ProgramKind::kByDigitMap:
      return frames;
  }
  return 2;
}

int ProgramModel::ShapeAt(char digit) const {
  return static_cast<int>(ChoiceAt(*this, SignedCode(digit)).skip);
}

RunResult RunProgram(const StoredTexts& texts, char digit, RenderTrace* trace) {
  return RunProgram(texts, ProgramModel{}, digit, trace);
}

RunResult RunProgram(const StoredTexts& texts, const ProgramModel& model,
                     char digit, RenderTrace* trace) {
  return Run(texts, ChoiceAt(model, SignedCode(digit)), trace);
}

RunResult RunShape(const StoredTexts& texts, const ProgramModel& model,
                   int shape, RenderTrace* trace) {
  switch (model.kind) {
    case ProgramKind::kPair:
      return RunProgram(texts, model, shape == 0 ? '0' : '9', trace);
    case ProgramKind::kByDigit:
      return Run(
          texts,
          ChoiceAt(model, shape == 0 ? std::min<int>('0', model.digit_base)
                                     : model.digit_base + shape),
          trace);
    case ProgramKind::kByDigitMap: {
      Choice choice;
      choice.skip = static_cast<size_t>(shape);
      choice.counter = '0';
      return Run(texts, choice, trace);
    }
    case ProgramKind::kByStep:
      break;
  }
  Choice choice;
  choice.skip = static_cast<size_t>(shape);
  choice.digit_at = model.frame_at;
  choice.digit = static_cast<char>('0' + shape);
  return Run(texts, choice, trace);
}

}  // namespace pictor

// The whole run of the program, from its stored texts and a build digit.
#ifndef PICTOR_CORE_PROGRAM_RUN_H_
#define PICTOR_CORE_PROGRAM_RUN_H_

#include <cstddef>
#include <string>
#include <vector>

#include "pictor/program.h"
#include "program/render.h"

namespace pictor {

/// What a build stores in the program.
struct StoredTexts {
  std::string prefix;          ///< the text of `v`'s literal
  std::string body;            ///< the stringized body, the text of `o`
  std::string shape_template;  ///< the text of `t`'s literal, zeros included
  size_t text_size = 0;        ///< cells of the text buffer `v`
  size_t picture_size = 0;     ///< cells of the output buffer `b`
};

/// True when `digit` selects the second shape: its signed code divided by 57,
/// truncating toward zero, is not zero.
bool SelectsSecondShape(char digit);

/// What a source's code does to choose its shape: its program (the kind,
/// and by map the map) and the numbers that its text leaves to each
/// source, as its tokens have them.
struct ProgramModel : ProgramChoice {
  int digit_base = 0;   ///< by digit: each code above it skips one shape
  int frames = 2;       ///< by step and by map: the frames
  int frame = 0;        ///< by step: this source's frame
  size_t frame_at = 0;  ///< by step: how far before `q` the digit is written

  /// The frames that the program chooses among.
  int Frames() const;
  /// The shape that a build renders when `__TIME__[7]` is `digit`, any
  /// character ('?' where the compiler does not know the time): 0 to
  /// Frames() - 1; by digit and by a map, the first for any character
  /// that is no digit.
  int ShapeAt(char digit) const;
};

/// Everything a run leaves behind.
struct RunResult {
  std::string output;  ///< what `puts` writes: the picture and a newline
  size_t joined_length = 0;
  size_t squeezed_length = 0;  ///< without the closing parenthesis
  bool second_shape = false;
  int shape = 0;               ///< the shape rendered
  bool text_overflow = false;  ///< the joined text and its zero exceed `v`
  /// By step: the next frame's digit would be written before `v`.
  bool digit_outside = false;
  Rendered render;
  std::vector<char> text;  ///< the text buffer after the run

  std::string_view Picture() const { return render.Picture(); }
};

/// Runs the program's seven steps on `texts` with build digit `digit`: join,
/// squeeze, digit, closing parenthesis, shape selection, render, output. The
/// cells after the closing parenthesis keep what the squeeze left there, so a
/// shape that reads too far reads what the program would read.
RunResult RunProgram(const StoredTexts& texts, char digit,
                     RenderTrace* trace = nullptr);

/// The same for the program that `model` describes: what a build prints
/// when `__TIME__[7]` is `digit`, any character (a program that chooses by
/// step takes no digit).
RunResult RunProgram(const StoredTexts& texts, const ProgramModel& model,
                     char digit, RenderTrace* trace = nullptr);

/// What a build of `texts` prints when its program chooses shape `shape`:
/// by digit, built at a digit that selects it; by step, as the source of
/// the frame before it, the digit of `shape` written into the text.
RunResult RunShape(const StoredTexts& texts, const ProgramModel& model,
                   int shape, RenderTrace* trace = nullptr);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_RUN_H_

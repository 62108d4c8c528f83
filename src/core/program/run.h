// The whole run of the program, from its stored texts and a build digit.
#ifndef PICTOR_CORE_PROGRAM_RUN_H_
#define PICTOR_CORE_PROGRAM_RUN_H_

#include <cstddef>
#include <string>
#include <vector>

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

/// Everything a run leaves behind.
struct RunResult {
  std::string output;  ///< what `puts` writes: the picture and a newline
  size_t joined_length = 0;
  size_t squeezed_length = 0;  ///< without the closing parenthesis
  bool second_shape = false;
  bool text_overflow = false;  ///< the joined text and its zero exceed `v`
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

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_RUN_H_

// Which program a source is: its code read against the program texts, and
// the numbers with which it chooses its frame (Note [frames]).
#ifndef PICTOR_CORE_PROGRAM_MODEL_H_
#define PICTOR_CORE_PROGRAM_MODEL_H_

#include <cstddef>
#include <string>
#include <vector>

#include "pictor/program.h"
#include "pictor/result.h"
#include "program/run.h"
#include "program/source.h"

namespace pictor {

/// The kinds whose program text has exactly the tokens of `program` (its
/// leading comment aside), or the kind it departs from last, with
/// `exact` false.
struct KindReading {
  ProgramKind kind = ProgramKind::kPair;
  bool exact = false;
};
KindReading KindOfProgram(const ProgramText& program);

/// `body` with the numbers that `frames` fixes in place of their markers:
/// the frame count, the digit base (58 - frames), and how far the frame's
/// digit stands before the squeezed text's end. The frame's marker stays.
std::string ExpandFrameNumbers(std::string body, int frames);

/// A source's model: what its code runs, and the token of its frame's
/// digit (by step; 0 otherwise), an index into the source's tokens.
struct SourceModel {
  ProgramModel model;
  size_t frame_token = 0;
};

/// The model of `parts` (the source `file`): the program text that its body
/// reads as, token for token apart from literals and numbers, or the one it
/// reads as longest from either end, program.txt where none reads better;
/// then the numbers of its choice, read from its own tokens, and a digit
/// map from its literal, the frames then the template's shapes. Fails
/// (rule "program") when an animation's numbers cannot be read or lie
/// outside what the program allows: 2 to 10 frames, a frame of one digit;
/// a digit map of ten frames of the template, each frame at some digit.
Result<SourceModel> ModelOf(const SourceParts& parts, const std::string& file);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_MODEL_H_

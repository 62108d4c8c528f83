// The unshaped programs: their plain text, with markers where the texts
// that a picture stores go, and which of them a picture is of.
#ifndef PICTOR_PROGRAM_H_
#define PICTOR_PROGRAM_H_

#include <optional>
#include <string>
#include <string_view>

#include "pictor/frames.h"
#include "pictor/result.h"

namespace pictor {

/// The program as written in its plain file: the leading comment's default
/// text, the directive line, and the body with markers.
///
/// Markers: `@TEMPLATE@` and `@PREFIX@` as the contents of `t`'s and `v`'s
/// literals, `@TEXT_SIZE@` and `@PICTURE_SIZE@` as the sizes of `v` and `b`.
struct ProgramText {
  std::string comment;    ///< default text of the leading comment
  std::string directive;  ///< "#define/**/C(c)/**/...;c", blanks removed
  std::string body;       ///< the body between "C(" and the final ")"
};

/// Reads the plain program file `text` (named `file` in errors).
Result<ProgramText> ParseProgram(std::string_view text,
                                 const std::string& file);

/// The program built into the toolkit (shapes/program.txt), read once.
const ProgramText& DefaultProgram();

/// Which of the programs built into the toolkit a source is of, and so how
/// it chooses the shape it prints (Note [frames]).
enum class ProgramKind {
  kPair,        ///< shapes/program.txt: two shapes, by build digit
  kByDigit,     ///< shapes/frames_digit.txt: n shapes, by build digit
  kByStep,      ///< shapes/frames_step.txt: n shapes, each the next's
  kByDigitMap,  ///< shapes/frames_map.txt: n shapes, by a map of the digits
};

/// The program that a make is of, or that a source's code reads as: its
/// kind and, by a map, the map. A make chooses it once (ChooseProgram); the
/// checker reads it from a source's tokens, with the numbers its text
/// leaves to each source.
struct ProgramChoice {
  ProgramKind kind = ProgramKind::kPair;
  /// By a map (kByDigitMap): ten characters, at i '0' + the frame that
  /// build digit i shows (pictor/digit_map.h); empty for the other kinds,
  /// whose own numbers choose as DefaultDigitMap says.
  std::string digit_map;

  /// Whether each picture keeps its own frame in its code (by step), so
  /// that the pictures' texts differ in its digit.
  bool KeepsFrame() const { return kind == ProgramKind::kByStep; }
};

/// The program of a make of `frames` frames (2 to 10) chosen `by`, each
/// build digit showing the frame that `digit_map` says (DefaultDigitMap
/// of `frames` where the option "digits" is not given): by step, kByStep;
/// by digit, kByDigitMap for a map other than DefaultDigitMap(frames), else
/// kPair for two frames and kByDigit for more.
ProgramChoice ChooseProgram(FrameChoice by, int frames, std::string digit_map);

/// The text of the program of `kind` built into the toolkit
/// (shapes/program.txt, frames_digit.txt, frames_step.txt or
/// frames_map.txt), read once.
const ProgramText& BuiltInProgram(ProgramKind kind);

/// The error (rule "program-file") that refuses `program`, named `file`,
/// unless it is a program that the checker models: the built-in one or
/// one of the animations' (BuiltInProgram), token for token,
/// apart from its leading comment's text. The checker runs those programs as
/// models, so it can vouch for no other's pictures.
std::optional<Diagnostic> UnmodeledProgram(const ProgramText& program,
                                           const std::string& file);

}  // namespace pictor

#endif  // PICTOR_PROGRAM_H_

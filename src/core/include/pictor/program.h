// The unshaped program: its plain text, with markers where the texts that
// a picture stores go.
#ifndef PICTOR_PROGRAM_H_
#define PICTOR_PROGRAM_H_

#include <optional>
#include <string>
#include <string_view>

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

/// The fewest and the most frames of an animation: a pair is two, and the
/// build digit can choose among ten.
inline constexpr int kMinFrames = 2;
inline constexpr int kMaxFrames = 10;

/// Whether `count` frames make an animation.
constexpr bool IsFrameCount(long long count) {
  return count >= kMinFrames && count <= kMaxFrames;
}

/// "2 to 10 frames", as messages say it.
inline std::string FrameCountRange() {
  return std::to_string(kMinFrames) + " to " + std::to_string(kMaxFrames) +
         " frames";
}

/// How an animation's program chooses the frame it prints (Note [frames]).
enum class FrameChoice {
  kByDigit,  ///< by the build's seconds digit
  kByStep,   ///< the frame after its own, whatever the time
};

/// The animation's program built into the toolkit for `by`
/// (shapes/frames_digit.txt or shapes/frames_step.txt), read once.
const ProgramText& FramesProgram(FrameChoice by);

/// The animation's program built into the toolkit that chooses by digit
/// as a digit map says (shapes/frames_map.txt; pictor/digit_map.h), read
/// once: for the digits of a choice other than FramesProgram's.
const ProgramText& DigitMapProgram();

/// The built-in program of an animation of `frames` frames chosen `by`,
/// with `digit_map` (empty: the built-in choice): by digit, program.txt for
/// two frames and frames_digit.txt for more when the map is empty or
/// DefaultDigitMap(frames), DigitMapProgram() otherwise; by step,
/// frames_step.txt.
const ProgramText& AnimationProgram(FrameChoice by, int frames,
                                    std::string_view digit_map);

/// The error (rule "program-file") that refuses `program`, named `file`,
/// unless it is a program that the checker models: the built-in one or
/// one of the animations' (FramesProgram, DigitMapProgram), token for token,
/// apart from its leading comment's text. The checker runs those programs as
/// models, so it can vouch for no other's pictures.
std::optional<Diagnostic> UnmodeledProgram(const ProgramText& program,
                                           const std::string& file);

}  // namespace pictor

#endif  // PICTOR_PROGRAM_H_

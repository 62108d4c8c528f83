// The program's tokens, as the checker compares a picture with them, and
// whether a program file is the one that the checker models.
#ifndef PICTOR_CORE_PROGRAM_TOKENS_H_
#define PICTOR_CORE_PROGRAM_TOKENS_H_

#include <string>
#include <vector>

namespace pictor {

/// The tokens of `source`, a part of the plain program, comments left out
/// and the places where a picture may differ marked: "<literal>" for the
/// template's and the prefix's literals, "<number>" for the buffer sizes,
/// and for an animation's numbers (Note [frames]) "<frame>", "<frames>",
/// "<digit-base>" and "<frame-at>", and "<digit-map>" for the digit map's
/// literal.
std::vector<std::string> ProgramTokens(const std::string& source);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_TOKENS_H_

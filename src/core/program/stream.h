// The stream of characters that both shapes pour: the program with its
// stored texts, and what each boundary between two characters allows.
#ifndef PICTOR_CORE_PROGRAM_STREAM_H_
#define PICTOR_CORE_PROGRAM_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/program.h"
#include "pictor/result.h"

namespace pictor {

/// What the stored texts hold, apart from the program itself.
struct ProgramParts {
  std::string comment;  ///< text of the leading comment, without "/*"
  /// A stretch of `comment` (offset and length) kept whole on one line:
  /// the words, as opposed to the padding around them.
  size_t comment_words = 0;
  size_t comment_words_length = 0;
  /// Each shape's codes (no fillers), in the order of the pictures: two for
  /// program.txt, one per frame for an animation's program (Note [frames]).
  std::vector<std::string> shapes = {"", ""};
  std::string free_text;
  std::string text_size;     ///< digits of `v`'s size
  std::string picture_size;  ///< digits of `b`'s size
  /// The frame whose text this is, for a program that keeps its frame
  /// in its code; the frames are as many as the shapes.
  int frame = 0;
  /// The digit map, for a program that chooses by one: at i, '0' + the
  /// frame that build digit i shows (pictor/digit_map.h).
  std::string digit_map;
};

/// The shapes' codes as the template holds them: each followed by a zero
/// escape, then the free text.
std::string TemplateText(const ProgramParts& parts);

/// The squeezed prefix: leading comment, directive and "C(" without blanks.
std::string SqueezedPrefix(const ProgramText& program,
                           const ProgramParts& parts);

/// The body as source text with every marker replaced.
std::string ExpandBody(const ProgramText& program, const ProgramParts& parts);

/// What a boundary between two characters of the stream allows.
enum BoundaryFlag : uint8_t {
  kGapOk = 1,          ///< spaces may stand here (outside a literal)
  kBreakOk = 2,        ///< a line may end here (outside a literal)
  kSeparate = 4,       ///< the tokens on both sides need a gap or a break
  kMustBreak = 8,      ///< a line must end here
  kLiteralGap = 16,    ///< inside a literal whose text may take spaces
  kLiteralBreak = 32,  ///< inside a literal that may be closed and reopened
};

/// The characters that both shapes pour, in order: the squeezed text and
/// the closing parenthesis, and for each boundary k (between characters
/// k - 1 and k) its flags.
struct Stream {
  std::string text;
  std::vector<uint8_t> boundary;  ///< size text.size() + 1
};

/// Builds the stream of the program with `parts`; fails when the pieces
/// do not lex as the program's tokens.
Result<Stream> BuildStream(const ProgramText& program,
                           const ProgramParts& parts);

/// The first SqueezedPrefix(program, parts).size() characters of that
/// stream, with the same flags, built without the body: what comes before
/// the body's first token.
Result<Stream> BuildPrefixStream(const ProgramText& program,
                                 const ProgramParts& parts);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_STREAM_H_

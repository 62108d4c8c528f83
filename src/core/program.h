// The unshaped program: its plain text with markers, and the stream of
// characters that a shape must pour, with what each boundary allows.
#ifndef PICTOR_CORE_PROGRAM_H_
#define PICTOR_CORE_PROGRAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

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

/// What the stored texts hold, apart from the program itself.
struct ProgramParts {
  std::string comment;  ///< text of the leading comment, without "/*"
  /// A stretch of `comment` (offset and length) kept whole on one line:
  /// the words, as opposed to the padding around them.
  size_t comment_words = 0;
  size_t comment_words_length = 0;
  std::string first;   ///< first shape's codes (no fillers)
  std::string second;  ///< second shape's codes
  std::string free_text;
  std::string text_size;     ///< digits of `v`'s size
  std::string picture_size;  ///< digits of `b`'s size
};

/// The program built into the toolkit (shapes/program.txt), read once.
const ProgramText& DefaultProgram();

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

#endif  // PICTOR_CORE_PROGRAM_H_

// A candidate source read as the compiler reads it: its parts (leading
// comment, directive, invocation, body), its literals, and the texts that a
// build of it stores.
#ifndef PICTOR_CORE_PROGRAM_SOURCE_H_
#define PICTOR_CORE_PROGRAM_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pictor/diagnostic.h"
#include "program/lexer.h"
#include "program/run.h"

namespace pictor {

/// Adjacent string literal pieces that the build joins into one literal.
struct LiteralSequence {
  size_t first = 0;   ///< token index of the first piece
  size_t last = 0;    ///< token index of the last piece
  std::string name;   ///< the variable it initialises ("t", "v"), if any
  std::string value;  ///< the joined text, escapes decoded
};

/// Where the parts of a source are, as token indices into `lexed.tokens`.
struct SourceParts {
  std::string text;  ///< the source itself
  Lexed lexed;
  size_t comment = 0;        ///< the leading comment
  size_t directive = 0;      ///< the directive's "#"
  size_t directive_end = 0;  ///< its last token, the repeated parameter
  size_t invocation = 0;     ///< the "C" of "C("
  size_t body_begin = 0;     ///< first token of the body
  size_t body_end = 0;       ///< one past the body's last token: the ")"
  std::vector<LiteralSequence> literals;  ///< the body's literals
  const LiteralSequence* Literal(const std::string& name) const;

  const Token& At(size_t i) const { return lexed.tokens[i]; }
  std::string_view TextOf(size_t i) const { return At(i).Text(text); }
};

/// Reads the parts of `text`. Appends a diagnostic for each departure from
/// the layout (file `file`); returns nothing when the parts cannot be found
/// at all.
std::optional<SourceParts> ReadSourceParts(const std::string& text,
                                           const std::string& file,
                                           Diagnostics& diagnostics);

/// The body as the build stringizes it: comments and every run of blanks
/// between tokens become one space, tokens as written.
std::string StringizedBody(const SourceParts& parts);

/// The largest buffer size a picture may declare: 2^24 cells, which links on
/// every target and stays a constant expression where `int` and `size_t`
/// have 32 bits (Note [buffer sizes] in docs/notes.md).
inline constexpr size_t kMaxArraySize = size_t{1} << 24;

/// A size written in the body as `name[N]` or `name[A*B]`, as read.
struct ArraySizeReading {
  /// The product of its factors; 0 when it is not found, not a product of
  /// numbers, has a zero factor or exceeds kMaxArraySize.
  size_t value = 0;
  size_t offset = 0;    ///< of the size's first token, when found
  std::string written;  ///< its tokens, one space between two
  /// Two numbers stand side by side, as where a line cut one apart: no
  /// factors of one product, and no size the compiler accepts.
  bool split = false;
};

/// Reads the first size of `name` in the body; only factors joined by `*`
/// multiply.
ArraySizeReading ReadArraySize(const SourceParts& parts,
                               const std::string& name);

/// The value of ReadArraySize(parts, name).
size_t ArraySize(const SourceParts& parts, const std::string& name);

/// The texts that a build of `parts` stores: prefix (`v`'s literal), body,
/// template (`t`'s literal) and the buffer sizes.
StoredTexts StoredTextsOf(const SourceParts& parts);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_SOURCE_H_

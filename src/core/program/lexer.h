// A lexer for the C++ that our pictures are written in: the tokens the
// compiler sees, comments kept as tokens, each with its place in the source.
#ifndef PICTOR_CORE_PROGRAM_LEXER_H_
#define PICTOR_CORE_PROGRAM_LEXER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/diagnostic.h"

namespace pictor {

enum class TokenKind {
  kIdentifier,  ///< keywords too
  kNumber,      ///< a preprocessing number: 7, 9949, 0x1f, 1e+5
  kString,      ///< a string literal piece, prefix and suffix included
  kCharacter,   ///< a character constant
  kPunctuator,
  kComment,  ///< a block or line comment
  kOther,    ///< a byte that starts no token: @, $, `, a stray backslash
};

struct Token {
  TokenKind kind = TokenKind::kOther;
  size_t begin = 0;  ///< byte offset of the first character
  size_t end = 0;    ///< byte offset one past the last character
  /// Blanks stand between this token and the one before (comments are
  /// tokens of their own, so they do not set this).
  bool space_before = false;
  /// A line break stands between this token and the one before.
  bool newline_before = false;

  std::string_view Text(std::string_view source) const {
    return source.substr(begin, end - begin);
  }
};

struct Lexed {
  std::vector<Token> tokens;
  /// The first lexical error (an unterminated comment or literal), of id
  /// kNoId when none; `error_offset` is where the unterminated item starts.
  Message error;
  size_t error_offset = 0;

  bool ok() const { return error.id == MessageId::kNoId; }
};

/// Splits `source` into tokens. Blanks are the bytes 1 to 32; a NUL byte or
/// a byte above 126 outside literals and comments is a token of kind kOther.
/// String literals and character constants end at the line's end at the
/// latest; there the lexer stops with an error.
Lexed Lex(std::string_view source);

/// The same, stopping after the first token for which `more` returns false
/// (that token is kept), so that what follows a source's end is not lexed.
Lexed Lex(std::string_view source,
          const std::function<bool(const Token&)>& more);

/// True when `a` and `b`, written with nothing between them, lex as those
/// two tokens again (so no blank is needed between them).
bool CanTouch(std::string_view a, std::string_view b);

/// The value of a string literal's content (between its quotes), escapes
/// decoded as the compiler does: octal up to three digits, \x hex, the
/// simple escapes. Unknown escapes keep the character after the backslash.
std::string DecodeStringContent(std::string_view content);

/// The content of a string literal piece: the part between its quotes
/// (prefix and suffix dropped).
std::string_view StringContent(std::string_view literal);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_LEXER_H_

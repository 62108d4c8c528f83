// The lexer: maximal munch over the C++ token set.
#include "program/lexer.h"

#include <array>
#include <vector>

namespace pictor {
namespace {

bool IsBlank(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

constexpr std::array<std::string_view, 45> kPunctuators = {
    "%:%:", "...", "<<=", ">>=", "->*", "<=>", "::", "->", "++",
    "--",   "<<",  ">>",  "<=",  ">=",  "==",  "!=", "&&", "||",
    "+=",   "-=",  "*=",  "/=",  "%=",  "&=",  "|=", "^=", "##",
    ".*",   "<:",  ":>",  "<%",  "%>",  "%:",  "{",  "}",  "[",
    "]",    "(",   ")",   ";",   ":",   "?",   ".",  "#",  ","};
constexpr std::string_view kSingles = "+-*/%^&|~!=<>";

// The punctuators that start with each byte, in the order of kPunctuators
// (longest first), so that only those are tried at a position.
const std::array<std::vector<std::string_view>, 256>& PunctuatorsByFirst() {
  static const auto table = [] {
    std::array<std::vector<std::string_view>, 256> by_first;
    for (std::string_view p : kPunctuators) {
      by_first[static_cast<unsigned char>(p[0])].push_back(p);
    }
    return by_first;
  }();
  return table;
}

// Raw literals are not lexed as such (our programs hold none): in R"x" and
// u8R"x" the word stays an identifier and the quote opens a plain literal.
bool IsEncodingPrefix(std::string_view word) {
  return word == "u8" || word == "u" || word == "U" || word == "L";
}

class Lexer {
 public:
  explicit Lexer(std::string_view source) : s_(source) {}

  Lexed Run(const std::function<bool(const Token&)>* more = nullptr) {
    Lexed out;
    // Room for a token every four bytes (our pictures have one every seven
    // or so), so that a large source fills one block instead of growing by
    // copies. Capacity never written to takes no memory; a lex that may
    // stop early grows as it goes instead.
    out.tokens.reserve(more ? 1024 : s_.size() / 4 + 1);
    Token token;
    while (Next(token, out)) {
      out.tokens.push_back(token);
      if (more && !(*more)(token)) break;
    }
    return out;
  }

  // Lexes the token after the blanks from here into `token`; false at the
  // end of the source, or on an error, which `out` then holds.
  bool Next(Token& token, Lexed& out) {
    bool space = false;
    bool newline = false;
    while (i_ < s_.size() && IsBlank(s_[i_])) {
      space = true;
      if (s_[i_] == '\n') newline = true;
      ++i_;
    }
    if (i_ >= s_.size()) return false;
    token = Token();
    token.begin = i_;
    token.space_before = space;
    token.newline_before = newline;
    if (!LexOne(token, out)) return false;
    token.end = i_;
    return true;
  }

 private:
  bool Fail(Lexed& out, size_t at, Message error) {
    out.error = std::move(error);
    out.error_offset = at;
    return false;
  }

  // Skips a quoted literal whose opening quote is at i_; false at a line
  // end or the end of the source before the closing quote.
  bool SkipQuoted(char quote) {
    ++i_;
    while (i_ < s_.size() && s_[i_] != '\n') {
      if (s_[i_] == '\\') {
        i_ += 2;
        continue;
      }
      if (s_[i_++] == quote) return true;
    }
    return false;
  }

  // The first "*/" at or after `from`. Found by its slash: a comment of
  // stars (a padded leading comment) would stop a search for the "*" at
  // every character.
  size_t FindCommentEnd(size_t from) const {
    for (size_t k = s_.find('/', from + 1); k != std::string_view::npos;
         k = s_.find('/', k + 1)) {
      if (s_[k - 1] == '*') return k - 1;
    }
    return std::string_view::npos;
  }

  // A user-defined-literal suffix is an identifier: "C"int is one token,
  // "x"1 two.
  void SkipSuffix() {
    if (i_ >= s_.size() || !IsIdentStart(s_[i_])) return;
    while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
  }

  bool LexOne(Token& token, Lexed& out) {
    const size_t start = i_;
    char c = s_[i_];
    char next = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    if (c == '/' && next == '*') {
      size_t close = FindCommentEnd(i_ + 2);
      if (close == std::string_view::npos) {
        return Fail(out, start, Say<MessageId::kUnterminatedComment>());
      }
      token.kind = TokenKind::kComment;
      i_ = close + 2;
      return true;
    }
    if (c == '/' && next == '/') {
      token.kind = TokenKind::kComment;
      while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      return true;
    }
    if (IsIdentStart(c)) {
      while (i_ < s_.size() && IsIdentChar(s_[i_])) ++i_;
      std::string_view word = s_.substr(start, i_ - start);
      if (i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'') &&
          IsEncodingPrefix(word)) {
        return LexQuoted(token, out, start);
      }
      token.kind = TokenKind::kIdentifier;
      return true;
    }
    if (IsDigit(c) || (c == '.' && IsDigit(next))) {
      token.kind = TokenKind::kNumber;
      ++i_;
      while (i_ < s_.size()) {
        char d = s_[i_];
        if ((d == '+' || d == '-') &&
            (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' || s_[i_ - 1] == 'p' ||
             s_[i_ - 1] == 'P')) {
          ++i_;
        } else if (IsIdentChar(d) || d == '.') {
          ++i_;
        } else if (d == '\'' && i_ + 1 < s_.size() && IsIdentChar(s_[i_ + 1])) {
          i_ += 2;
        } else {
          break;
        }
      }
      return true;
    }
    if (c == '"' || c == '\'') return LexQuoted(token, out, start);
    // "<::" not followed by ':' or '>' is '<' and '::', not the digraph
    // "<:" and ':' (so that a<::b means a < ::b).
    if (s_.substr(i_, 3) == "<::" &&
        (i_ + 3 >= s_.size() || (s_[i_ + 3] != ':' && s_[i_ + 3] != '>'))) {
      token.kind = TokenKind::kPunctuator;
      ++i_;
      return true;
    }
    for (std::string_view p :
         PunctuatorsByFirst()[static_cast<unsigned char>(c)]) {
      if (s_.substr(i_, p.size()) == p) {
        token.kind = TokenKind::kPunctuator;
        i_ += p.size();
        return true;
      }
    }
    if (kSingles.find(c) != std::string_view::npos) {
      token.kind = TokenKind::kPunctuator;
      ++i_;
      return true;
    }
    token.kind = TokenKind::kOther;
    ++i_;
    return true;
  }

  bool LexQuoted(Token& token, Lexed& out, size_t start) {
    char quote = s_[i_];
    if (!SkipQuoted(quote)) {
      return Fail(out, start,
                  quote == '"' ? Say<MessageId::kUnterminatedString>()
                               : Say<MessageId::kUnterminatedCharacter>());
    }
    SkipSuffix();
    token.kind = quote == '"' ? TokenKind::kString : TokenKind::kCharacter;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
};

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Lexed Lex(std::string_view source) { return Lexer(source).Run(); }

Lexed Lex(std::string_view source,
          const std::function<bool(const Token&)>& more) {
  return Lexer(source).Run(&more);
}

bool CanTouch(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a).append(b);
  // Token by token, stopping as soon as the answer is known: no token list
  // is built, since the generator asks this for every pair of tokens.
  Lexer lexer(joined);
  Lexed errors;
  Token token;
  if (!lexer.Next(token, errors) || token.end != a.size()) return false;
  if (!lexer.Next(token, errors)) return false;
  return !lexer.Next(token, errors) && errors.ok();
}

std::string_view StringContent(std::string_view literal) {
  size_t open = literal.find('"');
  size_t close = literal.rfind('"');
  if (open == std::string_view::npos || close <= open) return {};
  return literal.substr(open + 1, close - open - 1);
}

std::string DecodeStringContent(std::string_view content) {
  std::string out;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c != '\\' || i + 1 == content.size()) {
      out += c;
      continue;
    }
    char e = content[++i];
    if (e >= '0' && e <= '7') {
      int value = 0;
      for (int n = 0; n < 3 && i < content.size() && content[i] >= '0' &&
                      content[i] <= '7';
           ++n, ++i) {
        value = value * 8 + (content[i] - '0');
      }
      --i;
      out += static_cast<char>(value);
    } else if (e == 'x') {
      // Unsigned, so that a long run of digits wraps instead of overflowing;
      // only the low byte is kept.
      unsigned value = 0;
      while (i + 1 < content.size() && HexValue(content[i + 1]) >= 0) {
        value = value * 16 + static_cast<unsigned>(HexValue(content[++i]));
      }
      out += static_cast<char>(value);
    } else {
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'a':
          out += '\a';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'v':
          out += '\v';
          break;
        default:
          out += e;
          break;
      }
    }
  }
  return out;
}

}  // namespace pictor

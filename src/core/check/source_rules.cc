// The rules that each picture keeps as a source: its bytes, the program's
// tokens, plain literals, buffer sizes, shape codes, quotes and escapes.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "program/lexer.h"
#include "program/shape.h"
#include "program/squeeze.h"
#include "program/tokens.h"

namespace pictor::checking {

void Checker::CheckBytes() {
  for (size_t i = 0; i < text_.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c == '\n' || (c >= 32 && c <= 126)) continue;
    std::string what = c == '\t'   ? "a tab"
                       : c == '\r' ? "a carriage return (CRLF line ends?)"
                       : c == 0    ? "a NUL byte"
                                   : "byte " + std::to_string(c);
    Report({kInFile, i}, Say<MessageId::kStrayByte>(Arg<"byte">(what)));
  }
}

std::vector<Finding> SizeFaults(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  const StoredTexts& texts = subject.texts;
  std::vector<Finding> faults;
  for (const char* name : {"v", "b"}) {
    const ArraySizeReading size = ReadArraySize(parts, name);
    if (!size.split) continue;
    faults.push_back({subject.At(size.offset),
                      Say<MessageId::kSplitSize>(
                          Arg<"name">(name), Arg<"written">(size.written))});
  }
  if (!faults.empty()) return faults;
  if (texts.text_size == 0 || texts.picture_size == 0) {
    return {{subject.At(parts.At(parts.body_begin).begin),
             Say<MessageId::kNoSizes>()}};
  }
  const size_t need = texts.prefix.size() + texts.body.size() + 1;
  if (need > texts.text_size) {
    return {{subject.At(parts.At(parts.Literal("v")->first).begin),
             Say<MessageId::kTextOverV>(Arg<"need">(need),
                                        Arg<"size">(texts.text_size))}};
  }
  return faults;
}

// Every literal piece is a plain "..." (Note [both pictures]): a prefix or a
// suffix changes the type or the value of the literal, which the token
// comparison and the stored texts would not see, and u8 is no prefix at all
// before C++11.

void Checker::CheckPlainPieces(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
    if (parts.At(i).kind != TokenKind::kString) continue;
    std::string_view piece = parts.TextOf(i);
    size_t open = piece.find('"');
    size_t close = piece.rfind('"');
    if (open == 0 && close + 1 == piece.size()) continue;
    Report(subject.At(parts.At(i).begin + (open > 0 ? 0 : close + 1)),
           open > 0 ? Say<MessageId::kLiteralPrefix>(
                          Arg<"prefix">(piece.substr(0, open)))
                    : Say<MessageId::kLiteralSuffix>(
                          Arg<"suffix">(piece.substr(close + 1))));
  }
}

void Checker::CheckProgramTokens(const Subject& subject) {
  if (CheckDirectiveTokens(subject)) CheckBodyTokens(subject);
}

// The directive, its comments aside: the layout rules see to them.
bool Checker::CheckDirectiveTokens(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  size_t i = parts.directive;
  for (const std::string& t : ProgramTokens(reference_.directive)) {
    while (i <= parts.directive_end &&
           parts.At(i).kind == TokenKind::kComment) {
      ++i;
    }
    if (i > parts.directive_end) break;
    const std::string got(parts.TextOf(i));
    if (got != t) {
      Report(
          subject.At(parts.At(i).begin),
          Say<MessageId::kDirectiveDiffers>(Arg<"got">(got), Arg<"want">(t)));
      return false;
    }
    ++i;
  }
  return true;
}

namespace {

// The token at `i` of the body as a rebuild reads it: the pieces of a
// literal joined as the build joins them; `i` ends on the last piece.
std::string ReadToken(const SourceParts& parts, size_t& i) {
  if (parts.At(i).kind != TokenKind::kString) {
    return std::string(parts.TextOf(i));
  }
  std::string joined;
  for (; i + 1 < parts.body_end && parts.At(i + 1).kind == TokenKind::kString;
       ++i) {
    joined += DecodeStringContent(StringContent(parts.TextOf(i)));
  }
  joined += DecodeStringContent(StringContent(parts.TextOf(i)));
  return "\"" + joined + "\"";
}

}  // namespace

// The body. The compiler reads a comment as a blank, and the layout rule
// reports one in the body: the comparison steps over them.
bool Checker::CheckBodyTokens(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  size_t i = parts.body_begin;
  auto skip_comments = [&] {
    while (i < parts.body_end && parts.At(i).kind == TokenKind::kComment) ++i;
  };
  for (const std::string& t : ProgramTokens(reference_.body)) {
    skip_comments();
    if (i >= parts.body_end) {
      Report(subject.At(parts.At(parts.body_end).begin),
             Say<MessageId::kBodyEndsEarly>(Arg<"want">(t)));
      return false;
    }
    const Token& token = parts.At(i);
    // The digit map's frames are the model's to read (ModelOf).
    if ((t == "<literal>" || t == "<digit-map>") &&
        token.kind == TokenKind::kString) {
      while (i < parts.body_end && parts.At(i).kind == TokenKind::kString) ++i;
      continue;
    }
    const std::string got = ReadToken(parts, i);
    // A frame's digit is its own: one digit, of one of the frames.
    const bool same = t == "<number>"  ? token.kind == TokenKind::kNumber
                      : t == "<frame>" ? got.size() == 1 && got[0] >= '0' &&
                                             got[0] < '0' + frames_
                                       : got == t;
    if (!same) {
      const std::string want =
          t == "<number>"  ? "a size"
          : t == "<frame>" ? "a frame from 0 to " + std::to_string(frames_ - 1)
                           : t;
      Report(subject.At(token.begin),
             Say<MessageId::kBodyDiffers>(Arg<"got">(got), Arg<"want">(want)));
      return false;
    }
    ++i;
  }
  skip_comments();
  if (i < parts.body_end) {
    Report(subject.At(parts.At(i).begin),
           Say<MessageId::kBodyGoesOn>(Arg<"got">(parts.TextOf(i))));
    return false;
  }
  return true;
}

// Where each code of the template stands in the subject's text.
void MapTemplate(Subject& subject) {
  const SourceParts& parts = *subject.parts;
  const LiteralSequence* t = parts.Literal("t");
  if (!t) return;
  subject.template_start = parts.At(t->first).begin;
  for (size_t i = t->first; i <= t->last; ++i) {
    std::string_view piece = parts.TextOf(i);
    size_t open = piece.find('"') + 1;
    size_t close = piece.rfind('"');
    size_t base = parts.At(i).begin + open;
    for (size_t j = open; j < close; ++j) {
      subject.code_offsets.push_back(base + (j - open));
      if (piece[j] != '\\') continue;
      // An escape stands for one character: octal takes up to three
      // digits, \x all hex digits, the rest one character.
      size_t k = j + 1;
      if (piece[k] >= '0' && piece[k] <= '7') {
        while (k < close && k < j + 4 && piece[k] >= '0' && piece[k] <= '7')
          ++k;
      } else if (piece[k] == 'x') {
        ++k;
        while (k < close && std::isxdigit(static_cast<unsigned char>(piece[k])))
          ++k;
      } else {
        ++k;
      }
      j = k - 1;
    }
  }
}

std::vector<size_t> ZerosOf(std::string_view tmpl, int count) {
  std::vector<size_t> zeros;
  for (size_t at = tmpl.find('\0'); at != std::string_view::npos &&
                                    zeros.size() < static_cast<size_t>(count);
       at = tmpl.find('\0', at + 1)) {
    zeros.push_back(at);
  }
  return zeros;
}

void Checker::CheckCodes(const Subject& subject) {
  const std::string& tmpl = subject.texts.shape_template;
  const std::vector<size_t> zeros = ZerosOf(tmpl, frames_);
  const bool whole = zeros.size() == static_cast<size_t>(frames_);
  if (!whole) {
    Report(subject.At(subject.template_start),
           model_.kind == ProgramKind::kPair
               ? Say<MessageId::kPairZeros>()
               : Say<MessageId::kFramesZeros>(Arg<"count">(frames_)));
  }
  for (size_t i = 0; i < tmpl.size(); ++i) {
    const char c = tmpl[i];
    const bool in_free = whole && i > zeros.back();
    if (c == '\0') continue;
    if (in_free) {
      if (c == ' ' || c == '"' || c == '\\' || !IsKept(c)) {
        Report(subject.At(subject.CodeOffset(i)),
               Say<MessageId::kFreeTextCode>());
      }
      continue;
    }
    const bool allowed = c == ' ' || c == '!' || (c >= '#' && c <= '[') ||
                         (c >= ']' && c <= '~');
    if (!allowed) {
      const std::string shown =
          c >= 33 && c <= 126 ? std::string("'") + c + "'"
                              : std::to_string(static_cast<unsigned char>(c));
      Report(subject.At(subject.CodeOffset(i)),
             Say<MessageId::kCodeOutside>(Arg<"code">(shown)));
    }
  }
}

namespace {

// Calls `visit(offset, next, after)` for each escape in token `i`, when it
// is a string literal: the offset of its backslash, the character after it
// and the one after that ('\0' past the content's end).
template <typename Visit>
void ForEachEscapeIn(const SourceParts& parts, size_t i, Visit visit) {
  if (parts.At(i).kind != TokenKind::kString) return;
  const std::string_view t = parts.TextOf(i);
  const std::string_view content = StringContent(t);
  const size_t base = parts.At(i).begin + (content.data() - t.data());
  for (size_t j = 0; j < content.size(); ++j) {
    if (content[j] != '\\') continue;
    const char next = j + 1 < content.size() ? content[j + 1] : '\0';
    const char after = j + 2 < content.size() ? content[j + 2] : '\0';
    visit(base + j, next, after);
    ++j;
  }
}

// The same, for every token of `parts`.
template <typename Visit>
void ForEachEscape(const SourceParts& parts, Visit visit) {
  for (size_t i = 0; i < parts.lexed.tokens.size(); ++i) {
    ForEachEscapeIn(parts, i, visit);
  }
}

}  // namespace

// Only the literals' own double quotes: none in a comment, none escaped,
// and two for each literal once the text is squeezed.
void Checker::CheckQuotes(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  for (size_t i = 0; i < parts.lexed.tokens.size(); ++i) {
    const std::string_view t = parts.TextOf(i);
    if (parts.At(i).kind == TokenKind::kComment &&
        t.find('"') != std::string::npos) {
      Report(subject.At(parts.At(i).begin + t.find('"')),
             Say<MessageId::kQuoteInComment>());
    }
    ForEachEscapeIn(parts, i, [&](size_t offset, char next, char) {
      if (next != '"') return;
      Report(subject.At(offset), Say<MessageId::kEscapedQuote>());
    });
  }
  const std::string& squeezed = subject.squeezed;
  const size_t quotes = std::count(squeezed.begin(), squeezed.end(), '"');
  const size_t expected = 2 * parts.literals.size();
  if (quotes != expected) {
    Report(subject.At(subject.template_start),
           Say<MessageId::kQuoteCount>(Arg<"quotes">(quotes),
                                       Arg<"literals">(parts.literals.size()),
                                       Arg<"need">(expected)));
  }
}

void Checker::CheckLiteralBackslashes(const Subject& subject) {
  ForEachEscape(*subject.parts, [&](size_t offset, char next, char) {
    if (next == '"' || next == '0') return;
    Report(subject.At(offset), Say<MessageId::kStrayBackslash>());
  });
}

void Checker::CheckZeroEscapes(const Subject& subject) {
  ForEachEscape(*subject.parts, [&](size_t offset, char next, char after) {
    if (next != '0' || after < '0' || after > '7') return;
    Report(subject.At(offset + 2), Say<MessageId::kDigitAfterZero>());
  });
}

}  // namespace pictor::checking

// The rules that each picture keeps as a source: its bytes, the program's
// tokens, plain literals, buffer sizes, shape codes, quotes and escapes.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "program/lexer.h"
#include "program/markers.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {

void Checker::CheckBytes() {
  for (size_t i = 0; i < text_.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text_[i]);
    if (c == '\n' || (c >= 32 && c <= 126)) continue;
    std::string what = c == '\t'   ? "a tab"
                       : c == '\r' ? "a carriage return (CRLF line ends?)"
                       : c == 0    ? "a NUL byte"
                                   : "byte " + std::to_string(c);
    InFile(i, what + ": a picture holds only printable ASCII and line feeds",
           Rule::kBytes);
  }
}

// The program's tokens, with the places where a picture may differ marked:
// "<literal>" for the template's and the prefix's literals, "<number>" for
// the buffer sizes.
std::vector<std::string> ProgramTokens(const std::string& source) {
  std::string text = source;
  for (std::string_view marker : {kTextSizeMarker, kPictureSizeMarker}) {
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker)) {
      text.replace(at, marker.size(), "0x0");
    }
  }
  Lexed lexed = Lex(text);
  std::vector<std::string> tokens;
  for (const Token& token : lexed.tokens) {
    std::string t(token.Text(text));
    if (token.kind == TokenKind::kComment) continue;
    if (t == "\"" + std::string(kTemplateMarker) + "\"" ||
        t == "\"" + std::string(kPrefixMarker) + "\"") {
      t = "<literal>";
    }
    if (t == "0x0") t = "<number>";
    tokens.push_back(t);
  }
  return tokens;
}

void Checker::CheckProgram(const Subject& subject) {
  const SourceParts& parts = *subject.parts;
  // The directive, its comments aside: the layout rules see to them.
  std::vector<std::string> want = ProgramTokens(program_.directive);
  size_t i = parts.directive;
  for (const std::string& t : want) {
    while (i <= parts.directive_end &&
           parts.At(i).kind == TokenKind::kComment) {
      ++i;
    }
    if (i > parts.directive_end) break;
    std::string got(parts.TextOf(i));
    if (got != t) {
      At(subject, parts.At(i).begin,
         "the directive reads '" + got + "' where the program has '" + t + "'",
         Rule::kProgram);
      return;
    }
    ++i;
  }
  // The body. The compiler reads a comment as a blank, and the layout rule
  // reports one in the body: the comparison steps over them.
  want = ProgramTokens(program_.body);
  i = parts.body_begin;
  auto skip_comments = [&] {
    while (i < parts.body_end && parts.At(i).kind == TokenKind::kComment) ++i;
  };
  for (const std::string& t : want) {
    skip_comments();
    if (i >= parts.body_end) {
      At(subject, parts.At(parts.body_end).begin,
         "the body ends early: the program goes on with '" + t + "'",
         Rule::kProgram);
      return;
    }
    const Token& token = parts.At(i);
    if (t == "<literal>" && token.kind == TokenKind::kString) {
      while (i < parts.body_end && parts.At(i).kind == TokenKind::kString) ++i;
      continue;
    }
    std::string got(parts.TextOf(i));
    if (token.kind == TokenKind::kString) {
      // Pieces of one literal, joined as the build joins them.
      std::string joined;
      for (;
           i + 1 < parts.body_end && parts.At(i + 1).kind == TokenKind::kString;
           ++i) {
        joined += DecodeStringContent(StringContent(parts.TextOf(i)));
      }
      joined += DecodeStringContent(StringContent(parts.TextOf(i)));
      got = "\"" + joined + "\"";
    }
    bool same = t == "<number>" ? token.kind == TokenKind::kNumber : got == t;
    if (!same) {
      At(subject, token.begin,
         "the body reads '" + got + "' where the program has '" +
             (t == "<number>" ? std::string("a size") : t) + "'",
         Rule::kProgram);
      return;
    }
    ++i;
  }
  skip_comments();
  if (i < parts.body_end) {
    At(subject, parts.At(i).begin,
       "the body goes on after the program's end with '" +
           std::string(parts.TextOf(i)) + "'",
       Rule::kProgram);
  }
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

void Checker::CheckCodes(const Subject& subject, const StoredTexts& texts) {
  TemplateParts split = SplitTemplate(texts.shape_template);
  if (split.zeros < 2) {
    At(subject, subject.template_start,
       "the template must hold two zeros (\\0): first shape, second "
       "shape, free text",
       Rule::kShapeCode);
  }
  for (size_t i = 0; i < texts.shape_template.size(); ++i) {
    char c = texts.shape_template[i];
    bool in_free =
        split.zeros >= 2 && i > split.first.size() + split.second.size() + 1;
    if (c == '\0') continue;
    if (in_free) {
      if (c == ' ' || c == '"' || c == '\\' || !IsKept(c)) {
        At(subject, subject.CodeOffset(i),
           "the free text must hold no blank, double quote or backslash",
           Rule::kShapeCode);
      }
      continue;
    }
    bool allowed = c == ' ' || c == '!' || (c >= '#' && c <= '[') ||
                   (c >= ']' && c <= '~');
    if (!allowed) {
      std::string shown = c >= 33 && c <= 126
                              ? std::string("'") + c + "'"
                              : std::to_string(static_cast<unsigned char>(c));
      At(subject, subject.CodeOffset(i),
         "shape code " + shown +
             " is outside the codes a picture keeps (space, !, # to [, ] "
             "to ~)",
         Rule::kShapeCode);
    }
  }
}

void Checker::CheckLiterals(const Subject& subject,
                            const std::string& squeezed) {
  const SourceParts& parts = *subject.parts;
  // Quotes: only the literals' own; none escaped, none in comments.
  for (size_t i = 0; i < parts.lexed.tokens.size(); ++i) {
    const Token& token = parts.At(i);
    std::string_view t = parts.TextOf(i);
    if (token.kind == TokenKind::kComment && t.find('"') != std::string::npos) {
      At(subject, token.begin + t.find('"'),
         "a double quote in a comment puts the renderer's in-string flag "
         "out of step",
         Rule::kQuotes);
    }
    if (token.kind != TokenKind::kString) continue;
    std::string_view content = StringContent(t);
    size_t base = token.begin + (content.data() - t.data());
    for (size_t j = 0; j < content.size(); ++j) {
      if (content[j] != '\\') continue;
      char next = j + 1 < content.size() ? content[j + 1] : '\0';
      if (next == '"') {
        At(subject, base + j,
           "an escaped double quote puts the renderer's in-string flag "
           "out of step",
           Rule::kQuotes);
      } else if (next != '0') {
        At(subject, base + j, "a backslash other than that of a \\0 escape",
           Rule::kBackslash);
      } else if (j + 2 < content.size() && content[j + 2] >= '0' &&
                 content[j + 2] <= '7') {
        At(subject, base + j + 2,
           "a digit 0 to 7 right after \\0 joins the escape", Rule::kEscape);
      }
      ++j;
    }
  }
  size_t quotes = std::count(squeezed.begin(), squeezed.end(), '"');
  size_t expected = 2 * parts.literals.size();
  if (quotes != expected) {
    At(subject, subject.template_start,
       "the squeezed text holds " + std::to_string(quotes) +
           " double quotes; its " + std::to_string(parts.literals.size()) +
           " literals need " + std::to_string(expected),
       Rule::kQuotes);
  }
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
    std::string what =
        open > 0 ? "the prefix '" + std::string(piece.substr(0, open)) + "'"
                 : "the suffix '" + std::string(piece.substr(close + 1)) + "'";
    At(subject, parts.At(i).begin + (open > 0 ? 0 : close + 1),
       "a literal piece with " + what + ": every piece must be a plain \"...\"",
       Rule::kProgram);
  }
}

bool Checker::CheckSizes(const Subject& subject, const StoredTexts& texts) {
  const SourceParts& parts = *subject.parts;
  bool split = false;
  for (const char* name : {"v", "b"}) {
    const ArraySizeReading size = ReadArraySize(parts, name);
    if (!size.split) continue;
    At(subject, size.offset,
       std::string("the size of ") + name + " reads as '" + size.written +
           "': numbers side by side, which do not compile; only factors "
           "joined by '*' multiply",
       Rule::kLayout);
    split = true;
  }
  if (split) return false;
  if (texts.text_size == 0 || texts.picture_size == 0) {
    At(subject, parts.At(parts.body_begin).begin,
       "cannot read the sizes of v and b (write them as v[N] and b[N] or "
       "b[A*B], from 1 to 16777216: Note [buffer sizes])",
       Rule::kLayout);
    return false;
  }
  const size_t need = texts.prefix.size() + texts.body.size() + 1;
  if (need > texts.text_size) {
    At(subject, parts.At(parts.Literal("v")->first).begin,
       "the joined text and its zero take " + std::to_string(need) +
           " characters; v holds " + std::to_string(texts.text_size),
       Rule::kTextBuffer);
    return false;
  }
  return true;
}

void Checker::CheckTrigraphs() {
  for (int k = 0; k < 2; ++k) {
    const std::string& picture = pictures_[k];
    for (size_t i = 0; i + 2 < picture.size(); ++i) {
      if (picture[i] == '?' && picture[i + 1] == '?' &&
          std::string_view("=(/)'<!>-").find(picture[i + 2]) !=
              std::string_view::npos) {
        InPicture(k, i,
                  "\"??" + std::string(1, picture[i + 2]) +
                      "\" is a trigraph before C++17",
                  Rule::kEscape);
      }
    }
  }
}

}  // namespace pictor::checking

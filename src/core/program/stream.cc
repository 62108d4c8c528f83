// The stream of characters that shapes pour.
#include "program/stream.h"

#include <algorithm>

#include "program/lexer.h"
#include "program/markers.h"
#include "program/model.h"
#include "program/squeeze.h"

namespace pictor {
namespace {

void ReplaceAll(std::string& text, std::string_view marker,
                const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

// Where a token of the stream comes from.
enum class Role { kComment, kDirective, kInvocation, kBody, kClose };

struct Piece {
  Role role;
  TokenKind kind;
  size_t begin;  // offset in the stream
  size_t size;
  bool breakable_literal;  // t's, v's or the digit map's literal
  // Boundaries inside the literal up to this offset may take spaces: all
  // of v's literal; t's only up to the end of the last shape, since
  // spaces in the free text would change it; none of the digit map, whose
  // characters a build indexes as they stand.
  size_t gap_limit;
  int index;  // index among the tokens of its role
};

// Sets the flags of the boundaries inside `piece`: a comment takes gaps and
// breaks except inside its delimiters and within the words of the leading
// comment; the literals of t, v and the digit map may be broken, and take
// gaps up to their gap limit.
void MarkInside(const Piece& piece, const ProgramParts& parts,
                std::vector<uint8_t>& boundary) {
  for (size_t o = 1; o < piece.size; ++o) {
    uint8_t& flags = boundary[piece.begin + o];
    bool in_words = piece.role == Role::kComment &&
                    o > 2 + parts.comment_words &&
                    o < 2 + parts.comment_words + parts.comment_words_length;
    if (piece.kind == TokenKind::kComment && o >= 2 && o + 2 <= piece.size &&
        !in_words) {
      flags = kGapOk | kBreakOk;
    } else if (piece.breakable_literal) {
      flags = kLiteralBreak | (o <= piece.gap_limit ? kLiteralGap : 0);
    }
  }
}

// The flags of the boundary between `prev` and `piece`, both in `text`.
uint8_t FlagsBefore(const Piece& prev, const Piece& piece,
                    const std::string& text) {
  if (piece.role == Role::kDirective && prev.role == Role::kComment) {
    return kMustBreak | kBreakOk;
  }
  if (piece.role == Role::kDirective) {
    // The macro name is the directive's token 3, after "#", "define" and a
    // comment; its parameter list must touch it.
    bool name_and_parameters = prev.index == 3 && piece.index == 4;
    return name_and_parameters ? 0 : kGapOk;
  }
  if (piece.role == Role::kInvocation) {
    return piece.index == 0 ? (kMustBreak | kBreakOk) : 0;
  }
  uint8_t flags = kGapOk | kBreakOk;
  std::string_view a(text.data() + prev.begin, prev.size);
  std::string_view b(text.data() + piece.begin, piece.size);
  if (!CanTouch(a, b)) flags |= kSeparate;
  return flags;
}

}  // namespace

std::string SqueezedPrefix(const ProgramText& program,
                           const ProgramParts& parts) {
  return "/*" + parts.comment + "*/" + program.directive + "C(";
}

std::string TemplateText(const ProgramParts& parts) {
  std::string text;
  for (const std::string& shape : parts.shapes) text += shape + "\\0";
  return text + parts.free_text;
}

std::string ExpandBody(const ProgramText& program, const ProgramParts& parts) {
  std::string body = program.body;
  const int frames = static_cast<int>(parts.shapes.size());
  ReplaceAll(body, kTemplateMarker, TemplateText(parts));
  ReplaceAll(body, kPrefixMarker, SqueezedPrefix(program, parts));
  ReplaceAll(body, kTextSizeMarker, parts.text_size);
  ReplaceAll(body, kPictureSizeMarker, parts.picture_size);
  ReplaceAll(body, kDigitMapMarker, parts.digit_map);
  body = ExpandFrameNumbers(std::move(body), frames);
  ReplaceAll(body, kFrameMarker, std::to_string(parts.frame));
  return body;
}

namespace {

// The stream up to and with "C(", or the whole program's when `whole`.
Result<Stream> StreamOf(const ProgramText& program, const ProgramParts& parts,
                        bool whole) {
  auto fail = [](Message message) { return Raise({}, std::move(message)); };
  const std::string prefix = SqueezedPrefix(program, parts);
  const std::string body = whole ? ExpandBody(program, parts) : "";
  const std::string template_literal = "\"" + TemplateText(parts) + "\"";
  const std::string prefix_literal = "\"" + prefix + "\"";
  const std::string map_literal = "\"" + parts.digit_map + "\"";

  Stream stream;
  std::vector<Piece> pieces;
  auto add = [&](Role role, std::string_view source) -> bool {
    Lexed lexed = Lex(source);
    if (!lexed.ok()) return false;
    int index = 0;
    for (const Token& token : lexed.tokens) {
      std::string_view text = token.Text(source);
      if (token.kind == TokenKind::kComment && role == Role::kBody) {
        return false;
      }
      bool is_template =
          token.kind == TokenKind::kString && text == template_literal;
      bool is_prefix =
          token.kind == TokenKind::kString && text == prefix_literal;
      bool is_map = token.kind == TokenKind::kString &&
                    !parts.digit_map.empty() && text == map_literal;
      size_t gap_limit =
          is_template ? template_literal.size() - 1 - 2 - parts.free_text.size()
          : is_map    ? 0
                      : text.size();
      pieces.push_back(Piece{role, token.kind, stream.text.size(), text.size(),
                             is_template || is_prefix || is_map, gap_limit,
                             index++});
      stream.text += text;
    }
    return true;
  };
  if (!add(Role::kComment, "/*" + parts.comment + "*/") || pieces.size() != 1 ||
      pieces[0].kind != TokenKind::kComment) {
    return fail(Say<MessageId::kCommentCloses>());
  }
  if (!add(Role::kDirective, program.directive)) {
    return fail(Say<MessageId::kDirectiveLex>());
  }
  add(Role::kInvocation, "C(");
  if (whole) {
    if (!add(Role::kBody, body)) {
      return fail(Say<MessageId::kBodyLex>());
    }
    add(Role::kClose, ")");
  }

  stream.boundary.assign(stream.text.size() + 1, 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    MarkInside(pieces[i], parts, stream.boundary);
    if (i > 0) {
      stream.boundary[pieces[i].begin] =
          FlagsBefore(pieces[i - 1], pieces[i], stream.text);
    }
  }
  // pieces[4] is the directive's token 3, after the leading comment.
  if (pieces.size() < 6 || pieces[4].role != Role::kDirective ||
      stream.text.compare(pieces[4].begin, 1, "C") != 0) {
    return fail(Say<MessageId::kDirectiveForm>());
  }
  // Any body token may follow "C(" with a gap or a break.
  if (!whole) stream.boundary.back() = kGapOk | kBreakOk;
  return stream;
}

}  // namespace

Result<Stream> BuildStream(const ProgramText& program,
                           const ProgramParts& parts) {
  return StreamOf(program, parts, true);
}

Result<Stream> BuildPrefixStream(const ProgramText& program,
                                 const ProgramParts& parts) {
  return StreamOf(program, parts, false);
}

}  // namespace pictor

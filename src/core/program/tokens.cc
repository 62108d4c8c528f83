// The program's tokens.
#include "program/tokens.h"

#include "program/lexer.h"
#include "program/markers.h"

namespace pictor {

namespace {

// Each number marker as a number that the lexer reads as one token, and
// the token that stands for it.
struct NumberMarker {
  std::string_view marker;
  std::string_view number;
  std::string_view token;
};
// Both size markers share 0x0 because both come out as "<number>"; each other marker has a number
// of its own, so that the way back to its token is unambiguous.
constexpr NumberMarker kNumberMarkers[] = {
    {kTextSizeMarker, "0x0", "<number>"},
    {kPictureSizeMarker, "0x0", "<number>"},
    {kFrameMarker, "0x1", "<frame>"},
    {kFramesMarker, "0x2", "<frames>"},
    {kDigitBaseMarker, "0x3", "<digit-base>"},
    {kFrameAtMarker, "0x4", "<frame-at>"},
};

}  // namespace

std::vector<std::string> ProgramTokens(const std::string& source) {
  std::string text = source;
  for (const NumberMarker& m : kNumberMarkers) {
    // The search restarts at the beginning after each replacement, so it ends only as long as no
    // number contains the marker it replaces.
    for (size_t at = text.find(m.marker); at != std::string::npos;
         at = text.find(m.marker)) {
      text.replace(at, m.marker.size(), m.number);
    }
  }
  // The tokens refer to offsets in the replaced copy, so their text must be taken from `text`, not
  // from `source`.
  Lexed lexed = Lex(text);
  std::vector<std::string> tokens;
  for (const Token& token : lexed.tokens) {
    std::string t(token.Text(text));
    if (token.kind == TokenKind::kComment) continue;
    if (t == "\"" + std::string(kTemplateMarker) + "\"" ||
        t == "\"" + std::string(kPrefixMarker) + "\"") {
      t = "<literal>";
    }
    if (t == "\"" + std::string(kDigitMapMarker) + "\"") t = "<digit-map>";
    // Numbers are matched by spelling, not by value: 0x1 becomes "<frame>", while a plain 1 stays
    // "1".
    for (const NumberMarker& m : kNumberMarkers) {
      if (t == m.number) t = m.token;
    }
    tokens.push_back(t);
  }
  return tokens;
}

}  // namespace pictor

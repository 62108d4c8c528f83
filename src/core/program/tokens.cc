// The program's tokens.
#include "program/tokens.h"

#include "program/lexer.h"
#include "program/markers.h"

namespace pictor {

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

}  // namespace pictor

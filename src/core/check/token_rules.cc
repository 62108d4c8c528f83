// The rules on the two pictures' tokens: the same tokens in both, and no
// two words run together.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "program/lexer.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {

std::vector<Normalized> NormalizedTokens(const std::string& source,
                                         const Lexed& lexed) {
  std::vector<Normalized> out;
  for (size_t i = 0; i < lexed.tokens.size(); ++i) {
    const Token& token = lexed.tokens[i];
    std::string text(token.Text(source));
    if (token.kind == TokenKind::kString || token.kind == TokenKind::kComment) {
      std::string squeezed;
      for (char c : text) {
        if (c != ' ' && c != '\n') squeezed += c;
      }
      text = squeezed;
    }
    if (token.kind == TokenKind::kString && !out.empty() && i > 0 &&
        lexed.tokens[i - 1].kind == TokenKind::kString) {
      // Join "ab" "cd" into "abcd".
      std::string& last = out.back().text;
      if (!last.empty() && last.back() == '"' && text.front() == '"') {
        last.pop_back();
        last += text.substr(1);
        continue;
      }
    }
    out.push_back({text, token.begin});
  }
  return out;
}

bool IsKeyword(std::string_view word) {
  static const std::set<std::string_view> kKeywords = {
      "typedef", "signed",   "unsigned", "char",  "int",  "short",
      "long",    "extern",   "static",   "const", "void", "return",
      "else",    "for",      "if",       "while", "do",   "struct",
      "auto",    "register", "volatile", "sizeof"};
  return kKeywords.count(word) > 0;
}

// A stretch of `text` around offset `at`, the first difference, short
// enough to quote.
std::string StretchAround(const std::string& text, size_t at) {
  constexpr size_t kBefore = 12;
  constexpr size_t kAfter = 24;
  const size_t begin = at > kBefore ? at - kBefore : 0;
  std::string out = text.substr(begin, at - begin + kAfter);
  if (begin > 0) out = "..." + out;
  if (at + kAfter < text.size()) out += "...";
  return out;
}

// Whether token `i` of `tokens`, with the tokens on either side of it
// (comments aside), stands somewhere in the program's tokens `program`: any
// literal where it has a literal marker, any number where it has a size.
bool ReadsAsProgram(const std::vector<Normalized>& tokens,
                    const std::vector<std::string>& program, size_t i) {
  auto is_comment = [&](size_t j) {
    return tokens[j].text.compare(0, 2, "/*") == 0;
  };
  std::vector<const std::string*> window;
  size_t before = i;
  while (before > 0 && is_comment(before - 1)) --before;
  if (before > 0) window.push_back(&tokens[before - 1].text);
  window.push_back(&tokens[i].text);
  size_t after = i + 1;
  while (after < tokens.size() && is_comment(after)) ++after;
  if (after < tokens.size()) window.push_back(&tokens[after].text);
  auto fits = [](const std::string& got, const std::string& want) {
    if (want == "<literal>" || want == "<digit-map>") {
      return got.front() == '"';
    }
    if (want == "<number>" || want == "<frame>") {
      return std::isdigit(static_cast<unsigned char>(got.front())) != 0;
    }
    return got == want;
  };
  for (size_t n = 0; n + window.size() <= program.size(); ++n) {
    size_t j = 0;
    while (j < window.size() && fits(*window[j], program[n + j])) ++j;
    if (j == window.size()) return true;
  }
  return false;
}

// Both pictures must read as the same tokens. Where one picture has a token
// that the other reads as two, the one that departs from the program is
// blamed: the longer one glued a token gap, or the shorter one cut a token.
void Checker::CompareTokens(const std::vector<Normalized>& a, int ka,
                            const std::vector<Normalized>& b, int kb) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i].text == b[i].text) ++i;
  if (i == a.size() && i == b.size()) return;
  if (i == a.size() || i == b.size()) {
    const bool in_b = i == a.size();
    AddFinding({in_b ? kb : ka, (in_b ? b : a)[i].offset},
               Say<MessageId::kTokensDifferOn>());
    return;
  }
  const bool a_longer = a[i].text.size() > b[i].text.size();
  const int longer = a_longer ? ka : kb;
  const int shorter = a_longer ? kb : ka;
  const auto& whole = a_longer ? a : b;
  const auto& parts = a_longer ? b : a;
  const std::string& big = whole[i].text;
  const std::string& small = parts[i].text;
  if (big.compare(0, small.size(), small) == 0 && i + 1 < parts.size() &&
      big.compare(small.size(), std::string::npos, parts[i + 1].text, 0,
                  big.size() - small.size()) == 0) {
    std::vector<std::string> program = ProgramTokens(reference_.directive);
    program.insert(program.end(), {"C", "("});
    for (std::string& t : ProgramTokens(reference_.body)) {
      program.push_back(std::move(t));
    }
    const bool cut =
        ReadsAsProgram(whole, program, i) && !ReadsAsProgram(parts, program, i);
    if (cut) {
      AddFinding({shorter, parts[i].offset},
                 Say<MessageId::kTokenCut>(Arg<"first">(small),
                                           Arg<"second">(parts[i + 1].text),
                                           Arg<"whole">(big)));
      token_fault_spots_.insert({PictureOrFile(shorter), parts[i + 1].offset});
    } else {
      AddFinding(
          {longer, whole[i].offset},
          Say<MessageId::kTokenGlued>(Arg<"whole">(big), Arg<"first">(small),
                                      Arg<"second">(parts[i + 1].text)));
    }
    return;
  }
  size_t at = std::mismatch(a[i].text.begin(), a[i].text.end(),
                            b[i].text.begin(), b[i].text.end())
                  .first -
              a[i].text.begin();
  AddFinding({ka, a[i].offset},
             Say<MessageId::kTokensDiffer>(
                 Arg<"this">(StretchAround(a[i].text, at)),
                 Arg<"other">(StretchAround(b[i].text, at))));
}

// Words run together where a shape put no gap: a keyword glued to another
// word, or a literal to the word after it. A spot that the token comparison
// reported already is not reported again.
void Checker::CheckWords(int k, const std::vector<Normalized>& tokens) {
  std::set<std::string> words;
  for (const Normalized& t : tokens) {
    if (IsIdentStartChar(t.text[0])) words.insert(t.text);
  }
  for (const Normalized& token : tokens) {
    const std::string& t = token.text;
    if (token_fault_spots_.count({PictureOrFile(k), token.offset})) continue;
    if (t.size() > 1 && t.front() == '"' && t.back() != '"') {
      AddFinding({k, token.offset}, Say<MessageId::kLiteralRunsOn>());
      continue;
    }
    if (!IsIdentStartChar(t[0]) || IsKeyword(t)) continue;
    for (size_t cut = 1; cut < t.size(); ++cut) {
      std::string a = t.substr(0, cut);
      std::string b = t.substr(cut);
      bool a_known = IsKeyword(a) || (words.count(a) && a != t);
      bool b_known = IsKeyword(b) || (words.count(b) && b != t) || b == "main";
      if (a_known && b_known && (IsKeyword(a) || IsKeyword(b))) {
        AddFinding({k, token.offset}, Say<MessageId::kWordsRunTogether>(
                                          Arg<"first">(a), Arg<"second">(b)));
        break;
      }
    }
  }
}

void Checker::AddFinding(const Site& site, Message message) {
  const Rule rule = InfoOf(message.id).rule;
  // An animation compares each picture with the first: a fault of the
  // first is found once for each.
  for (const Finding& f : findings_) {
    if (InfoOf(f.message.id).rule == rule && f.site.picture == site.picture &&
        f.site.offset == site.offset) {
      return;
    }
  }
  if (rule == Rule::kTokenGap) {
    token_fault_spots_.insert({PictureOrFile(site.picture), site.offset});
  }
  findings_.push_back({site, std::move(message)});
}

void Checker::FindTokenFaults() {
  std::vector<std::vector<Normalized>> tokens(pictures_.size());
  for (size_t k = 0; k < pictures_.size(); ++k) {
    std::string picture = pictures_[k];
    // By step each picture holds its own frame's digit: the pictures are
    // compared with it set aside.
    const size_t at = model_.frame_at;
    const size_t squeezed = report_.squeezed;
    if (model_.kind == ProgramKind::kByStep && at > 0 && at <= squeezed) {
      const size_t cell = SqueezedCell(picture, squeezed - at);
      if (cell < picture.size()) picture[cell] = '0';
    }
    const Lexed lexed = Lex(picture);
    // A picture that does not lex has its error reported when it is read:
    // the file's first, the other's as a source of its own.
    if (!lexed.ok()) return;
    tokens[k] = NormalizedTokens(picture, lexed);
  }
  for (size_t k = 1; k < tokens.size(); ++k) {
    CompareTokens(tokens[0], 0, tokens[k], static_cast<int>(k));
  }
  for (size_t k = 0; k < tokens.size(); ++k) {
    CheckWords(static_cast<int>(k), tokens[k]);
  }
}

}  // namespace pictor::checking

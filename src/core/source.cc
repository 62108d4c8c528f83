// Reading a candidate source's parts.
#include "core/source.h"

#include <algorithm>
#include <cstdlib>

namespace pictor {
namespace {

// The size test comes first because `text.size() - 4` is unsigned and would wrap for a shorter
// text. Blanks and line feeds are allowed inside, so a comment that a picture has stretched over
// several lines still counts as empty.
bool IsEmptyComment(std::string_view text) {
  if (text.size() < 4 || text.substr(0, 2) != "/*") return false;
  for (char c : text.substr(2, text.size() - 4)) {
    if (c != ' ' && c != '\n') return false;
  }
  return true;
}

}  // namespace

// Returns the first literal with that name, or null if there is none. The pointer leads into
// `literals`, so it holds only until that vector changes or its owner goes away.
const LiteralSequence* SourceParts::Literal(const std::string& name) const {
  for (const LiteralSequence& literal : literals) {
    if (literal.name == name) return &literal;
  }
  return nullptr;
}

// Faults that leave the later token positions without meaning end the reading with nullopt. Others
// are reported and the reading goes on, so that one run shows several of them; a returned value
// therefore does not mean that `diagnostics` gained nothing.
std::optional<SourceParts> ReadSourceParts(const std::string& text,
                                           const std::string& file,
                                           Diagnostics& diagnostics) {
  SourceParts parts;
  parts.text = text;
  parts.lexed = Lex(text);
  auto report = [&](size_t offset, std::string message,
                    Rule rule = Rule::kLayout) {
    Place place = PlaceOf(text, offset);
    diagnostics.push_back(
        {file, place.line, place.column, std::move(message), rule});
  };
  if (!parts.lexed.ok()) {
    report(parts.lexed.error_offset, parts.lexed.error, Rule::kLex);
    return std::nullopt;
  }
  const std::vector<Token>& tokens = parts.lexed.tokens;
  auto text_of = [&](size_t i) { return tokens[i].Text(text); };
  // If the source ends before token i, the report points at the end of the text.
  auto expect = [&](size_t i, std::string_view want, const std::string& what) {
    if (i < tokens.size() && text_of(i) == want) return true;
    report(i < tokens.size() ? tokens[i].begin : text.size(),
           "expected " + what);
    return false;
  };
  // The kind alone is not enough: a // comment would pass it, hence the look at the first two
  // characters.
  if (tokens.empty() || tokens[0].kind != TokenKind::kComment ||
      text_of(0).substr(0, 2) != "/*") {
    report(tokens.empty() ? 0 : tokens[0].begin,
           "the source must open with a /* comment */");
    return std::nullopt;
  }
  // The directive: # define /**/ C ( c ) /**/ replacement list.
  parts.directive = 1;
  if (!expect(1, "#", "the #define directive after the leading comment") ||
      !expect(2, "define", "'define' after '#'")) {
    return std::nullopt;
  }
  if (!tokens[1].newline_before) {
    report(tokens[1].begin, "the directive's '#' must start its line");
  }
  // Ten tokens are the leading comment (0), the directive up to its second empty comment (1 to 8)
  // and at least one token of replacement list (9). Once this passes, the fixed indices up to 9
  // are in range. The report falls back to the last token when the source has fewer than four.
  if (tokens.size() < 10 || tokens[3].kind != TokenKind::kComment ||
      !IsEmptyComment(text_of(3))) {
    report(tokens[std::min<size_t>(3, tokens.size() - 1)].begin,
           "expected an empty comment /**/ between 'define' and the macro "
           "name");
    return std::nullopt;
  }
  if (!expect(4, "C", "the macro name C") || !expect(5, "(", "'(' after C") ||
      !expect(6, "c", "the parameter c") || !expect(7, ")", "')'")) {
    return std::nullopt;
  }
  // With a blank before the '(' the preprocessor would define C as an object-like macro whose
  // replacement starts with "(c)".
  if (tokens[5].space_before || tokens[5].newline_before) {
    report(tokens[5].begin,
           "nothing may stand between the macro name and its '('");
  }
  if (tokens[8].kind != TokenKind::kComment || !IsEmptyComment(text_of(8))) {
    report(tokens[8].begin,
           "expected an empty comment /**/ after the parameter list");
  }
  // A line break outside the comments ends the directive early; the search
  // for its end below starts after them and would not see it.
  for (size_t i = 2; i <= 8; ++i) {
    if (tokens[i].newline_before) {
      report(tokens[i].begin,
             "the directive may break its line only inside its empty "
             "comments");
      break;
    }
  }
  // The directive runs until a token that starts a new line. If token 9 already does,
  // `directive_end` is 8, the empty comment, and the check for the final c reports it.
  size_t end = 9;
  while (end < tokens.size() && !tokens[end].newline_before) ++end;
  parts.directive_end = end - 1;
  if (text_of(parts.directive_end) != "c") {
    report(tokens[parts.directive_end].begin,
           "the directive must end with the parameter c");
  }
  // The invocation C( at the start of the next line.
  if (end + 1 >= tokens.size() || text_of(end) != "C" ||
      text_of(end + 1) != "(") {
    report(end < tokens.size() ? tokens[end].begin : text.size(),
           "expected the invocation C( at the start of the line after the "
           "directive");
    return std::nullopt;
  }
  parts.invocation = end;
  parts.body_begin = end + 2;
  // The body runs to the ')' that closes the invocation: the last token.
  int depth = 1;
  // Depth starts at 1 for the invocation's own '('. A comma in f(a,b) is met at depth 2 and
  // passes, but one in {1,2} is at depth 1 and is reported, since braces do not shield a macro
  // argument. On leaving through `break`, `close` is the index of the matching ')'.
  size_t close = parts.body_begin;
  for (; close < tokens.size(); ++close) {
    std::string_view t = text_of(close);
    if (t == "(") ++depth;
    if (t == ")" && --depth == 0) break;
    if (t == "," && depth == 1) {
      report(tokens[close].begin,
             "a comma in the body splits the macro's argument");
    }
    if (tokens[close].kind == TokenKind::kComment) {
      report(tokens[close].begin,
             "the body holds a comment, which a rebuild would lose");
    }
    if (tokens[close].kind == TokenKind::kCharacter) {
      report(tokens[close].begin,
             "the body holds a character constant; write codes as numbers");
    }
  }
  if (close >= tokens.size()) {
    report(text.size(), "the invocation C( is never closed");
    return std::nullopt;
  }
  parts.body_end = close;
  if (close + 1 != tokens.size()) {
    report(tokens[close + 1].begin,
           "nothing may follow the ')' that closes the invocation");
  }
  // The body's literals, and the variables they initialise.
  for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
    if (tokens[i].kind != TokenKind::kString) continue;
    LiteralSequence literal;
    literal.first = i;
    // Adjacent string tokens form one literal, as in C, so a literal that a picture closes and
    // reopens is read back whole.
    while (i < parts.body_end && tokens[i].kind == TokenKind::kString) {
      literal.value += DecodeStringContent(StringContent(text_of(i)));
      literal.last = i++;
    }
    // Walk back to the '=' that this literal initialises: "name = (cast)"
    // or "name[size] =".
    size_t j = literal.first;
    // Stopping at ';' or '{' as well keeps the walk from reaching an earlier declaration's '='.
    while (j > parts.body_begin && text_of(j - 1) != "=" &&
           text_of(j - 1) != ";" && text_of(j - 1) != "{") {
      --j;
    }
    // The bound ensures that the token before the '=' still belongs to the body. For w(v)[N]="..."
    // with w as token 0, j is 8 and k starts at 6, the ']'; it goes back to '[' at 4, then to ')'
    // at 3, and ends on v at 2.
    if (j > parts.body_begin + 1 && text_of(j - 1) == "=") {
      size_t k = j - 2;
      if (text_of(k) == "]") {
        while (k > parts.body_begin && text_of(k) != "[") --k;
        --k;
      }
      // A declarator in parentheses: "w(v)[N]=".
      if (text_of(k) == ")" && k > parts.body_begin + 1 &&
          text_of(k - 2) == "(") {
        --k;
      }
      if (tokens[k].kind == TokenKind::kIdentifier) {
        literal.name = std::string(text_of(k));
      }
    }
    parts.literals.push_back(literal);
    // The loop's own increment then moves on to the first token after the run.
    i = literal.last;
  }
  // Only reported: the parts are still returned, and Literal gives null for the missing name. With
  // an empty body the report points at the closing ')'.
  for (const char* name : {"t", "v"}) {
    if (!parts.Literal(name)) {
      report(tokens[parts.body_begin].begin,
             std::string("the body has no string literal that initialises ") +
                 name);
    }
  }
  return parts;
}

// Joins the tokens as they are spelled, much as the # operator does: however many blanks precede a
// token, one space is written, and a comment counts as a blank. Nothing is written before the
// first token.
std::string StringizedBody(const SourceParts& parts) {
  std::string out;
  bool separated = false;
  for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
    const Token& token = parts.At(i);
    if (token.kind == TokenKind::kComment) {
      separated = true;
      continue;
    }
    if (!out.empty() && (separated || token.space_before)) out += ' ';
    out += parts.TextOf(i);
    separated = false;
  }
  return out;
}

// The first place where the name is followed by '[' decides, so the declaration must come before
// any indexed use. The size may be a product of numbers: b[2*0x10] gives 32. Empty brackets,
// another kind of token or an unreadable number give 0, which stands for "size not known".
size_t ArraySize(const SourceParts& parts, const std::string& name) {
  for (size_t i = parts.body_begin; i + 2 < parts.body_end; ++i) {
    if (parts.TextOf(i) != name) continue;
    // "name[" or, with the declarator in parentheses, "name)[".
    size_t open = i + 1;
    if (parts.TextOf(open) == ")") ++open;
    if (open >= parts.body_end || parts.TextOf(open) != "[") continue;
    size_t value = 1;
    bool any = false;
    for (size_t j = open + 1; j < parts.body_end; ++j) {
      std::string_view t = parts.TextOf(j);
      if (t == "]") return any ? value : 0;
      if (t == "*") continue;
      if (parts.At(j).kind != TokenKind::kNumber) return 0;
      // As the compiler reads it: 0x hex, a leading 0 octal. A number with
      // a suffix or digit separators is not read.
      const std::string digits(t);
      char* end = nullptr;
      const unsigned long long factor = std::strtoull(digits.c_str(), &end, 0);
      // Sizes beyond 2^40 are refused before they can wrap around.
      constexpr size_t kLargest = size_t{1} << 40;
      // Dividing the limit instead of multiplying first keeps the test itself from overflowing:
      // for 2^30 * 2^20 the value 2^30 exceeds 2^40 / 2^20, so the result is 0. The max avoids a
      // division by zero for a factor of 0.
      if (*end != '\0' || factor > kLargest ||
          value > kLargest / std::max<unsigned long long>(factor, 1)) {
        return 0;
      }
      value *= factor;
      any = true;
    }
  }
  return 0;
}

// A missing literal leaves its text at its default, and a size that cannot be read is 0.
StoredTexts StoredTextsOf(const SourceParts& parts) {
  StoredTexts texts;
  if (const LiteralSequence* v = parts.Literal("v")) texts.prefix = v->value;
  if (const LiteralSequence* t = parts.Literal("t")) {
    texts.shape_template = t->value;
  }
  texts.body = StringizedBody(parts);
  texts.text_size = ArraySize(parts, "v");
  texts.picture_size = ArraySize(parts, "b");
  return texts;
}

}  // namespace pictor

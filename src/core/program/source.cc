// Reading a candidate source's parts.
#include "program/source.h"

#include <algorithm>
#include <cstdlib>

namespace pictor {
namespace {

bool IsEmptyComment(std::string_view text) {
  if (text.size() < 4 || text.substr(0, 2) != "/*") return false;
  for (char c : text.substr(2, text.size() - 4)) {
    if (c != ' ' && c != '\n') return false;
  }
  return true;
}

// Reads one source's parts, step by step; each step reports what departs
// from the layout and says whether the next step can go on.
class PartsReader {
 public:
  PartsReader(SourceParts& parts, const std::string& file,
              Diagnostics& diagnostics)
      : parts_(parts),
        tokens_(parts.lexed.tokens),
        file_(file),
        diagnostics_(diagnostics) {}

  bool ReadDirective();
  bool ReadInvocation();
  bool ReadBody();
  void ReadLiterals();

 private:
  void Report(size_t offset, Message message) {
    Place place = PlaceOf(parts_.text, offset);
    diagnostics_.push_back(Raise(
        {file_, Within::kFile, place.line, place.column}, std::move(message)));
  }
  std::string_view TextOf(size_t i) const { return parts_.TextOf(i); }
  // Whether token `i` is `want`; reports `expected` where it is not.
  template <MessageId kExpected>
  bool Expect(size_t i, std::string_view want) {
    if (i < tokens_.size() && TextOf(i) == want) return true;
    Report(i < tokens_.size() ? tokens_[i].begin : parts_.text.size(),
           Say<kExpected>());
    return false;
  }
  std::string NameInitialisedBy(size_t first) const;

  SourceParts& parts_;
  const std::vector<Token>& tokens_;
  const std::string& file_;
  Diagnostics& diagnostics_;
};

// The leading comment and the directive:
// /* ... */ # define /**/ C ( c ) /**/ replacement list.
bool PartsReader::ReadDirective() {
  if (tokens_.empty() || tokens_[0].kind != TokenKind::kComment ||
      TextOf(0).substr(0, 2) != "/*") {
    Report(tokens_.empty() ? 0 : tokens_[0].begin,
           Say<MessageId::kSourceNoComment>());
    return false;
  }
  parts_.directive = 1;
  if (!Expect<MessageId::kExpectedDefine>(1, "#") ||
      !Expect<MessageId::kExpectedDefineWord>(2, "define")) {
    return false;
  }
  if (!tokens_[1].newline_before) {
    Report(tokens_[1].begin, Say<MessageId::kHashNotFirst>());
  }
  if (tokens_.size() < 10 || tokens_[3].kind != TokenKind::kComment ||
      !IsEmptyComment(TextOf(3))) {
    Report(tokens_[std::min<size_t>(3, tokens_.size() - 1)].begin,
           Say<MessageId::kNoCommentAfterDefine>());
    return false;
  }
  if (!Expect<MessageId::kExpectedMacroName>(4, "C") ||
      !Expect<MessageId::kExpectedOpen>(5, "(") ||
      !Expect<MessageId::kExpectedParameter>(6, "c") ||
      !Expect<MessageId::kExpectedClose>(7, ")")) {
    return false;
  }
  if (tokens_[5].space_before || tokens_[5].newline_before) {
    Report(tokens_[5].begin, Say<MessageId::kSpaceBeforeOpen>());
  }
  if (tokens_[8].kind != TokenKind::kComment || !IsEmptyComment(TextOf(8))) {
    Report(tokens_[8].begin, Say<MessageId::kNoCommentAfterParameters>());
  }
  // A line break outside the comments ends the directive early; the search
  // for its end below starts after them and would not see it.
  for (size_t i = 2; i <= 8; ++i) {
    if (tokens_[i].newline_before) {
      Report(tokens_[i].begin, Say<MessageId::kDirectiveBreaks>());
      break;
    }
  }
  size_t end = 9;
  while (end < tokens_.size() && !tokens_[end].newline_before) ++end;
  parts_.directive_end = end - 1;
  if (TextOf(parts_.directive_end) != "c") {
    Report(tokens_[parts_.directive_end].begin,
           Say<MessageId::kDirectiveEnd>());
  }
  return true;
}

// The invocation C( at the start of the line after the directive.
bool PartsReader::ReadInvocation() {
  size_t end = parts_.directive_end + 1;
  if (end + 1 >= tokens_.size() || TextOf(end) != "C" ||
      TextOf(end + 1) != "(") {
    Report(end < tokens_.size() ? tokens_[end].begin : parts_.text.size(),
           Say<MessageId::kNoInvocation>());
    return false;
  }
  parts_.invocation = end;
  parts_.body_begin = end + 2;
  return true;
}

// The body runs to the ')' that closes the invocation: the last token.
bool PartsReader::ReadBody() {
  int depth = 1;
  size_t close = parts_.body_begin;
  for (; close < tokens_.size(); ++close) {
    std::string_view t = TextOf(close);
    if (t == "(") ++depth;
    if (t == ")" && --depth == 0) break;
    if (t == "," && depth == 1) {
      Report(tokens_[close].begin, Say<MessageId::kBodyComma>());
    }
    if (tokens_[close].kind == TokenKind::kComment) {
      Report(tokens_[close].begin, Say<MessageId::kBodyComment>());
    }
    if (tokens_[close].kind == TokenKind::kCharacter) {
      Report(tokens_[close].begin, Say<MessageId::kBodyCharacter>());
    }
  }
  if (close >= tokens_.size()) {
    Report(parts_.text.size(), Say<MessageId::kInvocationOpen>());
    return false;
  }
  parts_.body_end = close;
  if (close + 1 != tokens_.size()) {
    Report(tokens_[close + 1].begin, Say<MessageId::kAfterInvocation>());
  }
  return true;
}

// The variable that the literal starting at token `first` initialises:
// "name = (cast)" or "name[size] =", the declarator perhaps in parentheses.
std::string PartsReader::NameInitialisedBy(size_t first) const {
  const size_t begin = parts_.body_begin;
  size_t j = first;
  while (j > begin && TextOf(j - 1) != "=" && TextOf(j - 1) != ";" &&
         TextOf(j - 1) != "{") {
    --j;
  }
  if (j <= begin + 1 || TextOf(j - 1) != "=") return "";
  size_t k = j - 2;
  if (TextOf(k) == "]") {
    while (k > begin && TextOf(k) != "[") --k;
    --k;
  }
  // A declarator in parentheses: "w(v)[N]=".
  if (TextOf(k) == ")" && k > begin + 1 && TextOf(k - 2) == "(") --k;
  if (tokens_[k].kind != TokenKind::kIdentifier) return "";
  return std::string(TextOf(k));
}

// The body's literals, and the variables they initialise.
void PartsReader::ReadLiterals() {
  for (size_t i = parts_.body_begin; i < parts_.body_end; ++i) {
    if (tokens_[i].kind != TokenKind::kString) continue;
    LiteralSequence literal;
    literal.first = i;
    while (i < parts_.body_end && tokens_[i].kind == TokenKind::kString) {
      literal.value += DecodeStringContent(StringContent(TextOf(i)));
      literal.last = i++;
    }
    literal.name = NameInitialisedBy(literal.first);
    parts_.literals.push_back(literal);
    i = literal.last;
  }
  for (const char* name : {"t", "v"}) {
    if (!parts_.Literal(name)) {
      Report(tokens_[parts_.body_begin].begin,
             Say<MessageId::kNoLiteralOf>(Arg<"name">(name)));
    }
  }
}

}  // namespace

const LiteralSequence* SourceParts::Literal(const std::string& name) const {
  for (const LiteralSequence& literal : literals) {
    if (literal.name == name) return &literal;
  }
  return nullptr;
}

// Tells the lexer to stop one token after the ')' that closes the
// invocation (the "C(" that starts a line after the directive's "#"): what
// follows is never part of a picture, and one token of it is enough to say
// so. A source of many megabytes is then read no further than its end.
class InvocationEnd {
 public:
  explicit InvocationEnd(std::string_view text) : text_(text) {}

  bool operator()(const Token& token) {
    if (done_) return false;
    std::string_view t = token.Text(text_);
    if (depth_ == 0) {
      seen_hash_ = seen_hash_ || t == "#";
      if (seen_hash_ && last_was_c_ && t == "(") depth_ = 1;
      last_was_c_ = seen_hash_ && token.newline_before && t == "C";
      return true;
    }
    if (t == "(") ++depth_;
    if (t == ")" && --depth_ == 0) done_ = true;
    return true;
  }

 private:
  std::string_view text_;
  bool seen_hash_ = false;
  bool last_was_c_ = false;
  int depth_ = 0;
  bool done_ = false;
};

std::optional<SourceParts> ReadSourceParts(const std::string& text,
                                           const std::string& file,
                                           Diagnostics& diagnostics) {
  SourceParts parts;
  InvocationEnd end(text);
  parts.lexed = Lex(text, std::ref(end));
  // The parts keep the text up to the last token read, not what follows.
  const size_t kept = parts.lexed.tokens.empty() || !parts.lexed.ok()
                          ? text.size()
                          : parts.lexed.tokens.back().end;
  parts.text = text.substr(0, kept);
  if (!parts.lexed.ok()) {
    Place place = PlaceOf(text, parts.lexed.error_offset);
    diagnostics.push_back(Raise({file, Within::kFile, place.line, place.column},
                                parts.lexed.error));
    return std::nullopt;
  }
  PartsReader reader(parts, file, diagnostics);
  if (!reader.ReadDirective() || !reader.ReadInvocation() ||
      !reader.ReadBody()) {
    return std::nullopt;
  }
  reader.ReadLiterals();
  return parts;
}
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

ArraySizeReading ReadArraySize(const SourceParts& parts,
                               const std::string& name) {
  ArraySizeReading reading;
  for (size_t i = parts.body_begin; i + 2 < parts.body_end; ++i) {
    if (parts.TextOf(i) != name) continue;
    // "name[" or, with the declarator in parentheses, "name)[".
    size_t open = i + 1;
    if (parts.TextOf(open) == ")") ++open;
    if (open >= parts.body_end || parts.TextOf(open) != "[") continue;
    reading.offset = parts.At(std::min(open + 1, parts.body_end)).begin;
    size_t value = 1;
    bool valid = true;
    bool want_factor = true;  // a number must come next, not a '*' or ']'
    bool after_number = false;
    for (size_t j = open + 1; j < parts.body_end; ++j) {
      std::string_view t = parts.TextOf(j);
      if (t == "]") {
        if (valid && !want_factor) reading.value = value;
        return reading;
      }
      reading.written += (reading.written.empty() ? "" : " ") + std::string(t);
      const bool number = parts.At(j).kind == TokenKind::kNumber;
      if (number && after_number) reading.split = true;
      after_number = number;
      if (t == "*") {
        valid = valid && !want_factor;
        want_factor = true;
        continue;
      }
      if (!number || !want_factor) {
        valid = false;
        continue;
      }
      want_factor = false;
      // As the compiler reads it: 0x hex, a leading 0 octal. A number with
      // a suffix or digit separators is not read.
      const std::string digits(t);
      char* end = nullptr;
      const unsigned long long factor = std::strtoull(digits.c_str(), &end, 0);
      // A size the program cannot have reads as none; see Note [buffer
      // sizes]. Dividing keeps the product from wrapping around.
      if (*end != '\0' || factor == 0 || factor > kMaxArraySize ||
          value > kMaxArraySize / factor) {
        valid = false;
        continue;
      }
      value *= factor;
    }
    return reading;
  }
  return reading;
}

size_t ArraySize(const SourceParts& parts, const std::string& name) {
  return ReadArraySize(parts, name).value;
}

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

// The checker's rules, one function each.
#include "core/check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/layout.h"
#include "core/lexer.h"
#include "core/run.h"
#include "core/shape.h"
#include "core/source.h"
#include "core/squeeze.h"

namespace pictor {
namespace {

// More violations of one rule than this are summed up in one line.
constexpr size_t kMaxPerRule = 20;

constexpr std::array<const char*, 2> kShapeNames = {"first", "second"};
// The build digits that select each shape.
constexpr std::array<char, 2> kDigits = {'0', '9'};

bool IsIdentStartChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// One picture under check: the file, or the other picture that a build of
// it prints; its parts, and where its template's codes stand in it.
struct Subject {
  int shape = -1;  // -1 for the file, else the shape of the other picture
  const SourceParts* parts = nullptr;
  std::vector<size_t> code_offsets;  // of each code of the template
  size_t template_start = 0;         // of `t`'s literal

  // The offset of code `index` of the template, or of `t`'s literal.
  size_t CodeOffset(size_t index) const {
    return index < code_offsets.size() ? code_offsets[index] : template_start;
  }
};

// Tokens as a rebuild sees them: literal pieces joined, blanks inside
// literals and comments set aside.
struct Normalized {
  std::string text;
  size_t offset;
};

class Checker {
 public:
  Checker(const std::string& text, const std::string& file,
          const ProgramText& program)
      : text_(text), file_(file), program_(program) {}

  CheckReport Run();

 private:
  // Where a violation stands, so that one fault is reported once: the
  // picture and its offset there, kInFile for the file, kNowhere for none.
  static constexpr int kInFile = -1;
  static constexpr int kNowhere = -2;
  struct Spot {
    int picture;
    size_t offset;
    bool operator<(const Spot& o) const {
      return picture != o.picture ? picture < o.picture : offset < o.offset;
    }
  };
  void Push(Diagnostic diagnostic, Spot spot) {
    size_t& count = per_rule_[diagnostic.rule];
    if (++count > kMaxPerRule) return;
    report_.violations.push_back(std::move(diagnostic));
    spots_.push_back(spot);
  }
  void Report(const std::string& in, size_t offset, std::string message,
              Rule rule, Spot spot) {
    Place place = PlaceOf(in, offset);
    Push({file_, place.line, place.column, std::move(message), rule}, spot);
  }
  void InFile(size_t offset, std::string message, Rule rule) {
    Report(text_, offset, std::move(message), rule, {kInFile, offset});
  }
  // A violation found in shape `k`'s picture: placed in the file when the
  // file is that picture, else in the picture, with the message saying so.
  void InPicture(int k, size_t offset, std::string message, Rule rule) {
    if (k == report_.own_shape) {
      InFile(offset, std::move(message), rule);
      return;
    }
    Place place = PlaceOf(pictures_[k], offset);
    InOtherPicture(k, place, std::move(message), rule, {k, offset});
  }
  // Placed at the file's start, saying where in picture `k` it stands.
  void InOtherPicture(int k, Place place, const std::string& message, Rule rule,
                      Spot spot) {
    Diagnostic d{file_, 1, 1,
                 std::string("in the ") + kShapeNames[k] +
                     "-shape picture at " + std::to_string(place.line) + ":" +
                     std::to_string(place.column) + ": " + message,
                 rule};
    d.shape = k;
    d.shape_line = place.line;
    d.shape_column = place.column;
    Push(std::move(d), spot);
  }
  // The spot of shape `k`'s picture at `offset`, as InPicture records it.
  Spot PictureSpot(int k, size_t offset) const {
    return {k == report_.own_shape ? kInFile : k, offset};
  }
  // A violation of a per-picture rule in `subject`. The other picture
  // repeats most of the file's faults, so there only the rules that the
  // file keeps are reported.
  void At(const Subject& subject, size_t offset, std::string message,
          Rule rule) {
    if (subject.shape < 0) {
      InFile(offset, std::move(message), rule);
    } else if (!broken_by_file_.count(rule)) {
      InPicture(subject.shape, offset, std::move(message), rule);
    }
  }
  size_t CodeOffset(size_t index) const {
    return file_subject_.CodeOffset(index);
  }

  // The rules that each picture must keep, the file's and the other one.
  bool CheckPicture(const Subject& subject, StoredTexts& texts,
                    std::string& squeezed);
  void CheckPlainPieces(const Subject& subject);
  void CheckProgram(const Subject& subject);
  bool CheckSizes(const Subject& subject, const StoredTexts& texts);
  void CheckCodes(const Subject& subject, const StoredTexts& texts);
  void CheckLiterals(const Subject& subject, const std::string& squeezed);
  // The rules on the pictures that a build of the file prints.
  void CheckBytes();
  void RenderPictures(const StoredTexts& texts, RunResult (&runs)[2],
                      RenderTrace (&traces)[2]);
  void CheckShape(int k, size_t shape_start, const RunResult& run,
                  const RenderTrace& trace, const std::string& expected);
  void CheckOtherPictures();
  void CheckOtherFixedPoint(const Subject& subject, const StoredTexts& texts);
  void CheckTrigraphs();
  void CheckTokens();
  void CompareTokens(const std::vector<Normalized> (&tokens)[2]);
  void CheckWords(int k, const std::vector<Normalized>& tokens);
  void CheckSelf();
  void Figures(const SourceParts& parts, const StoredTexts& texts,
               const RunResult (&runs)[2]);
  void DropRepeatsOfTokenGaps();
  void SumUpLongRules();

  const std::string& text_;
  const std::string& file_;
  const ProgramText& program_;
  CheckReport report_;
  std::map<Rule, size_t> per_rule_;
  std::vector<Spot> spots_;         // of each violation reported
  std::set<Spot> token_gap_spots_;  // reported or covered by a token gap
  std::set<Rule> broken_by_file_;
  Subject file_subject_;
  std::string pictures_[2];
};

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
  for (const char* marker : {"@TEXT_SIZE@", "@PICTURE_SIZE@"}) {
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker)) {
      text.replace(at, std::string(marker).size(), "0x0");
    }
  }
  Lexed lexed = Lex(text);
  std::vector<std::string> tokens;
  for (const Token& token : lexed.tokens) {
    std::string t(token.Text(text));
    if (token.kind == TokenKind::kComment) continue;
    if (t == "\"@TEMPLATE@\"" || t == "\"@PREFIX@\"") t = "<literal>";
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

// The picture cell that character `i` of the squeezed picture comes from,
// with the cancelled quote pairs taken out as the squeeze takes them out;
// past the squeezed text, the cell after its last character.
size_t SqueezedCell(std::string_view picture, size_t i) {
  std::vector<size_t> cells;  // of each character that the squeeze keeps
  for (size_t p = 0; p < picture.size() && picture[p] != 0; ++p) {
    const char c = picture[p];
    if (!IsKept(c)) continue;
    if (c == '"' && !cells.empty() && picture[cells.back()] == '"') {
      cells.pop_back();
    } else {
      cells.push_back(p);
    }
  }
  if (i < cells.size()) return cells[i];
  return cells.empty() ? 0 : cells.back() + 1;
}

void Checker::CheckShape(int k, size_t shape_start, const RunResult& run,
                         const RenderTrace& trace,
                         const std::string& expected) {
  const std::string name = kShapeNames[k];
  const RenderStats& stats = run.render.stats;
  const std::string& picture = pictures_[k];
  if (stats.read_end != static_cast<long>(expected.size()) ||
      stats.read_outside) {
    long net = stats.read_end;
    InFile(CodeOffset(trace.last_copy_code < 0
                          ? shape_start
                          : shape_start + trace.last_copy_code),
           "the " + name + " shape's copy codes take " +
               std::to_string(stats.copied) + " characters, " +
               std::to_string(net) + " net of its " +
               std::to_string(stats.instring_breaks) +
               " in-string breaks; the text and its ')' are " +
               std::to_string(expected.size()),
           Rule::kConsumption);
  }
  if (trace.ends_with_break) {
    InFile(CodeOffset(shape_start + stats.codes - 1),
           "the " + name +
               " shape ends with a break code; its last code "
               "must copy the closing ')'",
           Rule::kConsumption);
  }
  if (stats.wrote_outside || picture.size() + 1 > report_.picture_size) {
    InFile(file_subject_.template_start,
           "the " + name + "-shape picture has " +
               std::to_string(picture.size()) + " characters; b holds " +
               std::to_string(report_.picture_size) +
               " and needs a zero after the picture",
           Rule::kPictureBuffer);
  }
  if (stats.first_instring_read >= 0 && stats.first_instring_read < 2) {
    InFile(CodeOffset(shape_start),
           "the " + name +
               " shape breaks a line inside a literal before two "
               "characters have been read",
           Rule::kEarlyBreak);
  }
  for (size_t code : trace.breaks_without_copy) {
    InFile(CodeOffset(shape_start + code),
           "a break code of the " + name +
               " shape follows no copy code: the "
               "line would end on gap spaces or be empty",
           Rule::kLineEnd);
  }
  for (const RenderTrace::InStringBreak& at : trace.instring_breaks) {
    if (at.last == '"') {
      InPicture(k, at.cell,
                "the line ends right after a literal's opening quote",
                Rule::kLineEnd);
    } else if (at.before_last == '\\') {
      InPicture(k, at.cell,
                "the line ends with a backslash before the closing quote, "
                "which escapes it",
                Rule::kBackslash);
    }
  }
  // The fixed point: the picture squeezes back to the text it was made of.
  std::string back = Squeeze(picture);
  if (back != expected) {
    size_t i = std::mismatch(back.begin(), back.end(), expected.begin(),
                             expected.end())
                   .first -
               back.begin();
    InPicture(k, SqueezedCell(picture, i),
              "the picture does not squeeze back to the program's text "
              "(first difference at character " +
                  std::to_string(i + 1) + " of " +
                  std::to_string(expected.size()) + ")",
              Rule::kFixedPoint);
  }
  for (size_t i = 0; i + 1 < picture.size(); ++i) {
    if (picture[i] == '\\' &&
        (picture[i + 1] == ' ' || picture[i + 1] == '\n')) {
      InPicture(k, i,
                "a gap or break right after a backslash splits its escape",
                Rule::kBackslash);
    }
  }
}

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
    if (want == "<literal>") return got.front() == '"';
    if (want == "<number>") {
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
void Checker::CompareTokens(const std::vector<Normalized> (&tokens)[2]) {
  const auto& a = tokens[0];
  const auto& b = tokens[1];
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i].text == b[i].text) ++i;
  if (i == a.size() && i == b.size()) return;
  if (i == a.size() || i == b.size()) {
    int k = i == a.size() ? 1 : 0;
    InPicture(k, tokens[k][i].offset,
              "the pictures' tokens differ from here on", Rule::kSameTokens);
    return;
  }
  const int longer = a[i].text.size() > b[i].text.size() ? 0 : 1;
  const auto& whole = tokens[longer];
  const auto& parts = tokens[1 - longer];
  const std::string& big = whole[i].text;
  const std::string& small = parts[i].text;
  if (big.compare(0, small.size(), small) == 0 && i + 1 < parts.size() &&
      big.compare(small.size(), std::string::npos, parts[i + 1].text, 0,
                  big.size() - small.size()) == 0) {
    std::vector<std::string> program = ProgramTokens(program_.directive);
    program.insert(program.end(), {"C", "("});
    for (std::string& t : ProgramTokens(program_.body)) {
      program.push_back(std::move(t));
    }
    const bool cut =
        ReadsAsProgram(whole, program, i) && !ReadsAsProgram(parts, program, i);
    if (cut) {
      InPicture(1 - longer, parts[i].offset,
                "'" + small + "' and '" + parts[i + 1].text +
                    "' read as two tokens where the other picture, as the "
                    "program, has '" +
                    big + "': a token cut apart",
                Rule::kTokenGap);
      token_gap_spots_.insert(PictureSpot(1 - longer, parts[i].offset));
      token_gap_spots_.insert(PictureSpot(1 - longer, parts[i + 1].offset));
    } else {
      InPicture(longer, whole[i].offset,
                "'" + big +
                    "' reads as one token where the other picture has '" +
                    small + "' and '" + parts[i + 1].text +
                    "': a token gap without gap or break",
                Rule::kTokenGap);
      token_gap_spots_.insert(PictureSpot(longer, whole[i].offset));
    }
    return;
  }
  size_t at = std::mismatch(a[i].text.begin(), a[i].text.end(),
                            b[i].text.begin(), b[i].text.end())
                  .first -
              a[i].text.begin();
  InPicture(0, a[i].offset,
            "the pictures read as different tokens here: '" +
                StretchAround(a[i].text, at) + "' against '" +
                StretchAround(b[i].text, at) + "'",
            Rule::kSameTokens);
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
    const Spot spot = PictureSpot(k, token.offset);
    if (token_gap_spots_.count(spot)) continue;
    if (t.size() > 1 && t.front() == '"' && t.back() != '"') {
      InPicture(k, token.offset,
                "a string literal runs into the word after it (a token gap "
                "without gap or break)",
                Rule::kTokenGap);
      token_gap_spots_.insert(spot);
      continue;
    }
    if (!IsIdentStartChar(t[0]) || IsKeyword(t)) continue;
    for (size_t cut = 1; cut < t.size(); ++cut) {
      std::string a = t.substr(0, cut);
      std::string b = t.substr(cut);
      bool a_known = IsKeyword(a) || (words.count(a) && a != t);
      bool b_known = IsKeyword(b) || (words.count(b) && b != t) || b == "main";
      if (a_known && b_known && (IsKeyword(a) || IsKeyword(b))) {
        InPicture(k, token.offset,
                  "'" + a + "' and '" + b +
                      "' run together: the shape puts no gap or break "
                      "between them",
                  Rule::kTokenGap);
        token_gap_spots_.insert(spot);
        break;
      }
    }
  }
}

void Checker::CheckTokens() {
  std::vector<Normalized> tokens[2];
  for (int k = 0; k < 2; ++k) {
    const Lexed lexed = Lex(pictures_[k]);
    // A picture that does not lex has had its error reported already: the
    // file's when it was read, the other's when it was read as a source.
    if (!lexed.ok()) return;
    tokens[k] = NormalizedTokens(pictures_[k], lexed);
  }
  CompareTokens(tokens);
  for (int k = 0; k < 2; ++k) CheckWords(k, tokens[k]);
}

void Checker::CheckSelf() {
  if (report_.own_shape >= 0) return;
  // Compare with the picture that the file follows the longer.
  size_t best = 0;
  int which = 0;
  for (int k = 0; k < 2; ++k) {
    std::string printed = pictures_[k] + "\n";
    size_t common = std::mismatch(text_.begin(), text_.end(), printed.begin(),
                                  printed.end())
                        .first -
                    text_.begin();
    if (k == 0 || common > best) {
      which = k;
      best = common;
    }
  }
  std::string printed = pictures_[which] + "\n";
  std::string detail;
  if (best < printed.size()) {
    detail = "; it prints '" + std::string(1, printed[best]) + "' here";
    if (printed[best] == '\n') detail = "; it prints a line end here";
  } else {
    detail = "; its print ends here";
  }
  InFile(best,
         "the file is not the picture it prints (" +
             std::string(kShapeNames[which]) + " shape compared)" + detail,
         Rule::kSelf);
}

void Checker::Figures(const SourceParts& parts, const StoredTexts& texts,
                      const RunResult (&runs)[2]) {
  report_.prefix_length = texts.prefix.size();
  report_.prefix_kept = std::count_if(texts.prefix.begin(), texts.prefix.end(),
                                      [](char c) { return IsKept(c); });
  report_.body_length = texts.body.size();
  report_.body_squeezed = Squeeze(texts.body).size();
  for (const LiteralSequence& literal : parts.literals) {
    size_t pieces = literal.last - literal.first + 1;
    if (literal.name == "t") {
      report_.pieces_template += pieces;
    } else if (literal.name == "v") {
      report_.pieces_prefix += pieces;
    } else {
      report_.pieces_other += pieces;
    }
  }
  TemplateParts split = SplitTemplate(texts.shape_template);
  report_.template_length = texts.shape_template.size();
  report_.first_codes = split.first.size();
  report_.second_codes = split.second.size();
  report_.free_text_length = split.free_text.size();
  for (int k = 0; k < 2; ++k) {
    ShapeFigures& f = report_.shapes[k];
    CodeCounts counts = CountCodes(k == 0 ? split.first : split.second);
    f.codes = counts.codes;
    f.fillers = counts.fillers;
    f.breaks = counts.breaks;
    f.copy_codes = counts.copy_codes;
    f.gap_codes = counts.gap_codes;
    const RenderStats& stats = runs[k].render.stats;
    f.copied = stats.copied;
    f.gap_spaces = stats.spaces;
    f.instring_breaks = stats.instring_breaks;
    const std::vector<std::string> lines = SplitLines(pictures_[k]);
    f.lines = lines.size();
    for (const std::string& line : lines) {
      f.widest = std::max(f.widest, line.size());
    }
    f.last_line = lines.back().size();
    f.characters = pictures_[k].size();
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

// The rules that hold of each picture on its own, the file's and the other
// one's alike; false when its stored texts cannot be run.
bool Checker::CheckPicture(const Subject& subject, StoredTexts& texts,
                           std::string& squeezed) {
  CheckPlainPieces(subject);
  CheckProgram(subject);
  if (!CheckSizes(subject, texts)) return false;
  squeezed = Squeeze(texts.prefix + texts.body);
  CheckCodes(subject, texts);
  CheckLiterals(subject, squeezed);
  return true;
}

void Checker::RenderPictures(const StoredTexts& texts, RunResult (&runs)[2],
                             RenderTrace (&traces)[2]) {
  for (int k = 0; k < 2; ++k) {
    runs[k] = RunProgram(texts, kDigits[k], &traces[k]);
    pictures_[k] = std::string(runs[k].Picture());
    if (text_ == pictures_[k] + "\n" && report_.own_shape < 0) {
      report_.own_shape = k;
    }
  }
}

// The other picture is a source of its own: it must keep the same rules,
// and its build must print the same two pictures, so that the pair is a
// fixed point seen from either side (Note [fixed point]).
void Checker::CheckOtherPictures() {
  for (const auto& [rule, count] : per_rule_) broken_by_file_.insert(rule);
  for (int k = 0; k < 2; ++k) {
    if (k == report_.own_shape) continue;
    Diagnostics other;
    std::optional<SourceParts> parts =
        ReadSourceParts(pictures_[k], file_, other);
    for (const Diagnostic& d : other) {
      InOtherPicture(k, {d.line, d.column}, d.message, d.rule, {kNowhere, 0});
    }
    if (!parts || !parts->Literal("t") || !parts->Literal("v")) continue;
    Subject subject;
    subject.shape = k;
    subject.parts = &*parts;
    MapTemplate(subject);
    StoredTexts texts = StoredTextsOf(*parts);
    std::string squeezed;
    if (!CheckPicture(subject, texts, squeezed)) continue;
    if (report_.own_shape >= 0) CheckOtherFixedPoint(subject, texts);
  }
}

void Checker::CheckOtherFixedPoint(const Subject& subject,
                                   const StoredTexts& texts) {
  for (int k = 0; k < 2; ++k) {
    RunResult run = RunProgram(texts, kDigits[k]);
    const RenderStats& stats = run.render.stats;
    std::string_view got = run.Picture();
    const std::string& want = pictures_[k];
    if (!stats.read_outside && !stats.wrote_outside && got == want) continue;
    size_t i =
        std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
        got.begin();
    Place place = PlaceOf(want, i);
    std::string why = stats.read_outside    ? "it reads beyond v; "
                      : stats.wrote_outside ? "it writes beyond b; "
                                            : "";
    At(subject, subject.template_start,
       "built at digit " + std::string(1, kDigits[k]) +
           ", this picture does not print the " + kShapeNames[k] +
           "-shape picture (" + why + "first difference at " +
           std::to_string(place.line) + ":" + std::to_string(place.column) +
           ")",
       Rule::kFixedPoint);
  }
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

// A token glued or cut apart also breaks the program's tokens, and a size
// cut apart the layout of the sizes, at the same spot: the token gap says
// best what went wrong, and the others are dropped.
void Checker::DropRepeatsOfTokenGaps() {
  size_t kept = 0;
  for (size_t i = 0; i < report_.violations.size(); ++i) {
    const Rule rule = report_.violations[i].rule;
    if ((rule == Rule::kProgram || rule == Rule::kLayout) &&
        token_gap_spots_.count(spots_[i])) {
      --per_rule_[rule];
      continue;
    }
    if (kept != i) {
      report_.violations[kept] = std::move(report_.violations[i]);
      spots_[kept] = spots_[i];
    }
    ++kept;
  }
  report_.violations.resize(kept);
  spots_.resize(kept);
}

void Checker::SumUpLongRules() {
  for (const auto& [rule, count] : per_rule_) {
    if (count > kMaxPerRule) {
      report_.violations.push_back({file_, 0, 0,
                                    std::to_string(count - kMaxPerRule) +
                                        " more violations of this rule",
                                    rule});
    }
  }
}

CheckReport Checker::Run() {
  CheckBytes();
  Diagnostics layout;
  std::optional<SourceParts> parts = ReadSourceParts(text_, file_, layout);
  for (Diagnostic& d : layout) Push(std::move(d), {kNowhere, 0});
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    return report_;
  }
  file_subject_.parts = &*parts;
  MapTemplate(file_subject_);
  StoredTexts texts = StoredTextsOf(*parts);
  report_.text_size = texts.text_size;
  report_.picture_size = texts.picture_size;
  report_.joined = texts.prefix.size() + texts.body.size();
  std::string squeezed;
  if (!CheckPicture(file_subject_, texts, squeezed)) return report_;
  report_.squeezed = squeezed.size();

  RunResult runs[2];
  RenderTrace traces[2];
  RenderPictures(texts, runs, traces);
  CheckSelf();
  TemplateParts split = SplitTemplate(texts.shape_template);
  const std::string expected = squeezed + ")";
  for (int k = 0; k < 2; ++k) {
    CheckShape(k, k == 0 ? 0 : split.first.size() + 1, runs[k], traces[k],
               expected);
  }
  CheckOtherPictures();
  CheckTrigraphs();
  CheckTokens();
  Figures(*parts, texts, runs);
  DropRepeatsOfTokenGaps();
  SumUpLongRules();
  return report_;
}

std::string Number(size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

CheckReport Check(const std::string& text, const std::string& file,
                  const ProgramText& program) {
  return Checker(text, file, program).Run();
}

CheckReport Check(const std::string& text, const std::string& file) {
  return Check(text, file, DefaultProgram());
}

std::string FiguresTable(const CheckReport& r) {
  auto n = [](size_t v) { return Number(v); };
  std::string out = "| Item | Value |\n|---|---|\n";
  out += "| prefix fragment | " + n(r.prefix_length) + " characters, " +
         n(r.prefix_kept) + " of them not blank |\n";
  out += "| body fragment | " + n(r.body_length) + " characters, " +
         n(r.body_squeezed) + " of them left after squeezing |\n";
  out += "| literal pieces in the body fragment | " +
         n(r.pieces_template + r.pieces_prefix + r.pieces_other) + ": " +
         n(r.pieces_template) + " for `t`, " + n(r.pieces_prefix) +
         " for `v`, " + n(r.pieces_other) + " other |\n";
  out += "| shape template | " + n(r.template_length) +
         " characters and a zero: first shape " + n(r.first_codes) +
         " codes, zero, second shape " + n(r.second_codes) +
         " codes, zero, free text " + n(r.free_text_length) + " characters |\n";
  for (int k = 0; k < 2; ++k) {
    const ShapeFigures& f = r.shapes[k];
    out += std::string("| ") + kShapeNames[k] + " shape | " + n(f.fillers) +
           " fillers, " + n(f.breaks) + " break codes, " + n(f.copy_codes) +
           " copy codes, " + n(f.gap_codes) + " gap codes (" +
           n(f.codes - f.fillers) + " non-filler codes) |\n";
  }
  out += "| joined text / squeezed text / with closing parenthesis | " +
         n(r.joined) + " / " + n(r.squeezed) + " / " + n(r.squeezed + 1) +
         " characters |\n";
  for (int k = 0; k < 2; ++k) {
    const ShapeFigures& f = r.shapes[k];
    out += std::string("| ") + kShapeNames[k] + "-shape picture | " +
           n(f.lines) + " lines, " + n(f.characters) +
           " characters, widest line " + n(f.widest) + ", last line " +
           n(f.last_line) + "; " + n(f.instring_breaks) +
           " in-string breaks; " + n(f.copied) + " characters copied, " +
           n(f.gap_spaces) + " gap spaces |\n";
  }
  out += "| buffers | `v` " + n(r.text_size) +
         " (joined text and zero: " + n(r.joined + 1) + "), `b` " +
         n(r.picture_size) + " (longer picture and zero: " +
         n(std::max(r.shapes[0].characters, r.shapes[1].characters) + 1) +
         ") |\n";
  out += std::string("| this file | the ") +
         (r.own_shape == 1 ? "second" : "first") + "-shape picture |\n";
  return out;
}

}  // namespace pictor

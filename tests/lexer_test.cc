// The lexer: tokens by maximal munch, literals, comments and errors, which
// tokens may touch, escapes; and portrait.cpp lexed as clang lexes it.
#include "program/lexer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program/run.h"
#include "program/source.h"
#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;

// Short names for the kinds, so that a row of the table below reads as pairs of kind and text.
// Comments and bytes that start no token have kinds of their own, since the lexer hands both back
// as tokens.
constexpr TokenKind kId = TokenKind::kIdentifier;
constexpr TokenKind kNum = TokenKind::kNumber;
constexpr TokenKind kStr = TokenKind::kString;
constexpr TokenKind kChr = TokenKind::kCharacter;
constexpr TokenKind kPun = TokenKind::kPunctuator;
constexpr TokenKind kCom = TokenKind::kComment;
constexpr TokenKind kOth = TokenKind::kOther;

using Tokens = std::vector<std::pair<TokenKind, std::string>>;

// Reduces a result of Lex to what the table states, leaving out offsets and blanks, which
// OffsetsAndBlanksBefore checks. `source` must be the very text that was lexed, because a token
// finds its text in it by position. The texts are copied into strings.
Tokens KindsAndTexts(std::string_view source, const Lexed& lexed) {
  Tokens out;
  for (const Token& t : lexed.tokens) {
    out.emplace_back(t.kind, std::string(t.Text(source)));
  }
  return out;
}

// For failure messages only. The kind appears as its number in the enum, followed by the token's
// text.
std::string Show(const Tokens& tokens) {
  std::string out;
  for (const auto& [kind, text] : tokens) {
    out += "[" + std::to_string(static_cast<int>(kind)) + " " + text + "] ";
  }
  return out;
}

// One row of the table: a source and the complete list of tokens it must give, in order.
struct LexCase {
  std::string source;
  Tokens tokens;
  // A row with false is still held to its own list by TokensOfEachCase; only TheTableCases leaves
  // it out.
  bool clang_agrees = true;  ///< clang's raw lexer gives the same tokens
};

// The table shared by TokensOfEachCase and TheTableCases, built on the first call and kept until
// the program ends, so the reference stays valid. Rows on which clang agrees are also joined into
// one file, each followed by a newline. Such a row must therefore close its literals and block
// comments, or it would change how the rows after it are lexed.
const std::vector<LexCase>& LexCases() {
  static const std::vector<LexCase> cases = {
      // Maximal munch among the punctuators.
      {"a<<=b", {{kId, "a"}, {kPun, "<<="}, {kId, "b"}}},
      {"a+++b", {{kId, "a"}, {kPun, "++"}, {kPun, "+"}, {kId, "b"}}},
      {"a---b", {{kId, "a"}, {kPun, "--"}, {kPun, "-"}, {kId, "b"}}},
      {"a&&&b", {{kId, "a"}, {kPun, "&&"}, {kPun, "&"}, {kId, "b"}}},
      {"p->*q->r",
       {{kId, "p"}, {kPun, "->*"}, {kId, "q"}, {kPun, "->"}, {kId, "r"}}},
      {"a<=>b>>=c",
       {{kId, "a"}, {kPun, "<=>"}, {kId, "b"}, {kPun, ">>="}, {kId, "c"}}},
      {"f(...)", {{kId, "f"}, {kPun, "("}, {kPun, "..."}, {kPun, ")"}}},
      {"a..b", {{kId, "a"}, {kPun, "."}, {kPun, "."}, {kId, "b"}}},
      {"a.*b", {{kId, "a"}, {kPun, ".*"}, {kId, "b"}}},
      {"a/=b/ *c",
       {{kId, "a"},
        {kPun, "/="},
        {kId, "b"},
        {kPun, "/"},
        {kPun, "*"},
        {kId, "c"}}},
      {"*q-34||q==v?q++:q--;",
       {{kPun, "*"},
        {kId, "q"},
        {kPun, "-"},
        {kNum, "34"},
        {kPun, "||"},
        {kId, "q"},
        {kPun, "=="},
        {kId, "v"},
        {kPun, "?"},
        {kId, "q"},
        {kPun, "++"},
        {kPun, ":"},
        {kId, "q"},
        {kPun, "--"},
        {kPun, ";"}}},
      {"O^=*p!=34",
       {{kId, "O"},
        {kPun, "^="},
        {kPun, "*"},
        {kId, "p"},
        {kPun, "!="},
        {kNum, "34"}}},
      {"::a:::", {{kPun, "::"}, {kId, "a"}, {kPun, "::"}, {kPun, ":"}}},
      {"#define/**/C(c)",
       {{kPun, "#"},
        {kId, "define"},
        {kCom, "/**/"},
        {kId, "C"},
        {kPun, "("},
        {kId, "c"},
        {kPun, ")"}}},
      {"a##b", {{kId, "a"}, {kPun, "##"}, {kId, "b"}}},
      // Digraphs, and "<::" that is '<' and '::' unless ':' or '>' follows.
      {"%:%:%:<%%><::>",
       {{kPun, "%:%:"},
        {kPun, "%:"},
        {kPun, "<%"},
        {kPun, "%>"},
        {kPun, "<:"},
        {kPun, ":>"}}},
      {"a<::b", {{kId, "a"}, {kPun, "<"}, {kPun, "::"}, {kId, "b"}}},
      {"c<:::d", {{kId, "c"}, {kPun, "<:"}, {kPun, "::"}, {kId, "d"}}},
      // Preprocessing numbers.
      {"b[7*457]",
       {{kId, "b"},
        {kPun, "["},
        {kNum, "7"},
        {kPun, "*"},
        {kNum, "457"},
        {kPun, "]"}}},
      {"__TIME__[7]",
       {{kId, "__TIME__"}, {kPun, "["}, {kNum, "7"}, {kPun, "]"}}},
      {"1e+5 1.e-5 0x1p-3 .5 1'000 0x1f",
       {{kNum, "1e+5"},
        {kNum, "1.e-5"},
        {kNum, "0x1p-3"},
        {kNum, ".5"},
        {kNum, "1'000"},
        {kNum, "0x1f"}}},
      {"1+2 3e+x 1.2.3 12u 1_km",
       {{kNum, "1"},
        {kPun, "+"},
        {kNum, "2"},
        {kNum, "3e+x"},
        {kNum, "1.2.3"},
        {kNum, "12u"},
        {kNum, "1_km"}}},
      {"d/57", {{kId, "d"}, {kPun, "/"}, {kNum, "57"}}},
      // String literals and character constants, escapes kept as written.
      {R"("ab" "a\"b" "a\\" "\0]")",
       {{kStr, R"("ab")"},
        {kStr, R"("a\"b")"},
        {kStr, R"("a\\")"},
        {kStr, R"("\0]")"}}},
      {R"('a' '\'' 'ab' '"')",
       {{kChr, "'a'"}, {kChr, R"('\'')"}, {kChr, "'ab'"}, {kChr, "'\"'"}}},
      {R"(x="/*"/**/;)",
       {{kId, "x"},
        {kPun, "="},
        {kStr, "\"/*\""},
        {kCom, "/**/"},
        {kPun, ";"}}},
      // Encoding prefixes belong to the literal; other words do not.
      {R"(u8"a" u"b" U"c" L"d" u8'e' L'f')",
       {{kStr, "u8\"a\""},
        {kStr, "u\"b\""},
        {kStr, "U\"c\""},
        {kStr, "L\"d\""},
        {kChr, "u8'e'"},
        {kChr, "L'f'"}}},
      // Raw literals are not read as such: the R stays a word of its own
      // and the quote opens a plain literal, where a compiler reads a raw
      // one.
      {R"(R"a" u8R"b")",
       {{kId, "R"}, {kStr, "\"a\""}, {kId, "u8R"}, {kStr, "\"b\""}},
       false},
      {R"(x"a" uu"b" extern"C"{)",
       {{kId, "x"},
        {kStr, "\"a\""},
        {kId, "uu"},
        {kStr, "\"b\""},
        {kId, "extern"},
        {kStr, "\"C\""},
        {kPun, "{"}}},
      // A user-defined-literal suffix is an identifier after the quote.
      // clang and g++ split off one that does not start with '_' (as an
      // extension, for macros like PRIx64); one token is the safe reading
      // for deciding where blanks are needed.
      {R"("C"int)", {{kStr, "\"C\"int"}}, false},
      {R"("x"_s "y"1)", {{kStr, "\"x\"_s"}, {kStr, "\"y\""}, {kNum, "1"}}},
      // Comments.
      {"a/**/b/***/c/*/ */d",
       {{kId, "a"},
        {kCom, "/**/"},
        {kId, "b"},
        {kCom, "/***/"},
        {kId, "c"},
        {kCom, "/*/ */"},
        {kId, "d"}}},
      {"a// x /* y\nb", {{kId, "a"}, {kCom, "// x /* y"}, {kId, "b"}}},
      {"/*a\n*/x", {{kCom, "/*a\n*/"}, {kId, "x"}}},
      // Bytes that start no token.
      {"@$`\\", {{kOth, "@"}, {kOth, "$"}, {kOth, "`"}, {kOth, "\\"}}, false},
      {"a\0b\xe9"s,
       {{kId, "a"}, {kOth, "\0"s}, {kId, "b"}, {kOth, "\xe9"}},
       false},
  };
  return cases;
}

// Compares whole lists, so a missing, extra or wrongly split token fails as well as a wrong kind.
// The checks do not stop the loop, and one run reports every row that differs.
TEST(LexTest, TokensOfEachCase) {
  for (const LexCase& c : LexCases()) {
    Lexed lexed = Lex(c.source);
    EXPECT_TRUE(lexed.ok()) << c.source << ": " << lexed.error.text;
    Tokens got = KindsAndTexts(c.source, lexed);
    EXPECT_EQ(got, c.tokens) << c.source << "\n  got  " << Show(got)
                             << "\n  want " << Show(c.tokens);
  }
}

// Checks positions as half-open byte ranges, and the two flags that say what stood between a token
// and the one before it.
TEST(LexTest, OffsetsAndBlanksBefore) {
  const std::string source = "a b\n\tc/**/d\n/* x */\ne";
  Lexed lexed = Lex(source);
  ASSERT_TRUE(lexed.ok());
  struct Want {
    size_t begin, end;
    bool space, newline;
  };
  // The 'c' at 5 follows a newline and a tab, and has both flags. The "\n" before the comment at
  // 12 sets both on its own, so a newline counts as space too. The 'd' at 10 has neither, because
  // the comment touching it is a token and not a blank.
  const std::vector<Want> want = {
      {0, 1, false, false},  {2, 3, true, false},    {5, 6, true, true},
      {6, 10, false, false}, {10, 11, false, false}, {12, 19, true, true},
      {20, 21, true, true},
  };
  // Must stop the test on a mismatch: the loop below indexes the tokens by the length of `want`
  // and would read past the end of a shorter list.
  ASSERT_EQ(lexed.tokens.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Token& t = lexed.tokens[i];
    EXPECT_EQ(t.begin, want[i].begin) << i;
    EXPECT_EQ(t.end, want[i].end) << i;
    EXPECT_EQ(t.space_before, want[i].space) << i;
    EXPECT_EQ(t.newline_before, want[i].newline) << i;
  }
}

// An item that never closes makes Lex fail, with the error placed where the item opens rather than
// where the input ran out.
TEST(LexTest, UnterminatedItemsStopWithTheirStart) {
  struct Case {
    std::string source;
    MessageId error;
    size_t offset;
    size_t tokens_before;
  };
  constexpr MessageId kComment = MessageId::kUnterminatedComment;
  constexpr MessageId kString = MessageId::kUnterminatedString;
  // In `x = "abc` the quote opens at offset 4, after the two tokens x and =. In `f(u8"x)` the
  // offset is 2, that of the prefix, and u8 is not counted as a token of its own. A quote after a
  // backslash does not close a literal, so `"a\"` is still open at its end.
  const std::vector<Case> cases = {
      {"a /* never", kComment, 2, 1},
      {"a /* never *", kComment, 2, 1},
      {"x = \"abc", kString, 4, 2},
      // A literal ends at its line's end at the latest.
      {"\"ab\ncd\"", kString, 0, 0},
      {"\"a\\\"", kString, 0, 0},
      {"\"a\\", kString, 0, 0},
      {"f(u8\"x)", kString, 2, 2},
      {"c = 'a;\n", MessageId::kUnterminatedCharacter, 4, 2},
  };
  for (const Case& c : cases) {
    Lexed lexed = Lex(c.source);
    EXPECT_FALSE(lexed.ok()) << c.source;
    EXPECT_EQ(MessageName(lexed.error.id), MessageName(c.error)) << c.source;
    EXPECT_EQ(lexed.error_offset, c.offset) << c.source;
    // The tokens finished before the open item stay in the result; the item itself adds none.
    EXPECT_EQ(lexed.tokens.size(), c.tokens_before) << c.source;
  }
}

// Asks whether `a` directly followed by `b` still lexes as those two tokens; false means that a
// blank is needed between them. The order matters, as the pairs are read from left to right.
TEST(CanTouchTest, PairsThatLexAsThemselvesWithoutABlank) {
  struct Case {
    const char* a;
    const char* b;
    bool touch;
  };
  // "1e" and "+5" would join into the one number 1e+5, while "e" and "+" stay apart because a word
  // takes no sign. "<" may touch "::" thanks to the rule for "<::", though "<" and ":" would form
  // a digraph. A digit cannot begin a literal's suffix, so "1" may follow a closing quote where
  // "int" may not.
  const std::vector<Case> cases = {
      // Words and numbers run together.
      {"w", "d", false},
      {"else", "for", false},
      {"int", "main", false},
      {"a", "1", false},
      {"1", "a", false},
      {"1", "e", false},
      {"1e", "+5", false},
      {".", "5", false},
      {"__TIME__", "[", true},
      {"1", "+", true},
      {"e", "+", true},
      {"7", "*", true},
      // Punctuators that form a longer one, or open a comment.
      {"=", "=", false},
      {"+", "+", false},
      {"+", "=", false},
      {"-", ">", false},
      {"<", "<", false},
      {"<", ":", false},
      {"%", ":", false},
      {"#", "#", false},
      {":", ":", false},
      {"&", "&", false},
      {"/", "*", false},
      {"/", "/", false},
      {"<", "::", true},
      {"*", "/", true},
      {"?", ":", true},
      {"]", "=", true},
      {")", "(", true},
      {"char", "*", true},
      {"*", "o", true},
      // Literals: prefixes and suffixes join them to words.
      {"u8", "\"x\"", false},
      {"L", "'a'", false},
      {"\"C\"", "int", false},
      {"\"x\"", "_s", false},
      {"extern", "\"C\"", true},
      {"x", "\"a\"", true},
      {"\"C\"", "{", true},
      {"\"y\"", "1", true},
      {"\"a\"", "\"b\"", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanTouch(c.a, c.b), c.touch) << c.a << " | " << c.b;
  }
}

// The input is what stands between the quotes, as StringContent returns it; the output is the
// bytes the literal holds when the program runs.
TEST(DecodeStringContentTest, EscapesAsTheCompilerReadsThem) {
  // Values with a zero byte carry the s suffix, since a plain literal turned into a string would
  // end at that byte. In `\1012` the three digits 101 give 'A' and the 2 is left as text; in `\08`
  // the 8 is no octal digit, so the value is two bytes long, the suffix covering both joined
  // pieces. A hexadecimal escape stops at the g of `\x41g`.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "abc"},
      {"", ""},
      {R"(\0)", "\0"s},
      {R"(\0]]]]y)", "\0]]]]y"s},
      {R"(\0Drawn)", "\0Drawn"s},
      // Octal takes up to three digits, and only 0 to 7.
      {R"(\07rawn)", "\7rawn"},
      {R"(\08)",
       "\0"s
       "8"},
      {R"(\101)", "A"},
      {R"(\1012)", "A2"},
      {R"(\x41)", "A"},
      {R"(\x41g)", "Ag"},
      {R"(\n\t\r\a\b\f\v)", "\n\t\r\a\b\f\v"},
      {R"(\\ \" \' \?)", "\\ \" ' ?"},
      // An unknown escape keeps the character; a last lone backslash stays.
      {R"(\q)", "q"},
      {"a\\", "a\\"},
  };
  for (const auto& [content, value] : cases) {
    EXPECT_EQ(DecodeStringContent(content), value) << content;
  }
}

// Takes a whole string token and drops its prefix, quotes and suffix. Escapes are not decoded:
// `L"a\"b"` gives four characters, the backslash among them, and the escaped quote does not end
// the content.
TEST(StringContentTest, BetweenTheQuotes) {
  EXPECT_EQ(StringContent(R"("abc")"), "abc");
  EXPECT_EQ(StringContent(R"("")"), "");
  EXPECT_EQ(StringContent(R"(u8"x")"), "x");
  EXPECT_EQ(StringContent(R"("C"int)"), "C");
  EXPECT_EQ(StringContent(R"(L"a\"b")"), R"(a\"b)");
}

// --- Against clang's own lexer ---------------------------------------------

struct ClangToken {
  // Clang's own name for the kind. It serves to drop the blanks and to word failures; it is not
  // compared with a TokenKind.
  std::string kind;
  std::string text;
  // Line and column count from 1, as clang prints them.
  int line = 0;
  int column = 0;
};

// clang's raw tokens of `path`, without its blanks: each entry is
// "kind 'text'<TAB>[flags]<TAB>Loc=<path:line:column>", and the text may
// span lines.
std::vector<ClangToken> ClangTokens(const std::string& path) {
  // Clang writes this dump to standard error, hence `err`. The language version matters: before
  // C++20, "<=>" is not one token. The exit status is not looked at here; a run that prints no
  // tokens yields an empty list, which ExpectSameAsClang rejects.
  testing::CommandResult r =
      testing::Run({"clang++", "-std=c++20", "-fsyntax-only", "-Xclang",
                    "-dump-raw-tokens", path});
  std::vector<ClangToken> out;
  const std::string& s = r.err;
  size_t at = 0;
  while (at < s.size()) {
    // `at` is the start of an entry. Its end is found through the location and not through the
    // next newline, because a block comment puts newlines into the text.
    size_t loc = s.find("\tLoc=<", at);
    if (loc == std::string::npos) break;
    size_t close = s.find(">\n", loc);
    // A last entry without the closing ">\n" runs to the end of the output, and the step at the
    // bottom then ends the loop.
    if (close == std::string::npos) close = s.size();
    ClangToken token;
    // The kind has no blank in it, so the first one ends it. For "identifier 'ab'" the blank is at
    // 10, the text starts at 12, past the quote, and the closing quote at 14 gives a length of 2.
    size_t space = s.find(' ', at);
    token.kind = s.substr(at, space - at);
    // Searched backwards from the location, so that a quote followed by a tab inside the text does
    // not cut it short.
    size_t text_end = s.rfind("'\t", loc);
    token.text = s.substr(space + 2, text_end - space - 2);
    // Six is the length of "\tLoc=<".
    std::string place = s.substr(loc + 6, close - loc - 6);
    size_t colon2 = place.rfind(':');
    size_t colon1 = place.rfind(':', colon2 - 1);
    token.line = std::stoi(place.substr(colon1 + 1, colon2 - colon1 - 1));
    token.column = std::stoi(place.substr(colon2 + 1));
    // Blanks come under this kind. Lex makes no tokens of them, so they must go for the two lists
    // to line up by index.
    if (token.kind != "unknown") out.push_back(token);
    at = close + 2;
  }
  return out;
}

// Holds Lex to clang's tokens by text and position. The file at `path` must contain exactly
// `source`, since clang reads the one and Lex the other.
void ExpectSameAsClang(const std::string& path, const std::string& source) {
  std::vector<ClangToken> clang = ClangTokens(path);
  Lexed lexed = Lex(source);
  ASSERT_TRUE(lexed.ok()) << lexed.error.text;
  // Without this, a clang that failed to run would show up only as a difference in count.
  ASSERT_FALSE(clang.empty());
  // Runs over the shorter list only; the count is compared after the loop, so that the first token
  // that differs is reported before any difference in length.
  for (size_t i = 0; i < clang.size() && i < lexed.tokens.size(); ++i) {
    const Token& t = lexed.tokens[i];
    const Place place = PlaceOf(source, t.begin);
    const bool same = t.Text(source) == clang[i].text &&
                      place.line == clang[i].line &&
                      place.column == clang[i].column;
    // Stops at the first difference, because one token split otherwise shifts all those after it.
    // The assertion returns from this function alone, so a caller goes on to its next comparison.
    ASSERT_TRUE(same) << "token " << i << ": ours '" << t.Text(source)
                      << "' at " << place.line << ":" << place.column
                      << ", clang's " << clang[i].kind << " '" << clang[i].text
                      << "' at " << clang[i].line << ":" << clang[i].column;
  }
  EXPECT_EQ(lexed.tokens.size(), clang.size());
}

// Skips its tests where clang is not among the compilers found. A skip in SetUp keeps the test's
// body from running, so ClangTokens is not called there.
class LexAgainstClangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool found = false;
    for (const testing::Compiler& c : testing::Compilers()) {
      found = found || c.name == "clang";
    }
    if (!found) GTEST_SKIP() << "no clang++ on this machine";
  }
};

// The first picture is the file itself; the second is the output of RunProgram on the texts stored
// in the first.
TEST_F(LexAgainstClangTest, BothPicturesOfPortrait) {
  const std::string first =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  ExpectSameAsClang(testing::SourcePath("portrait.cpp"), first);
  Diagnostics diagnostics;
  std::optional<SourceParts> parts =
      ReadSourceParts(first, "portrait.cpp", diagnostics);
  // The parts are dereferenced below, so a source that could not be read must end the test here.
  ASSERT_TRUE(parts);
  const std::string second = RunProgram(StoredTextsOf(*parts), '9').output;
  // Clang needs a file to read, so the output is written out, and the same string then goes to
  // Lex.
  const std::string path = testing::MakeTempDir("lexer_clang") + "/second.cpp";
  testing::WriteFile(path, second);
  ExpectSameAsClang(path, second);
}

// Checks the expectations of the table themselves: if clang splits a row differently, the row is
// wrong or needs its flag set to false. All rows go into one file, and clang is started once.
TEST_F(LexAgainstClangTest, TheTableCases) {
  std::string source;
  for (const LexCase& c : LexCases()) {
    // The newline keeps neighbouring rows apart. Without it, the b ending "a<<=b" and the a
    // starting "a+++b" would lex as the one word "ba".
    if (c.clang_agrees) source += c.source + "\n";
  }
  const std::string path = testing::MakeTempDir("lexer_clang") + "/cases.cpp";
  testing::WriteFile(path, source);
  ExpectSameAsClang(path, source);
}

}  // namespace
}  // namespace pictor

// The run sequence over small stored texts: join, squeeze,
// closing parenthesis, shape selection by the build digit, render, output.
#include "program/run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;

using ::pictor::testing::Visible;

StoredTexts Texts(std::string prefix, std::string body, std::string tmpl,
                  size_t text_size = 32, size_t picture_size = 64) {
  StoredTexts texts;
  texts.prefix = std::move(prefix);
  texts.body = std::move(body);
  texts.shape_template = std::move(tmpl);
  texts.text_size = text_size;
  texts.picture_size = picture_size;
  return texts;
}

std::string TextBuffer(const RunResult& r) {
  return std::string(r.text.begin(), r.text.end());
}

// "C(" + "x y" joins to "C(x y", squeezes to "C(xy" and gets ")" at 4.
// First shape: "C(", break, "xy)"; second: "C(", a space, "xy)". The free
// text would copy far more if it were read.
const std::string kTemplate = "$!$#\0$]%\0[[[[!!!![[[[\0"s;

// --- Shape selection by the digit ----------------------------------------

TEST(RunProgram, DigitsZeroToEightFirstShapeNineSecond) {
  StoredTexts texts = Texts("C(", "x y", kTemplate);
  for (char digit = '0'; digit <= '9'; ++digit) {
    SCOPED_TRACE(std::string("digit ") + digit);
    RunResult r = RunProgram(texts, digit);
    bool second = digit == '9';
    EXPECT_EQ(r.second_shape, second);
    EXPECT_EQ(Visible(r.output), Visible(second ? "C( xy)\n" : "C(\nxy)\n"));
  }
}

TEST(SelectsSecondShape, NamedCodes) {
  struct {
    int code;  // signed
    bool second;
  } const table[] = {
      {'0', false}, {'8', false}, {'9', true}, {0, false},   {1, false},
      {56, false},  {57, true},   {58, true},  {126, true},  {127, true},
      {-1, false},  {-56, false}, {-57, true}, {-58, true},  {-127, true},
      {-128, true}, {-20, false}, {'A', true}, {' ', false}, {'z', true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    EXPECT_EQ(SelectsSecondShape(static_cast<char>(row.code)), row.second);
  }
}

// Codes 57..127 and -128..-57 choose the second shape, -56..56 the first.
TEST(SelectsSecondShape, AllCodesByRange) {
  for (int code = -128; code <= 127; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    bool second = code >= 57 || code <= -57;
    EXPECT_EQ(SelectsSecondShape(static_cast<char>(code)), second);
  }
}

TEST(RunProgram, NegativeAndHighDigits) {
  StoredTexts texts = Texts("C(", "x y", kTemplate);
  struct {
    int code;
    bool second;
  } const table[] = {{-57, true},  {-56, false}, {127, true},
                     {-128, true}, {56, false},  {57, true}};
  for (const auto& row : table) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    RunResult r = RunProgram(texts, static_cast<char>(row.code));
    EXPECT_EQ(r.second_shape, row.second);
    EXPECT_EQ(r.output, row.second ? "C( xy)\n" : "C(\nxy)\n");
  }
}

// --- Join, squeeze, closing parenthesis ----------------------------------

TEST(RunProgram, JoinSqueezeAndClosingParenthesis) {
  RunResult r = RunProgram(Texts("C(", "x y", kTemplate, 8), '0');
  EXPECT_FALSE(r.text_overflow);
  EXPECT_EQ(r.joined_length, 5u);
  EXPECT_EQ(r.squeezed_length, 4u);
  // "C(x y" squeezed: "y" is written over the space, ")" over the old "y";
  // the joined text's terminator is still at 5.
  EXPECT_EQ(Visible(TextBuffer(r)), Visible("C(xy)\0\0\0"s));
  EXPECT_EQ(r.render.stats.read_end, 5);  // the text and ")" in net
  EXPECT_EQ(r.render.stats.counter, -1);
  EXPECT_FALSE(r.render.stats.in_string);
}

struct JoinCase {
  const char* name;
  std::string prefix, body;
  size_t joined, squeezed;
  std::string buffer;  // the first 8 cells of `v` after the run
};

TEST(RunProgram, JoinEdgeCases) {
  const JoinCase cases[] = {
      {"empty prefix", "", "a b", 3, 2, "ab)\0\0\0\0\0"s},
      {"empty body", "a b", "", 3, 2, "ab)\0\0\0\0\0"s},
      {"both empty", "", "", 0, 0, ")\0\0\0\0\0\0\0"s},
      // Only dropped characters: ")" at the start, the cells after it
      // holding the joined text from its second character on.
      {"only dropped", " \t", "\n ", 4, 0, ")\t\n \0\0\0\0"s},
      // A quote at the end of the prefix and one at the start of the body
      // cancel across the seam.
      {"quotes across the seam", "P\"", "\"Q", 4, 2, "PQ)Q\0\0\0\0"s},
      {"literal seam across fragments", "P\"a\" ", " \"b\"Q", 10, 6,
       "P\"ab\"Q)b"},
      // The join stops at the body's zero.
      {"body zero", "ab", "cd\0ef"s, 4, 4, "abcd)\0\0\0"s},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunProgram(Texts(c.prefix, c.body, "#\0#\0"s, 16), '0');
    EXPECT_FALSE(r.text_overflow);
    EXPECT_EQ(r.joined_length, c.joined);
    EXPECT_EQ(r.squeezed_length, c.squeezed);
    EXPECT_EQ(r.text[c.squeezed], ')');
    EXPECT_EQ(Visible(TextBuffer(r).substr(0, 8)), Visible(c.buffer));
  }
}

TEST(RunProgram, SeamCancelReachesThePicture) {
  RunResult r = RunProgram(Texts("P\"a\" ", " \"b\"Q", "'$\0"s), '3');
  EXPECT_EQ(r.output, "P\"ab\"Q)\n");
  EXPECT_FALSE(r.render.stats.in_string);
}

// Nothing dropped or cancelled: ")" overwrites the joined text's terminator
// and, with `v` just big enough, no zero is left in it.
TEST(RunProgram, ParenthesisOverwritesTerminator) {
  RunResult r = RunProgram(Texts("ab", "cd", "'\0"s, 5), '0');
  EXPECT_FALSE(r.text_overflow);
  EXPECT_EQ(r.squeezed_length, 4u);
  EXPECT_EQ(Visible(TextBuffer(r)), Visible("abcd)"));
  EXPECT_EQ(r.output, "abcd)\n");
  EXPECT_FALSE(r.render.stats.read_outside);
}

TEST(RunProgram, TextOverflowWhenJoinedTextAndZeroExceedBuffer) {
  EXPECT_FALSE(RunProgram(Texts("ab", "cd", "'\0"s, 5), '0').text_overflow);
  EXPECT_TRUE(RunProgram(Texts("ab", "cd", "'\0"s, 4), '0').text_overflow);
  EXPECT_TRUE(RunProgram(Texts("abcdef", "", "'\0"s, 4), '0').text_overflow);
}

// --- Render inside the run -----------------------------------------------

// "C(" + 'puts("ab cd");' squeezes to 'C(puts("abcd");' and ")" (16); the
// first line ends inside the literal with "a" and "b".
TEST(RunProgram, InStringBreakRewritesTheTextBuffer) {
  RunResult r = RunProgram(Texts("C(", "puts(\"ab cd\");", ",!*\0"s), '0');
  EXPECT_EQ(r.squeezed_length, 15u);
  EXPECT_EQ(Visible(r.output), Visible("C(puts(\"a\"\n\"bcd\");)\n"));
  EXPECT_EQ(Visible(TextBuffer(r).substr(0, 16)),
            Visible("C(puts(\"\"bcd\");)"));
  EXPECT_EQ(r.render.stats.instring_breaks, 1u);
  EXPECT_EQ(r.render.stats.first_instring_read, 10);
  EXPECT_EQ(r.render.stats.read_end, 16);
  EXPECT_EQ(r.render.stats.copied, 18u);
  EXPECT_FALSE(r.render.stats.in_string);
}

// A shape that reads past ")" reads what the squeeze left there: "ab   cd"
// leaves "abcd" ")" "cd", then the joined text's zero and the load zeros.
TEST(RunProgram, ReadingPastTheParenthesisReadsLeftovers) {
  struct {
    const char* name;
    std::string tmpl;
    std::string written;
    std::string output;
  } const cases[] = {
      {"exact", ")\0"s, "abcd)cd", "abcd)cd\n"},
      {"up to the zero", "*\0"s, "abcd)cd\0"s, "abcd)cd\n"},
      {"past the zero, then a gap", "*]$\0"s, "abcd)cd\0 \0\0"s, "abcd)cd\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunProgram(Texts("ab  ", " cd", c.tmpl, 10), '0');
    EXPECT_EQ(r.squeezed_length, 4u);
    EXPECT_EQ(Visible(TextBuffer(r)), Visible("abcd)cd\0\0\0"s));
    EXPECT_EQ(Visible(r.render.written), Visible(c.written));
    // `puts` writes up to the first zero, then exactly one newline.
    EXPECT_EQ(Visible(r.output), Visible(c.output));
    EXPECT_EQ(r.Picture(), "abcd)cd");
  }
}

TEST(RunProgram, OutputIsPictureAndOneNewline) {
  // The last code is a copy: the picture has no line feed of its own.
  RunResult copy_last = RunProgram(Texts("ab", "cd", "$!%\0"s, 8), '0');
  EXPECT_EQ(Visible(copy_last.output), Visible("ab\ncd)\n"));
  // The last code is a break: the picture's own line feed, then puts's.
  RunResult break_last = RunProgram(Texts("ab", "cd", "'!\0"s, 8), '0');
  EXPECT_EQ(Visible(break_last.output), Visible("abcd)\n\n"));
  // An empty shape: just the newline.
  RunResult empty = RunProgram(Texts("ab", "cd", "\0'\0"s, 8), '0');
  EXPECT_EQ(Visible(empty.output), Visible("\n"));
  RunResult empty_first = RunProgram(Texts("ab", "cd", "\0'\0"s, 8), '9');
  EXPECT_EQ(Visible(empty_first.output), Visible("abcd)\n"));
}

// The free text is never read; with the first shape, neither is the second.
TEST(RunProgram, FreeTextAndUnchosenShapeNeverRead) {
  const std::string base = "$!$#\0$]%\0"s;
  RunResult a = RunProgram(Texts("C(", "x y", base + "free text\0"s), '9');
  RunResult b = RunProgram(Texts("C(", "x y", base + "[[[[!!!!\0"s), '9');
  RunResult c = RunProgram(Texts("C(", "x y", base), '9');
  EXPECT_EQ(a.output, "C( xy)\n");
  EXPECT_EQ(b.output, a.output);
  EXPECT_EQ(c.output, a.output);
  EXPECT_EQ(b.render.stats.codes, 3u);

  RunResult d = RunProgram(Texts("C(", "x y", "$!$#\0$]%\0"s), '0');
  RunResult e = RunProgram(Texts("C(", "x y", "$!$#\0[[[[!!\0"s), '0');
  EXPECT_EQ(d.output, "C(\nxy)\n");
  EXPECT_EQ(e.output, d.output);
  EXPECT_EQ(e.render.stats.codes, 4u);

  // The second shape starts after the first zero, whatever the first is.
  RunResult f = RunProgram(Texts("C(", "x y", "[!]\0$]%\0"s), '9');
  EXPECT_EQ(f.output, a.output);
}

TEST(RunProgram, WroteOutsideWhenPictureFillsOutputBuffer) {
  EXPECT_TRUE(RunProgram(Texts("ab", "cd", "'\0"s, 8, 5), '0')
                  .render.stats.wrote_outside);
  EXPECT_FALSE(RunProgram(Texts("ab", "cd", "'\0"s, 8, 6), '0')
                   .render.stats.wrote_outside);
}

// `d` holds the build digit from step 3 on; only a copy or gap
// run of the renderer sets it (to -1 at the end of the run). A shape with no
// such code leaves the digit in `d` at the end of the run.
TEST(RunProgram, CounterKeepsTheBuildDigitWhenTheShapeHoldsNoRun) {
  RunResult r = RunProgram(Texts("ab", "cd", "! !\0"s, 8), '5');
  EXPECT_EQ(r.output, "\n\n\n");
  EXPECT_EQ(r.render.stats.counter, '5');
}

}  // namespace
}  // namespace pictor

// The renderer: copy, gap, break and filler codes, the run
// counter, the in-string flag and in-string breaks, and the end state.
#include "program/render.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;

constexpr size_t kOutput = 3199;  // 7 x 457, the program's `b`

using ::pictor::testing::Visible;

struct Outcome {
  Rendered rendered;
  std::string text_after;  // the text buffer after the render
};

Outcome RenderOver(const std::string& text, const std::string& shape,
                   size_t output_size = kOutput) {
  std::vector<char> buffer(text.begin(), text.end());
  Outcome out;
  out.rendered = Render(buffer, shape, output_size);
  out.text_after.assign(buffer.begin(), buffer.end());
  return out;
}

// --- The main table: picture, end state and the rewritten text ----------

struct Case {
  const char* name;
  std::string text;
  std::string shape;
  std::string picture;  // every cell written
  long read_end;        // read-cursor offset at the end
  bool in_string;       // flag at the end
  size_t instring_breaks;
  long first_instring_read;
  std::string text_after;  // the text buffer after the render
};

const Case kCases[] = {
    {"copy, plain break, copy", "abcdef)", "%!$", "abc\nde", 5, false, 0, -1,
     "abcdef)"},
    {"gap between copies", "xy", "#]#", "x y", 2, false, 0, -1, "xy"},
    {"plain break", "ab)", "#!$", "a\nb)", 3, false, 0, -1, "ab)"},
    {"two plain breaks give an empty line", "ab)", "#!!$", "a\n\nb)", 3, false,
     0, -1, "ab)"},
    {"break code last", "ab", "$!", "ab\n", 2, false, 0, -1, "ab"},
    {"fillers anywhere", "ab)", "  # ! $  ", "a\nb)", 3, false, 0, -1, "ab)"},
    // Line ends inside a literal with x = "b", y = "c": the line ends with
    // b and a closing quote, the next starts with a quote and c again; the
    // text cell of b now holds a quote.
    {"in-string break", "a\"bcd\"e)", "&!&$", "a\"b\"\n\"cd\"e)", 8, false, 1,
     4, "a\"\"cd\"e)"},
    // A gap between the last copy and the break: its last space becomes the
    // closing quote, and y ("b") is copied once more after the reopening
    // quote, after the spaces of the next line's gap.
    {"gap before in-string break", "x\"abc\"d)", "&^!]'#",
     "x\"ab \"\n \"bc\"d)", 8, false, 1, 4, "x\"\"bc\"d)"},
    // Break right after the opening quote: the next line starts with two
    // quotes, which leave the flag clear, so the next break is plain
    // although the literal is open; the literal's closing quote then sets
    // the flag, which stays set at the end.
    {"in-string break right after opening quote", "ab\"cd\"e)", "%!$!&#",
     "ab\"\n\"\"\ncd\"e)", 8, true, 1, 3, "a\"\"cd\"e)"},
    // After an in-string break the flag is clear: a second break at once
    // writes a plain line feed.
    {"in-string break then plain break", "\"abc\")", "%!!&#",
     "\"a\"\n\n\"bc\")", 6, false, 1, 3, "\"\"bc\")"},
    {"two in-string breaks", "\"abcdef\")", "%!%!)", "\"a\"\n\"b\"\n\"cdef\")",
     9, false, 2, 3, "\"\"\"cdef\")"},
    // Zero-count codes write nothing and move nothing.
    {"quote and backslash codes", "ab", "#\"\\#", "ab", 2, false, 0, -1, "ab"},
    // ...and leave the flag alone: the break after them is in-string.
    {"zero-count codes keep the flag", "a\"bcd\")", "&\"\\!&#",
     "a\"b\"\n\"cd\")", 7, false, 1, 4, "a\"\"cd\")"},
    // A quote after a backslash toggles the flag like any other.
    {"backslash quote toggles", "a\\\"bc\")", "&!&#", "a\\\"\"\n\"bc\")", 7,
     false, 1, 4, "a\\\"bc\")"},
    // Flag set at the end when the text holds an odd number of quotes.
    {"flag set at end", "a\"b", "%", "a\"b", 3, true, 0, -1, "a\"b"},
    // The render ends at the shape's first zero.
    {"ends at zero", "abc", "#\0##"s, "a", 1, false, 0, -1, "abc"},
};

TEST(Render, Table) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome out = RenderOver(c.text, c.shape);
    const RenderStats& s = out.rendered.stats;
    EXPECT_EQ(Visible(out.rendered.written), Visible(c.picture));
    EXPECT_EQ(s.read_end, c.read_end);
    EXPECT_EQ(s.in_string, c.in_string);
    EXPECT_EQ(s.counter, -1);
    EXPECT_EQ(s.instring_breaks, c.instring_breaks);
    EXPECT_EQ(s.first_instring_read, c.first_instring_read);
    EXPECT_EQ(Visible(out.text_after), Visible(c.text_after));
    // Two characters more are copied at each in-string break.
    EXPECT_EQ(s.copied,
              static_cast<size_t>(c.read_end) + 2 * c.instring_breaks);
    // The picture is the copies, the spaces and one line feed per break.
    EXPECT_EQ(out.rendered.written.size(), s.copied + s.spaces + s.breaks);
    EXPECT_FALSE(s.read_outside);
    EXPECT_FALSE(s.wrote_outside);
  }
}

TEST(Render, StatsOfOneRender) {
  Outcome out = RenderOver("x\"abc\"d)", "&^!]'#");
  const RenderStats& s = out.rendered.stats;
  EXPECT_EQ(s.codes, 6u);
  EXPECT_EQ(s.copied, 10u);
  EXPECT_EQ(s.spaces, 3u);
  EXPECT_EQ(s.breaks, 1u);
  EXPECT_EQ(s.instring_breaks, 1u);
  EXPECT_EQ(out.rendered.Picture(), "x\"ab \"\n \"bc\"d)");
}

// --- Break codes ----------------------------------------------------------

// Codes 1..31, 33 and 128..255 each end a line exactly as "!" does, with
// the flag clear and with it set.
TEST(Render, EveryBreakCodeActsAsBang) {
  std::vector<int> codes;
  for (int c = 1; c <= 31; ++c) codes.push_back(c);
  codes.push_back(33);
  for (int c = 128; c <= 255; ++c) codes.push_back(c);
  for (int code : codes) {
    SCOPED_TRACE("code " + std::to_string(code));
    const char b = static_cast<char>(code);
    Outcome plain = RenderOver("ab)", "#"s + b + "$");
    EXPECT_EQ(Visible(plain.rendered.written), Visible("a\nb)"));
    EXPECT_EQ(plain.rendered.stats.breaks, 1u);
    Outcome in = RenderOver("a\"bcd\")", "&"s + b + "&#");
    EXPECT_EQ(Visible(in.rendered.written), Visible("a\"b\"\n\"cd\")"));
    EXPECT_EQ(in.rendered.stats.instring_breaks, 1u);
    EXPECT_EQ(Visible(in.text_after), Visible("a\"\"cd\")"));
  }
}

// --- Counts of single codes --------------------------------------------

TEST(Render, LargestCounts) {
  Outcome del = RenderOver("ab", "#\x7f#");
  EXPECT_EQ(del.rendered.written, "a" + std::string(35, ' ') + "b");
  EXPECT_EQ(del.rendered.stats.spaces, 35u);
  Outcome tilde = RenderOver("ab", "#~#");
  EXPECT_EQ(tilde.rendered.written, "a" + std::string(34, ' ') + "b");

  std::string text;
  for (int i = 0; i < 60; ++i) text += static_cast<char>('A' + i % 26);
  Outcome bracket = RenderOver(text, "[");
  EXPECT_EQ(bracket.rendered.written, text.substr(0, 57));
  EXPECT_EQ(bracket.rendered.stats.read_end, 57);
  EXPECT_EQ(bracket.rendered.stats.counter, -1);
}

// Every copy code copies its count and every gap code writes its count.
TEST(Render, EveryCopyAndGapCount) {
  std::string text(100, 'x');
  for (int code = 34; code <= 91; ++code) {
    SCOPED_TRACE("copy code " + std::to_string(code));
    Outcome out = RenderOver(text, std::string(1, static_cast<char>(code)));
    EXPECT_EQ(out.rendered.written, std::string(code - 34, 'x'));
    EXPECT_EQ(out.rendered.stats.read_end, code - 34);
    EXPECT_EQ(out.rendered.stats.counter, -1);
  }
  for (int code = 92; code <= 127; ++code) {
    SCOPED_TRACE("gap code " + std::to_string(code));
    Outcome out = RenderOver(text, std::string(1, static_cast<char>(code)));
    EXPECT_EQ(out.rendered.written, std::string(code - 92, ' '));
    EXPECT_EQ(out.rendered.stats.read_end, 0);
    EXPECT_EQ(out.rendered.stats.counter, -1);
  }
}

// Consecutive codes of one class add up; fillers and zero-count codes in
// between change nothing.
TEST(Render, RunsOfOneClassAddUp) {
  const std::string text = "ab\"cdefgh\"ijklmnop";
  struct {
    std::string split, whole;
  } const pairs[] = {
      {"##", "$"},        {"%#", "&"},        {"##%", "'"},     {"# #", "$"},
      {"#\"#", "$"},      {"#\\#", "$"},      {"#]]#", "#^#"},  {"#]^#", "#_#"},
      {"#~]#", "#\x7f#"}, {"$$$$!##", "*!$"}, {"%%!%%", "(!("},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(Visible(pair.split) + " vs " + Visible(pair.whole));
    Outcome a = RenderOver(text, pair.split);
    Outcome b = RenderOver(text, pair.whole);
    EXPECT_EQ(Visible(a.rendered.written), Visible(b.rendered.written));
    EXPECT_EQ(a.rendered.stats.read_end, b.rendered.stats.read_end);
    EXPECT_EQ(a.rendered.stats.in_string, b.rendered.stats.in_string);
    EXPECT_EQ(Visible(a.text_after), Visible(b.text_after));
  }
}

// --- Shapes that write nothing -----------------------------------------

TEST(Render, ShapesThatWriteNothing) {
  struct {
    const char* name;
    std::string shape;
    size_t codes;
  } const cases[] = {
      {"empty shape", "", 0},
      {"zero first", "\0#$"s, 0},
      {"fillers only", "    ", 4},
      {"quote code alone", "\"", 1},
      {"backslash code alone", "\\", 1},
      {"zero-count codes and fillers", " \" \\ \"", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome out = RenderOver("\"ab\")", c.shape);
    EXPECT_EQ(out.rendered.written, "");
    EXPECT_EQ(out.rendered.Picture(), "");
    EXPECT_EQ(out.rendered.stats.read_end, 0);
    EXPECT_EQ(out.rendered.stats.codes, c.codes);
    EXPECT_FALSE(out.rendered.stats.in_string);
    EXPECT_EQ(out.text_after, "\"ab\")");
  }
}

// A run of count zero leaves the counter at -1 like any run.
TEST(Render, ZeroCountRunLeavesCounterAtMinusOne) {
  EXPECT_EQ(RenderOver("ab", "\"").rendered.stats.counter, -1);
  EXPECT_EQ(RenderOver("ab", "\\").rendered.stats.counter, -1);
  EXPECT_EQ(RenderOver("ab", "#!").rendered.stats.counter, -1);
}

// --- Limits: the output buffer, reads outside the text -----------------

TEST(Render, WroteOutsideWhenNoZeroFollowsThePicture) {
  // 4 spaces in 5 cells leave a zero; 5 spaces fill the buffer.
  EXPECT_FALSE(RenderOver("x", "`", 5).rendered.stats.wrote_outside);
  EXPECT_TRUE(RenderOver("x", "a", 5).rendered.stats.wrote_outside);
  EXPECT_TRUE(RenderOver("x", "#`", 5).rendered.stats.wrote_outside);
  EXPECT_FALSE(RenderOver("abcd", "&", 5).rendered.stats.wrote_outside);
  EXPECT_TRUE(RenderOver("abcd", "&", 4).rendered.stats.wrote_outside);
  EXPECT_TRUE(RenderOver("ab", "#!#", 3).rendered.stats.wrote_outside);
  EXPECT_FALSE(RenderOver("ab", "#!#", 4).rendered.stats.wrote_outside);
}

TEST(Render, ReadsPastTheTextSeeZeros) {
  Outcome out = RenderOver("ab", "%");
  EXPECT_EQ(Visible(out.rendered.written), Visible("ab\0"s));
  EXPECT_EQ(out.rendered.Picture(), "ab");
  EXPECT_EQ(out.rendered.stats.read_end, 3);
  EXPECT_TRUE(out.rendered.stats.read_outside);
  EXPECT_FALSE(RenderOver("ab", "$").rendered.stats.read_outside);
}

// An in-string break before two characters were read would write before
// the text buffer.
TEST(Render, InStringBreakTooEarlyIsFlagged) {
  Outcome out = RenderOver("\"x", "#!");
  EXPECT_TRUE(out.rendered.stats.read_outside);
  EXPECT_EQ(Visible(out.rendered.written), Visible("\"\n"));
  EXPECT_EQ(out.rendered.stats.first_instring_read, 1);
  EXPECT_EQ(out.rendered.stats.read_end, -1);
}

// A zero copied from the text ends the picture as printed.
TEST(Render, PictureEndsAtFirstZero) {
  Outcome out = RenderOver("a\0b"s, "%]");
  EXPECT_EQ(Visible(out.rendered.written), Visible("a\0b "s));
  EXPECT_EQ(out.rendered.Picture(), "a");
}

}  // namespace
}  // namespace pictor

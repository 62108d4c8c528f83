// The shape codec: code classes, counts, code builders, the
// split of a template at its zeros, and counting the codes of a shape.
#include "program/shape.h"

#include <gtest/gtest.h>

#include <string>

namespace pictor {
namespace {

using namespace std::string_literals;

// These tests pin the shape codec down as a table of one-byte codes and what each means. They
// first check decoding, where Classify gives a code's class and CodeCount its number. They then
// check that CopyCode and GapCode build codes that decode back to the same count. The last tests
// work on whole strings, where a zero byte ends a shape: SplitTemplate cuts a template at its
// zeros and CountCodes totals one shape's codes. The function here turns a class into a word, so
// that a failed comparison prints readable text.
const char* Name(CodeClass c) {
  switch (c) {
    case CodeClass::kEnd:
      return "end";
    case CodeClass::kFiller:
      return "filler";
    case CodeClass::kBreak:
      return "break";
    case CodeClass::kCopy:
      return "copy";
    case CodeClass::kGap:
      return "gap";
  }
  return "?";
}

// The boundaries of the code table, codes given as unsigned bytes.
TEST(Classify, EveryBoundary) {
  // Codes are held as int so that 128 to 255 can be written as they are, whether or not plain char
  // is signed.
  struct {
    int code;
    CodeClass cls;
    int count;
  } const table[] = {
      {0, CodeClass::kEnd, 0},     {1, CodeClass::kBreak, 0},
      {9, CodeClass::kBreak, 0},   {10, CodeClass::kBreak, 0},
      {31, CodeClass::kBreak, 0},  {32, CodeClass::kFiller, 0},
      {33, CodeClass::kBreak, 0},  {34, CodeClass::kCopy, 0},
      {35, CodeClass::kCopy, 1},   {36, CodeClass::kCopy, 2},
      {90, CodeClass::kCopy, 56},  {91, CodeClass::kCopy, 57},
      {92, CodeClass::kGap, 0},    {93, CodeClass::kGap, 1},
      {125, CodeClass::kGap, 33},  {126, CodeClass::kGap, 34},
      {127, CodeClass::kGap, 35},  {128, CodeClass::kBreak, 0},
      {129, CodeClass::kBreak, 0}, {200, CodeClass::kBreak, 0},
      {254, CodeClass::kBreak, 0}, {255, CodeClass::kBreak, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    // Where char is signed, this turns 200 into -56, which must still classify as a break.
    char code = static_cast<char>(row.code);
    EXPECT_STREQ(Name(Classify(code)), Name(row.cls));
    EXPECT_EQ(CodeCount(code), row.count);
  }
}

// All 256 codes against the code table, written out by range.
TEST(Classify, AllCodesByRange) {
  // Indexed by the enumerator's numeric value, so the five classes must keep the values 0 to 4; a
  // sixth class would need a larger array.
  int per_class[5] = {};
  // Counted apart from the class totals because codes 34 and 92 belong to a class but carry a
  // count of zero.
  int positive_copy = 0, positive_gap = 0;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    CodeClass want;
    int count = 0;
    if (code == 0) {
      want = CodeClass::kEnd;
    } else if (code == 32) {
      want = CodeClass::kFiller;
    } else if (code >= 34 && code <= 91) {
      want = CodeClass::kCopy;
      count = code - 34;
    } else if (code >= 92 && code <= 127) {
      want = CodeClass::kGap;
      count = code - 92;
    } else {
      want = CodeClass::kBreak;  // 1..31, 33, 128..255
    }
    char c = static_cast<char>(code);
    EXPECT_STREQ(Name(Classify(c)), Name(want));
    EXPECT_EQ(CodeCount(c), count);
    ++per_class[static_cast<int>(Classify(c))];
    if (Classify(c) == CodeClass::kCopy && CodeCount(c) > 0) ++positive_copy;
    if (Classify(c) == CodeClass::kGap && CodeCount(c) > 0) ++positive_gap;
  }
  EXPECT_EQ(per_class[static_cast<int>(CodeClass::kEnd)], 1);
  EXPECT_EQ(per_class[static_cast<int>(CodeClass::kFiller)], 1);
  // The five totals must add up to every code: 1 + 1 + 160 + 58 + 36 = 256.
  EXPECT_EQ(per_class[static_cast<int>(CodeClass::kBreak)], 31 + 1 + 128);
  EXPECT_EQ(per_class[static_cast<int>(CodeClass::kCopy)], 58);  // 34..91
  EXPECT_EQ(per_class[static_cast<int>(CodeClass::kGap)], 36);   // 92..127
  EXPECT_EQ(positive_copy, 57);
  // One more than kMaxGapCount: code 127 decodes as a gap of 35, though the largest gap that is
  // built is 34.
  EXPECT_EQ(positive_gap, 35);
}

TEST(Classify, SignedReadingOfHighCodes) {
  // Read signed, 128..255 are -128..-1: below 34, not 0 or 32: breaks,
  // whatever the signedness of plain char.
  signed char low = -128, high = -1;
  EXPECT_EQ(Classify(static_cast<char>(low)), CodeClass::kBreak);
  EXPECT_EQ(Classify(static_cast<char>(high)), CodeClass::kBreak);
  EXPECT_EQ(Classify(static_cast<char>(-96)), CodeClass::kBreak);  // 160
}

TEST(CodeBuilders, Constants) {
  // The last copy code is 91, and 91 - 34 = 57.
  EXPECT_EQ(kMaxCopyCount, 57);
  // Stops at code 126, since 126 - 92 = 34; 127 is not a printable character.
  EXPECT_EQ(kMaxGapCount, 34);
  EXPECT_EQ(kBreakCode, '!');
  EXPECT_EQ(kFillerCode, ' ');
  EXPECT_EQ(Classify(kBreakCode), CodeClass::kBreak);
  EXPECT_EQ(Classify(kFillerCode), CodeClass::kFiller);
}

TEST(CodeBuilders, CopyCodeRoundTrip) {
  EXPECT_EQ(CopyCode(1), '#');
  EXPECT_EQ(CopyCode(2), '$');
  EXPECT_EQ(CopyCode(54), 'X');
  EXPECT_EQ(CopyCode(57), '[');
  for (int n = 1; n <= kMaxCopyCount; ++n) {
    SCOPED_TRACE("count " + std::to_string(n));
    char code = CopyCode(n);
    EXPECT_EQ(Classify(code), CodeClass::kCopy);
    EXPECT_EQ(CodeCount(code), n);
    // Checks the offset itself: an equal error in CopyCode and CodeCount would cancel out in the
    // round trip above.
    EXPECT_EQ(static_cast<int>(code), 34 + n);
  }
}

TEST(CodeBuilders, GapCodeRoundTrip) {
  EXPECT_EQ(GapCode(1), ']');
  EXPECT_EQ(GapCode(33), '}');
  EXPECT_EQ(GapCode(34), '~');
  for (int n = 1; n <= kMaxGapCount; ++n) {
    SCOPED_TRACE("count " + std::to_string(n));
    char code = GapCode(n);
    EXPECT_EQ(Classify(code), CodeClass::kGap);
    EXPECT_EQ(CodeCount(code), n);
    EXPECT_EQ(static_cast<int>(code), 92 + n);
    // Codes for our own shapes stay printable.
    EXPECT_LE(static_cast<int>(code), 126);
  }
}

// --- SplitTemplate with 0 to 3 zeros ---------------------------------------

TEST(SplitTemplate, ZeroToThreeZeros) {
  // The inputs are std::string with the s suffix because a plain literal would be cut at its first
  // zero: "#!$\0%]"s has six characters, not three.
  struct {
    const char* name;
    std::string tmpl;
    std::string first, second, free_text;
    int zeros;
  } const cases[] = {
      {"empty", "", "", "", "", 0},
      {"no zero", "#!$", "#!$", "", "", 0},
      {"one zero at end", "#!$\0"s, "#!$", "", "", 1},
      {"one zero", "#!$\0%]"s, "#!$", "%]", "", 1},
      {"two zeros at end", "#!$\0%]\0"s, "#!$", "%]", "", 2},
      {"two zeros, free text unterminated", "#!$\0%]\0free text"s, "#!$", "%]",
       "free text", 2},
      {"three zeros", "#!$\0%]\0free text\0"s, "#!$", "%]", "free text", 3},
      {"three zeros and more", "#!$\0%]\0free\0junk\0"s, "#!$", "%]", "free",
       3},
      {"only zeros", "\0\0\0"s, "", "", "", 3},
      {"empty first shape", "\0$\0"s, "", "$", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TemplateParts parts = SplitTemplate(c.tmpl);
    EXPECT_EQ(std::string(parts.first), c.first);
    EXPECT_EQ(std::string(parts.second), c.second);
    EXPECT_EQ(std::string(parts.free_text), c.free_text);
    // Only this tells "#!$" from "#!$\0", whose three parts are equal. It stops at 3: the case
    // with "junk" holds four zeros.
    EXPECT_EQ(parts.zeros, c.zeros);
  }
}

// --- CountCodes ------------------------------------------------------------

TEST(CountCodes, SmallShape) {
  // 15 codes: 3 fillers; breaks "!", 1, 128; copies "#"(1) "$"(2) '"'(0)
  // "["(57); gaps "]"(1) "^"(2) "\"(0) "~"(34) 127(35). Then a zero and
  // codes that must not count.
  std::string shape = "  #$!]^ \"\\\x01\x80[~\x7f\0!!##"s;
  CodeCounts counts = CountCodes(shape);
  EXPECT_EQ(counts.codes, 15u);
  EXPECT_EQ(counts.fillers, 3u);
  EXPECT_EQ(counts.breaks, 3u);
  EXPECT_EQ(counts.copy_codes, 4u);
  EXPECT_EQ(counts.gap_codes, 5u);
  // 60 characters in all; the code '"' is a copy code but adds nothing.
  EXPECT_EQ(counts.copied, 1u + 2u + 0u + 57u);
  // 72 in all, including 35 from code 127, which is counted here although GapCode is not tested
  // beyond 34.
  EXPECT_EQ(counts.spaces, 1u + 2u + 0u + 34u + 35u);
  EXPECT_EQ(counts.NonFiller(), 12u);
}

TEST(CountCodes, EmptyAndUnterminated) {
  CodeCounts empty = CountCodes("");
  EXPECT_EQ(empty.codes, 0u);
  EXPECT_EQ(empty.copied, 0u);
  // The s suffix matters here: without it the text would be empty and repeat the case above.
  CodeCounts zero_first = CountCodes("\0##"s);
  EXPECT_EQ(zero_first.codes, 0u);
  EXPECT_EQ(zero_first.copy_codes, 0u);
  // Without a zero the shape runs to the end of the text.
  CodeCounts open = CountCodes("%!%");
  EXPECT_EQ(open.codes, 3u);
  EXPECT_EQ(open.breaks, 1u);
  // '%' is code 37, so each of the two copies 37 - 34 = 3 characters.
  EXPECT_EQ(open.copied, 6u);
}

}  // namespace
}  // namespace pictor

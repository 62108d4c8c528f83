// Pouring and its codes: the codes derived from a pour render exactly that
// pour, and the pour keeps the language's rules wherever the mask's edges
// fall.
#include "make/pour.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/lines.h"
#include "make/codes.h"
#include "image/mask.h"
#include "program/render.h"
#include "program/shape.h"
#include "test_support.h"

namespace pictor {
namespace {

// A stream from `text` where '|' marks a boundary that takes gaps and
// breaks, '~' one that needs a gap or a break, '!' one that must break;
// other boundaries take nothing, and the text between double quotes is a
// literal that may be broken and may take gaps.
Stream MakeStream(const std::string& marked) {
  Stream stream;
  std::vector<uint8_t> flags;
  uint8_t pending = 0;
  bool in_literal = false;
  for (char c : marked) {
    if (c == '|') {
      pending |= kGapOk | kBreakOk;
    } else if (c == '~') {
      pending |= kGapOk | kBreakOk | kSeparate;
    } else if (c == '!') {
      pending |= kBreakOk | kMustBreak;
    } else {
      if (!stream.text.empty() && in_literal)
        pending |= kLiteralGap | kLiteralBreak;
      flags.push_back(pending);
      pending = 0;
      stream.text += c;
      if (c == '"') in_literal = !in_literal;
    }
  }
  flags.push_back(0);
  stream.boundary = flags;
  return stream;
}

Mask Rows(std::vector<std::string> rows) { return Mask(std::move(rows)); }

// The picture that the codes for `layout` render over `text`.
std::string Rendered(const Layout& layout, const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.resize(text.size() + 16, 0);
  return std::string(
      Render(buffer, ShapeCodes(layout, false), 1 << 20).Picture());
}

struct PourCase {
  const char* name;
  std::string stream;
  std::vector<std::string> mask;
  std::vector<std::string> lines;
};

TEST(Pour, KeepsTheRulesWhereTheMasksEdgesFall) {
  const PourCase cases[] = {
      {"fills the ink", "ab|cd|ef", {"####", "##"}, {"abcd", "ef"}},
      {"a blank stretch at a boundary becomes a gap",
       "ab|cdef",
       {"## ####"},
       {"ab cdef"}},
      {"a blank stretch inside a token is bridged",
       "abcdefg",
       {"## ####"},
       {"abcdefg"}},
      {"or the gap opens earlier when that costs no more",
       "a|bcdefgh",
       {"###  ########"},
       {"a    bcdefgh"}},
      {"words that need a gap get one, inside ink too",
       "ab~cd",
       {"######"},
       {"ab cd"}},
      {"the line ends at the last boundary that takes a break",
       "abc|defgh",
       {"#####", "#####"},
       {"abc", "defgh"}},
      {"a line must break here", "ab!cd", {"#####", "##"}, {"ab", "cd"}},
      {"even where a blank stretch follows that the text would bridge",
       "ab!c|def",
       {"##  ####", "####"},
       {"ab", "cdef"}},
      {"a literal closes and reopens across lines",
       "x=\"abcdef\"|;",
       {"#####", "########"},
       {"x=\"a\"", "\"bcdef\";"}},
      {"never right after the opening quote: one more character",
       "x|=\"abcdef\"|;",
       {"###", "###", "########"},
       {"x=\"\"", "\"a\"", "\"bcdef\";"}},
      {"an empty mask row still gets a line",
       "ab|cd|ef",
       {"##", "", "####"},
       {"ab", "cd", "ef"}},
  };
  for (const PourCase& c : cases) {
    Stream stream = MakeStream(c.stream);
    Layout layout = Pour(stream, Rows(c.mask));
    EXPECT_TRUE(layout.complete) << c.name;
    EXPECT_EQ(layout.lines, c.lines) << c.name;
    EXPECT_EQ(Rendered(layout, stream.text), JoinLines(layout.lines)) << c.name;
  }
}

TEST(Pour, ReportsWhatDidNotFit) {
  Layout layout = Pour(MakeStream("ab|cd|ef|gh"), Rows({"###"}));
  EXPECT_FALSE(layout.complete);
  EXPECT_EQ(layout.left_over, 6u);  // "ab" found room
  Layout roomy = Pour(MakeStream("ab|cd"), Rows({"####", "#####"}));
  EXPECT_TRUE(roomy.complete);
  EXPECT_EQ(roomy.unfilled_ink, 5);
}

// Random masks over a small program's stream (squeezed: no blanks):
// whatever the pour does, its codes must render it, and lines must end on a
// copied character.
TEST(Pour, CodesRenderThePourForRandomMasks) {
  std::mt19937 random(7);
  Stream stream = MakeStream(
      "int~main|(|)|{|x|=|\"some_literal_text,_long_enough_to_cross_"
      "several_lines_of_a_picture\"|;|return~x|;|}");
  int poured = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> rows;
    int width = 8 + static_cast<int>(random() % 20);
    for (int r = 0; r < 30; ++r) {
      std::string row;
      for (int c = 0; c < width; ++c) row += random() % 4 ? '#' : ' ';
      rows.push_back(row);
    }
    Layout layout = Pour(stream, Rows(rows));
    if (!layout.complete) continue;
    ++poured;
    EXPECT_EQ(Rendered(layout, stream.text), JoinLines(layout.lines));
    for (const std::string& line : layout.lines) {
      ASSERT_FALSE(line.empty());
      EXPECT_NE(line.back(), ' ');
    }
  }
  EXPECT_GT(poured, 20) << "the masks should mostly hold the stream";
}

TEST(ShapeCodes, LongRunsTakeTheFewestCodesThatHoldThem) {
  Layout layout;
  layout.lines = {std::string(40, ' ') + std::string(60, 'x'), "y"};
  std::string codes = ShapeCodes(layout, false);
  ASSERT_EQ(codes.size(), 6u) << codes;  // 2 gap codes, 2 copy codes, "!", 1
  EXPECT_EQ(CodeCount(codes[0]) + CodeCount(codes[1]), 40) << codes;
  EXPECT_EQ(CodeCount(codes[2]) + CodeCount(codes[3]), 60) << codes;
  EXPECT_EQ(codes.substr(4), std::string("!") + CopyCode(1));
}

TEST(ShapeCodes, NoOctalDigitRightAfterTheZeroEscape) {
  Layout layout;
  layout.lines = {std::string(15, 'x')};  // one code: '1'
  EXPECT_EQ(ShapeCodes(layout, false), "1");
  EXPECT_EQ(ShapeCodes(layout, true),
            std::string() + CopyCode(7) + CopyCode(8));
}

// The text that `codes` render over a text as long as `layout`'s, and
// whether that is `layout`'s picture.
void ExpectRendersLayout(const std::string& codes, const Layout& layout) {
  std::vector<char> text;
  for (const std::string& line : layout.lines) {
    for (char c : line) {
      if (c != ' ') text.push_back(c);
    }
  }
  text.push_back(0);
  EXPECT_EQ(Render(text, codes, 1 << 20).Picture(), JoinLines(layout.lines))
      << codes;
}

TEST(ShapeCodes, PaddingSplitsRunsWithoutChangingThePicture) {
  Layout layout;
  layout.lines = {"  abcdef  gh", "ijkl"};
  std::string plain = ShapeCodes(layout, false);
  for (size_t length : {plain.size(), plain.size() + 1, plain.size() + 7}) {
    std::string padded = PaddedShapeCodes(layout, false, length);
    ASSERT_EQ(padded.size(), length);
    ExpectRendersLayout(padded, layout);
  }
  // Every run split down to single cells: there is no further code to make.
  EXPECT_EQ(PaddedShapeCodes(layout, false, 17).size(), 17u);
  EXPECT_EQ(PaddedShapeCodes(layout, false, 18), "");
}

// The fence that splitting off one cell at a time drew across the picture
// ("]]]]y####,!"): the longest codes are halved first, so no code of one
// or two cells appears while runs are long.
TEST(ShapeCodes, PaddingHalvesTheLongestCodesFirst) {
  Layout layout;
  for (int row = 0; row < 12; ++row) {
    layout.lines.push_back(std::string(4 + row % 5, ' ') +
                           std::string(30 + 7 * row, 'x') + "   " +
                           std::string(20 + row, 'y'));
  }
  std::string plain = ShapeCodes(layout, false);
  for (size_t extra : {1, 20, 60}) {
    std::string padded = PaddedShapeCodes(layout, false, plain.size() + extra);
    ASSERT_EQ(padded.size(), plain.size() + extra);
    ExpectRendersLayout(padded, layout);
    for (char code : padded) {
      if (Classify(code) == CodeClass::kCopy) {
        EXPECT_GT(CodeCount(code), 2) << extra << ": " << padded;
      }
    }
  }
}

TEST(ShapeCodes, SplitsWriteNoTrigraphNorOctalStart) {
  struct Case {
    const char* name;
    int run;  // copied cells on the only line
    size_t extra;
    bool avoid_octal_start;
  };
  const Case cases[] = {
      {"58 cells in two codes would be 29 and 29", 58, 0, false},
      {"87 cells in three, by padding", 87, 1, false},
      {"116 cells in four, by padding", 116, 1, false},
      {"a first code of 15 after the zero escape", 30, 1, true},
      {"a first code of 20", 100, 3, true},
  };
  for (const Case& c : cases) {
    Layout layout;
    layout.lines = {std::string(c.run, 'x')};
    std::string plain = ShapeCodes(layout, c.avoid_octal_start);
    std::string padded =
        PaddedShapeCodes(layout, c.avoid_octal_start, plain.size() + c.extra);
    for (const std::string& codes : {plain, padded}) {
      EXPECT_EQ(codes.find("??"), std::string::npos) << c.name << ": " << codes;
      if (c.avoid_octal_start) {
        EXPECT_FALSE(codes[0] >= '0' && codes[0] <= '7')
            << c.name << ": " << codes;
      }
      ExpectRendersLayout(codes, layout);
    }
  }
}

}  // namespace
}  // namespace pictor

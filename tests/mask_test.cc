// Text masks: parsing (ink, trimming, refusals with their place), Scaled and
// ToText.
#include "image/mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;

// The mask drawn as text: "#" ink, "." blank, one row per line, every row
// padded to the width.
std::string Grid(const Mask& mask) {
  std::string out;
  for (int r = 0; r < mask.Height(); ++r) {
    // Columns run to the mask's width, not to the row's own end, so a short row shows its missing
    // cells as dots: "#" above "####" is drawn "#...", while ToText stops that row at its last
    // ink.
    for (int c = 0; c < mask.Width(); ++c) out += mask.Ink(r, c) ? '#' : '.';
    out += '\n';
  }
  return out;
}

// --- Happy path ----------------------------------------------------------

TEST(ParseMask, Accepts) {
  struct {
    const char* name;
    std::string text;
    std::string grid;
    std::string to_text;
    // Ink cells only, without the padding: rows of 1, 4 and 2 marks give 7, though their grid has
    // 12 cells.
    long ink;
  } const cases[] = {
      {"one cell", "#\n", "#\n", "#\n", 1},
      {"no final line feed", "# #", "#.#\n", "# #\n", 2},
      {"any non-space is ink", "a.X~0!\n", "######\n", "######\n", 6},
      {"quote and backslash are ink", "\"\\\n", "##\n", "##\n", 2},
      {"blank rows above and below dropped", "\n   \n #\n\n  \n\n", ".#\n",
       " #\n", 1},
      {"blank row inside kept", "#\n\n  #\n", "#..\n...\n..#\n", "#\n\n  #\n",
       2},
      {"trailing spaces ignored", "#   \n##  \n", "#.\n##\n", "#\n##\n", 3},
      {"left margin kept", "   #\n  ##\n", "...#\n..##\n", "   #\n  ##\n", 3},
      {"rows of different lengths", "#\n####\n##", "#...\n####\n##..\n",
       "#\n####\n##\n", 7},
      {"widest allowed row", std::string(kMaxMaskWidth, '#'),
       std::string(kMaxMaskWidth, '#') + "\n",
       std::string(kMaxMaskWidth, '#') + "\n", kMaxMaskWidth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Mask> mask = ParseMask(c.text, "m.txt");
    // The checks below dereference the result, so a refusal has to stop here. ASSERT leaves the
    // whole test, and the cases after a refused one do not run.
    ASSERT_TRUE(mask) << mask.error().ToString();
    EXPECT_EQ(Grid(*mask), c.grid);
    EXPECT_EQ(mask->ToText(), c.to_text);
    EXPECT_EQ(mask->InkCells(), c.ink);
  }
}

TEST(ParseMask, HeightAndWidth) {
  // Six lines go in and three rows come out: the two empty lines above and the blank one below are
  // dropped, the empty line between the inked ones stays. The rows are then "  #", "" and "#", so
  // the width is 3, not the 5 characters of the first inked line.
  Result<Mask> mask = ParseMask("\n\n  #  \n\n#\n   \n", "m.txt");
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->Height(), 3);
  EXPECT_EQ(mask->Width(), 3);
  EXPECT_TRUE(mask->Ink(0, 2));
  EXPECT_FALSE(mask->Ink(0, 0));
  EXPECT_FALSE(mask->Ink(1, 0));
  EXPECT_TRUE(mask->Ink(2, 0));
  // Outside the grid every cell is blank.
  EXPECT_FALSE(mask->Ink(-1, 0));
  EXPECT_FALSE(mask->Ink(0, -1));
  EXPECT_FALSE(mask->Ink(3, 0));
  EXPECT_FALSE(mask->Ink(0, 3));
  // Column 1 is within the width of 3 but past the end of the last row, which holds a single mark.
  EXPECT_FALSE(mask->Ink(2, 1));
  EXPECT_FALSE(mask->Ink(0, 1000));
}

// The height limit is inclusive: this many rows parse, and the "too tall" refusal below adds just
// one more.
TEST(ParseMask, TallestAllowedMask) {
  std::string text;
  for (int i = 0; i < kMaxMaskHeight; ++i) text += "#\n";
  Result<Mask> mask = ParseMask(text, "m.txt");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->Height(), kMaxMaskHeight);
}

// --- Refusals, each with its place ------------------------------------

TEST(ParseMask, Refusals) {
  std::string tall;
  for (int i = 0; i < kMaxMaskHeight + 1; ++i) tall += "#\n";
  struct {
    const char* name;
    // A std::string, so that a NUL can stand inside the text; the NUL case needs its s suffix,
    // since a plain literal would be cut at that byte.
    std::string text;
    // Both count from 1 in the text as given, before blank rows are dropped: the control byte
    // after "#" and an empty line is at 3:1. Columns count bytes. A fault of the whole text has no
    // place and gives 0, 0.
    int line, column;
    MessageId error;
    // The values the message must carry, as text. Bytes are in decimal and unsigned: \xc8 is
    // "200", and a UTF-8 pair is reported by its first byte, 195.
    std::vector<Filled> slots = {};
  } const cases[] = {
      {"tab", "##\n#\t#\n", 2, 2, MessageId::kMaskTab},
      {"tab at start", "\t#", 1, 1, MessageId::kMaskTab},
      {"carriage return", "#\r\n#\r\n", 1, 2, MessageId::kMaskCarriageReturn},
      {"NUL", "# \0#"s, 1, 3, MessageId::kMaskByte, {{"byte", "0"}}},
      {"control byte",
       "#\n\n\x01",
       3,
       1,
       MessageId::kMaskByte,
       {{"byte", "1"}}},
      {"escape byte", "\x1b[0m", 1, 1, MessageId::kMaskByte, {{"byte", "27"}}},
      {"DEL", "#\x7f", 1, 2, MessageId::kMaskByte, {{"byte", "127"}}},
      {"byte above 127",
       "##\n\n #\xc8",
       3,
       3,
       MessageId::kMaskByte,
       {{"byte", "200"}}},
      {"utf-8", "#\xc3\xa9", 1, 2, MessageId::kMaskByte, {{"byte", "195"}}},
      {"bad byte in a blank row below the ink", "#\n \t\n", 2, 2,
       MessageId::kMaskTab},
      {"first offence wins", "#\t\r", 1, 2, MessageId::kMaskTab},
      {"too wide",
       "#\n" + std::string(kMaxMaskWidth + 1, '#'),
       2,
       kMaxMaskWidth + 1,
       MessageId::kMaskRowTooWide,
       {{"columns", std::to_string(kMaxMaskWidth + 1)},
        {"limit", std::to_string(kMaxMaskWidth)}}},
      {"too tall",
       tall,
       kMaxMaskHeight + 1,
       1,
       MessageId::kMaskTooManyRows,
       {{"limit", std::to_string(kMaxMaskHeight)}}},
      {"no ink", "   \n\n  \n", 0, 0, MessageId::kMaskNoInk},
      {"only line feeds", "\n\n", 0, 0, MessageId::kMaskNoInk},
      {"empty", "", 0, 0, MessageId::kMaskEmpty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Mask> mask = ParseMask(c.text, "shapes/m.txt");
    // error() is read only once the parse is known to have failed.
    ASSERT_FALSE(mask);
    const Diagnostic& e = mask.error();
    EXPECT_EQ(e.location.file, "shapes/m.txt");
    EXPECT_EQ(e.location.line, c.line);
    EXPECT_EQ(e.location.column, c.column);
    EXPECT_EQ(e.rule, Rule::kMask);
    EXPECT_TRUE(testing::Says(e, c.error, c.slots));
  }
}

TEST(ParseMask, RefusalsFormatWithTheirPlace) {
  EXPECT_EQ(ParseMask("##\n#\t#\n", "m.txt").error().ToString(),
            "m.txt:2:2: error: tab in mask; draw with spaces [mask]");
  EXPECT_EQ(ParseMask("  \n", "m.txt").error().ToString(),
            "m.txt: error: mask has no ink [mask]");
  EXPECT_EQ(ParseMask("", "m.txt").error().ToString(),
            "m.txt: error: mask is empty [mask]");
}

// --- Mask itself: construction, ToText, Scaled ------------------------

TEST(Mask, ConstructorMakesEveryNonSpaceInk) {
  // The last row is five characters long but ends at its mark in column 3, so the first row sets
  // the width of 4.
  Mask mask({"ab c", "", "  x  "});
  EXPECT_EQ(mask.ToText(), "## #\n\n  #\n");
  EXPECT_EQ(mask.Width(), 4);
  EXPECT_EQ(mask.Height(), 3);
  EXPECT_EQ(mask.InkCells(), 4);
}

// ParseMask refuses text without ink, so a mask with no rows is built directly here.
TEST(Mask, EmptyMask) {
  Mask mask;
  EXPECT_EQ(mask.Height(), 0);
  EXPECT_EQ(mask.Width(), 0);
  EXPECT_EQ(mask.ToText(), "");
  EXPECT_EQ(mask.InkCells(), 0);
  EXPECT_FALSE(mask.Ink(0, 0));
}

TEST(Mask, Scaled) {
  // The marks lie on a diagonal, so a scaled mask must widen the indent as well as the ink: at
  // factor 3 the second row's one space becomes three.
  Mask mask({"# ", " #"});
  struct {
    int factor;
    std::string to_text;
  } const cases[] = {
      {1, "#\n #\n"},
      {2, "##\n##\n  ##\n  ##\n"},
      {3, "###\n###\n###\n   ###\n   ###\n   ###\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("factor " + std::to_string(c.factor));
    Mask scaled = mask.Scaled(c.factor);
    EXPECT_EQ(scaled.ToText(), c.to_text);
    EXPECT_EQ(scaled.Height(), 2 * c.factor);
    EXPECT_EQ(scaled.Width(), 2 * c.factor);
    // Each of the two marks becomes a factor x factor block, so factor 3 gives 2 * 9 = 18.
    EXPECT_EQ(scaled.InkCells(), 2L * c.factor * c.factor);
  }
  // Scaling keeps blank rows inside the mask.
  Mask gapped({"#", "", "#"});
  // The blank row is repeated like the others: one empty line becomes two.
  EXPECT_EQ(gapped.Scaled(2).ToText(), "##\n##\n\n\n##\n##\n");
}

TEST(Mask, ToTextRoundTripsThroughParse) {
  Result<Mask> mask = ParseMask("  .:\n\n o   o\n", "m.txt");
  ASSERT_TRUE(mask);
  // The characters drawn with are not kept, as each mark comes back as "#". The first trip
  // therefore changes the text, and only the second can be compared for equality.
  EXPECT_EQ(mask->ToText(), "  ##\n\n #   #\n");
  Result<Mask> again = ParseMask(mask->ToText(), "m.txt");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ToText(), mask->ToText());
  EXPECT_EQ(Grid(*again), Grid(*mask));
}

}  // namespace
}  // namespace pictor

// A picture against its mask: one grid of cells, from which the count, the
// marked text and the marked image all come, and the mask that make poured
// into, blank rows and all.
#include "make/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "image/mask.h"
#include "pictor/make.h"
#include "pictor/print.h"
#include "pictor/svg.h"
#include "test_support.h"

namespace pictor {
namespace {

TEST(Compare, CountsInkAgainstBlankOverBothAreas) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> mask;
    size_t rows;
    long want;
  };
  constexpr size_t kAll = std::numeric_limits<size_t>::max();
  const Case cases[] = {
      {"same cells", {" ab", "cd"}, {" ##", "##"}, kAll, 0},
      {"any character is drawn", {"\"'x"}, {"###"}, kAll, 0},
      {"drawn on blank and blank on ink", {"a b"}, {" ##"}, kAll, 2},
      {"picture past the mask's width", {"abcd"}, {"##"}, kAll, 2},
      {"picture below the mask", {"ab", "c"}, {"##"}, kAll, 1},
      {"mask rows below the picture", {"ab"}, {"##", " #"}, kAll, 1},
      {"a long line beside a short one", {"abcd", "x"}, {"#", "#"}, kAll, 3},
      {"first row only", {"a b", "xyz"}, {" ##", "   "}, 1, 2},
      {"rows beyond both count nothing", {"a"}, {" #"}, 5, 2},
      {"no rows", {"a"}, {" #"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mask mask(c.mask);
    EXPECT_EQ(CountDiffering(c.lines, mask, c.rows), c.want);
    if (c.rows != kAll) continue;
    std::string picture;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      picture += (i ? "\n" : "") + c.lines[i];
    }
    const CellGrid grid = Compare(picture, mask);
    EXPECT_EQ(grid.differing, c.want);
    EXPECT_EQ(std::count_if(grid.cells.begin(), grid.cells.end(),
                            [](CellMatch m) { return m != CellMatch::kSame; }),
              c.want);
    EXPECT_EQ(grid.mask_cells, static_cast<long>(mask.Width()) * mask.Height());
  }
}

TEST(Compare, TellsExtraFromMissingInk) {
  const CellGrid grid = Compare("ab\na", Mask({"# #"}));
  ASSERT_EQ(grid.rows, 2);
  ASSERT_EQ(grid.columns, 3);
  EXPECT_EQ(grid.At(0, 0), CellMatch::kSame);
  EXPECT_EQ(grid.At(0, 1), CellMatch::kExtraInk);
  EXPECT_EQ(grid.At(0, 2), CellMatch::kMissingInk);
  EXPECT_EQ(grid.At(1, 0), CellMatch::kExtraInk);
  EXPECT_EQ(grid.At(1, 2), CellMatch::kSame);
  EXPECT_EQ(grid.missing, 1);
  EXPECT_EQ(grid.extra, 2);
}

// The figures are shares of the mask's ink, not of the box around it: a
// picture that leaves the lower half of a ring's ink blank says so however
// much blank ground the ring encloses.
TEST(Compare, FiguresCountAgainstTheMasksInk) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> mask;
    long ink, missing, extra;
    int mask_rows;
  };
  const Case cases[] = {
      {"the same", {"ab", "cd"}, {"##", "##"}, 4, 0, 0, 2},
      {"half a ring left blank",
       {"abcdef", "g    h"},
       {"######", "#    #", "#    #", "######"},
       16,
       8,
       0,
       4},
      {"ink on the ring's ground", {"#xx#"}, {"#  #"}, 2, 0, 2, 1},
      {"past the mask's last row", {"ab", "c"}, {"##"}, 2, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string picture;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      picture += (i ? "\n" : "") + c.lines[i];
    }
    const CellGrid grid = Compare(picture, Mask(c.mask));
    EXPECT_EQ(grid.ink_cells, c.ink);
    EXPECT_EQ(grid.missing, c.missing);
    EXPECT_EQ(grid.extra, c.extra);
    EXPECT_EQ(grid.differing, c.missing + c.extra);
    EXPECT_EQ(grid.mask_rows, c.mask_rows);
    EXPECT_DOUBLE_EQ(grid.OffInk(), static_cast<double>(c.missing + c.extra) /
                                        static_cast<double>(c.ink));
    const std::string figures = CellFigures(grid);
    EXPECT_EQ(figures.substr(0, figures.find(" (")),
              std::to_string(c.missing + c.extra) +
                  " cells differ: " + std::to_string(c.missing) + " of its " +
                  std::to_string(c.ink) + " ink cells left blank, " +
                  std::to_string(c.extra) + " blank cells inked");
  }
  // Half a ring's ink blank is half its ink, where the box's 24 cells
  // would have made it a third.
  const CellGrid ring =
      Compare("abcdef\ng    h", Mask({"######", "#    #", "#    #", "######"}));
  EXPECT_NE(CellFigures(ring).find("(50.00% of its ink)"), std::string::npos)
      << CellFigures(ring);
}

// The text marks and the image marks are exactly the cells counted.
TEST(Compare, MarksAreTheCellsCounted) {
  const std::string picture = "abc\n x\n\nz";
  const CellGrid grid = Compare(picture, Mask({"###", "#  ", "  #"}));
  const std::string marked = MarkDifferences(picture, grid);
  EXPECT_EQ(std::count_if(marked.begin(), marked.end(),
                          [](char c) { return c == '+' || c == '-'; }),
            grid.differing);
  const std::string svg = PictureSvg(picture, &grid);
  size_t rects = 0;
  for (size_t at = svg.find("<rect x="); at != std::string::npos;
       at = svg.find("<rect x=", at + 1)) {
    ++rects;
  }
  EXPECT_EQ(static_cast<long>(rects), grid.differing);
}

// An image with blank margins: its mask has blank rows above the ink, which
// make drops before pouring. The comparison drops them too, so the marks
// stand under the picture instead of the rows above it.
TEST(CompareWithInput, DropsTheBlankRowsThatMakeDrops) {
  Image image;
  image.width = 8;
  image.height = 8;
  image.pixels.assign(64, 255);
  for (int y = 4; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      image.pixels[static_cast<size_t>(y) * 8 + x] = 0;
  }
  const MaskInput input = ImageMaskInput(image, "margin.pgm");
  Settings settings;
  ASSERT_FALSE(Set(settings, OptionId::kWidth, "8"));
  ASSERT_FALSE(Set(settings, OptionId::kAspect, "1"));
  Result<CellGrid> grid = CompareWithInput(
      "########\n########\n########\n########", input, settings);
  ASSERT_TRUE(grid) << grid.error().ToString();
  EXPECT_EQ(grid->rows, 4);
  EXPECT_EQ(grid->differing, 0);
  EXPECT_EQ(grid->mask_cells, 32);
}

}  // namespace
}  // namespace pictor

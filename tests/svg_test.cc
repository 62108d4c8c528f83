// Pictures as images: each character on its cell, the differing cells
// marked, and the README's images what the tool draws.
#include "pictor/svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "make/compare.h"
#include "image/mask.h"
#include "test_support.h"

namespace pictor {
namespace {

struct Placed {
  std::string x, y, text;
};

std::vector<Placed> TextsOf(const std::string& svg) {
  std::vector<Placed> texts;
  const std::regex text(
      "<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end;
       ++it) {
    texts.push_back({(*it)[1], (*it)[2], (*it)[3]});
  }
  return texts;
}

TEST(PictureSvg, EachStretchOfCharactersStandsAtItsColumn) {
  // Columns are 8.4 px from an 8 px margin; lines 16.8 px, baseline at
  // four fifths.
  const std::string svg = PictureSvg("  ab c\n<&>\n\n   z\n");
  const std::vector<Placed> want = {{"24.8", "21.4", "ab"},
                                    {"50", "21.4", "c"},
                                    {"8", "38.2", "&lt;&amp;&gt;"},
                                    {"33.2", "71.8", "z"}};
  const std::vector<Placed> got = TextsOf(svg);
  ASSERT_EQ(got.size(), want.size()) << svg;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].text, want[i].text) << i;
  }
  // Four lines of at most six columns.
  EXPECT_NE(svg.find("width=\"66.4\" height=\"83.2\""), std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("<rect x="), std::string::npos) << "no mask, no marks";
}

TEST(PictureSvg, MarksEachCellThatDiffersFromTheMaskByKind) {
  const Mask mask({"###", "#  ", "  #"});
  const std::string picture = "abc\n x\n\nz";
  const CellGrid cells = Compare(picture, mask);
  const std::string svg = PictureSvg(picture, &cells);
  const std::regex mark(
      "<rect x=\"[0-9.]+\" y=\"[0-9.]+\" width=\"8.4\" "
      "height=\"16.8\" fill=\"(#[0-9a-f]+)\"/>");
  int extra = 0;
  int missing = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), mark), end; it != end;
       ++it) {
    ((*it)[1] == "#f4b6b6" ? extra : missing) += 1;
  }
  // As MarkDifferences has it: "-+" on row 2, "  -" on row 3, "+" on 4.
  EXPECT_EQ(extra, 2);
  EXPECT_EQ(missing, 2);
  EXPECT_EQ(extra + missing, cells.differing);
}

TEST(PictureSvg, TheReadmesImagesAreWhatRenderDraws) {
  for (const char* digit : {"0", "9"}) {
    SCOPED_TRACE(digit);
    testing::CommandResult drawn =
        testing::Run({testing::BinaryPath("pictor"), "render",
                      testing::SourcePath("portrait.cpp"), "--digit", digit,
                      "--format", "svg"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string committed = testing::ReadFile(
        testing::SourcePath(std::string("docs/") +
                            (digit[0] == '0' ? "first" : "second") + ".svg"));
    EXPECT_EQ(drawn.out, committed)
        << "docs/*.svg are stale: run build/pictor render portrait.cpp "
           "--format svg [--digit 9] -o docs/first.svg (second.svg)";
  }
}

}  // namespace
}  // namespace pictor

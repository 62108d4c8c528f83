// Pictures as images: each character on its cell, the differing cells
// marked, and the README's images what the tool draws; a sheet of masks
// with a group a drawing.
#include "pictor/svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "image/mask.h"
#include "make/compare.h"
#include "test_support.h"

namespace pictor {
namespace {

constexpr size_t npos = std::string::npos;

// One text element as the SVG spells it. The coordinates stay strings, so the tests compare the
// printed rounding too, with no floating-point tolerance.
struct Placed {
  std::string x, y, text;
};

std::vector<Placed> TextsOf(const std::string& svg) {
  std::vector<Placed> texts;
  // The pattern needs a name because sregex_iterator keeps a pointer to it, so it must outlive the
  // loop. Entities are captured undecoded, so expected texts must be written escaped.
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
  // Stops the test on a count mismatch, since the loop below indexes got by want's size.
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
  // Matches only marks exactly one cell in size, so neighbouring marks merged into a wider one
  // would be missed and the counts would fall short.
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
  // Ties the drawn marks to Compare's own count.
  EXPECT_EQ(extra + missing, cells.differing);
}

// The groups of a sheet, each drawing's SVG text.
std::vector<std::string> GroupsOf(const std::string& svg) {
  std::vector<std::string> groups;
  const std::regex group("<g class=\"drawing\"[^>]*>([^]*?)</g>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), group), end; it != end;
       ++it) {
    groups.push_back((*it)[1]);
  }
  return groups;
}

// Each drawing in a group of its own, in order and `across` to a row: its
// ink a rectangle a run of '#', its caption's lines in order, escaped,
// indents kept as places, bytes of no character written as U+FFFD.
TEST(MaskSheetSvg, EachDrawingIsAGroupOfItsRunsAndCaption) {
  const std::vector<SheetSection> sections = {
      {"a <b> & c",
       {{"##  #\n", {"1* first", "  indented"}, true},
        {"     \n", {"2. none"}, false},
        {"#\n#\n", {"3. bad \xff\xc3( \x01 name"}, false}}},
      {"second", {{"#####\n", {"1. last"}, false}}},
  };
  const std::string svg = MaskSheetSvg(sections, 2);
  EXPECT_EQ(svg, MaskSheetSvg(sections, 2));
  const std::vector<std::string> groups = GroupsOf(svg);
  ASSERT_EQ(groups.size(), 4u) << svg;
  // Cells 8 x 16 px from a 6 px padding.
  EXPECT_NE(groups[0].find("<path d=\"M6 6h16v16h-16zM38 6h8v16h-8z\"/>"), npos)
      << groups[0];
  EXPECT_EQ(groups[1].find("<path"), npos) << "no ink, no path";
  EXPECT_NE(groups[2].find("<path d=\"M6 6h8v16h-8zM6 22h8v16h-8z\"/>"), npos)
      << groups[2];
  const std::vector<Placed> first = TextsOf(groups[0]);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].text, "1* first");
  EXPECT_EQ(first[1].text, "indented");
  EXPECT_EQ(first[1].x, "13.2") << "two characters of 6.6 px in";
  EXPECT_EQ(TextsOf(groups[2])[0].text,
            "3. bad \xEF\xBF\xBD\xEF\xBF\xBD( \xEF\xBF\xBD name");
  // The marked one framed in blue, the others not.
  EXPECT_NE(groups[0].find("stroke=\"#2257a8\""), npos);
  EXPECT_EQ(groups[1].find("#2257a8"), npos);
  EXPECT_NE(svg.find(">a &lt;b&gt; &amp; c</text>"), npos);
  // Two to a row: the third starts the next row, the second section below.
  const std::regex place("translate\\(([0-9.]+) ([0-9.]+)\\)");
  std::vector<std::pair<double, double>> at;
  for (std::sregex_iterator it(svg.begin(), svg.end(), place), end; it != end;
       ++it) {
    at.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  ASSERT_EQ(at.size(), 4u);
  EXPECT_EQ(at[0].second, at[1].second);
  EXPECT_LT(at[0].first, at[1].first);
  EXPECT_EQ(at[2].first, at[0].first);
  EXPECT_GT(at[2].second, at[0].second);
  EXPECT_EQ(at[3].first, at[0].first);
  EXPECT_GT(at[3].second, at[2].second);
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

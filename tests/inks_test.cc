// The candidate inks of images: the one marked is make's, each width holds
// where a width below it does not, and the command draws them side by side,
// as text or as an SVG sheet.
#include "pictor/inks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "io/inputs.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::ImageFixture;
using testing::SourcePath;
constexpr size_t npos = std::string::npos;

MakeRequest RequestOf(const std::vector<std::string>& paths,
                      const std::vector<Setting>& given = {}) {
  MakeRequest request;
  request.inputs.clear();
  for (const std::string& path : paths) {
    Result<MaskInput> input = LoadMaskInput(path);
    EXPECT_TRUE(input) << path;
    if (input) request.inputs.push_back(std::move(*input));
  }
  for (const Setting& setting : given) {
    EXPECT_FALSE(Set(request.settings, setting.option, setting.value));
  }
  return request;
}

// The pair that a candidate's make is given: one image twice.
MakeOutcome MakeWith(const std::vector<std::string>& paths,
                     const Settings& settings) {
  MakeRequest request = RequestOf(paths);
  if (request.inputs.size() == 1) request.inputs.push_back(request.inputs[0]);
  request.settings = settings;
  return Make(std::move(request));
}

struct Case {
  const char* name;
  std::vector<std::string> paths;
  std::vector<Setting> given;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"sun alone", {SourcePath("shapes/gallery/sun-moon/sun.png")}, {}},
      {"sun and moon",
       {SourcePath("shapes/gallery/sun-moon/sun.png"),
        SourcePath("shapes/gallery/sun-moon/moon.png")},
       {}},
      {"margins within 60",
       {ImageFixture("margins.png")},
       {{OptionId::kWidth, "60"}}},
      {"light ink alone",
       {SourcePath("shapes/gallery/sun-moon/sun.png")},
       {{OptionId::kInk, "light"}}},
      {"too small to hold", {ImageFixture("shape_rgba.png")}, {}},
  };
  return cases;
}

// One candidate of each image is marked, and a make with it is the make
// that chooses for itself: the same source, where both take one ink.
TEST(ListInks, MarksTheInkThatMakeChooses) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const InksOutcome outcome = ListInks(RequestOf(c.paths, c.given), 28);
    ASSERT_EQ(outcome.images.size(), c.paths.size());
    std::vector<InkRecipe> chosen;
    for (const ImageInks& image : outcome.images) {
      ASSERT_FALSE(image.candidates.empty());
      int marked = 0;
      for (const CandidateInk& ink : image.candidates) {
        if (ink.chosen) chosen.push_back(ink.recipe);
        marked += ink.chosen;
        if (!c.given.empty() && c.given[0].option == OptionId::kInk) {
          EXPECT_EQ(ink.recipe.ink, Ink::kLight) << "--ink keeps its own";
        }
        // At most 28 columns, every row as wide as the first.
        std::istringstream rows(ink.mask);
        std::string first;
        ASSERT_TRUE(std::getline(rows, first));
        EXPECT_TRUE(first.size() > 0 && first.size() <= 28) << first;
        for (std::string row; std::getline(rows, row);) {
          EXPECT_EQ(row.size(), first.size());
        }
      }
      EXPECT_EQ(marked, 1);
    }
    // An ink for each image, the rest of the recipe for both.
    if (chosen.size() == 2 && (chosen[0].fill != chosen[1].fill ||
                               chosen[0].threshold != chosen[1].threshold ||
                               chosen[0].edges != chosen[1].edges)) {
      continue;
    }
    std::vector<Ink> inks;
    for (const InkRecipe& recipe : chosen) inks.push_back(recipe.ink);
    MakeRequest own = RequestOf(c.paths, c.given);
    EXPECT_FALSE(Set(own.settings, OptionId::kFit, "true"));
    EXPECT_FALSE(
        Set(own.settings, OptionId::kWidth, std::to_string(outcome.budget)));
    const Settings with =
        InkSettings(own.settings, chosen[0], outcome.budget, inks);
    const MakeOutcome by_itself = MakeWith(c.paths, own.settings);
    const MakeOutcome given = MakeWith(c.paths, with);
    ASSERT_EQ(by_itself.made.has_value(), given.made.has_value());
    if (by_itself.made) {
      EXPECT_EQ(by_itself.made->source, given.made->source);
    }
  }
}

// A candidate's width holds and the column below it is refused; one that
// holds nowhere within the budget is refused at the budget.
TEST(ListInks, EachWidthIsTheLeastThatHolds) {
  int holding = 0;
  int not_holding = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const InksOutcome outcome = ListInks(RequestOf(c.paths, c.given), 24);
    for (const ImageInks& image : outcome.images) {
      for (const CandidateInk& ink : image.candidates) {
        if (!ink.sized) continue;
        SCOPED_TRACE(std::string(NameOf(ink.recipe.ink)) +
                     (ink.recipe.fill ? " filled" : ""));
        if (!ink.width) {
          ++not_holding;
          EXPECT_FALSE(MakeWith(c.paths, ink.settings).made);
          continue;
        }
        ++holding;
        EXPECT_LE(*ink.width, outcome.budget);
        EXPECT_TRUE(MakeWith(c.paths, ink.settings).made);
        const Settings below = InkSettings(
            ink.settings, ink.recipe, *ink.width - 1, ink.settings.image.inks);
        EXPECT_FALSE(MakeWith(c.paths, below).made) << *ink.width - 1;
      }
    }
  }
  EXPECT_GT(holding, 0);
  EXPECT_GT(not_holding, 0);
}

TEST(ListInks, RefusesWhatIsNotAnImageOrPair) {
  MakeRequest text = RequestOf({SourcePath("shapes/first.txt")});
  InksOutcome outcome = ListInks(std::move(text), 28);
  ASSERT_EQ(outcome.diagnostics.size(), 1u);
  EXPECT_TRUE(testing::Says(outcome.diagnostics[0], MessageId::kInksOfImages));
  EXPECT_TRUE(outcome.images.empty());
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun.png");
  outcome = ListInks(RequestOf({sun, sun, sun}), 28);
  ASSERT_EQ(outcome.diagnostics.size(), 1u);
  EXPECT_TRUE(testing::Says(outcome.diagnostics[0], MessageId::kInksImageCount,
                            {{"count", "3"}}));
}

// The command: as many drawings side by side as the terminal's columns
// allow, each line within them, plain text off a terminal.
TEST(InksCommand, FitsTheColumnsItIsGiven) {
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun.png");
  for (int columns : {30, 80, 160}) {
    SCOPED_TRACE(columns);
    const testing::CommandResult r =
        testing::Run({testing::BinaryPath("pictor"), "inks", sun}, "",
                     {"COLUMNS=" + std::to_string(columns)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    size_t widest = 0;
    for (std::string line; std::getline(lines, line);) {
      // The image's name and each command are one line, to copy whole.
      if (line.rfind(sun, 0) == 0 || line.find("pictor make") != npos) {
        continue;
      }
      EXPECT_LE(line.size(), static_cast<size_t>(columns)) << line;
      widest = std::max(widest, line.size());
    }
    // Drawings of 28 columns, 3 apart.
    EXPECT_GT(widest + 31, static_cast<size_t>(columns) / 31 * 31) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_NE(r.out.find("1* --ink dark"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1* pictor make " + sun + " " + sun +
                         " --ink dark --fit --width "),
              npos);
  }
}

// Of a pair, each candidate's command gives its image that ink and the
// other image the one make chooses for it, one ink where the two agree.
TEST(InksCommand, EachCommandGivesTheOtherImageMakesInk) {
  const std::string dir = SourcePath("shapes/gallery/sun-moon/");
  const std::vector<std::string> paths = {dir + "sun.png", dir + "moon.png"};
  const InksOutcome outcome = ListInks(RequestOf(paths), 28);
  ASSERT_EQ(outcome.images.size(), 2u);
  std::string made_ink[2];
  for (size_t k = 0; k < 2; ++k) {
    for (const CandidateInk& ink : outcome.images[k].candidates) {
      if (ink.chosen) made_ink[k] = NameOf(ink.recipe.ink);
    }
  }
  int lists = 0;
  for (size_t k = 0; k < 2; ++k) {
    for (const CandidateInk& ink : outcome.images[k].candidates) {
      std::string inks[2];
      inks[k] = NameOf(ink.recipe.ink);
      inks[1 - k] = made_ink[1 - k];
      const std::string expected =
          inks[0] == inks[1] ? inks[0] : inks[0] + "," + inks[1];
      EXPECT_EQ(ink.settings.Text(OptionId::kInk), expected);
      lists += inks[0] != inks[1];
    }
  }
  EXPECT_GT(lists, 0) << "sun and moon have candidates of other inks";
  const testing::CommandResult r =
      testing::Run({testing::BinaryPath("pictor"), "inks", paths[0], paths[1]});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(". pictor make " + paths[0] + " " + paths[1] +
                       " --ink " + made_ink[0] + ",light --fit --width "),
            npos)
      << r.out;
}

// Whether `svg` is well-formed XML: xmllint's reading where it is
// installed, else its tags opened and closed in order.
bool WellFormed(const std::string& svg, const std::string& dir) {
  if (testing::FileExists("/usr/bin/xmllint")) {
    const std::string file = dir + "/sheet.svg";
    testing::WriteFile(file, svg);
    const testing::CommandResult r =
        testing::Run({"/usr/bin/xmllint", "--noout", file});
    EXPECT_EQ(r.err, "");
    return r.status == 0;
  }
  std::vector<std::string> open;
  const std::regex tag("<(/?)([a-z]+)[^>]*?(/?)>");
  for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end;
       ++it) {
    if ((*it)[3] == "/") continue;
    if ((*it)[1] == "") {
      open.push_back((*it)[2]);
    } else if (open.empty() || open.back() != (*it)[2]) {
      return false;
    } else {
      open.pop_back();
    }
  }
  return open.empty();
}

// The SVG sheet: a group a candidate, in the listing's order, each caption
// naming its recipe, the share of edges it keeps, where it holds and the
// command that makes it, make's choice marked; the same bytes on every
// run, and to -o as to standard output.
TEST(InksCommand, TheSvgSheetHasAGroupACandidateWithItsCaption) {
  const std::string dir = SourcePath("shapes/gallery/sun-moon/");
  const std::vector<std::string> paths = {dir + "sun.png", dir + "moon.png"};
  const InksOutcome outcome = ListInks(RequestOf(paths), 28);
  const std::vector<std::string> argv = {testing::BinaryPath("pictor"),
                                         "inks",
                                         paths[0],
                                         paths[1],
                                         "--format",
                                         "svg"};
  const testing::CommandResult r = testing::Run(argv);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string temp = testing::MakeTempDir("inks-svg");
  EXPECT_TRUE(WellFormed(r.out, temp));
  EXPECT_EQ(testing::Run(argv).out, r.out) << "the same on every run";
  std::vector<std::string> groups;
  const std::regex group("<g class=\"drawing\"[^>]*>([^]*?)</g>");
  for (std::sregex_iterator it(r.out.begin(), r.out.end(), group), end;
       it != end; ++it) {
    groups.push_back((*it)[1]);
  }
  const std::regex text(">([^<]*)</text>");
  size_t g = 0;
  for (const ImageInks& image : outcome.images) {
    EXPECT_NE(r.out.find(">" + image.name + ": " +
                         std::to_string(image.candidates.size()) +
                         " candidate inks, the best first</text>"),
              npos);
    for (size_t i = 0; i < image.candidates.size(); ++i, ++g) {
      ASSERT_LT(g, groups.size());
      const CandidateInk& ink = image.candidates[i];
      std::string caption;
      for (std::sregex_iterator it(groups[g].begin(), groups[g].end(), text),
           end;
           it != end; ++it) {
        caption += std::string((*it)[1]) + " ";
      }
      SCOPED_TRACE(caption);
      EXPECT_EQ(
          caption.rfind(std::to_string(i + 1) + (ink.chosen ? "* " : ". ") +
                            "--ink " + std::string(NameOf(ink.recipe.ink)),
                        0),
          0u);
      EXPECT_NE(caption.find("keeps " +
                             std::to_string(std::lround(100 * ink.edges_kept)) +
                             "% of its edges"),
                npos);
      EXPECT_EQ(groups[g].find("#2257a8") != npos, ink.chosen);
      if (ink.width) {
        EXPECT_NE(
            caption.find("holds at --width " + std::to_string(*ink.width)),
            npos);
        EXPECT_NE(caption.find("pictor make " + paths[0]), npos);
        EXPECT_NE(caption.find("--fit --width " + std::to_string(*ink.width)),
                  npos);
      } else {
        EXPECT_EQ(caption.find("pictor make"), npos);
      }
    }
  }
  EXPECT_EQ(g, groups.size());
  // To a file: the same sheet, its commands naming no output of theirs.
  const std::string file = temp + "/inks.svg";
  std::vector<std::string> to_file = argv;
  to_file.insert(to_file.end(), {"-o", file});
  ASSERT_EQ(testing::Run(to_file).status, 0);
  EXPECT_EQ(testing::ReadFile(file), r.out);
  // Nor over an image it reads.
  to_file.back() = paths[1];
  const testing::CommandResult clash = testing::Run(to_file);
  EXPECT_EQ(clash.status, 2) << clash.err;
  EXPECT_NE(clash.err.find("moon.png"), npos) << clash.err;
}

// The text, too, goes to -o: drawn in '#' there, as off a terminal.
TEST(InksCommand, TheTextGoesToTheOutputAsToStandardOutput) {
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun.png");
  const std::string file = testing::MakeTempDir("inks-text") + "/inks.txt";
  const testing::CommandResult out =
      testing::Run({testing::BinaryPath("pictor"), "inks", sun});
  ASSERT_EQ(out.status, 0) << out.err;
  ASSERT_EQ(
      testing::Run({testing::BinaryPath("pictor"), "inks", sun, "-o", file})
          .status,
      0);
  EXPECT_EQ(testing::ReadFile(file), out.out);
}

TEST(InksCommand, UsageErrorsSayWhatItTakes) {
  struct Usage {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Usage> usages = {
      {{"inks"}, "IMAGE is required"},
      {{"inks", SourcePath("shapes/first.txt")}, "inks are of images"},
      {{"inks", SourcePath("portrait.cpp")}, "inks are of images"},
      {{"inks", SourcePath("shapes/gallery/sun-moon/sun.png"), "--format",
        "png"},
       "--format"},
  };
  for (const Usage& usage : usages) {
    std::vector<std::string> argv = {testing::BinaryPath("pictor")};
    argv.insert(argv.end(), usage.args.begin(), usage.args.end());
    const testing::CommandResult r = testing::Run(argv);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(usage.says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace pictor

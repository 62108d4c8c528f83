// The candidate inks of images: the one marked is make's, each width holds
// where a width below it does not, and the command draws them side by side.
#include "pictor/inks.h"

#include <gtest/gtest.h>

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

TEST(InksCommand, UsageErrorsSayWhatItTakes) {
  struct Usage {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Usage> usages = {
      {{"inks"}, "IMAGE is required"},
      {{"inks", SourcePath("shapes/first.txt")}, "inks are of images"},
      {{"inks", SourcePath("portrait.cpp")}, "inks are of images"},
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

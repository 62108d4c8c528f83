// What a source prints without a compiler, and a picture marked against its
// mask.
#include <gtest/gtest.h>

#include "make/compare.h"
#include "image/mask.h"
#include "pictor/check.h"
#include "pictor/print.h"
#include "test_support.h"

namespace pictor {
namespace {

TEST(PrintOf, PortraitPrintsItselfAtEightAndItsPartnerAtNine) {
  const std::string portrait =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  Printed first = PrintOf(portrait, "portrait.cpp", '8');
  ASSERT_TRUE(first.ok()) << first.problems.front().ToString();
  EXPECT_EQ(first.output, portrait);
  Printed second = PrintOf(portrait, "portrait.cpp", '9');
  ASSERT_TRUE(second.ok());
  EXPECT_NE(second.output, portrait);
  // The partner prints the portrait at any digit but 9.
  Printed back = PrintOf(second.output, "second.cpp", '0');
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.output, portrait);
}

TEST(PrintOf, RefusesDigitsOutsideZeroToNine) {
  const std::string portrait =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  for (char digit : {'a', '/', ':', ' ', '\0'}) {
    Printed printed = PrintOf(portrait, "portrait.cpp", digit);
    ASSERT_EQ(printed.problems.size(), 1u) << int{digit};
    EXPECT_EQ(printed.problems[0].rule, Rule::kUsage);
    EXPECT_EQ(printed.output, "");
  }
}

TEST(PrintOf, SourcesThatCannotRunSayWhy) {
  struct Case {
    std::string text;
    Rule rule;
  };
  const Case cases[] = {
      {"", Rule::kLayout},
      {"/* unterminated", Rule::kLex},
      {"/**/\n#define/**/C(c)/**/char*o=(char*)#c;c\nC(int x;)\n",
       Rule::kLayout},
  };
  for (const Case& c : cases) {
    Printed printed = PrintOf(c.text, "x.cpp", '0');
    ASSERT_FALSE(printed.ok()) << testing::Visible(c.text);
    EXPECT_EQ(printed.problems.front().rule, c.rule)
        << printed.problems.front().ToString();
  }
}

// A source that runs but that check refuses prints nothing: PrintOf and
// FramesOf give check's violations, as the command line and the page show
// them. Each edit below still prints a picture when built.
TEST(PrintOf, WhatCheckRefusesPrintsNothing) {
  const std::string portrait =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  struct Case {
    std::string what;
    std::string text;
  };
  std::string trailing = portrait;
  trailing.insert(trailing.rfind(')') + 1, "x");
  std::string tab = portrait;
  tab.replace(tab.find("        "), 8, "\t");
  const Case cases[] = {{"an x after the ')'", trailing}, {"a tab", tab}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Diagnostics refused = Check(c.text, "x.cpp").violations;
    ASSERT_FALSE(refused.empty());
    for (char digit : {'0', '9'}) {
      const Printed printed = PrintOf(c.text, "x.cpp", digit);
      EXPECT_EQ(printed.output, "");
      ASSERT_EQ(printed.problems.size(), refused.size());
      for (size_t k = 0; k < refused.size(); ++k) {
        EXPECT_EQ(printed.problems[k].ToString(), refused[k].ToString());
      }
    }
    const Animation animation = FramesOf(c.text, "x.cpp");
    EXPECT_TRUE(animation.frames.empty());
    ASSERT_EQ(animation.problems.size(), refused.size());
    EXPECT_EQ(animation.problems[0].ToString(), refused[0].ToString());
  }
}

TEST(MarkDifferences, PlusForStrayInkMinusForEmptyMask) {
  const Mask mask({"###", "#  ", "  #"});
  // Row 1 matches; row 2 has ink the mask lacks and leaves one cell empty;
  // row 3 is missing from the picture; a fourth row is outside the mask.
  const std::string picture = "abc\n x\n\nz";
  EXPECT_EQ(MarkDifferences(picture, Compare(picture, mask)),
            "abc\n-+\n  -\n+\n");
}

}  // namespace
}  // namespace pictor

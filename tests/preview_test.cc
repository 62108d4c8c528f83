// What a source prints without a compiler, and a picture marked against its
// mask.
#include <gtest/gtest.h>

#include "make/compare.h"
#include "make/mask.h"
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

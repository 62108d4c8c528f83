// The groups of build digits that choose an animation's frames: read into
// a map, written back, and refused with what to write instead.
#include "pictor/digit_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_support.h"

namespace pictor {
namespace {

// Groups are numbered by their place in the text, not by their digits: in "9-5/4-0" the first
// group holds 5 to 9, so those positions get '0' and positions 0 to 4 get '1'.
TEST(DigitGroups, ReadAsTheMapOfEachDigitsFrame) {
  struct Case {
    std::string text;
    int frames;
    // Indexed by digit; the character there is the digit's frame, counted from 0.
    std::string map;
  };
  const std::vector<Case> cases = {
      {"0-4/5-9", 2, "0000011111"},
      {"0,5/1-4/6-9", 3, "0111102222"},
      {"9-5/4-0", 2, "1111100000"},  // a range either way round
      {" 7 - 9 / 0 , 5 / 1-4,6 ", 3, "1222212000"},
      {"0/1/2/3/4/5/6/7/8/9", 10, "0123456789"},
      {"0-8/9", 2, "0000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<std::string> map = ParseDigitGroups(c.text, c.frames);
    // Stops the whole test, not just this case, since the map is dereferenced below.
    ASSERT_TRUE(map) << map.error().ToString();
    EXPECT_EQ(*map, c.map);
  }
}

// Spacing is not kept: the second map here is also what the spaced text in the test above reads
// as.
TEST(DigitGroups, WrittenBackAsRangesTheyReadAsTheSameMap) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0111102222", "0,5/1-4/6-9"},
      {"1222212000", "7-9/0,5/1-4,6"},
      {"0123456789", "0/1/2/3/4/5/6/7/8/9"},
      {DefaultDigitMap(3), "0-7/8/9"},
  };
  for (const auto& [map, text] : cases) {
    EXPECT_EQ(DigitGroupsText(map), text);
    // One slash stands between neighbouring groups, so "0-7/8/9" has two slashes and three frames.
    const int frames =
        static_cast<int>(std::count(text.begin(), text.end(), '/') + 1);
    Result<std::string> again = ParseDigitGroups(text, frames);
    ASSERT_TRUE(again) << again.error().ToString();
    EXPECT_EQ(*again, map);
  }
}

// The built-in choice: digits up to 10 - n the first frame, one a digit
// after them.
TEST(DigitGroups, TheDefaultIsTheBuiltInChoice) {
  EXPECT_EQ(DefaultDigitMap(2), "0000000001");
  EXPECT_EQ(DefaultDigitMap(3), "0000000012");
  // With n = 10 the first frame keeps only digit 0, so each digit has its own frame.
  EXPECT_EQ(DefaultDigitMap(10), "0123456789");
}

TEST(DigitGroups, RefusedWithWhatToWrite) {
  struct Case {
    std::string text;
    int frames;
    MessageId said;
    // Group numbers in these values count from 1, unlike the frames in a map.
    std::vector<Filled> slots;
  };
  // An empty group still counts as a group: "0-4//5-9" makes three, which matches its frames, so
  // the refusal is for the empty second one. An empty item between commas is refused as an item
  // instead.
  const std::vector<Case> cases = {
      {"0-4/5-9",
       3,
       MessageId::kDigitsGroupCount,
       {{"groups", "2 groups"}, {"frames", "3"}}},
      {"0-9",
       2,
       MessageId::kDigitsGroupCount,
       {{"groups", "1 group"}, {"frames", "2"}}},
      {"0-4//5-9", 3, MessageId::kDigitsEmptyGroup, {{"group", "2"}}},
      {"0-4/", 2, MessageId::kDigitsEmptyGroup, {{"group", "2"}}},
      {"0-5/5-9",
       2,
       MessageId::kDigitInTwoGroups,
       {{"digit", "5"}, {"first", "1"}, {"second", "2"}}},
      {"0-3/5-9", 2, MessageId::kDigitInNoGroup, {{"digit", "4"}}},
      {"0-2/6-9", 2, MessageId::kDigitsInNoGroup, {{"digits", "3, 4 and 5"}}},
      {"0-4/5-10", 2, MessageId::kDigitsItem, {{"item", "5-10"}}},
      {"0-4/a", 2, MessageId::kDigitsItem, {{"item", "a"}}},
      {"0-4/5-", 2, MessageId::kDigitsItem, {{"item", "5-"}}},
      {"0-4/5,,9", 2, MessageId::kDigitsItem, {{"item", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<std::string> map = ParseDigitGroups(c.text, c.frames);
    // The map is printed only if the parse wrongly succeeds, when there is one to dereference.
    ASSERT_FALSE(map) << *map;
    EXPECT_EQ(map.error().rule, Rule::kUsage);
    EXPECT_TRUE(testing::Says(map.error(), c.said, c.slots));
  }
}

}  // namespace
}  // namespace pictor

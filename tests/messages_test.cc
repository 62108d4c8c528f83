// The table of messages: rows raised with their slots' values print as the
// front ends show them, every row's slots are filled when it is raised, the
// options a row names are known, and no text is written twice.
#include "pictor/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pictor/diagnostic.h"
#include "pictor/options.h"

namespace pictor {
namespace {

// A few rows raised with their slots' values, against the whole line that
// each front end prints: options spelled by the front end, but not in a
// violation, which quotes a source.
TEST(MessagesTest, RaisedRowsPrintWordForWord) {
  struct Case {
    Diagnostic raised;
    std::string command_line;
    std::string script;
  };
  const Case cases[] = {
      {Raise<MessageId::kNotInRange>({}, Arg<"option">("width"),
                                     Arg<"value">("0"), Arg<"least">(1),
                                     Arg<"most">(1024)),
       ": error: --width: 0 is not a whole number from 1 to 1024 [usage]",
       ": error: width: 0 is not a whole number from 1 to 1024 [usage]"},
      {Raise<MessageId::kAnimationTooLarge>(
           {"walk.gif"}, Arg<"frames">(3), Arg<"width">(7001),
           Arg<"height">(7001), Arg<"pixels">(147042003),
           Arg<"limit">(100000000), Arg<"fit">(2)),
       "walk.gif: error: animation takes 3 frames of 7001 x 7001 pixels, "
       "147042003 in all; the limit is 100000000 pixels for the frames "
       "together: take at most 2 of them (--frames 1-2, say), or scale the "
       "image down first [image]",
       "walk.gif: error: animation takes 3 frames of 7001 x 7001 pixels, "
       "147042003 in all; the limit is 100000000 pixels for the frames "
       "together: take at most 2 of them (frames 1-2, say), or scale the "
       "image down first [image]"},
      {Raise<MessageId::kCopyCount>({"a.cpp", Within::kFile, 32, 30},
                                    Arg<"shape">("second"), Arg<"copied">(2093),
                                    Arg<"read">(2029), Arg<"breaks">(32),
                                    Arg<"need">(2028)),
       "a.cpp:32:30: error: the second shape's copy codes take 2093 "
       "characters, 2029 net of its 32 in-string breaks; the text and its "
       "')' are 2028 [consumption]",
       "a.cpp:32:30: error: the second shape's copy codes take 2093 "
       "characters, 2029 net of its 32 in-string breaks; the text and its "
       "')' are 2028 [consumption]"},
      {Raise<MessageId::kBodyDiffers>({"a.cpp", Within::kSecondPicture, 3, 7},
                                      Arg<"got">("{fit}"), Arg<"want">("x")),
       "a.cpp:1:1: error: in the second-shape picture at 3:7: the body reads "
       "'{fit}' where the program has 'x' [program]",
       "a.cpp:1:1: error: in the second-shape picture at 3:7: the body reads "
       "'{fit}' where the program has 'x' [program]"},
      {Raise<MessageId::kPartnerIsItself>({"a.cpp"}),
       "a.cpp: warning: its partner is itself: both shapes print this same "
       "picture, so a rebuild prints it at every digit",
       "a.cpp: warning: its partner is itself: both shapes print this same "
       "picture, so a rebuild prints it at every digit"},
      {Raise({"walk.gif"}, Say<MessageId::kFramesTaken>(
                               Arg<"count">(12), Arg<"most">(10),
                               Arg<"taken">(10), Arg<"frames">("1, 2 and 12"))),
       "walk.gif: note: the image holds 12 frames, more than an animation's "
       "10: taking 10 evenly spaced, frames 1, 2 and 12 (--frames chooses "
       "others)",
       "walk.gif: note: the image holds 12 frames, more than an animation's "
       "10: taking 10 evenly spaced, frames 1, 2 and 12 (frames chooses "
       "others)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MessageName(c.raised.id));
    EXPECT_EQ(c.raised.ToString(Spelling::kCommandLine), c.command_line);
    EXPECT_EQ(c.raised.ToString(Spelling::kScript), c.script);
  }
  // What the page reads of a usage error: the option it names first.
  const Diagnostic& width = cases[0].raised;
  ASSERT_EQ(width.mentions.size(), 1u);
  EXPECT_EQ(width.mentions[0].option, OptionId::kWidth);
  EXPECT_EQ(width.Slot("value"), "0");
  EXPECT_EQ(width.Slot("colour"), std::nullopt);
}

// The slots of `info`'s text, each once.
std::vector<std::string_view> SlotNames(const MessageInfo& info) {
  std::vector<std::string_view> names;
  ForEachSlot(info.text, [&](std::string_view slot) {
    for (std::string_view name : names) {
      if (name == slot) return;
    }
    names.push_back(slot);
  });
  return names;
}

// Each row raised with a value for each of its slots says them all and
// keeps no slot unfilled; the check that Say makes as it compiles takes
// exactly those slots, and refuses one fewer or one more.
TEST(MessagesTest, EveryRowsSlotsAreFilledWhenRaised) {
  for (const MessageInfo& info : Messages().subspan(1)) {
    SCOPED_TRACE(info.name);
    const std::vector<std::string_view> names = SlotNames(info);
    std::vector<Filled> slots;
    for (std::string_view name : names) {
      slots.push_back({std::string(name), "<" + std::string(name) + ">"});
    }
    const Message said = FillSlots(info.id, slots);
    EXPECT_EQ(said.text.find('$'), std::string::npos) << said.text;
    for (const Filled& f : slots) {
      EXPECT_NE(said.text.find(f.value), std::string::npos) << said.text;
    }
    EXPECT_TRUE(SlotsFit(info.id, names));
    std::vector<std::string_view> more = names;
    more.push_back("unknown");
    EXPECT_FALSE(SlotsFit(info.id, more));
    if (!names.empty()) {
      const std::vector<std::string_view> fewer(names.begin() + 1, names.end());
      EXPECT_FALSE(SlotsFit(info.id, fewer));
      std::vector<std::string_view> twice = names;
      twice.push_back(names[0]);
      EXPECT_FALSE(SlotsFit(info.id, twice));
    }
  }
}

// An option that a row names in braces is one the front ends can spell:
// a name mistyped would be printed as it stands.
TEST(MessagesTest, OptionsThatRowsNameAreKnown) {
  for (const MessageInfo& info : Messages().subspan(1)) {
    if (InfoOf(info.rule).kind == RuleKind::kCheck) continue;
    const std::string_view text = info.text;
    for (size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
      const size_t close = text.find('}', open);
      ASSERT_NE(close, std::string_view::npos) << info.name;
      const std::string_view inside = text.substr(open + 1, close - open - 1);
      if (inside.starts_with('$')) continue;  // the name is a slot's value
      EXPECT_NE(OptionNamed(inside.substr(0, inside.find(' '))), nullptr)
          << info.name << ": {" << inside << "}";
    }
  }
}

// A message is worded once: no two rows hold the same text.
TEST(MessagesTest, EachTextIsOneRow) {
  std::set<std::string_view> texts;
  for (const MessageInfo& info : Messages().subspan(1)) {
    EXPECT_TRUE(texts.insert(info.text).second) << info.name;
  }
}

}  // namespace
}  // namespace pictor

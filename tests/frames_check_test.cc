// Animations without compiling: the model prints each frame that the build
// of a frame would print, and the checker accepts the frames that
// the maker makes and refuses a frame that one edit breaks, or whose
// cycle does not close (Note [frames]).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "make/generator.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/print.h"
#include "program/lexer.h"
#include "test_support.h"

namespace pictor {
namespace {

std::string Listed(const Diagnostics& diagnostics) {
  std::string out;
  for (const Diagnostic& d : diagnostics) out += "  " + d.ToString() + "\n";
  return out.empty() ? "  (none)\n" : out;
}

bool HasRule(const Diagnostics& diagnostics, Rule rule) {
  for (const Diagnostic& d : diagnostics) {
    if (d.rule == rule) return true;
  }
  return false;
}

// Rectangles of about the same area and of widths that differ, so that
// every frame has a picture of its own.
std::vector<Mask> Masks(int n) {
  std::vector<Mask> masks;
  for (int i = 0; i < n; ++i) {
    const int width = 40 + 4 * i;
    masks.push_back(Mask(std::vector<std::string>(
        static_cast<size_t>(2000 / width), std::string(width, '#'))));
  }
  return masks;
}

// The program that make chooses for `n` frames `by`, by digit as
// `digit_map` says when it is given.
ProgramChoice Chosen(FrameChoice by, int n, const std::string& digit_map) {
  return ChooseProgram(by, n,
                       digit_map.empty() ? DefaultDigitMap(n) : digit_map);
}

// The sources of an animation of `n` frames, by digit as `digit_map`
// says when it is given; made once.
const std::vector<std::string>& Animation(FrameChoice by, int n,
                                          const std::string& digit_map = {}) {
  static std::map<std::tuple<FrameChoice, int, std::string>,
                  std::vector<std::string>>
      made;
  std::vector<std::string>& sources = made[{by, n, digit_map}];
  if (sources.empty()) {
    const ProgramChoice choice = Chosen(by, n, digit_map);
    Result<Frames> frames =
        PictureMaker(BuiltInProgram(choice.kind), choice, {}).MakeAll(Masks(n));
    EXPECT_TRUE(frames) << frames.error().ToString();
    if (!frames) return sources;
    for (const PictureReport& frame : frames->frames) {
      sources.push_back(frame.picture + "\n");
    }
  }
  return sources;
}

const char* Name(FrameChoice by) {
  return by == FrameChoice::kByStep ? "by step" : "by digit";
}

// The animations that the model and the checker are tried on: by each
// choice, of a few frames and of many, and by a digit map that shows the
// frames out of the digits' order, the first at 5 and 9 ("5,9/0-4/6-8").
struct Kind {
  FrameChoice by;
  int n;
  std::string digit_map;  // empty: the built-in choice
  std::string groups;     // by digit, as the check report says them
};
const Kind kKindsTried[] = {
    {FrameChoice::kByDigit, 3, "", "0-7/8/9"},
    {FrameChoice::kByDigit, 8, "", "0-2/3/4/5/6/7/8/9"},
    {FrameChoice::kByStep, 3, "", ""},
    {FrameChoice::kByStep, 8, "", ""},
    {FrameChoice::kByDigit, 3, "1111102220", "5,9/0-4/6-8"},
};

std::string Named(const Kind& kind) {
  return std::string(Name(kind.by)) + ", " + std::to_string(kind.n) +
         (kind.digit_map.empty() ? "" : ", map " + kind.digit_map);
}

// The frame that a build at `digit` prints, by the program's rule: by its
// map, or digits 0 to 10 - n the first, each later digit the next frame.
size_t FrameAtDigit(const Kind& kind, char digit) {
  if (!kind.digit_map.empty()) {
    return static_cast<size_t>(kind.digit_map[digit - '0'] - '0');
  }
  const int k = digit - '0' + kind.n - 10;
  return k > 0 ? static_cast<size_t>(k) : 0;
}

TEST(FramesModel, PrintOfGivesTheFrameThatTheProgramChooses) {
  for (const Kind& kind : kKindsTried) {
    SCOPED_TRACE(Named(kind));
    const std::vector<std::string>& frames =
        Animation(kind.by, kind.n, kind.digit_map);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kind.n));
    for (size_t k = 0; k < frames.size(); ++k) {
      for (char digit = '0'; digit <= '9'; ++digit) {
        const Printed printed = PrintOf(frames[k], "frame.cpp", digit);
        ASSERT_TRUE(printed.ok()) << Listed(printed.problems);
        const size_t want = kind.by == FrameChoice::kByStep
                                ? (k + 1) % frames.size()
                                : FrameAtDigit(kind, digit);
        EXPECT_EQ(printed.output, frames[want])
            << "frame " << k << " at digit " << digit;
      }
    }
  }
}

TEST(FramesModel, FramesOfGivesEveryFrameInOrder) {
  for (const Kind& kind : kKindsTried) {
    const FrameChoice by = kind.by;
    SCOPED_TRACE(Named(kind));
    const std::vector<std::string>& frames =
        Animation(by, kind.n, kind.digit_map);
    for (size_t k : {size_t{0}, frames.size() - 1}) {
      const pictor::Animation got = FramesOf(frames[k], "frame.cpp");
      ASSERT_TRUE(got.ok()) << Listed(got.problems);
      ASSERT_EQ(got.frames.size(), frames.size());
      for (size_t i = 0; i < frames.size(); ++i) {
        // By step the cycle starts at the frame given.
        const size_t want =
            by == FrameChoice::kByStep ? (k + i) % frames.size() : i;
        EXPECT_EQ(got.frames[i], frames[want]) << "frame " << i;
        // The pictures in which the checker places a problem: each
        // shape's, whichever frame renders them.
        const Printed shape =
            PictureOfShape(frames[k], "frame.cpp", static_cast<int>(i));
        ASSERT_TRUE(shape.ok()) << Listed(shape.problems);
        EXPECT_EQ(shape.output, frames[i]) << "shape " << i;
      }
    }
  }
  const std::string portrait =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  const pictor::Animation pair = FramesOf(portrait, "portrait.cpp");
  ASSERT_TRUE(pair.ok()) << Listed(pair.problems);
  ASSERT_EQ(pair.frames.size(), 2u);
  EXPECT_EQ(pair.frames[0], portrait);
  EXPECT_EQ(pair.frames[1], PrintOf(portrait, "portrait.cpp", '9').output);
}

TEST(FramesCheck, EveryFrameIsAcceptedWithItsFrames) {
  for (const Kind& kind : kKindsTried) {
    const FrameChoice by = kind.by;
    const int n = kind.n;
    const std::vector<std::string>& frames = Animation(by, n, kind.digit_map);
    for (size_t k = 0; k < frames.size(); ++k) {
      SCOPED_TRACE(Named(kind) + " frames, frame " + std::to_string(k));
      const CheckReport report = Check(frames[k], "frame.cpp");
      EXPECT_TRUE(report.ok()) << Listed(report.violations);
      EXPECT_EQ(report.frames, static_cast<size_t>(n));
      EXPECT_EQ(report.kind, Chosen(by, n, kind.digit_map).kind);
      EXPECT_EQ(report.own_shape, static_cast<int>(k));
      ASSERT_EQ(report.shapes.size(), static_cast<size_t>(n));
      const std::string table = FiguresTable(report);
      EXPECT_NE(table.find("| frames | " + std::to_string(n) + ", "),
                std::string::npos)
          << table;
      EXPECT_EQ(report.digit_groups, kind.groups);
      for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(report.shapes[i].characters + 1, frames[i].size());
      }
    }
  }
}

// The offset and text of the token that follows `before` (comments set
// aside) at its first occurrence in `source`.
std::pair<size_t, std::string> TokenAfter(
    const std::string& source, const std::vector<std::string>& before) {
  const Lexed lexed = Lex(source);
  std::vector<const Token*> tokens;
  for (const Token& t : lexed.tokens) {
    if (t.kind != TokenKind::kComment) tokens.push_back(&t);
  }
  for (size_t i = 0; i + before.size() < tokens.size(); ++i) {
    size_t j = 0;
    while (j < before.size() && tokens[i + j]->Text(source) == before[j]) ++j;
    if (j < before.size()) continue;
    const Token& at = *tokens[i + j];
    return {at.begin, std::string(at.Text(source))};
  }
  ADD_FAILURE() << "no token after the sequence";
  return {0, ""};
}

// `source` with the number after `before` written `value` instead, of as
// many digits, so that no line moves.
std::string WithNumber(const std::string& source,
                       const std::vector<std::string>& before, long value) {
  auto [at, was] = TokenAfter(source, before);
  std::string now = std::to_string(value);
  EXPECT_EQ(now.size(), was.size()) << was << " as " << now;
  std::string edited = source;
  edited.replace(at, was.size(), now);
  return edited;
}

long NumberAfter(const std::string& source,
                 const std::vector<std::string>& before) {
  return std::stol(TokenAfter(source, before).second);
}

// `source` with the first code of its template's shape `k` one more, or
// one less for the largest copy code: a copy code still.
std::string WithShapeCodeChanged(const std::string& source, int k) {
  auto [at, literal] =
      TokenAfter(source, {"w", "*", "t", "=", "(", "w", "*", ")"});
  size_t code = at + 1;
  for (int zeros = 0; zeros < k; ++zeros) {
    code = source.find("\\0", code) + 2;
  }
  while (source[code] == '\n' || source[code] == '"' || source[code] == ' ') {
    ++code;
  }
  std::string edited = source;
  edited[code] =
      static_cast<char>(source[code] == '[' ? '[' - 1 : source[code] + 1);
  return edited;
}

// `source` with the character of its digit map for `digit` written `c`;
// the map's pieces may stand on several lines.
std::string WithMapDigit(const std::string& source, int digit, char c) {
  size_t at = TokenAfter(source, {"<", "10", "?"}).first + 1;
  for (int seen = 0;; ++at) {
    if (source[at] == '[') {
      ADD_FAILURE() << "the map has no digit " << digit;
      return source;
    }
    if (source[at] < '0' || source[at] > '9') continue;
    if (seen++ == digit) break;
  }
  std::string edited = source;
  edited[at] = c;
  return edited;
}

const std::vector<std::string> kFrameDigit = {"(", "d", "=", "("};
const std::vector<std::string> kFrameCount = {"%"};
const std::vector<std::string> kFrameAt = {"for", "(", "q", "[", "-"};
const std::vector<std::string> kDigitBase = {"d", ">"};
const std::vector<std::string> kAfterSqueeze = {"q", "--", ";", "*", "q", "="};

// One edit of the second frame of three, each refused under its rule.
TEST(FramesCheck, AFrameEditedOnceIsRefusedUnderItsRule) {
  using Text = std::string (*)(const std::string&);
  using Slots = std::vector<Filled> (*)(const std::string&);
  struct Case {
    FrameChoice by;
    std::string what;
    Text edit;
    MessageId id;
    Slots slots;  // the values that matter of that violation, from the frame
    std::string digit_map = {};  // by digit: the map, empty for none
  };
  const std::vector<Case> cases = {
      {FrameChoice::kByStep, "the code: *q=41 as *q=42",
       [](const std::string& s) { return WithNumber(s, kAfterSqueeze, 42); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "42"}, {"want", "41"}};
       }},
      {FrameChoice::kByDigit, "the code: *q=41 as *q=42",
       [](const std::string& s) { return WithNumber(s, kAfterSqueeze, 42); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "42"}, {"want", "41"}};
       }},
      {FrameChoice::kByStep, "a code of another frame's shape",
       [](const std::string& s) { return WithShapeCodeChanged(s, 2); },
       MessageId::kCopyCount,
       [](const std::string&) {
         return std::vector<Filled>{{"shape", "third"}};
       }},
      {FrameChoice::kByDigit, "a code of another frame's shape",
       [](const std::string& s) { return WithShapeCodeChanged(s, 0); },
       MessageId::kCopyCount,
       [](const std::string&) {
         return std::vector<Filled>{{"shape", "first"}};
       }},
      {FrameChoice::kByStep, "a code of its own shape",
       [](const std::string& s) { return WithShapeCodeChanged(s, 1); },
       MessageId::kNotSelfAt,
       [](const std::string&) { return std::vector<Filled>{}; }},
      {FrameChoice::kByStep, "the frame digit 1 as 2, another frame's",
       [](const std::string& s) { return WithNumber(s, kFrameDigit, 2); },
       MessageId::kNotSelfAt,
       [](const std::string&) { return std::vector<Filled>{}; }},
      {FrameChoice::kByStep, "the frame digit 1 as 5, of no frame",
       [](const std::string& s) { return WithNumber(s, kFrameDigit, 5); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "5"},
                                    {"want", "a frame from 0 to 2"}};
       }},
      {FrameChoice::kByStep, "the frame count 3 as 4",
       [](const std::string& s) { return WithNumber(s, kFrameCount, 4); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "4"}, {"want", "3"}};
       }},
      {FrameChoice::kByStep, "the digit's distance one less",
       [](const std::string& s) {
         return WithNumber(s, kFrameAt, NumberAfter(s, kFrameAt) - 1);
       },
       MessageId::kBodyDiffers,
       [](const std::string& s) {
         const long at = NumberAfter(s, kFrameAt);
         return std::vector<Filled>{{"got", std::to_string(at - 1)},
                                    {"want", std::to_string(at)}};
       }},
      {FrameChoice::kByDigit, "the digit base 55 as 54",
       [](const std::string& s) { return WithNumber(s, kDigitBase, 54); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "54"}, {"want", "55"}};
       }},
      {FrameChoice::kByDigit, "the digit base 55 as 56",
       [](const std::string& s) { return WithNumber(s, kDigitBase, 56); },
       MessageId::kBodyDiffers,
       [](const std::string&) {
         return std::vector<Filled>{{"got", "56"}, {"want", "55"}};
       }},
      // Groups 0-4/5/6-9. The edited frame, the second, is alone at 5: as
      // 0 there, its map shows it nowhere, where the others show it at 5.
      {FrameChoice::kByDigit, "the map's frame at digit 5, its own, as 0",
       [](const std::string& s) { return WithMapDigit(s, 5, '0'); },
       MessageId::kMapFrameUnshown,
       [](const std::string&) {
         return std::vector<Filled>{
             {"map", "0000002222"}, {"frame", "2"}, {"code", "1"}};
       },
       "0000012222"},
      {FrameChoice::kByDigit, "the map's frame at digit 9 as 3, of no frame",
       [](const std::string& s) { return WithMapDigit(s, 9, '3'); },
       MessageId::kMapNoFrame,
       [](const std::string&) {
         return std::vector<Filled>{{"map", "0000012223"},
                                    {"digit", "9"},
                                    {"shown", "3"},
                                    {"shapes", "3"}};
       },
       "0000012222"},
      {FrameChoice::kByDigit, "the map's frame at digit 0 as a colon",
       [](const std::string& s) { return WithMapDigit(s, 0, ':'); },
       MessageId::kMapNoFrame,
       [](const std::string&) {
         return std::vector<Filled>{{"digit", "0"}, {"shown", ":"}};
       },
       "0000012222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.by)) + ": " + c.what);
    const std::vector<std::string>& frames = Animation(c.by, 3, c.digit_map);
    ASSERT_EQ(frames.size(), 3u);
    const std::string edited = c.edit(frames[1]);
    ASSERT_NE(edited, frames[1]);
    const CheckReport report = Check(edited, "frame.cpp");
    EXPECT_FALSE(report.ok());
    const std::vector<Filled> slots = c.slots(frames[1]);
    bool found = false;
    for (const Diagnostic& d : report.violations) {
      found = found || (d.location.within == Within::kFile &&
                        static_cast<bool>(testing::Says(d, c.id, slots)));
    }
    EXPECT_TRUE(found) << MessageName(c.id) << "\n"
                       << Listed(report.violations);
  }
}

// The frame count one less in the first frame of three by step: the file
// prints the second frame, but the second prints the first again and the
// third the second, so the cycle never comes back. Each is told in its
// own frame's picture.
TEST(FramesCheck, ACycleThatDoesNotCloseIsRefusedInTheFramesThatBreakIt) {
  const std::vector<std::string>& frames = Animation(FrameChoice::kByStep, 3);
  ASSERT_EQ(frames.size(), 3u);
  const std::string edited = WithNumber(frames[0], kFrameCount, 2);
  const CheckReport report = Check(edited, "frame.cpp");
  EXPECT_FALSE(report.ok());
  std::vector<int> broken;
  for (const Diagnostic& d : report.violations) {
    if (d.rule != Rule::kFixedPoint) continue;
    EXPECT_NE(d.location.within, Within::kFile) << d.ToString();
    broken.push_back(d.location.frame);
    const std::string ordinal = d.location.frame == 1 ? "second" : "third";
    EXPECT_NE(d.ToString().find("in the " + ordinal + "-shape picture at "),
              std::string::npos)
        << d.ToString();
  }
  EXPECT_EQ(broken, (std::vector<int>{1, 2})) << Listed(report.violations);
  // Its frames are not shown: FramesOf refuses it as check does.
  const std::string off_cycle = WithNumber(frames[1], kFrameDigit, 2);
  const pictor::Animation cycle = FramesOf(off_cycle, "frame.cpp");
  EXPECT_TRUE(cycle.frames.empty());
  EXPECT_EQ(Listed(cycle.problems),
            Listed(Check(off_cycle, "frame.cpp").violations));
  EXPECT_FALSE(cycle.ok());
}

// A program given is the one that the file must be a source of; the
// built-in program stands for all three.
TEST(FramesCheck, TheProgramGivenIsTheOneTheFileMustBe) {
  const std::string step = Animation(FrameChoice::kByStep, 3)[0];
  const std::string digit = Animation(FrameChoice::kByDigit, 3)[0];
  const std::string portrait =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  const ProgramText& by_step = BuiltInProgram(ProgramKind::kByStep);
  EXPECT_TRUE(Check(step, "frame.cpp", by_step).ok());
  EXPECT_TRUE(Check(step, "frame.cpp", DefaultProgram()).ok());
  for (const std::string* other : {&digit, &portrait}) {
    const CheckReport report = Check(*other, "frame.cpp", by_step);
    EXPECT_TRUE(HasRule(report.violations, Rule::kProgram))
        << Listed(report.violations);
  }
  EXPECT_FALSE(UnmodeledProgram(by_step, "frames_step.txt"));
  EXPECT_FALSE(
      UnmodeledProgram(BuiltInProgram(ProgramKind::kByDigit), "frames.txt"));
  // Either program by digit stands for the other: both choose by digit.
  const std::string mapped =
      Animation(FrameChoice::kByDigit, 3, "1111102220")[0];
  const ProgramText& by_map = BuiltInProgram(ProgramKind::kByDigitMap);
  EXPECT_FALSE(UnmodeledProgram(by_map, "frames_map.txt"));
  for (const ProgramText* program :
       {&by_map, &BuiltInProgram(ProgramKind::kByDigit), &DefaultProgram()}) {
    EXPECT_TRUE(Check(mapped, "frame.cpp", *program).ok());
    EXPECT_TRUE(Check(digit, "frame.cpp", *program).ok());
  }
  for (const std::string* other : {&step, &portrait}) {
    const CheckReport report = Check(*other, "frame.cpp", by_map);
    EXPECT_TRUE(HasRule(report.violations, Rule::kProgram))
        << Listed(report.violations);
  }
  EXPECT_TRUE(
      HasRule(Check(mapped, "frame.cpp", by_step).violations, Rule::kProgram));
}

// Numbers that the program cannot run with are refused by the model
// before any run.
TEST(FramesModel, NumbersOutOfRangeAreRefused) {
  const std::string digit = Animation(FrameChoice::kByDigit, 3)[0];
  const std::string step = Animation(FrameChoice::kByStep, 3)[0];
  for (const std::string& text :
       {WithNumber(digit, kDigitBase, 47), WithNumber(step, kFrameCount, 1)}) {
    const Printed printed = PrintOf(text, "frame.cpp", '0');
    EXPECT_TRUE(HasRule(printed.problems, Rule::kProgram))
        << Listed(printed.problems);
    EXPECT_TRUE(HasRule(Check(text, "frame.cpp").violations, Rule::kProgram));
  }
}

}  // namespace
}  // namespace pictor

// Animations end to end: the frames that the maker makes, built for real,
// print the frame that their program chooses (Note [frames]).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "make/generator.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/print.h"
#include "program/squeeze.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BuildProgram;
using testing::CommandResult;
using testing::Compiler;
using testing::Compilers;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;
using testing::WriteFile;

// The frames of `masks` in the program `choice`, by the maker that the
// sizer makes them with.
Result<Frames> MadeFrames(const std::vector<Mask>& masks,
                          const ProgramChoice& choice) {
  return PictureMaker(BuiltInProgram(choice.kind), choice, {}).MakeAll(masks);
}

Mask Filled(int width, int height) {
  return Mask(std::vector<std::string>(height, std::string(width, '#')));
}

// Three rectangles, each picture of its own size.
std::vector<Mask> ThreeMasks() {
  return {Filled(44, 30), Filled(56, 24), Filled(70, 19)};
}

// The program that make chooses for `count` frames `by`, by digit as the
// groups `digits` say (the built-in choice where there are none).
ProgramChoice Chosen(FrameChoice by, size_t count, const std::string& digits) {
  const int n = static_cast<int>(count);
  if (digits.empty()) return ChooseProgram(by, n, DefaultDigitMap(n));
  Result<std::string> map = ParseDigitGroups(digits, n);
  EXPECT_TRUE(map) << map.error().ToString();
  return ChooseProgram(by, n, map ? *map : DefaultDigitMap(n));
}

// The frames' sources, which must all differ for a test to tell them apart.
std::vector<std::string> Sources(const std::vector<Mask>& masks,
                                 const ProgramChoice& choice) {
  Result<Frames> made = MadeFrames(masks, choice);
  EXPECT_TRUE(made) << made.error().ToString();
  if (!made) return {};
  std::vector<std::string> sources;
  for (const PictureReport& frame : made->frames) {
    sources.push_back(frame.picture + "\n");
  }
  EXPECT_EQ(made->source, sources[0]);
  for (size_t i = 0; i < sources.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(sources[i], sources[j]);
  }
  return sources;
}

// Builds `source` at `digit` with `std` and returns what it prints; checks
// that it builds without a warning and fails when its output cannot be
// written.
std::string BuildAndRun(const Compiler& compiler, const std::string& source,
                        char digit, const std::string& std,
                        const std::string& tag) {
  std::string dir = MakeTempDir("frames_" + tag);
  WriteFile(dir + "/frame.cpp", source);
  CommandResult built = BuildProgram(
      compiler, dir + "/frame.cpp", dir + "/frame", digit,
      {"-std=" + std, "-Wall", "-Wextra", "-Wpedantic", "-Werror"});
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(testing::Run({dir + "/frame"}, "/dev/full").status, 1);
  CommandResult ran = testing::Run({dir + "/frame"});
  EXPECT_EQ(ran.status, 0);
  return ran.out;
}

// `count` rectangles, each of its own size, large enough for the program
// and the codes of all of them.
std::vector<Mask> ManyMasks(size_t count) {
  std::vector<Mask> masks;
  for (size_t k = 0; k < count; ++k) {
    masks.push_back(
        Filled(64 + 3 * static_cast<int>(k), 44 - static_cast<int>(k)));
  }
  return masks;
}

struct ManyCase {
  FrameChoice by;
  size_t count;
  std::string digits = {};  // by digit: the groups; empty for the default
};

void PrintTo(const ManyCase& c, std::ostream* os) {
  *os << (c.by == FrameChoice::kByStep ? "by step, " : "by digit, ") << c.count
      << " frames" << (c.digits.empty() ? "" : ", digits " + c.digits);
}

class ManyFrames : public ::testing::TestWithParam<ManyCase> {};

// Built with each compiler at build digits and standards that change from
// one build to the next, so that what a frame prints depends on neither:
// by step, each frame built from what the last one printed prints the next,
// three times round the cycle; by digit, each frame built at each digit
// prints the frame that digit chooses (digits up to 10 - n the first, one
// frame a digit after them; or as the digits' groups say, in the program's
// digit map). The checker takes the first frame for the whole cycle.
TEST_P(ManyFrames, BuiltPrintWhatTheirProgramChooses) {
  const ManyCase& c = GetParam();
  const bool step = c.by == FrameChoice::kByStep;
  const int n = static_cast<int>(c.count);
  const ProgramChoice choice = Chosen(c.by, c.count, c.digits);
  const std::string map = choice.kind == ProgramKind::kByDigitMap
                              ? choice.digit_map
                              : DefaultDigitMap(n);
  const std::vector<std::string> frames = Sources(ManyMasks(c.count), choice);
  ASSERT_EQ(frames.size(), c.count);
  const CheckReport report = Check(
      frames[0], "frame.cpp",
      BuiltInProgram(step ? ProgramKind::kByStep : ProgramKind::kByDigit));
  EXPECT_TRUE(report.ok());
  for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  EXPECT_EQ(report.frames, c.count);
  // A map of the digits is written as such, and only then.
  EXPECT_EQ(
      Squeeze(frames[0]).find("?\"" + map + "\"[d-48]") != std::string::npos,
      !c.digits.empty());
  const std::string tag = std::string(step ? "step" : "digit") +
                          std::to_string(c.count) +
                          (c.digits.empty() ? "" : "map");
  for (const Compiler& compiler : Compilers()) {
    if (step) {
      std::string source = frames[0];
      for (size_t run = 0; run < 3 * c.count; ++run) {
        source = BuildAndRun(compiler, source, run % 2 ? '9' : '0',
                             run % 3 ? "c++98" : "c++2b",
                             compiler.name + tag + std::to_string(run));
        ASSERT_EQ(source, frames[(run + 1) % c.count]) << "run " << run;
      }
      continue;
    }
    for (size_t k = 0; k < c.count; ++k) {
      for (char digit = '0'; digit <= '9'; ++digit) {
        const int chosen = map[static_cast<size_t>(digit - '0')] - '0';
        EXPECT_EQ(BuildAndRun(compiler, frames[k], digit,
                              digit % 2 ? "c++98" : "c++2b",
                              compiler.name + tag + std::to_string(k) +
                                  std::string(1, digit)),
                  frames[static_cast<size_t>(chosen)])
            << compiler.name << " frame " << k << " digit " << digit;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ManyFrames,
    ::testing::Values(ManyCase{FrameChoice::kByStep, 3},
                      ManyCase{FrameChoice::kByDigit, 3},
                      ManyCase{FrameChoice::kByStep, 8},
                      ManyCase{FrameChoice::kByDigit, 8},
                      ManyCase{FrameChoice::kByDigit, 10},
                      ManyCase{FrameChoice::kByDigit, 3, "6-9/0,5/1-4"},
                      ManyCase{FrameChoice::kByDigit, 2, "5-9/0-4"}));

// True when `compiler` links a program with the address and undefined
// behaviour sanitizers: clang's runtime is a package of its own.
bool Sanitizes(const Compiler& compiler) {
  const std::string dir = MakeTempDir("sanitizes_" + compiler.name);
  WriteFile(dir + "/empty.cpp", "int main() { return 0; }\n");
  return BuildProgram(compiler, dir + "/empty.cpp", dir + "/empty", '0',
                      {"-fsanitize=address,undefined"})
             .status == 0;
}

struct UnknownTimeCase {
  const char* kind;
  FrameChoice by;
  size_t count;
  std::string digits;  // by a map of the digits: the groups
  // The frame that frame k prints with the time unknown.
  size_t (*shown)(size_t k, size_t count);
};

// A compiler that does not know the time gives "??:??:??", so that
// `__TIME__[7]` is '?' (63, past the digits): a small picture of each
// program, every frame built so under the sanitizers, runs clean and prints
// what PrintOf says a build at '?' prints, which is the frame that Note
// [frames] says: the pair its second picture (63 / 57 is 1), by digit and
// by a map the first, by step the next whatever the time.
TEST(Frames, EachProgramIsDefinedWithTheTimeUnknown) {
  const UnknownTimeCase cases[] = {
      {"pair", FrameChoice::kByDigit, 2, "",
       [](size_t, size_t) -> size_t { return 1; }},
      {"by digit", FrameChoice::kByDigit, 3, "",
       [](size_t, size_t) -> size_t { return 0; }},
      {"by step", FrameChoice::kByStep, 3, "",
       [](size_t k, size_t n) { return (k + 1) % n; }},
      {"by a map", FrameChoice::kByDigit, 3, "0,5/1-4/6-9",
       [](size_t, size_t) -> size_t { return 0; }},
  };
  std::vector<Compiler> compilers;
  for (const Compiler& compiler : Compilers()) {
    if (Sanitizes(compiler)) compilers.push_back(compiler);
  }
  ASSERT_FALSE(compilers.empty()) << "no compiler links the sanitizers";
  for (const UnknownTimeCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<std::string> frames =
        Sources(ManyMasks(c.count), Chosen(c.by, c.count, c.digits));
    ASSERT_EQ(frames.size(), c.count);
    for (size_t k = 0; k < c.count; ++k) {
      const Printed model = PrintOf(frames[k], "frame.cpp", '?');
      ASSERT_TRUE(model.ok()) << model.problems.front().ToString();
      EXPECT_EQ(model.output, frames[c.shown(k, c.count)]) << "frame " << k;
      for (const Compiler& compiler : compilers) {
        SCOPED_TRACE(compiler.name + " frame " + std::to_string(k));
        const std::string dir = MakeTempDir("unknown_time");
        WriteFile(dir + "/frame.cpp", frames[k]);
        const CommandResult built = BuildProgram(
            compiler, dir + "/frame.cpp", dir + "/frame", '?',
            {k % 2 ? "-std=c++98" : "-std=c++2b", "-O1", "-g", "-Wall",
             "-Wextra", "-Wpedantic", "-Werror", "-fno-omit-frame-pointer",
             "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
        ASSERT_EQ(built.status, 0) << built.err;
        const CommandResult ran = testing::Run({dir + "/frame"});
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.err, "") << "a sanitizer reported";
        EXPECT_EQ(ran.out, model.output);
      }
    }
  }
}

TEST(Frames, TwoFramesByDigitAreThePortrait) {
  std::vector<Mask> masks;
  for (const char* path : {"shapes/first.txt", "shapes/second.txt"}) {
    Result<Mask> mask = ParseMask(ReadFile(SourcePath(path)), path);
    ASSERT_TRUE(mask) << mask.error().ToString();
    masks.push_back(*mask);
  }
  Result<Frames> made = MadeFrames(masks, Chosen(FrameChoice::kByDigit, 2, ""));
  ASSERT_TRUE(made) << made.error().ToString();
  EXPECT_EQ(made->source, ReadFile(SourcePath("portrait.cpp")));
}

// The groups of the built-in choice write what the built-in choice writes.
TEST(Frames, TheDefaultDigitsAreTheBuiltInChoice) {
  const std::vector<Mask> masks = ManyMasks(3);
  Result<Frames> chosen =
      MadeFrames(masks, Chosen(FrameChoice::kByDigit, 3, "0-7/8/9"));
  Result<Frames> built_in =
      MadeFrames(masks, ProgramChoice{ProgramKind::kByDigit, {}});
  ASSERT_TRUE(chosen && built_in);
  EXPECT_EQ(chosen->source, built_in->source);
  EXPECT_EQ(Squeeze(chosen->source).find("[d-48]"), std::string::npos);
}

TEST(Frames, TwoToTenFramesOnly) {
  for (size_t count : {0u, 1u, 11u}) {
    for (ProgramKind kind : {ProgramKind::kByDigit, ProgramKind::kByStep}) {
      Result<Frames> made = MadeFrames(std::vector<Mask>(count, Filled(80, 40)),
                                       ProgramChoice{kind, {}});
      ASSERT_FALSE(made) << count;
      EXPECT_TRUE(testing::Says(
          made.error(), MessageId::kAnimationFrameCount,
          {{"range", "2 to 10 frames"}, {"count", std::to_string(count)}}));
    }
  }
}

// A mask too small for the program and all the shapes is named by its frame.
TEST(Frames, TheFrameTooSmallIsNamed) {
  std::vector<Mask> masks = ThreeMasks();
  masks[1] = Filled(20, 10);
  Result<Frames> made =
      MadeFrames(masks, ProgramChoice{ProgramKind::kByStep, {}});
  ASSERT_FALSE(made);
  EXPECT_TRUE(testing::Says(made.error(), MessageId::kMaskCannotHold,
                            {{"mask", "frame 2's mask"}}));
}

}  // namespace
}  // namespace pictor

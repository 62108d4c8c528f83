// The gallery: each pair's picture is what `pictor make` gives for its
// images, passes the checker and prints itself when built; bad images are
// refused with a clear message and no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "base/lines.h"
#include "pictor/check.h"
#include "pictor/print.h"
#include "pictor/program.h"
#include "program/run.h"
#include "program/source.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BinaryPath;
using testing::CommandResult;
using testing::FileExists;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;

// One gallery entry. The last part of `folder` does double duty: it is the directory's own name
// and the base name of the committed picture, so shapes/gallery/sun-moon holds sun-moon.cpp.
struct Pair {
  std::string folder;
  std::string first;
  std::string second;
  // Passed to the tool word for word, one argument per string, so an option with a value takes two
  // entries: "--width", "97".
  std::vector<std::string> flags;
};

// The order of the images matters: the first gives the committed picture, the second the one that
// a build at digit 9 prints. The last part of each folder needs exactly one hyphen, because the
// naming function of the suite replaces just the first, and std::string::replace throws when find
// gives npos.
const Pair kPairs[] = {
    {"shapes/gallery/sun-moon", "sun.png", "moon.png", {"--fit"}},
    {"shapes/gallery/heart-spade",
     "heart.pgm",
     "spade.pbm",
     {"--fit", "--invert"}},
    // Icons from Debian's adwaita-icon-theme: colour with transparency,
    // where --edges keeps the inner lines, and symbolic silhouettes.
    {"shapes/gallery/trash-full",
     "user-trash.png",
     "user-trash-full.png",
     {"--fit", "--edges"}},
    {"shapes/gallery/lock-star", "lock.png", "star.png", {"--fit"}},
    {"shapes/gallery/keyboard-mouse",
     "keyboard.png",
     "mouse.png",
     {"--fit", "--edges", "--width", "97"}},
    // A colour icon whose symbol the ink chosen keeps, and line art that
    // --fill makes figures of.
    {"shapes/gallery/play-pause", "play.png", "pause.png", {"--fit"}},
    {"shapes/gallery/chicken-frog",
     "chicken.png",
     "frog.png",
     {"--fit", "--fill"}},
    // Photos, which the ink chosen draws in tone.
    {"shapes/gallery/drop-flower",
     "drop.jpg",
     "flower.jpg",
     {"--fit", "--width", "160"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Pair;
// failures then show the images and flags instead of raw bytes.
void PrintTo(const Pair& pair, std::ostream* os) {
  *os << pair.folder << ": " << pair.first << " and " << pair.second;
  for (const std::string& flag : pair.flags) *os << " " << flag;
}

class GalleryPair : public ::testing::TestWithParam<Pair> {};

// A mismatch with the committed file does not end the test, so the checker and the builds still
// run on the fresh picture. A failed make or build does end it, since nothing would be left to
// read or run.
TEST_P(GalleryPair, IsWhatMakeGivesAndPrintsItself) {
  const Pair& pair = GetParam();
  std::string name = pair.folder.substr(pair.folder.rfind('/') + 1);
  std::string dir = MakeTempDir("gallery_" + name);
  std::vector<std::string> argv = {BinaryPath("pictor"),
                                   "make",
                                   SourcePath(pair.folder + "/" + pair.first),
                                   SourcePath(pair.folder + "/" + pair.second),
                                   "-o",
                                   dir + "/" + name + ".cpp"};
  argv.insert(argv.end(), pair.flags.begin(), pair.flags.end());
  CommandResult made = testing::Run(argv);
  ASSERT_EQ(made.status, 0) << made.err;
  // Written under the committed name, which the leading comment names.
  const std::string made_path = dir + "/" + name + ".cpp";
  std::string picture = ReadFile(made_path);
  EXPECT_EQ(picture, ReadFile(SourcePath(pair.folder + "/" + name + ".cpp")))
      << "the committed picture is stale";

  CheckReport report = Check(picture, name + ".cpp");
  for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  Diagnostics ignored;
  // The expected second picture comes from the model, which runs the texts stored in the first
  // picture at digit 9. The compiled program is thus compared with a result in which no compiler
  // had a part.
  std::string second =
      RunProgram(StoredTextsOf(*ReadSourceParts(picture, "", ignored)), '9')
          .output;
  testing::Compiler compiler = testing::Compilers().front();
  // Digit 0 must reproduce the picture itself and digit 9 must give the second one, so two builds
  // cover both outcomes of the choice.
  for (char digit : {'0', '9'}) {
    // Appending the character gives program0 and program9, so the builds do not overwrite each
    // other.
    std::string binary = dir + "/program" + digit;
    CommandResult built = testing::BuildProgram(
        compiler, made_path, binary, digit,
        {"-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror"});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(testing::Run({binary}).out, digit == '9' ? second : picture);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, GalleryPair, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                           std::string name = info.param.folder.substr(
                               info.param.folder.rfind('/') + 1);
                           // GoogleTest takes only letters, digits and underscores in these names:
                           // sun-moon becomes sun_moon.
                           return name.replace(name.find('-'), 1, "_");
                         });

// An animation of the gallery: its images, the options it was made with,
// and the program it is of.
struct Animated {
  std::string folder;
  std::vector<std::string> images;
  std::vector<std::string> flags;
  ProgramKind kind;
};

void PrintTo(const Animated& animated, std::ostream* os) {
  *os << animated.folder << ": " << animated.images.size() << " frames";
}

const Animated kAnimations[] = {
    // Tux walking, by step: each build prints the next step.
    {"shapes/gallery/tux-walk",
     {"walk-0.png", "walk-1.png", "walk-2.png", "walk-3.png", "walk-4.png",
      "walk-5.png", "walk-6.png", "walk-7.png"},
     {"--fit", "--width", "209", "--by", "step"},
     ProgramKind::kByStep},
    // Ten digits, by digit: a build shows the second it was built.
    {"shapes/gallery/clock",
     {"0.png", "1.png", "2.png", "3.png", "4.png", "5.png", "6.png", "7.png",
      "8.png", "9.png"},
     {"--fit", "--width", "246"},
     ProgramKind::kByDigit},
};

// `pictor make ARGS` for the gallery's `folder` writes its committed
// picture, which checks, whose committed SVG (where there is one) is what
// render draws, and which, built at 0 and 9, prints the frame its program
// chooses: the next step, or the digit it was built at (of a pair, the
// second at 9).
void ExpectCommittedAndPlaying(const std::string& folder,
                               const std::vector<std::string>& args,
                               ProgramKind kind, size_t frames) {
  const std::string name = folder.substr(folder.rfind('/') + 1);
  const std::string dir = MakeTempDir("gallery_" + name);
  const std::string made_path = dir + "/" + name + ".cpp";
  std::vector<std::string> argv = {BinaryPath("pictor"), "make"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"-o", made_path});
  CommandResult made = testing::Run(argv);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string picture = ReadFile(made_path);
  EXPECT_EQ(picture, ReadFile(SourcePath(folder + "/" + name + ".cpp")))
      << "the committed picture is stale";
  const CheckReport report =
      Check(picture, name + ".cpp", BuiltInProgram(kind));
  for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  EXPECT_EQ(report.frames, frames);
  const Animation animation = FramesOf(picture, name + ".cpp");
  ASSERT_TRUE(animation.ok());
  ASSERT_EQ(animation.frames.size(), frames);
  const std::string svg = SourcePath(folder + "/" + name + ".svg");
  if (FileExists(svg)) {
    EXPECT_EQ(ReadFile(svg), testing::Run({BinaryPath("pictor"), "render",
                                           made_path, "--format", "svg"})
                                 .out)
        << "the committed SVG is stale";
  }
  testing::Compiler compiler = testing::Compilers().front();
  for (char digit : {'0', '9'}) {
    const std::string binary = dir + "/program" + digit;
    CommandResult built = testing::BuildProgram(
        compiler, made_path, binary, digit,
        {"-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror"});
    ASSERT_EQ(built.status, 0) << built.err;
    const size_t shown = kind == ProgramKind::kByStep ? 1
                         : digit == '9'               ? frames - 1
                                                      : 0;
    EXPECT_EQ(testing::Run({binary}).out, animation.frames[shown])
        << "built at " << digit;
  }
}

class GalleryAnimation : public ::testing::TestWithParam<Animated> {};

// The committed frame is what make gives, the checker takes its whole
// cycle, and built it prints the frame its program chooses: the next step,
// or the digit it was built at.
TEST_P(GalleryAnimation, IsWhatMakeGivesAndPlaysWhenBuilt) {
  const Animated& animated = GetParam();
  std::vector<std::string> args;
  for (const std::string& image : animated.images) {
    args.push_back(SourcePath(animated.folder + "/" + image));
  }
  args.insert(args.end(), animated.flags.begin(), animated.flags.end());
  ExpectCommittedAndPlaying(animated.folder, args, animated.kind,
                            animated.images.size());
}

INSTANTIATE_TEST_SUITE_P(Animations, GalleryAnimation,
                         ::testing::ValuesIn(kAnimations),
                         [](const ::testing::TestParamInfo<Animated>& info) {
                           std::string name = info.param.folder.substr(
                               info.param.folder.rfind('/') + 1);
                           // Replaces every hyphen and also accepts a name without one: tux-walk
                           // becomes tux_walk, and clock stays as it is.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Words set as masks, in the font pinned by its file so that the pictures
// are the same wherever they are made again.
constexpr char kWordsFont[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Worded {
  std::string folder;
  std::vector<std::string> args;  ///< after "make", before "-o"
  ProgramKind kind;
  size_t frames;
};

void PrintTo(const Worded& worded, std::ostream* os) {
  *os << worded.folder << ": " << worded.frames << " pictures";
}

const Worded kWorded[] = {
    {"shapes/gallery/words",
     {"--fit", "--font", kWordsFont, "--text", "pictor", "--text", "C++"},
     ProgramKind::kPair,
     2},
    {"shapes/gallery/countdown",
     {"--fit", "--by", "step", "--font", kWordsFont, "--text", "3", "--text",
      "2", "--text", "1"},
     ProgramKind::kByStep,
     3},
};

class GalleryWords : public ::testing::TestWithParam<Worded> {};

// As for the pairs and the animations: the committed picture is what make
// gives, it checks, and built at 0 and 9 it prints what its program
// chooses.
TEST_P(GalleryWords, IsWhatMakeGivesAndPrintsWhenBuilt) {
  if (!FileExists(kWordsFont)) {
    GTEST_SKIP() << kWordsFont
                 << " is not installed (Debian: fonts-dejavu-core), and the "
                    "gallery's words are set in it";
  }
  const Worded& worded = GetParam();
  ExpectCommittedAndPlaying(worded.folder, worded.args, worded.kind,
                            worded.frames);
}

INSTANTIATE_TEST_SUITE_P(Words, GalleryWords, ::testing::ValuesIn(kWorded),
                         [](const ::testing::TestParamInfo<Worded>& info) {
                           return info.param.folder.substr(
                               info.param.folder.rfind('/') + 1);
                         });

// Only the first image is bad; the second is a good one from the gallery, so a refusal can be put
// down to the first.
TEST(Gallery, BadImagesAreRefusedWithoutOutput) {
  struct Case {
    const char* image;
    const char* message;
  };
  // Each message is a fragment that the error must contain. The entry wrong_magic.png expects a
  // GIF error despite its suffix, so the format has to be judged from the content.
  const Case cases[] = {
      {"tests/data/images/truncated.png", "truncated.png"},
      {"tests/data/images/wrong_magic.png", "corrupt GIF"},
      {"tests/data/images/zero_size.pgm", "zero_size.pgm"},
      {"tests/data/images/huge.png", "huge.png"},
  };
  for (const Case& c : cases) {
    std::string dir = MakeTempDir("bad_image");
    CommandResult made =
        testing::Run({BinaryPath("pictor"), "make", SourcePath(c.image),
                      SourcePath("shapes/gallery/sun-moon/moon.png"), "-o",
                      dir + "/out.cpp"});
    EXPECT_EQ(made.status, 1) << c.image;
    EXPECT_NE(made.err.find(c.message), std::string::npos)
        << c.image << ": " << made.err;
    // The first newline must also be the last character. Empty text would pass here, because npos
    // equals 0 - 1 in size_t, but the fragment check above already fails on it.
    EXPECT_EQ(made.err.find('\n'), made.err.size() - 1)
        << "one line: " << made.err;
    EXPECT_FALSE(FileExists(dir + "/out.cpp")) << c.image;
  }
}

TEST(Gallery, MaskCommandWritesTheMaskThatMakeUses) {
  std::string dir = MakeTempDir("mask_command");
  CommandResult wrote =
      testing::Run({BinaryPath("pictor"), "mask", "--invert", "--width", "40",
                    SourcePath("shapes/gallery/heart-spade/heart.pgm"), "-o",
                    dir + "/heart.txt"});
  ASSERT_EQ(wrote.status, 0) << wrote.err;
  std::string mask = ReadFile(dir + "/heart.txt");
  EXPECT_NE(mask.find('#'), std::string::npos);
  // The longest row stands for the mask's width, since rows in the text may differ in length.
  size_t widest = 0;
  for (const std::string& row : SplitLines(mask)) {
    widest = std::max(widest, row.size());
  }
  EXPECT_LE(widest, 40u);
  // With the limit above, this admits 31 to 40 columns: the mask must keep to --width 40 and yet
  // come near it, so one scaled far too small fails.
  EXPECT_GT(widest, 30u);
}

}  // namespace
}  // namespace pictor

// The generator: it reaches the fixed point for other masks than ours,
// refuses what cannot be stored, and says why with figures.
#include "make/generator.h"

#include <gtest/gtest.h>

#include <string>

#include "pictor/check.h"
#include "program/run.h"
#include "program/source.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::ReadFile;
using testing::SourcePath;

// Reads the program from the source tree, so a change to shapes/program.txt reaches the tests that
// call this without an edit here.
ProgramText Program() {
  Result<ProgramText> program =
      ParseProgram(ReadFile(SourcePath("shapes/program.txt")), "program.txt");
  EXPECT_TRUE(program) << program.error().ToString();
  return *program;
}

// The pictures of the pair `first` and `second` in the built-in program,
// by the maker that the sizer makes them with.
Result<Frames> MadePictures(const Mask& first, const Mask& second,
                            const MakeOptions& options = {}) {
  const ProgramText program = Program();
  return PictureMaker(program, ProgramChoice{}, options)
      .MakeAll({first, second});
}

Mask MaskFile(const std::string& path) {
  Result<Mask> mask = ParseMask(ReadFile(SourcePath(path)), path);
  EXPECT_TRUE(mask) << mask.error().ToString();
  return *mask;
}

// Every cell is ink, so the ink count is width times height: 20 by 5 gives the 100 cells that a
// refusal below quotes.
Mask Filled(int width, int height) {
  return Mask(std::vector<std::string>(height, std::string(width, '#')));
}

// No two ink cells touch along a side, so each run of ink in a row is one cell long. At 80 by 45
// that leaves 1800 ink cells, plenty by count, but all of them isolated, which is what the "too
// detailed" refusal needs.
Mask Checkerboard(int width, int height) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) row += (r + c) % 2 ? ' ' : '#';
    rows.push_back(row);
  }
  return Mask(rows);
}

// Reads the stored texts back out of a finished picture. The source must be one that
// ReadSourceParts accepts, as its result is dereferenced at once.
StoredTexts TextsOf(const std::string& source) {
  Diagnostics ignored;
  return StoredTextsOf(*ReadSourceParts(source, "", ignored));
}

TEST(Generator, AnotherPairOfOtherSizesPrintsItselfWhenBuilt) {
  Mask first = MaskFile("tests/data/masks/ellipse.txt");
  Mask second = MaskFile("tests/data/masks/diamond.txt");
  Result<Frames> made = MadePictures(first, second);
  ASSERT_TRUE(made) << made.error().ToString();
  std::string second_source = made->frames[1].picture + "\n";
  for (const std::string* source : {&made->source, &second_source}) {
    CheckReport report = Check(*source, "made.cpp");
    for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  }
  // The report's second picture is what the model prints for digit 9.
  EXPECT_EQ(RunProgram(TextsOf(made->source), '9').output, second_source);
  EXPECT_EQ(made->frames[0].lines, 38u);  // the ellipse's rows, all filled
  EXPECT_LE(made->frames[0].width, static_cast<size_t>(first.Width()));

  std::string dir = testing::MakeTempDir("generator_pair");
  testing::WriteFile(dir + "/made.cpp", made->source);
  testing::Compiler gcc = testing::Compilers().front();
  for (char digit : {'4', '9'}) {
    std::string binary = dir + "/made" + digit;
    testing::CommandResult built =
        testing::BuildProgram(gcc, dir + "/made.cpp", binary, digit,
                              {"-std=c++11", "-Wall", "-Wextra", "-Werror"});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(testing::Run({binary}).out,
              digit == '9' ? second_source : made->source);
  }
}

// 23 full rows with a notch of two blank cells in the second row, where
// the leading comment ends in the pour of these sizes: the directive that
// follows must start the next line, not bridge the notch.
// A solid top above walls of `wall` cells each side: with thin walls, an
// outline whose rows take more codes than they hold characters.
Mask Cup(int wall) {
  std::vector<std::string> rows(24, std::string(100, '#'));
  rows.insert(rows.end(), 60,
              std::string(wall, '#') + std::string(100 - 2 * wall, ' ') +
                  std::string(wall, '#'));
  return Mask(rows);
}

// The text that fills the top runs out along thin walls: a picture that
// stopped there (24 lines of the mask's 84) is refused, not written. Walls
// that hold their codes are filled to the last row, and so is a mask of
// more ink than its partner, its spare left blank at its rows' ends.
TEST(Generator, EveryPictureRunsToItsMasksLastRowOrIsRefused) {
  const Mask thin = Cup(2);
  Result<Frames> refused = MadePictures(thin, thin);
  ASSERT_FALSE(refused) << refused->frames[0].lines << " lines of "
                        << thin.Height();
  EXPECT_TRUE(testing::Says(
      refused.error(), MessageId::kMaskCannotFill,
      {{"mask", "the first mask"}, {"rows", std::to_string(thin.Height())}}));
  const struct {
    const char* name;
    Mask first, second;
  } cases[] = {
      {"thick walls", Cup(14), Cup(14)},
      {"a second mask of an eighth more ink", Cup(14), Cup(18)},
      {"a first mask of an eighth more ink", Cup(18), Cup(14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Frames> made = MadePictures(c.first, c.second);
    ASSERT_TRUE(made) << made.error().ToString();
    EXPECT_EQ(made->frames[0].lines, static_cast<size_t>(c.first.Height()));
    EXPECT_EQ(made->frames[1].lines, static_cast<size_t>(c.second.Height()));
    EXPECT_EQ(made->frames[0].cells.mask_rows, c.first.Height());
    for (const std::string& source :
         {made->source, made->frames[1].picture + "\n"}) {
      EXPECT_TRUE(Check(source, "cup.cpp").ok());
    }
  }
}

TEST(Generator, TheDirectiveStartsItsLineWhereABlankFollowsTheComment) {
  std::vector<std::string> notched(23, std::string(101, '#'));
  notched[1].replace(55, 2, "  ");
  const Mask full = Filled(104, 23);
  const std::pair<Mask, Mask> pairs[] = {{Mask(notched), full},
                                         {full, Mask(notched)}};
  for (const auto& [first, second] : pairs) {
    Result<Frames> made = MadePictures(first, second);
    ASSERT_TRUE(made) << made.error().ToString();
    for (const std::string& source :
         {made->source, made->frames[1].picture + "\n"}) {
      CheckReport report = Check(source, "made.cpp");
      for (const Diagnostic& d : report.violations) {
        ADD_FAILURE() << d.ToString();
      }
    }
  }
}

// The comment's paddings are priced on the prefix's stream alone, made
// without the body: it must be the whole stream's start, flags and all.
TEST(Generator, ThePrefixStreamIsTheWholeStreamsStart) {
  // The comments differ in length and in where stars and a hyphen fall; the other parts stay the
  // same and are given to both builders, so any difference comes from leaving out the body.
  for (const char* comment : {"portrait.cpp", "***a-b***", "x"}) {
    ProgramParts parts;
    parts.comment = comment;
    parts.comment_words = 1;
    parts.comment_words_length = 3;
    parts.shapes = {"###", "##"};
    parts.free_text = "x";
    parts.text_size = parts.picture_size = "999";
    Result<Stream> whole = BuildStream(Program(), parts);
    Result<Stream> prefix = BuildPrefixStream(Program(), parts);
    ASSERT_TRUE(whole && prefix) << comment;
    size_t n = SqueezedPrefix(Program(), parts).size();
    // Comparing with exactly n characters also fixes the length: a prefix stream that ran on into
    // the body would fail.
    EXPECT_EQ(prefix->text, whole->text.substr(0, n)) << comment;
    // One flag more than there are characters, because the position after the last one counts too:
    // 3 characters would have 4 flags.
    EXPECT_EQ(prefix->boundary,
              std::vector<uint8_t>(whole->boundary.begin(),
                                   whole->boundary.begin() + n + 1))
        << comment;
  }
}

TEST(Generator, SameResultOnEveryRun) {
  Mask first = MaskFile("shapes/first.txt");
  Mask second = MaskFile("shapes/second.txt");
  Result<Frames> a = MadePictures(first, second);
  Result<Frames> b = MadePictures(first, second);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->source, b->source);
}

TEST(Generator, TextsGivenByTheUserEndUpInThePicture) {
  MakeOptions options;
  options.comment = "Hello-world";
  options.free_text = "Pictures-by-a-test.";
  Result<Frames> made = MadePictures(MaskFile("shapes/first.txt"),
                                     MaskFile("shapes/second.txt"), options);
  ASSERT_TRUE(made) << made.error().ToString();
  StoredTexts texts = TextsOf(made->source);
  EXPECT_NE(texts.prefix.find("Hello-world"), std::string::npos);
  EXPECT_EQ(texts.shape_template.substr(texts.shape_template.rfind('\0') + 1),
            "Pictures-by-a-test.");
  EXPECT_TRUE(Check(made->source, "made.cpp").ok());
}

struct Refusal {
  const char* name;
  Mask first;
  MakeOptions options;
  MessageId error;
  std::vector<struct Filled> slots = {};  // Filled alone names a mask here
  const char* causes = nullptr;           // how the slot of that name starts
};

TEST(Generator, RefusesWithReasons) {
  auto with = [](std::string comment, std::string free_text) {
    MakeOptions options;
    options.comment = std::move(comment);
    options.free_text = std::move(free_text);
    return options;
  };
  Mask ours = MaskFile("shapes/first.txt");
  const Refusal cases[] = {
      {"too little ink",
       Filled(20, 5),
       {},
       MessageId::kMaskCannotHold,
       {{"mask", "the first mask"}, {"ink", "100"}, {"causes", ""}}},
      {"too detailed",
       Checkerboard(80, 45),
       {},
       MessageId::kMaskCannotHold,
       {{"mask", "the first mask"}},
       "; it is too detailed: "},
      {"comment closes itself", ours, with("a*/b", ""),
       MessageId::kCommentOpensComment},
      {"comment with a blank",
       ours,
       with("a b", ""),
       MessageId::kTextHoldsBlank,
       {{"what", "the comment"}}},
      {"comment with a quote",
       ours,
       with("a\"b", ""),
       MessageId::kTextHoldsQuote,
       {{"what", "the comment"}}},
      {"free text after the zero escape", ours, with("", "7up"),
       MessageId::kFreeTextStartsWithDigit},
      {"free text with a backslash",
       ours,
       with("", "a\\b"),
       MessageId::kTextHoldsQuote,
       {{"what", "the free text"}}},
      {"free text with a trigraph",
       ours,
       with("",
            "what?"
            "?!"),
       MessageId::kTextHoldsTrigraph,
       {{"what", "the free text"}}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Frames> made =
        MadePictures(c.first, MaskFile("shapes/second.txt"), c.options);
    ASSERT_FALSE(made);
    const Diagnostic& d = made.error();
    EXPECT_TRUE(testing::Says(d, c.error, c.slots));
    if (c.causes) {
      EXPECT_TRUE(d.Slot("causes").value_or("").starts_with(c.causes))
          << d.ToString();
    }
    // Too little ink: the scale that would do.
    if (std::optional<std::string> scale = d.Slot("scale")) {
      EXPECT_GT(std::stod(*scale), 1.0) << d.ToString();
    }
  }
}

}  // namespace
}  // namespace pictor

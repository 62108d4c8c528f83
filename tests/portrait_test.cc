// portrait.cpp end to end: real builds print the pictures, the pictures
// rebuild into each other, and the generator makes the committed file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pictor/check.h"
#include "program/run.h"
#include "program/source.h"
#include "program/squeeze.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BinaryPath;
using testing::BuildProgram;
using testing::CommandResult;
using testing::Compiler;
using testing::Compilers;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;
using testing::WriteFile;

// Takes a source that ReadSourceParts can split into its parts; the diagnostics are dropped, so a
// failure shows only as the missing value.
StoredTexts TextsOf(const std::string& source) {
  Diagnostics ignored;
  std::optional<SourceParts> parts = ReadSourceParts(source, "", ignored);
  EXPECT_TRUE(parts.has_value());
  return StoredTextsOf(*parts);
}

// Read once, on first use. The reference stays valid for the whole run, so tests may hold it or
// point to it.
const std::string& First() {
  static const std::string text = ReadFile(SourcePath("portrait.cpp"));
  return text;
}

// The second-shape picture as the model prints it, newline included.
const std::string& Second() {
  // The initialiser calls First(), and as both are function-local statics, the file is read before
  // the model runs whichever test comes first.
  static const std::string text = RunProgram(TextsOf(First()), '9').output;
  return text;
}

// Builds `source` with `compiler` and `digit` and returns what it prints.
std::string BuildAndRun(const Compiler& compiler, const std::string& source,
                        char digit, const std::string& tag) {
  // The tag keeps the builds of different compilers, digits and cycles in folders that can be told
  // apart.
  std::string dir = MakeTempDir("portrait_" + tag);
  WriteFile(dir + "/source.cpp", source);
  CommandResult built =
      BuildProgram(compiler, dir + "/source.cpp", dir + "/program", digit,
                   {"-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror"});
  // Not fatal, because a function that returns a value cannot use ASSERT. The caller's comparison
  // of the output then fails as well.
  EXPECT_EQ(built.status, 0) << built.err;
  CommandResult ran = testing::Run({dir + "/program"});
  EXPECT_EQ(ran.status, 0);
  return ran.out;
}

struct DigitBuild {
  Compiler compiler;
  char digit;
};

void PrintTo(const DigitBuild& build, std::ostream* os) {
  *os << build.compiler.name << " digit " << build.digit;
}

class PortraitPrints : public ::testing::TestWithParam<DigitBuild> {};

// Starts from the committed file, so digits 0 to 8 must give the source back byte for byte, and 9
// must give what the model printed.
TEST_P(PortraitPrints, ItselfOrTheSecondPicture) {
  const DigitBuild& b = GetParam();
  std::string tag = b.compiler.name + std::string(1, b.digit);
  std::string printed = BuildAndRun(b.compiler, First(), b.digit, tag);
  EXPECT_EQ(printed, b.digit == '9' ? Second() : First());
}

// The expectation is the same as for the first picture: what is printed depends on the digit and
// not on the shape of the source that was compiled.
TEST_P(PortraitPrints, SecondPictureRebuildsTheSame) {
  const DigitBuild& b = GetParam();
  std::string tag = b.compiler.name + std::string(1, b.digit) + "_second";
  std::string printed = BuildAndRun(b.compiler, Second(), b.digit, tag);
  EXPECT_EQ(printed, b.digit == '9' ? Second() : First());
}

std::vector<DigitBuild> DigitBuilds() {
  std::vector<DigitBuild> builds;
  for (const Compiler& compiler : Compilers()) {
    // Ten builds for each compiler found. Both tests of the suite run on each of them, so two
    // compilers make 40 cases.
    for (char digit = '0'; digit <= '9'; ++digit) {
      builds.push_back({compiler, digit});
    }
  }
  return builds;
}

INSTANTIATE_TEST_SUITE_P(Digits, PortraitPrints,
                         ::testing::ValuesIn(DigitBuilds()),
                         [](const ::testing::TestParamInfo<DigitBuild>& info) {
                           return info.param.compiler.name + "_" +
                                  std::string(1, info.param.digit);
                         });

TEST(Portrait, ThreeCyclesThroughBothPictures) {
  for (const Compiler& compiler : Compilers()) {
    std::string source = First();
    // Each step compiles what the step before printed, so an error that grows from one generation
    // to the next would show. '3' stands for the digits other than 9.
    for (int cycle = 0; cycle < 3; ++cycle) {
      std::string tag = compiler.name + "_cycle" + std::to_string(cycle);
      std::string second = BuildAndRun(compiler, source, '9', tag + "a");
      // Fatal, so that a wrong picture is not compiled as the source of the next step.
      ASSERT_EQ(second, Second()) << compiler.name << " cycle " << cycle;
      source = BuildAndRun(compiler, second, '3', tag + "b");
      ASSERT_EQ(source, First()) << compiler.name << " cycle " << cycle;
    }
  }
}

TEST(Portrait, BothPicturesSqueezeToTheProgramsText) {
  StoredTexts first = TextsOf(First());
  StoredTexts second = TextsOf(Second());
  // Prefix and body together are the program's text as the source stores it. Squeezed, it serves
  // as the reference for both pictures.
  std::string text = Squeeze(first.prefix + first.body);
  EXPECT_EQ(Squeeze(second.prefix + second.body), text);
  // The whole source has one character more than the stored text once both are squeezed: the
  // closing parenthesis at its end.
  EXPECT_EQ(Squeeze(First()), text + ")");
  EXPECT_EQ(Squeeze(Second()), text + ")");
  // The stored texts differ only in blanks and seams; the template's codes
  // and free text stay, the fillers change.
  EXPECT_NE(first.body, second.body);
  // Compares the template up to its first zero, squeezed. For a template "ab", zero, "cd", zero,
  // "free" that is "ab", and the check after it compares the last zero and "free" exactly.
  EXPECT_EQ(
      Squeeze(first.shape_template.substr(0, first.shape_template.find('\0'))),
      Squeeze(
          second.shape_template.substr(0, second.shape_template.find('\0'))));
  EXPECT_EQ(first.shape_template.substr(first.shape_template.rfind('\0')),
            second.shape_template.substr(second.shape_template.rfind('\0')));
}

// The tokens that clang's own lexer finds, with each literal's pieces joined
// and the blanks inside literals and comments set aside.
std::vector<std::string> ClangTokens(const std::string& source,
                                     const std::string& tag) {
  std::string dir = MakeTempDir("clang_tokens_" + tag);
  WriteFile(dir + "/source.cpp", source);
  // Raw tokens are those before preprocessing, so directives and macro arguments are seen as
  // written. Clang writes the dump to standard error, which is why `err` is read below.
  CommandResult dumped =
      testing::Run({"clang++", "-fsyntax-only", "-Xclang", "-dump-raw-tokens",
                    dir + "/source.cpp"});
  std::vector<std::string> tokens;
  const std::string& dump = dumped.err;
  // Each entry reads "kind 'text'<tab>[flags]<tab>Loc=<...>" and may span
  // lines, since a token's text may.
  size_t start = 0;
  std::string previous_kind;
  while (start < dump.size()) {
    size_t loc = dump.find("Loc=<", start);
    if (loc == std::string::npos) break;
    size_t end = dump.find(">\n", loc);
    // The last entry may lack the newline. `start` then moves past the end of the dump, and the
    // loop stops.
    if (end == std::string::npos) end = dump.size();
    std::string line = dump.substr(start, loc - start);
    start = end + 2;
    // The first " '" and the last quote enclose the text, which may hold quotes of its own. For
    // "identifier 'abc'" `open` is 10 and `close` is 15, so the 3 characters from 12 on are taken.
    size_t open = line.find(" '");
    size_t close = line.rfind('\'');
    if (open == std::string::npos || close <= open + 1) continue;
    std::string kind = line.substr(0, open);
    // Skipped before `previous_kind` is set, so two literals with only whitespace between them
    // still count as neighbours and are joined.
    if (kind == "unknown") continue;  // whitespace
    std::string text = line.substr(open + 2, close - open - 2);
    // Blanks and line breaks fall in different places in the two pictures, inside long literals
    // and comments too.
    if (kind == "string_literal" || kind == "comment") {
      std::string kept;
      for (char c : text) {
        if (c != ' ' && c != '\n') kept += c;
      }
      text = kept;
    }
    // "ab" followed by "cd" becomes "abcd": the closing quote of the first and the opening quote
    // of the second are dropped. A comment between them prevents this, as it changes
    // `previous_kind`. There is a token to extend, since that kind is set only when one has been
    // stored.
    bool joins = kind == "string_literal" && previous_kind == kind;
    previous_kind = kind;
    if (joins) {
      tokens.back().pop_back();
      tokens.back() += text.substr(1);
      continue;
    }
    tokens.push_back(text);
  }
  return tokens;
}

TEST(Portrait, BothPicturesLexAsTheSameTokens) {
  std::vector<std::string> first = ClangTokens(First(), "first");
  std::vector<std::string> second = ClangTokens(Second(), "second");
  // Two empty lists would compare equal, for example if clang++ did not run or its dump had
  // another format.
  ASSERT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

TEST(Portrait, BothPicturesPassTheChecker) {
  for (const std::string* picture : {&First(), &Second()}) {
    CheckReport report = Check(*picture, "picture");
    // Each violation becomes a failure of its own, so one run lists them all for both pictures.
    for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  }
}

TEST(Portrait, GeneratorMakesTheCommittedFile) {
  std::string dir = MakeTempDir("regenerate");
  CommandResult made = testing::Run(
      {BinaryPath("pictor"), "make", SourcePath("shapes/first.txt"),
       SourcePath("shapes/second.txt"), "-o", dir + "/portrait.cpp"});
  ASSERT_EQ(made.status, 0) << made.err;
  // Compared byte for byte, so a change to the generator or to a shape file that alters the result
  // fails here until portrait.cpp is made again.
  EXPECT_EQ(ReadFile(dir + "/portrait.cpp"), First())
      << "portrait.cpp is stale: run build/pictor make shapes/first.txt "
         "shapes/second.txt -o portrait.cpp";
}

}  // namespace
}  // namespace pictor

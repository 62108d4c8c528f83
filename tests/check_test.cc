// The checker: one failing fixture per rule, both clean pictures with their
// figures, and random edits of portrait.cpp that it accepts, built and run.
#include "core/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/source.h"
#include "core/squeeze.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::ReadFile;
using testing::SourcePath;

std::string Listed(const Diagnostics& violations) {
  std::string out;
  for (const Diagnostic& d : violations) out += "  " + d.ToString() + "\n";
  return out.empty() ? "  (none)\n" : out;
}

// --- One fixture per rule --------------------------------------------------

struct Expected {
  const char* fixture;  ///< in tests/data/check/
  const char* rule;
  int line;
  int column;
  const char* message;  ///< a part of the message
};

// Each fixture is portrait.cpp, the first-shape picture, with one edit.
// Edits of shape codes change the second shape and keep the number of codes
// and, where the fault allows, the characters copied, so the file still
// prints itself and the fault shows in the second picture alone; the
// checker places such a violation at 1:1 and names the picture's place.
const Expected kExpected[] = {
    // Copy codes: a "#" of the second shape made "$" (one more), a "$" made
    // "#" (one less). The place is the shape's last copy code, the "-"
    // before the second \0.
    {"consumption_more.cpp", "consumption", 32, 30,
     "the second shape's copy codes take 2093 characters, 2029 net of its 32 "
     "in-string breaks; the text and its ')' are 2028"},
    {"consumption_less.cpp", "consumption", 32, 30,
     "the second shape's copy codes take 2091 characters, 2027 net"},
    // "####']####$" made "####'######": the gap between 'typedef' and
    // 'signed' becomes a copy of the same total.
    {"token_gap.cpp", "token-gap", 1, 1,
     "in the second-shape picture at 6:22: 'typedef' and 'signed' run "
     "together"},
    // "####,!]" made "####,]!" on line 7: the line inside t's literal ends
    // on a gap space, which the closing quote replaces; the last copied
    // character is copied again on the next line.
    {"gap_break.cpp", "line-end", 24, 51,
     "a break code of the second shape follows no copy code"},
    {"gap_break.cpp", "fixed-point", 1, 1,
     "in the second-shape picture at 7:64: the picture does not squeeze "
     "back"},
    // Line 37 of the second picture ends right after the 0 of the \0 that
    // ends the second shape: "\" and the closing quote, which it escapes.
    {"escape_break.cpp", "backslash", 1, 1,
     "in the second-shape picture at 37:45: the line ends with a backslash "
     "before the closing quote"},
    // Line 6 copies two characters more and ends on t's opening quote.
    {"quote_break.cpp", "line-end", 1, 1,
     "in the second-shape picture at 6:63: the line ends right after a "
     "literal's opening quote"},
    // v's text opens with an escaped quote, and the second shape breaks its
    // first line after one character: the in-string break would move the
    // read cursor before v. The place is the second shape's first code.
    {"early_break.cpp", "early-break", 23, 22,
     "the second shape breaks a line inside a literal before two characters "
     "have been read"},
    {"early_break.cpp", "quotes", 33, 77, "an escaped double quote"},
    // A tab code (written \t) in the second shape; a blank in the free text.
    {"shape_code.cpp", "shape-code", 23, 36, "shape code 9 is outside"},
    {"shape_code.cpp", "shape-code", 32, 38,
     "the free text must hold no blank, double quote or backslash"},
    {"shape_code.cpp", "backslash", 23, 36,
     "a backslash other than that of a \\0 escape"},
    // "\0Drawn" made "\07rawn": the digit joins the escape.
    {"escape_digit.cpp", "escape", 32, 33,
     "a digit 0 to 7 right after \\0 joins the escape"},
    {"escape_digit.cpp", "shape-code", 7, 19, "must hold two zeros"},
    // A double quote in the leading comment; an escaped one in the free
    // text.
    {"quote_comment.cpp", "quotes", 1, 41, "a double quote in a comment"},
    {"quote_escaped.cpp", "quotes", 32, 38, "an escaped double quote"},
    {"quote_escaped.cpp", "quotes", 7, 19,
     "the squeezed text holds 7 double quotes; its 3 literals need 6"},
    // v and b one cell too small for this file's texts, for the texts of
    // the second picture (its v literal holds more gap spaces), and for the
    // longer picture and its zero.
    {"text_buffer.cpp", "text-buffer", 33, 76,
     "the joined text and its zero take 2556 characters; v holds 2555"},
    {"text_buffer_rebuilt.cpp", "text-buffer", 1, 1,
     "in the second-shape picture at 39:7: the joined text and its zero take "
     "2643 characters; v holds 2642"},
    {"picture_buffer.cpp", "picture-buffer", 7, 19,
     "the second-shape picture has 3067 characters; b holds 3067"},
    // One leading space less on line 2; the final newline left out.
    {"self.cpp", "self", 2, 28,
     "the file is not the picture it prints (first shape compared); it prints "
     "' ' here"},
    {"self_no_newline.cpp", "self", 40, 71, "it prints a line end here"},
    // A piece of t's literal that lost its closing quote.
    {"lex.cpp", "lex", 8, 17, "unterminated string literal"},
    // Layout.
    {"layout_no_comment.cpp", "layout", 5, 21,
     "the source must open with a /* comment */"},
    {"layout_macro_space.cpp", "layout", 5, 34,
     "nothing may stand between the macro name and its '('"},
    {"layout_directive_split.cpp", "layout", 6, 21,
     "the directive may break its line only inside its empty comments"},
    {"layout_comma.cpp", "layout", 38, 68,
     "a comma in the body splits the macro's argument"},
    {"layout_trailing.cpp", "layout", 40, 71,
     "nothing may follow the ')' that closes the invocation"},
    {"layout_body_comment.cpp", "layout", 6, 36,
     "the body holds a comment, which a rebuild would lose"},
    // A line feed written as 11: both pictures show it, the program has 10.
    {"program.cpp", "program", 39, 19,
     "the body reads '11' where the program has '10'"},
    // A CR line end, a NUL and a two-byte UTF-8 letter in the leading
    // comment, a tab for a gap space.
    {"bytes.cpp", "bytes", 1, 48, "a carriage return"},
    {"bytes.cpp", "bytes", 2, 31, "a NUL byte"},
    {"bytes.cpp", "bytes", 3, 27, "byte 195"},
    {"bytes.cpp", "bytes", 4, 1, "a tab"},
    // The second picture puts a gap between the "/" and "*" of the first
    // empty comment: "/" "*" "*" "/" against "/**/".
    {"same_tokens.cpp", "same-tokens", 5, 28,
     "the pictures read as different tokens here: '/**/' against '/'"},
    {"same_tokens.cpp", "layout", 1, 1,
     "in the second-shape picture at 5:27: expected an empty comment"},
};

class CheckFixtureTest : public ::testing::TestWithParam<Expected> {};

TEST_P(CheckFixtureTest, ReportsTheRuleAtItsPlace) {
  const Expected& want = GetParam();
  const std::string file = std::string("tests/data/check/") + want.fixture;
  CheckReport report = Check(ReadFile(SourcePath(file)), file);
  EXPECT_FALSE(report.ok());
  bool found =
      std::any_of(report.violations.begin(), report.violations.end(),
                  [&](const Diagnostic& d) {
                    return d.file == file && RuleName(d.rule) == want.rule &&
                           d.line == want.line && d.column == want.column &&
                           d.message.find(want.message) != std::string::npos;
                  });
  EXPECT_TRUE(found) << "expected " << file << ":" << want.line << ":"
                     << want.column << ": ... " << want.message << " ["
                     << want.rule << "]\ngot:\n"
                     << Listed(report.violations);
}

std::string FixtureName(const ::testing::TestParamInfo<Expected>& info) {
  std::string name = std::string(info.param.fixture) + "_" + info.param.rule +
                     "_" + std::to_string(info.param.line) + "_" +
                     std::to_string(info.param.column);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CheckFixtureTest,
                         ::testing::ValuesIn(kExpected), FixtureName);

// --- Clean pictures and their figures --------------------------------------

// Figures of a picture, counted from its text alone.
struct PictureFigures {
  size_t lines = 0;
  size_t characters = 0;
  size_t widest = 0;
  size_t last_line = 0;
  size_t spaces = 0;
};

PictureFigures Measure(const std::string& picture) {
  PictureFigures f;
  f.characters = picture.size();
  size_t length = 0;
  for (char c : picture) {
    if (c == '\n') {
      f.widest = std::max(f.widest, length);
      ++f.lines;
      length = 0;
      continue;
    }
    if (c == ' ') ++f.spaces;
    ++length;
  }
  f.widest = std::max(f.widest, length);
  f.last_line = length;
  ++f.lines;
  return f;
}

std::string WithCommas(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// The second picture, as a build of `first` at a time whose seconds end in
// 9 prints it, without the newline that puts adds.
std::string SecondPicture(const std::string& first) {
  Diagnostics diagnostics;
  std::optional<SourceParts> parts =
      ReadSourceParts(first, "portrait.cpp", diagnostics);
  if (!parts) return "";
  return std::string(RunProgram(StoredTextsOf(*parts), '9').Picture());
}

TEST(CheckCleanTest, BothPicturesOfPortraitPassWithTheirFigures) {
  const std::string first = ReadFile(SourcePath("portrait.cpp"));
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.back(), '\n');
  const std::string second = SecondPicture(first);
  ASSERT_FALSE(second.empty());
  const std::string pictures[2] = {first.substr(0, first.size() - 1), second};
  ASSERT_NE(pictures[0], pictures[1]);

  const CheckReport reports[2] = {Check(first, "portrait.cpp"),
                                  Check(second + "\n", "second.cpp")};
  for (int own = 0; own < 2; ++own) {
    SCOPED_TRACE(own == 0 ? "portrait.cpp" : "its second picture");
    const CheckReport& report = reports[own];
    EXPECT_TRUE(report.ok()) << Listed(report.violations);
    EXPECT_EQ(report.own_shape, own);
    const std::string table = FiguresTable(report);
    EXPECT_NE(table.find(own == 0 ? "| this file | the first-shape picture |"
                                  : "| this file | the second-shape picture |"),
              std::string::npos)
        << table;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "first shape" : "second shape");
      const PictureFigures want = Measure(pictures[k]);
      const ShapeFigures& got = report.shapes[k];
      EXPECT_EQ(got.lines, want.lines);
      EXPECT_EQ(got.characters, want.characters);
      EXPECT_EQ(got.widest, want.widest);
      EXPECT_EQ(got.last_line, want.last_line);
      // The text holds no blank, so every space is a gap space and every
      // other character but the line feeds was copied; each in-string
      // break copies two characters more than the text and its ')'.
      EXPECT_EQ(got.gap_spaces, want.spaces);
      EXPECT_EQ(got.copied, want.characters - want.spaces - (want.lines - 1));
      EXPECT_EQ(got.copied, report.squeezed + 1 + 2 * got.instring_breaks);
      EXPECT_EQ(Squeeze(pictures[k]).size(), report.squeezed + 1);
      const std::string row =
          std::string("| ") + (k == 0 ? "first" : "second") +
          "-shape picture | " + WithCommas(want.lines) + " lines, " +
          WithCommas(want.characters) + " characters, widest line " +
          WithCommas(want.widest) + ", last line " +
          WithCommas(want.last_line) + "; ";
      EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
  }
}

// --- No false ok -----------------------------------------------------------

// A one-character edit of portrait.cpp.
struct Edit {
  std::string text;  ///< the edited file
  std::string what;  ///< how it was made, for messages
  bool in_code;      ///< it touches the body's code outside its literals
};

// Random edits (replace, insert, delete in turn, at random offsets, with a
// fixed seed) of `original`, whose parts are `parts`.
std::vector<Edit> RandomEdits(const std::string& original,
                              const SourceParts& parts, int count) {
  // mt19937's sequence is fixed by the standard; the distributions are not,
  // so offsets and characters come from plain remainders.
  std::mt19937 random(20261222);
  std::vector<Edit> edits;
  for (int n = 0; n < count; ++n) {
    const size_t at = random() % original.size();
    const uint32_t pick = random() % 96;
    const char c = pick == 95 ? '\n' : static_cast<char>(' ' + pick);
    Edit edit{original, "", false};
    const Place place = PlaceOf(original, at);
    const std::string where = " at " + std::to_string(place.line) + ":" +
                              std::to_string(place.column) + " ('" +
                              std::string(1, original[at]) + "'";
    if (n % 3 == 0) {
      edit.text[at] = c;
      edit.what = "replace" + where + " -> '" + std::string(1, c) + "')";
    } else if (n % 3 == 1) {
      edit.text.insert(edit.text.begin() + at, c);
      edit.what = "insert '" + std::string(1, c) + "' before" + where + ")";
    } else {
      edit.text.erase(at, 1);
      edit.what = "delete" + where + ")";
    }
    if (edit.text == original) continue;
    for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
      const Token& token = parts.At(i);
      if (token.begin <= at && at < token.end) {
        edit.in_code = token.kind != TokenKind::kString;
        break;
      }
    }
    edits.push_back(std::move(edit));
  }
  return edits;
}

// The first line of a compiler's output that says what is wrong.
std::string FirstError(const std::string& err) {
  size_t at = err.find("error");
  if (at == std::string::npos) return err.substr(0, err.find('\n'));
  size_t begin = err.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return err.substr(begin, err.find('\n', at) - begin);
}

// A few dozen edits would all be refused: one in a hundred or two passes,
// one that changes the other shape or the free text.
constexpr int kEdits = 600;

class CheckNoFalseOkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const testing::Compiler& c : testing::Compilers()) {
      if (c.name == "gcc") gcc_ = c;
    }
    if (gcc_.path.empty()) GTEST_SKIP() << "no g++ on this machine";
    original_ = ReadFile(SourcePath("portrait.cpp"));
    Diagnostics diagnostics;
    std::optional<SourceParts> parts =
        ReadSourceParts(original_, "portrait.cpp", diagnostics);
    ASSERT_TRUE(parts);
    edits_ = RandomEdits(original_, *parts, kEdits);
  }

  // Every edit with `in_code` that the checker accepts is a picture of its
  // own shape; the other shape's picture is what the model prints at the
  // other digit. Each of the two, built with g++ at each digit, must print
  // the picture of the shape that the digit selects, byte for byte.
  void ExpectAcceptedEditsReproduce(bool in_code) {
    const std::string dir = testing::MakeTempDir("check_false_ok");
    const std::string source = dir + "/picture.cpp";
    const std::string binary = dir + "/picture";
    const char kDigits[2] = {'0', '9'};
    int tried = 0;
    std::vector<std::string> accepted;
    std::vector<std::string> false_ok;
    for (const Edit& edit : edits_) {
      if (edit.in_code != in_code) continue;
      ++tried;
      CheckReport report = Check(edit.text, "edited.cpp");
      if (!report.ok()) continue;
      accepted.push_back(edit.what);
      if (report.own_shape < 0) {
        false_ok.push_back(edit.what + ": accepted, but it is neither picture");
        continue;
      }
      Diagnostics unused;
      std::optional<SourceParts> parts =
          ReadSourceParts(edit.text, "edited.cpp", unused);
      ASSERT_TRUE(parts) << edit.what;
      const int own = report.own_shape;
      std::string pictures[2];
      pictures[own] = edit.text;
      pictures[1 - own] =
          RunProgram(StoredTextsOf(*parts), kDigits[1 - own]).output;
      for (int from : {own, 1 - own}) {
        testing::WriteFile(source, pictures[from]);
        for (int shape = 0; shape < 2; ++shape) {
          const std::string what =
              edit.what + ": the " +
              (from == own ? "edited file" : "other picture") +
              ", built with digit " + kDigits[shape];
          testing::CommandResult built = testing::BuildProgram(
              gcc_, source, binary, kDigits[shape], {"-w"});
          if (built.status != 0) {
            false_ok.push_back(what +
                               ", does not build: " + FirstError(built.err));
            break;
          }
          testing::CommandResult ran = testing::Run({binary});
          if (ran.status != 0 || ran.out != pictures[shape]) {
            false_ok.push_back(what + ", prints something else");
          }
        }
      }
    }
    RecordProperty("edits", tried);
    RecordProperty("accepted_edits", static_cast<int>(accepted.size()));
    std::string accepted_list;
    for (const std::string& a : accepted) {
      accepted_list += (accepted_list.empty() ? "" : "; ") + a;
    }
    RecordProperty("accepted", accepted_list);
    std::string listed;
    for (const std::string& f : false_ok) listed += "  " + f + "\n";
    EXPECT_TRUE(false_ok.empty())
        << "the checker accepted " << accepted.size() << " of " << tried
        << " edits; these do not reproduce:\n"
        << listed;
  }

  testing::Compiler gcc_;
  std::string original_;
  std::vector<Edit> edits_;
};

// Edits of the picture's layout: blanks, the comment, the directive, the
// literals (the shapes, the free text, v's copy of the prefix), the ')'.
TEST_F(CheckNoFalseOkTest, AcceptedLayoutEditsReproduce) {
  ExpectAcceptedEditsReproduce(false);
}

// Edits of the body's code outside its literals.
TEST_F(CheckNoFalseOkTest, AcceptedCodeEditsReproduce) {
  ExpectAcceptedEditsReproduce(true);
}

}  // namespace
}  // namespace pictor

// A source's parts and the texts a build stores, against what g++ makes of
// both pictures of portrait.cpp: the stringized body, t's and v's literals,
// and the buffer sizes.
#include "program/source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "program/run.h"
#include "program/squeeze.h"
#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;
using testing::CommandResult;

std::optional<SourceParts> PartsOf(const std::string& text) {
  Diagnostics diagnostics;
  return ReadSourceParts(text, "test.cpp", diagnostics);
}

// Both pictures: portrait.cpp, and what its build at digit 9 prints.
std::vector<std::string> Pictures() {
  const std::string first =
      testing::ReadFile(testing::SourcePath("portrait.cpp"));
  std::optional<SourceParts> parts = PartsOf(first);
  if (!parts) return {first};
  return {first, RunProgram(StoredTextsOf(*parts), '9').output};
}

std::optional<testing::Compiler> Gcc() {
  for (const testing::Compiler& c : testing::Compilers()) {
    if (c.name == "gcc") return c;
  }
  return std::nullopt;
}

// The text of the literal that initialises o in the preprocessed source:
// stringizing escapes only double quotes and backslashes.
std::string StringizedByCompiler(const std::string& preprocessed) {
  const std::string start = "char*o=(char*)\"";
  size_t at = preprocessed.find(start);
  if (at == std::string::npos) return "<no o>";
  std::string out;
  for (at += start.size(); at < preprocessed.size(); ++at) {
    char c = preprocessed[at];
    if (c == '"') return out;
    if (c == '\\') {
      c = preprocessed[++at];
      if (c != '\\' && c != '"') return "<escape \\" + std::string(1, c) + ">";
    }
    out += c;
  }
  return "<unterminated>";
}

class SourceCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::optional<testing::Compiler> gcc = Gcc();
    if (!gcc) GTEST_SKIP() << "no g++ on this machine";
    gcc_ = *gcc;
    dir_ = testing::MakeTempDir("source_test");
    pictures_ = Pictures();
    ASSERT_EQ(pictures_.size(), 2u);
    ASSERT_NE(pictures_[0], pictures_[1]);
  }

  testing::Compiler gcc_;
  std::string dir_;
  std::vector<std::string> pictures_;
};

TEST_F(SourceCompilerTest, StringizedBodyIsWhatThePreprocessorMakes) {
  for (size_t k = 0; k < pictures_.size(); ++k) {
    SCOPED_TRACE(k == 0 ? "first picture" : "second picture");
    const std::string path = dir_ + "/picture.cpp";
    testing::WriteFile(path, pictures_[k]);
    CommandResult pre = testing::Run({gcc_.path, "-E", "-P", path});
    ASSERT_EQ(pre.status, 0) << pre.err;
    std::optional<SourceParts> parts = PartsOf(pictures_[k]);
    ASSERT_TRUE(parts);
    EXPECT_EQ(StringizedBody(*parts), StringizedByCompiler(pre.out));
  }
}

// t's and v's texts as the built program holds them, read by a second
// translation unit: the template up to its third zero, then v's text.
TEST_F(SourceCompilerTest, StoredLiteralsAreWhatTheProgramHolds) {
  const std::string reader = dir_ + "/reader.cpp";
  testing::WriteFile(reader,
                     "#include <cstdio>\n"
                     "extern signed char* t;\n"
                     "extern signed char v[];\n"
                     "int main() {\n"
                     "  for (int zeros = 0; zeros < 3; ++t) {\n"
                     "    std::putchar(*t);\n"
                     "    zeros += *t == 0;\n"
                     "  }\n"
                     "  std::fputs(reinterpret_cast<char*>(v), stdout);\n"
                     "}\n");
  for (size_t k = 0; k < pictures_.size(); ++k) {
    SCOPED_TRACE(k == 0 ? "first picture" : "second picture");
    const std::string path = dir_ + "/picture.cpp";
    const std::string object = dir_ + "/picture.o";
    const std::string binary = dir_ + "/reader";
    testing::WriteFile(path, pictures_[k]);
    CommandResult built = testing::Run(
        {gcc_.path, "-w", "-c", "-Dmain=picture_main", path, "-o", object});
    ASSERT_EQ(built.status, 0) << built.err;
    built = testing::Run({gcc_.path, reader, object, "-o", binary});
    ASSERT_EQ(built.status, 0) << built.err;
    CommandResult ran = testing::Run({binary});
    ASSERT_EQ(ran.status, 0);
    size_t third_zero = 0;
    for (int zeros = 0; zeros < 3 && third_zero < ran.out.size();
         ++third_zero) {
      if (ran.out[third_zero] == '\0' && ++zeros == 3) break;
    }
    ASSERT_LT(third_zero, ran.out.size());
    std::optional<SourceParts> parts = PartsOf(pictures_[k]);
    ASSERT_TRUE(parts);
    const StoredTexts texts = StoredTextsOf(*parts);
    EXPECT_EQ(texts.shape_template, ran.out.substr(0, third_zero));
    EXPECT_EQ(texts.prefix, ran.out.substr(third_zero + 1));
  }
}

// --- The stored texts of the two pictures ----------------------------------

std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

TEST(StoredTextsOfTest, BothPicturesStoreTextsThatSqueezeAlike) {
  const std::vector<std::string> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  StoredTexts texts[2];
  for (int k = 0; k < 2; ++k) {
    std::optional<SourceParts> parts = PartsOf(pictures[k]);
    ASSERT_TRUE(parts);
    texts[k] = StoredTextsOf(*parts);
    // The prefix is the picture's own text up to "C(", blanks aside; the
    // template holds three parts.
    const std::string squeezed_prefix = WithoutSpaces(texts[k].prefix);
    const size_t invocation_end = parts->At(parts->invocation + 1).end;
    EXPECT_EQ(squeezed_prefix, Squeeze(pictures[k].substr(0, invocation_end)));
    EXPECT_EQ(std::count(texts[k].shape_template.begin(),
                         texts[k].shape_template.end(), '\0'),
              2);
    EXPECT_GT(texts[k].text_size, 0u);
    EXPECT_GT(texts[k].picture_size, 0u);
  }
  // Only blanks and seams differ between the two builds.
  EXPECT_NE(texts[0].body, texts[1].body);
  EXPECT_NE(texts[0].shape_template, texts[1].shape_template);
  EXPECT_EQ(WithoutSpaces(texts[0].prefix), WithoutSpaces(texts[1].prefix));
  EXPECT_EQ(Squeeze(texts[0].prefix + texts[0].body),
            Squeeze(texts[1].prefix + texts[1].body));
  EXPECT_EQ(WithoutSpaces(texts[0].shape_template),
            WithoutSpaces(texts[1].shape_template));
  EXPECT_EQ(texts[0].text_size, texts[1].text_size);
  EXPECT_EQ(texts[0].picture_size, texts[1].picture_size);
}

// --- Literals and sizes of small sources ------------------------------------

const std::string kPrefix = "/**/\n#define/**/C(c)/**/char*o=(char*)#c;c\nC(";

TEST(ReadSourcePartsTest, LiteralsJoinedAndNamed) {
  const std::string text =
      kPrefix + "w*t=(w* )\"a\\0b\" \"c\\0d\";w(v)[9]=\"x\"\n\"y\";" +
      "extern\"C\"{int(f)();})\n";
  std::optional<SourceParts> parts = PartsOf(text);
  ASSERT_TRUE(parts);
  const LiteralSequence* t = parts->Literal("t");
  const LiteralSequence* v = parts->Literal("v");
  ASSERT_TRUE(t);
  ASSERT_TRUE(v);
  EXPECT_EQ(t->value, "a\0bc\0d"s);
  EXPECT_EQ(t->last - t->first, 1u);
  EXPECT_EQ(v->value, "xy");
  ASSERT_EQ(parts->literals.size(), 3u);
  EXPECT_EQ(parts->literals[2].name, "");
  EXPECT_EQ(parts->literals[2].value, "C");
  EXPECT_EQ(StringizedBody(*parts),
            "w*t=(w* )\"a\\0b\" \"c\\0d\";w(v)[9]=\"x\" \"y\";"
            "extern\"C\"{int(f)();}");
}

TEST(ArraySizeTest, SizesAsTheCompilerReadsThem) {
  struct Case {
    std::string declaration;
    size_t size;
    bool split = false;
  };
  const std::vector<Case> cases = {
      {"w v[2643];", 2643},
      {"w(v)[2643];", 2643},
      {"w(v)[7*457];", 3199},
      {"w v[ 7 * 457 ];", 3199},
      {"w v[2*3*5];", 30},
      {"w v[0x10];", 16},
      {"w v[010];", 8},
      // Not a product of plain numbers: not read.
      {"w v[n];", 0},
      {"w v[3*n];", 0},
      {"w v[3+4];", 0},
      {"w v[];", 0},
      {"w v[*7];", 0},
      {"w v[7*];", 0},
      {"w v[7**3];", 0},
      {"w v[1'000];", 0},
      {"w u[9];", 0},
      // Numbers side by side, as where a line cut a size apart: no product,
      // and no size at all.
      {"w(v)[2 643];", 0, true},
      {"w v[2\n643];", 0, true},
      {"w v[7*4 57];", 0, true},
      // Sizes the program cannot have: none, or more than links everywhere.
      {"w v[0];", 0},
      {"w v[0*9];", 0},
      {"w v[16777216];", 16777216},
      {"w v[4096*4096];", 16777216},
      {"w v[16777217];", 0},
      {"w v[4097*4096];", 0},
      {"w(v)[3068000000];", 0},
      {"w v[65536*65536*65536];", 0},
  };
  for (const Case& c : cases) {
    const std::string text =
        kPrefix + "w*t=(w*)\"\";" + c.declaration + "w*q=v;)\n";
    std::optional<SourceParts> parts = PartsOf(text);
    ASSERT_TRUE(parts) << c.declaration;
    EXPECT_EQ(ArraySize(*parts, "v"), c.size) << c.declaration;
    const ArraySizeReading reading = ReadArraySize(*parts, "v");
    EXPECT_EQ(reading.value, c.size) << c.declaration;
    EXPECT_EQ(reading.split, c.split) << c.declaration;
  }
}

// A size cut apart is quoted as written and placed at its first number.
TEST(ArraySizeTest, ASplitSizeIsQuotedWhereItStarts) {
  const std::string declaration = "w(v)[2\n643];";
  const std::string text = kPrefix + "w*t=(w*)\"\";" + declaration + ")\n";
  std::optional<SourceParts> parts = PartsOf(text);
  ASSERT_TRUE(parts);
  const ArraySizeReading reading = ReadArraySize(*parts, "v");
  EXPECT_TRUE(reading.split);
  EXPECT_EQ(reading.written, "2 643");
  EXPECT_EQ(reading.offset, text.find("2\n643"));
}

}  // namespace
}  // namespace pictor

// The program against its model: variants of portrait.cpp with test shapes,
// built by the real compilers, must print what the model prints.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>

#include "program/run.h"
#include "program/source.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BuildProgram;
using testing::Compiler;
using testing::Compilers;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;
using testing::WriteFile;

// Copy codes that take `n` characters in all.
std::string Copies(long n) {
  std::string codes;
  for (; n > 57; n -= 57) codes += '[';
  if (n > 0) codes += static_cast<char>('"' + n);
  return codes;
}

std::string Gaps(int n) { return std::string(1, static_cast<char>('\\' + n)); }

// `bytes` as the body of a C++ string literal: printable characters and
// bytes above 127 as they are (so that high bytes reach the squeeze), the
// rest (and the quote, the backslash and '?') as three-digit octal escapes,
// so no escape runs into the character after it.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if ((c >= 32 && c < 127 && c != '"' && c != '\\' && c != '?') ||
        c >= 0x80) {
      out += static_cast<char>(c);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out;
}

// portrait.cpp with `t`'s literal replaced by `tmpl` and roomy buffers.
std::string Variant(const std::string& tmpl) {
  std::string source = ReadFile(SourcePath("portrait.cpp"));
  Diagnostics ignored;
  std::optional<SourceParts> parts = ReadSourceParts(source, "", ignored);
  const LiteralSequence* t = parts->Literal("t");
  size_t begin = parts->At(t->first).begin;
  size_t end = parts->At(t->last).end;
  source.replace(begin, end - begin, "\"" + Escaped(tmpl) + "\"");
  // "v[N]" or "v)[N]", and so for b.
  source = std::regex_replace(source, std::regex("\\b([vb]\\)?)\\[[0-9]+\\]"),
                              "$1[20000]");
  return source;
}

// The squeezed text of portrait.cpp with a template of `codes` characters
// in place of its own: its length, and where its first quote is.
struct TextFacts {
  long length;
  long first_quote;
};

TextFacts FactsFor(size_t template_length) {
  std::string source = Variant(std::string(template_length, '#'));
  Diagnostics ignored;
  StoredTexts texts = StoredTextsOf(*ReadSourceParts(source, "", ignored));
  RunResult run = RunProgram(texts, '0');
  std::string squeezed(run.text.begin(),
                       run.text.begin() + run.squeezed_length);
  return {static_cast<long>(run.squeezed_length),
          static_cast<long>(squeezed.find('"'))};
}

struct ShapeCase {
  std::string name;
  // Builds the first and second shape from the facts of the text.
  std::string (*first)(const TextFacts&);
  std::string (*second)(const TextFacts&);
  bool unsigned_char_too;
};

// Every case's template: first shape, zero, second shape, zero, free text.
// The shapes are made for a text of the length the template itself gives,
// so the template's length is settled first with a guess and then fixed.
std::string TemplateFor(const ShapeCase& c) {
  TextFacts facts = FactsFor(0);
  std::string tmpl;
  for (int round = 0; round < 4; ++round) {
    tmpl = c.first(facts) + '\0' + c.second(facts) + '\0' + "free";
    facts = FactsFor(Escaped(tmpl).size());
  }
  return tmpl;
}

std::string Whole(const TextFacts& f) { return Copies(f.length + 1); }

const ShapeCase kCases[] = {
    {"zero_count_codes",
     [](const TextFacts& f) {
       return Copies(10) + "\"\\" + "!" + "\"" + Copies(5) + "\\" + Gaps(3) +
              Copies(f.length + 1 - 15);
     },
     Whole, false},
    {"extreme_codes",
     [](const TextFacts& f) {
       return std::string("[~\177!") + Copies(f.length + 1 - 57);
     },
     [](const TextFacts& f) { return std::string("#}") + Copies(f.length); },
     false},
    {"control_and_high_codes_break",
     [](const TextFacts& f) {
       return Copies(3) + "\001" + Copies(3) + "\037" + Copies(3) + "\200" +
              Copies(3) + "\377" + "\n" + Copies(f.length + 1 - 12);
     },
     Whole, true},
    {"high_bytes_in_the_text",
     [](const TextFacts& f) {
       // Raw UTF-8 in the literal: dropped by the squeeze, breaks as codes.
       return Copies(10) + "\xc3\xa9" + Copies(f.length + 1 - 10);
     },
     Whole, true},
    {"instring_breaks",
     [](const TextFacts& f) {
       return Copies(f.first_quote + 5) + "!" + Copies(7) + "!" + "!" +
              Copies(f.length + 1 + 4 - f.first_quote - 12);
     },
     [](const TextFacts& f) {
       return Copies(f.first_quote + 2) + "!" +
              Copies(f.length + 1 + 2 - f.first_quote - 2);
     },
     false},
    {"gap_before_instring_break",
     [](const TextFacts& f) {
       return Copies(f.first_quote + 5) + Gaps(2) + "!" +
              Copies(f.length + 1 + 2 - f.first_quote - 5);
     },
     Whole, false},
    {"break_after_opening_quote",
     [](const TextFacts& f) {
       return Copies(f.first_quote + 1) + "!" +
              Copies(f.length + 1 + 2 - f.first_quote - 1);
     },
     Whole, false},
    {"reads_past_closing_parenthesis",
     [](const TextFacts& f) { return Copies(f.length + 1 + 60); },
     [](const TextFacts& f) { return Copies(f.length + 1 + 5000); }, false},
    {"reads_less_than_the_text",
     [](const TextFacts&) { return Copies(30) + "!" + Copies(12); },
     [](const TextFacts&) { return std::string("    "); }, false},
    {"empty_shapes", [](const TextFacts&) { return std::string(); },
     [](const TextFacts&) { return std::string(); }, false},
};

struct Build {
  const ShapeCase* shape;
  Compiler compiler;
  bool unsigned_char;
};

void PrintTo(const Build& build, std::ostream* os) {
  *os << build.shape->name << " with " << build.compiler.name
      << (build.unsigned_char ? " -funsigned-char" : "");
}

class ProgramMatchesModel : public ::testing::TestWithParam<Build> {};

TEST_P(ProgramMatchesModel, ForBothDigits) {
  const Build& build = GetParam();
  std::string tmpl = TemplateFor(*build.shape);
  std::string source = Variant(tmpl);
  std::string dir = MakeTempDir("variant_" + build.shape->name);
  std::string path = dir + "/variant.cpp";
  WriteFile(path, source);
  Diagnostics ignored;
  StoredTexts texts = StoredTextsOf(*ReadSourceParts(source, "", ignored));
  ASSERT_EQ(texts.shape_template, tmpl)
      << "the variant stores another template";
  ASSERT_EQ(texts.text_size, 20000u);
  ASSERT_EQ(texts.picture_size, 20000u);
  for (char digit : {'0', '9'}) {
    std::vector<std::string> flags = {"-std=c++17", "-w"};
    if (build.unsigned_char) flags.push_back("-funsigned-char");
    std::string binary = dir + "/variant" + digit;
    testing::CommandResult built =
        BuildProgram(build.compiler, path, binary, digit, flags);
    ASSERT_EQ(built.status, 0) << built.err;
    testing::CommandResult ran = testing::Run({binary});
    RunResult model = RunProgram(texts, digit);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, model.output) << "digit " << digit;
  }
}

std::vector<Build> Builds() {
  std::vector<Build> builds;
  for (const ShapeCase& shape : kCases) {
    for (const Compiler& compiler : Compilers()) {
      builds.push_back({&shape, compiler, false});
      if (shape.unsigned_char_too) builds.push_back({&shape, compiler, true});
    }
  }
  return builds;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProgramMatchesModel,
                         ::testing::ValuesIn(Builds()),
                         [](const ::testing::TestParamInfo<Build>& info) {
                           return info.param.shape->name + "_" +
                                  info.param.compiler.name +
                                  (info.param.unsigned_char ? "_unsigned_char"
                                                            : "");
                         });

}  // namespace
}  // namespace pictor

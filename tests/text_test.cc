// Words as masks: set as FreeType sets them, at one size and baseline for
// every frame, in their place among the masks, refused clearly where they
// cannot be set, and made into pictures that check and print themselves.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/lines.h"
#include "decode/text.h"
#include "io/fonts.h"
#include "io/inputs.h"
#include "pictor/check.h"
#include "pictor/make.h"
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

constexpr char kFontFile[] =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

#define SKIP_WITHOUT_FONT()   \
  if (!FileExists(kFontFile)) \
  GTEST_SKIP() << kFontFile << " is not installed (Debian: fonts-dejavu-core)"

// `word` set by FreeType here, glyph by glyph on its baseline at `size`
// pixels, kerned, on the canvas of its ink: what SetTexts must give for one
// line alone.
Image SetHere(const std::string& word, int size) {
  FT_Library library = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Face(library, kFontFile, 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, size);
  struct Glyph {
    int x, y;
    FT_Bitmap bitmap;
    std::vector<unsigned char> pixels;
  };
  std::vector<Glyph> glyphs;
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (char c : word) {
    const FT_UInt index =
        FT_Get_Char_Index(face, static_cast<unsigned char>(c));
    FT_Vector kern{0, 0};
    if (previous)
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kern);
    pen += kern.x;
    previous = index;
    EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    Glyph g{static_cast<int>((pen + 32) >> 6) + slot->bitmap_left,
            -slot->bitmap_top,
            slot->bitmap,
            {}};
    for (unsigned y = 0; y < g.bitmap.rows; ++y) {
      g.pixels.insert(
          g.pixels.end(), slot->bitmap.buffer + y * slot->bitmap.pitch,
          slot->bitmap.buffer + y * slot->bitmap.pitch + g.bitmap.width);
    }
    if (g.bitmap.width && g.bitmap.rows) {
      left = std::min(left, g.x);
      top = std::min(top, g.y);
      right = std::max(right, g.x + static_cast<int>(g.bitmap.width));
      bottom = std::max(bottom, g.y + static_cast<int>(g.bitmap.rows));
    }
    glyphs.push_back(std::move(g));
    pen += slot->advance.x;
  }
  Image image{right - left, bottom - top, {}, 2};
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 2, 0);
  for (const Glyph& g : glyphs) {
    for (unsigned y = 0; y < g.bitmap.rows; ++y) {
      for (unsigned x = 0; x < g.bitmap.width; ++x) {
        unsigned char& alpha =
            image
                .pixels[((g.y - top + y) * image.width + (g.x - left + x)) * 2 +
                        1];
        alpha = std::max(alpha, g.pixels[y * g.bitmap.width + x]);
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return image;
}

// `texts` as make sets them first; the notes of their shaping go to
// `notes` when given.
Result<std::vector<MaskInput>> Loaded(const std::vector<std::string>& texts,
                                      const ImageOptions& sizes, bool together,
                                      Diagnostics* notes = nullptr) {
  Diagnostics ignored;
  return LoadTextInputs(texts, kFontFile, sizes, together, {},
                        notes ? *notes : ignored);
}

// `texts` as the font draws them, unshaped.
Result<SetWords> AsDrawn(const std::vector<std::string>& texts, int columns) {
  return SetTexts(texts, texts, {kFontFile, ReadFile(kFontFile)}, columns);
}

std::string MaskOf(MaskInput input, int width) {
  Settings settings;
  settings.image.width = width;
  settings.image.ink = Ink::kAlpha;
  MaskOutcome outcome = MakeMaskText(std::move(input), settings);
  EXPECT_TRUE(outcome.text.has_value());
  return outcome.text.value_or("");
}

TEST(SetTexts, AWordIsItsGlyphsAsFreeTypeSetsThem) {
  SKIP_WITHOUT_FONT();
  Result<SetWords> again = AsDrawn({"Waving"}, 400);
  ASSERT_TRUE(again) << again.error().ToString();
  const Image& ours = again->images[0];
  // The canvas is the ink's, at two pixels a cell of the widest decode.
  EXPECT_GE(ours.width, 800);
  EXPECT_LT(ours.width, 820);
  const Image here = SetHere("Waving", again->pixel_size);
  ASSERT_EQ(ours.width, here.width);
  ASSERT_EQ(ours.height, here.height);
  EXPECT_EQ(ours.pixels, here.pixels);
  for (int width : {40, 120}) {
    EXPECT_EQ(MaskOf(ImageMaskInput(ours, "w"), width),
              MaskOf(ImageMaskInput(here, "w"), width))
        << "at " << width << " columns";
  }
  EXPECT_EQ(again->font, "DejaVu Sans Bold");
  EXPECT_EQ(again->shape.stretch_tenths, 10);
}

// Each text of a make on one canvas at one size: the digits' bottoms, on
// the baseline, fall on one row of their masks, and a line break sets a
// second line below the first.
TEST(SetTexts, FramesShareOneCanvasAndOneBaseline) {
  SKIP_WITHOUT_FONT();
  Result<std::vector<MaskInput>> set = Loaded({"3", "2", "1", "7"}, {}, true);
  ASSERT_TRUE(set) << set.error().ToString();
  std::vector<size_t> bottoms;
  for (const MaskInput& input : *set) {
    EXPECT_EQ(input.image.width, (*set)[0].image.width);
    EXPECT_EQ(input.image.height, (*set)[0].image.height);
    const std::vector<std::string> rows = SplitLines(MaskOf(input, 30));
    size_t bottom = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].find('#') != std::string::npos) bottom = r;
    }
    bottoms.push_back(bottom);
  }
  for (size_t k = 1; k < bottoms.size(); ++k) {
    EXPECT_NEAR(static_cast<double>(bottoms[k]),
                static_cast<double>(bottoms[0]), 0.5)
        << "frame " << k + 1;
  }
  Result<SetWords> lines = AsDrawn({"AB\\nCD", "AB\nCD"}, 400);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->images[0].pixels, lines->images[1].pixels);
  Result<SetWords> one = AsDrawn({"AB"}, 400);
  ASSERT_TRUE(one);
  // Two lines are about twice as tall as one, at the same width.
  const double ratio =
      static_cast<double>(lines->images[0].height) / lines->images[0].width /
      (static_cast<double>(one->images[0].height) / one->images[0].width);
  EXPECT_GT(ratio, 2.0);
  EXPECT_LT(ratio, 3.0);
}

// A pair's two are each set alone, on a canvas of its own ink: the pair's
// sizer gives each its own width, and a shared canvas would pad the
// shorter with blank.
TEST(SetTexts, APairsTextsAreSetEachAlone) {
  SKIP_WITHOUT_FONT();
  Result<std::vector<MaskInput>> alone = Loaded({"1", "1000"}, {}, false);
  ASSERT_TRUE(alone);
  Result<std::vector<MaskInput>> together = Loaded({"1", "1000"}, {}, true);
  ASSERT_TRUE(together);
  for (const MaskInput& input : *alone) {
    EXPECT_GE(input.image.width, 800);
    EXPECT_LT(input.image.width, 820);
  }
  EXPECT_EQ((*together)[0].image.width, (*together)[1].image.width);
  EXPECT_EQ((*together)[0].image.height, (*together)[1].image.height);
}

TEST(SetTexts, AWiderMaskAskedSetsLargerText) {
  SKIP_WITHOUT_FONT();
  ImageOptions wide;
  wide.width = 1000;
  Result<std::vector<MaskInput>> set = Loaded({"Hi"}, wide, false);
  ASSERT_TRUE(set);
  EXPECT_GE((*set)[0].image.width, 2000);
}

TEST(DecodeUtf8, TakesUtf8AndNamesTheFirstByteThatIsNot) {
  struct Case {
    std::string text;
    std::vector<char32_t> codes;  // empty: refused
    int at = 0;
  };
  const Case cases[] = {
      {"Az", {'A', 'z'}},
      {"\xce\x9a\xce\xb1", {0x39a, 0x3b1}},
      {"\xe2\x82\xac", {0x20ac}},
      {"\xf0\x9f\x98\x80", {0x1f600}},
      {"a\xff", {}, 2},
      {"\xc0\x80", {}, 1},          // overlong
      {"\xed\xa0\x80", {}, 1},      // a surrogate
      {"\xf4\x90\x80\x80", {}, 1},  // past U+10FFFF
      {"ab\xe2\x82", {}, 3},        // cut short
      {"\x80", {}, 1},              // a continuation alone
  };
  for (const Case& c : cases) {
    Result<std::vector<char32_t>> codes = DecodeUtf8(c.text);
    if (c.codes.empty()) {
      ASSERT_FALSE(codes) << testing::Visible(c.text);
      EXPECT_TRUE(testing::Says(codes.error(), MessageId::kWordsNotUtf8,
                                {{"at", std::to_string(c.at)}}));
    } else {
      ASSERT_TRUE(codes) << testing::Visible(c.text);
      EXPECT_EQ(*codes, c.codes);
    }
  }
}

TEST(Fonts, FilesAndPatternsAreFoundOrRefused) {
  SKIP_WITHOUT_FONT();
  EXPECT_TRUE(IsFontFile("/x/y"));
  EXPECT_TRUE(IsFontFile("Font.OTF"));
  EXPECT_FALSE(IsFontFile("DejaVu Sans:bold"));
  Result<FontData> by_default = LoadFont("");
  ASSERT_TRUE(by_default) << by_default.error().ToString();
  EXPECT_FALSE(by_default->bytes.empty());
  Result<FontData> serif = LoadFont("DejaVu Sans:bold");
  ASSERT_TRUE(serif) << serif.error().ToString();
  EXPECT_NE(serif->file.find("DejaVuSans-Bold"), std::string::npos);
  // fontconfig falls back to another family; a family asked by name is not
  // taken for it.
  Result<FontData> none = LoadFont("No Such Family Anywhere");
  ASSERT_FALSE(none);
  EXPECT_TRUE(testing::Says(none.error(), MessageId::kFontNoMatch,
                            {{"pattern", "No Such Family Anywhere"}}));
  Result<FontData> missing = LoadFont("/nonexistent.ttf");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().rule, Rule::kIo);
  // A file that is not a font is refused when the words are set.
  Result<SetWords> not_font =
      SetTexts({"x"}, {"x"}, {"notes.md", "# not a font"}, 80);
  ASSERT_FALSE(not_font);
  EXPECT_TRUE(testing::Says(not_font.error(), MessageId::kFontUnread,
                            {{"file", "notes.md"}}));
}

// What the command line says of words it cannot set, and of a font it
// cannot find: one line each, with the status of its kind, and no output.
TEST(TextCommand, RefusalsSayWhatAndWhatToDo) {
  SKIP_WITHOUT_FONT();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"a character the font lacks",
       {"--text", "A\xee\x80\x80", "--text", "B", "--font", kFontFile},
       2,
       {"text \"A\xee\x80\x80\"", "DejaVu Sans Bold", "DejaVuSans-Bold.ttf",
        "U+E000", "--font"}},
      {"a Chinese character, in the default font",
       {"--text", "\xe4\xb8\xad", "--text", "B"},
       2,
       {"'\xe4\xb8\xad' (U+4E2D)", "fc-list ':charset=4E2D'"}},
      {"a missing font file",
       {"--text", "A", "--text", "B", "--font", "/nonexistent.ttf"},
       2,
       {"/nonexistent.ttf", "font"}},
      {"a family that is not installed",
       {"--text", "A", "--text", "B", "--font", "No Such Family:bold"},
       2,
       {"text \"A\", text \"B\": error: --font: ", "No Such Family:bold",
        "fc-list"}},
      {"not UTF-8",
       {"--text", "A\xff", "--text", "B"},
       2,
       {"text \"A\\xFF\": ", "byte 2 (0xFF)", "UTF-8"}},
      {"an empty text", {"--text", "", "--text", "B"}, 2, {"--text is empty"}},
      {"blanks alone", {"--text", "  ", "--text", "B"}, 2, {"no ink"}},
      {"no mask at all", {}, 2, {"--text HELLO"}},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir("text_refused");
    std::vector<std::string> argv = {BinaryPath("pictor"), "make", "-o",
                                     dir + "/out.cpp"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandResult made = testing::Run(argv);
    EXPECT_EQ(made.status, c.status) << c.what << ": " << made.err;
    for (const std::string& words : c.says) {
      EXPECT_NE(made.err.find(words), std::string::npos)
          << c.what << ": " << words << " not in " << made.err;
    }
    EXPECT_FALSE(FileExists(dir + "/out.cpp")) << c.what;
  }
}

// The pictures of `made_path`, a pair or an animation by step, check, and
// built at digits 0 and 9 they print what their program chooses.
void ExpectChecksAndPrints(const std::string& made_path, bool by_step) {
  const std::string picture = ReadFile(made_path);
  const CheckReport report = Check(
      picture, "made.cpp",
      BuiltInProgram(by_step ? ProgramKind::kByStep : ProgramKind::kPair));
  for (const Diagnostic& d : report.violations) ADD_FAILURE() << d.ToString();
  const Animation animation = FramesOf(picture, "made.cpp");
  ASSERT_TRUE(animation.ok());
  const std::string dir = made_path.substr(0, made_path.rfind('/'));
  const testing::Compiler compiler = testing::Compilers().front();
  for (char digit : {'0', '9'}) {
    const std::string binary = dir + "/program" + digit;
    const CommandResult built = testing::BuildProgram(
        compiler, made_path, binary, digit,
        {"-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror"});
    ASSERT_EQ(built.status, 0) << built.err;
    const size_t shown = by_step ? 1 : digit == '9' ? 1 : 0;
    EXPECT_EQ(testing::Run({binary}).out, animation.frames[shown])
        << "built at " << digit;
  }
}

// The widest line of `picture`.
size_t Widest(const std::string& picture) {
  size_t widest = 0;
  for (const std::string& line : SplitLines(picture)) {
    widest = std::max(widest, line.size());
  }
  return widest;
}

// Words of 3 to 24 characters, on one line and two, hold the program
// within 120 columns, shaped as the notes say, and print themselves.
TEST(TextCommand, WordsHoldTheProgramWithin120Columns) {
  SKIP_WITHOUT_FONT();
  struct Case {
    std::vector<std::string> texts;
    std::vector<std::string> notes;  // words that make's notes must hold
    bool by_step = false;
  };
  const std::vector<Case> cases = {
      {{"Ada", "Hello"}, {"times as tall as the font draws it"}},
      {{"GAME\\nOVER", "404"}, {}},
      {{"Make it so", "v2.0"},
       {"text \"Make it so\": note: broken at its "
        "spaces into 2 lines"}},
      {{"ABC\\n123", "See you at 9:30 tomorrow"},
       {"text \"See you at 9:30 tomorrow\": note: broken at its spaces "
        "into 3 lines"}},
      {{"Привет", "Σοφία"}, {}},
      {{"3", "2", "1"}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.front() + " / " + c.texts.back());
    const std::string dir = MakeTempDir("text_within");
    std::vector<std::string> argv = {BinaryPath("pictor"),
                                     "make",
                                     "--fit",
                                     "--width",
                                     "120",
                                     "--font",
                                     kFontFile,
                                     "-o",
                                     dir + "/made.cpp"};
    if (c.by_step) argv.insert(argv.end(), {"--by", "step"});
    for (const std::string& text : c.texts) {
      argv.insert(argv.end(), {"--text", text});
    }
    const CommandResult made = testing::Run(argv);
    ASSERT_EQ(made.status, 0) << made.err;
    for (const std::string& words : c.notes) {
      EXPECT_NE(made.err.find(words), std::string::npos)
          << words << " not in " << made.err;
    }
    const Animation animation =
        FramesOf(ReadFile(dir + "/made.cpp"), "made.cpp");
    ASSERT_TRUE(animation.ok());
    for (const std::string& frame : animation.frames) {
      EXPECT_LE(Widest(frame), 120u);
    }
    ExpectChecksAndPrints(dir + "/made.cpp", c.by_step);
  }
}

// Plain make takes the words as --fit does: within its own width, or a
// refusal that names a width that works, within the 120 columns the words
// are shaped for.
TEST(TextCommand, PlainMakeNamesAWidthWithin120) {
  SKIP_WITHOUT_FONT();
  const std::string dir = MakeTempDir("text_plain");
  const CommandResult made =
      testing::Run({BinaryPath("pictor"), "make", "--font", kFontFile, "--text",
                    "Hello", "--text", "cat", "-o", dir + "/made.cpp"});
  if (made.status == 0) {
    const Animation animation =
        FramesOf(ReadFile(dir + "/made.cpp"), "made.cpp");
    ASSERT_TRUE(animation.ok());
    for (const std::string& frame : animation.frames) {
      EXPECT_LE(Widest(frame), 120u);
    }
    return;
  }
  ASSERT_EQ(made.status, 1) << made.err;
  const size_t at = made.err.find("--width ");
  ASSERT_NE(at, std::string::npos) << made.err;
  EXPECT_LE(std::stoi(made.err.substr(at + 8)), 120) << made.err;
  EXPECT_FALSE(FileExists(dir + "/made.cpp"));
}

// The frames of a countdown keep one scale and one baseline whatever the
// shaping: one stretch for all, one canvas, the digits' bottoms on a row.
TEST(SetTexts, FramesAreShapedAlike) {
  SKIP_WITHOUT_FONT();
  const FontData font{kFontFile, ReadFile(kFontFile)};
  const WordsRoom room{120, 2.0, 900};
  Result<SetWords> set =
      SetTexts({"1", "22", "44"}, {"a", "b", "c"}, font, 400, room);
  ASSERT_TRUE(set) << set.error().ToString();
  EXPECT_GT(set->shape.stretch_tenths, 10);
  Result<SetWords> drawn =
      SetTexts({"1", "22", "44"}, {"a", "b", "c"}, font, 400);
  ASSERT_TRUE(drawn);
  const double tall =
      static_cast<double>(set->images[0].height) / set->images[0].width /
      (static_cast<double>(drawn->images[0].height) / drawn->images[0].width);
  EXPECT_NEAR(tall, set->shape.stretch_tenths / 10.0, 0.15);
  std::vector<size_t> bottoms;
  for (const Image& image : set->images) {
    EXPECT_EQ(image.width, set->images[0].width);
    EXPECT_EQ(image.height, set->images[0].height);
    const std::vector<std::string> rows =
        SplitLines(MaskOf(ImageMaskInput(image, "frame"), 60));
    size_t bottom = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].find('#') != std::string::npos) bottom = r;
    }
    bottoms.push_back(bottom);
  }
  EXPECT_EQ(bottoms[1], bottoms[0]);
  EXPECT_EQ(bottoms[2], bottoms[0]);
}

// A phrase too long for 120 columns however it is shaped is refused with a
// width that works, and nothing is written.
TEST(TextCommand, APhraseTooLongIsRefusedWithAWidth) {
  SKIP_WITHOUT_FONT();
  const std::string dir = MakeTempDir("text_long");
  const CommandResult made = testing::Run(
      {BinaryPath("pictor"), "make", "--fit", "--width", "120", "--font",
       kFontFile, "--text", "Supercalifragilisticexpialidocious", "--text",
       "cat", "-o", dir + "/made.cpp"});
  EXPECT_EQ(made.status, 1) << made.err;
  EXPECT_NE(made.err.find("--fit --width "), std::string::npos) << made.err;
  EXPECT_NE(made.err.find("works"), std::string::npos) << made.err;
  EXPECT_FALSE(FileExists(dir + "/made.cpp"));
}

// A text among images takes its place in the order given: the figures
// name each picture's mask in that order.
TEST(TextCommand, TextsAndImagesKeepTheirOrder) {
  SKIP_WITHOUT_FONT();
  const std::string image =
      testing::SourcePath("shapes/gallery/lock-star/lock.png");
  struct Case {
    std::vector<std::string> args;
    std::string first, second;
  };
  const Case cases[] = {
      {{image, "--text", "OK"}, image, "text \"OK\""},
      {{"--text", "OK", image}, "text \"OK\"", image},
  };
  for (const Case& c : cases) {
    const std::string dir = MakeTempDir("text_order");
    std::vector<std::string> argv = {
        BinaryPath("pictor"), "make", "--fit", "--font", kFontFile, "-o",
        dir + "/made.cpp"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandResult made = testing::Run(argv);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.err.find("first picture: "), std::string::npos);
    EXPECT_NE(made.err.find("against " + c.first + ", "), std::string::npos)
        << made.err;
    EXPECT_LT(made.err.find("against " + c.first + ", "),
              made.err.find("against " + c.second + ", "))
        << made.err;
    ExpectChecksAndPrints(dir + "/made.cpp", false);
  }
}

// mask --text writes the mask that make pours a word into.
TEST(TextCommand, MaskWritesTheWordsMask) {
  SKIP_WITHOUT_FONT();
  const CommandResult mask =
      testing::Run({BinaryPath("pictor"), "mask", "--width", "30", "--font",
                    kFontFile, "--text", "T"});
  ASSERT_EQ(mask.status, 0) << mask.err;
  std::vector<std::string> rows = SplitLines(mask.out);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  ASSERT_GT(rows.size(), 5u);
  // A T: its bar across the top, its stem down the middle.
  EXPECT_EQ(rows[0].find_first_not_of('#'), std::string::npos) << mask.out;
  EXPECT_EQ(rows.back().find('#'), rows.back().find_first_not_of(' '));
  EXPECT_GT(rows.back().find('#'), 10u) << mask.out;
  EXPECT_LT(rows.back().rfind('#'), 20u) << mask.out;
  const CommandResult two = testing::Run(
      {BinaryPath("pictor"), "mask", "--text", "T", "--text", "U"});
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("mask takes one input"), std::string::npos) << two.err;
}

}  // namespace
}  // namespace pictor

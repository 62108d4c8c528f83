// Tests of reading images and turning them into masks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "decode/format.h"
#include "image/mask_input.h"
#include "image/pixels.h"
#include "image/strokes.h"
#include "io/files.h"
#include "io/inputs.h"
#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;
using pictor::testing::MakeTempDir;
using pictor::testing::ReadFile;
using pictor::testing::SourcePath;
using pictor::testing::WriteFile;

using pictor::testing::ImageFixture;

// The image in `path`, its format told by its first bytes, never by its
// name; errors as the I/O layer and the decoders give them.
Result<Image> ReadImage(const std::string& path) {
  Result<std::string> bytes = ReadInput(path, "image");
  if (!bytes) return bytes.error();
  return DecodeImage(AsBytes(*bytes), path);
}

// The mask of the input in `path` with `options`, as make sizes it: an
// image through ImageToMask, a text mask as drawn.
Result<Mask> LoadMask(const std::string& path, const ImageOptions& options) {
  Result<MaskInput> input = LoadMaskInput(path);
  if (!input) return input.error();
  if (input->is_text) return *input->text;
  return ImageToMask(input->image, options, path);
}

// The picture drawn in every shape_* fixture, 13 x 6 pixels.
const std::vector<std::string> kShape = {
    "##.......####",  //
    "###......#..#",  //
    "####.....#..#",  //
    "#####....####",  //
    ".............",  //
    "###########..",  //
};

// `rows` as Mask::ToText writes them: '#' ink, ' ' blank, no trailing
// blanks; `inverted` swaps ink and blank.
std::string MaskText(const std::vector<std::string>& rows,
                     bool inverted = false) {
  std::string text;
  for (const std::string& row : rows) {
    std::string line;
    for (char c : row) line += (c == '#') != inverted ? '#' : ' ';
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  return text;
}

// Expects `result` to be an error of `file` that says row `id` with `slots`.
template <typename T>
void ExpectImageError(const Result<T>& result, const std::string& file,
                      MessageId id, const std::vector<Filled>& slots = {}) {
  ASSERT_FALSE(result) << "expected " << MessageName(id);
  EXPECT_EQ(result.error().location.file, file) << result.error().ToString();
  EXPECT_TRUE(testing::Says(result.error(), id, slots));
}

Image Uniform(int width, int height, uint8_t grey) {
  return Image{width, height,
               std::vector<uint8_t>(static_cast<size_t>(width) * height, grey)};
}

ImageOptions Square() {
  ImageOptions options;
  options.aspect = 1.0;
  return options;
}

// --------------------------------------------------------------------------
// Reading each format

struct FormatCase {
  std::string file;
  int ink;        // grey of the ink pixels
  int ground;     // grey of the other pixels
  int tolerance;  // allowed difference (colour to grey is approximate)
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.file; }

class ReadFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReadFormatTest, ReadsPixelsAndMakesTheShape) {
  const FormatCase& c = GetParam();
  std::string path = ImageFixture(c.file);
  Result<Image> image = ReadImage(path);
  ASSERT_TRUE(image) << image.error().ToString();
  ASSERT_EQ(image->width, 13);
  ASSERT_EQ(image->height, 6);
  // Grey, with any transparency composed over white.
  const std::vector<uint8_t> grey = GreyPixels(*image);
  ASSERT_EQ(grey.size(), 13u * 6u);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 13; ++x) {
      int want = kShape[y][x] == '#' ? c.ink : c.ground;
      int got = grey[static_cast<size_t>(y) * 13 + x];
      EXPECT_LE(std::abs(got - want), c.tolerance)
          << "pixel " << x << "," << y << ": " << got << " for " << want;
    }
  }
  Result<Mask> mask = LoadMask(path, Square());
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReadFormatTest,
    ::testing::Values(
        // RGBA (20, 40, 160) over transparent black: ground becomes white.
        FormatCase{"shape_rgba.png", 44, 255, 3},
        // 2-bit palette, index 0 transparent, index 1 (200, 30, 30).
        FormatCase{"shape_palette.png", 66, 255, 3},
        // 16-bit grey, interlaced: 0x1000 and 0xF000.
        FormatCase{"shape_grey16_interlaced.png", 16, 240, 0},
        // Plain PGM, maxval 1000, with comments: 100 and 900.
        FormatCase{"shape_plain.pgm", 26, 230, 0},
        FormatCase{"shape_raw.pgm", 30, 240, 0},
        // Raw PGM, two bytes a sample: 5000 and 60000 of 65535.
        FormatCase{"shape_raw16.pgm", 19, 233, 0},
        FormatCase{"shape_plain.pbm", 0, 255, 0},
        // JPEG, made with ImageMagick at quality 100: grey from the raw
        // PGM; colour from the RGBA PNG over white, baseline and
        // progressive. The DCT blurs the edges of so small a picture.
        FormatCase{"shape_grey.jpg", 30, 240, 12},
        FormatCase{"shape_rgb.jpg", 44, 255, 14},
        FormatCase{"shape_progressive.jpg", 44, 255, 30},
        // GIF from the palette PNG (transparent ground), plain and
        // interlaced.
        FormatCase{"shape_palette.gif", 66, 255, 3},
        FormatCase{"shape_interlaced.gif", 66, 255, 3},
        // WebP: lossless with alpha, and lossy over white.
        FormatCase{"shape_rgba.webp", 44, 255, 3},
        FormatCase{"shape_lossy.webp", 44, 255, 30},
        // Raw PBM, 13 pixels a row: rows padded to two bytes.
        FormatCase{"shape_raw.pbm", 0, 255, 0}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
      std::string name = info.param.file;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// --------------------------------------------------------------------------
// Reduced decodes

struct ReductionCase {
  int width;
  int height;
  DecodeHint hint;
  int reduction;
};

TEST(ReductionTest, KeepsTwoPixelsACellAndDividesExactly) {
  const ReductionCase cases[] = {
      {4000, 3000, {160, 2.0}, 8},   // 500 x 375 for 160 x 60 cells
      {4000, 3000, {0, 2.0}, 1},     // no hint
      {4000, 3000, {1024, 2.0}, 1},  // 2000 pixels for 1024 columns
      {640, 480, {160, 2.0}, 2},     // two pixels a cell exactly
      {638, 480, {160, 2.0}, 1},     // one short of two
      {4004, 3000, {160, 2.0}, 4},   // 4004 is no multiple of 8
      {4001, 3000, {160, 2.0}, 1},   // nor of 2
      {4000, 3000, {160, 0.25}, 2},  // 480 rows of flat cells
      {8000, 64, {16, 2.0}, 8},      // one row: 8 pixels for it
      {8000, 16, {16, 2.0}, 8},
  };
  for (const ReductionCase& c : cases) {
    EXPECT_EQ(ReductionFor(c.width, c.height, c.hint), c.reduction)
        << c.width << " x " << c.height << " for " << c.hint.columns
        << " columns of aspect " << c.hint.aspect;
  }
}

TEST(ReducedDecodeTest, GivesTheMasksOfTheFullDecodeWithinTheHint) {
  // 160 x 96 pixels of blocks on a grid of 8, read for masks of at most 8
  // columns: an eighth of each side, 20 x 12 pixels. Blocks off that grid
  // would leave greys between ink and ground in the reduced pixels, and
  // move Otsu's threshold.
  for (const char* name : {"blocks_160x96.jpg", "blocks_160x96.webp"}) {
    const std::string path = ImageFixture(name);
    Result<std::string> bytes = ReadInput(path, "image");
    ASSERT_TRUE(bytes) << bytes.error().ToString();
    Result<Image> full = DecodeImage(AsBytes(*bytes), path);
    Result<Image> reduced = DecodeImage(AsBytes(*bytes), path, {8, 1.0});
    ASSERT_TRUE(full && reduced) << name;
    EXPECT_EQ(full->width, 160) << name;
    EXPECT_EQ(reduced->width, 20) << name;
    EXPECT_EQ(reduced->height, 12) << name;
    for (double aspect : {1.0, 2.0}) {
      for (int width = 1; width <= 8; ++width) {
        ImageOptions options;
        options.width = width;
        options.aspect = aspect;
        Result<Mask> want = ImageToMask(*full, options, path);
        Result<Mask> got = ImageToMask(*reduced, options, path);
        // The same mask, or the same refusal (one cell without ink).
        auto text = [](const Result<Mask>& mask) {
          return mask ? mask->ToText() : mask.error().ToString();
        };
        EXPECT_EQ(text(got), text(want))
            << name << " at width " << width << ", aspect " << aspect;
      }
    }
    // A hint the image is not much larger than keeps every pixel.
    Result<Image> kept = DecodeImage(AsBytes(*bytes), path, {80, 1.0});
    ASSERT_TRUE(kept) << name;
    EXPECT_EQ(kept->width, 160) << name;
  }
}

TEST(ReadImageTest, TellsTheFormatByItsBytesNotItsName) {
  std::string dir = MakeTempDir("image_names");
  std::string pgm_as_png = dir + "/picture.png";
  std::string png_as_pgm = dir + "/picture.pgm";
  std::string png_as_txt = dir + "/mask.txt";
  WriteFile(pgm_as_png, ReadFile(ImageFixture("shape_raw.pgm")));
  WriteFile(png_as_pgm, ReadFile(ImageFixture("shape_rgba.png")));
  WriteFile(png_as_txt, ReadFile(ImageFixture("shape_rgba.png")));
  for (const std::string& path : {pgm_as_png, png_as_pgm}) {
    Result<Image> image = ReadImage(path);
    ASSERT_TRUE(image) << image.error().ToString();
    EXPECT_EQ(image->width, 13);
  }
  Result<Mask> mask = LoadMask(png_as_txt, Square());
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape));
}

TEST(ReadImageTest, ReadsFromAPipe) {
  // A pipe has no size to check the header against, so the reader must
  // notice the end of the data as it comes.
  std::signal(SIGPIPE, SIG_IGN);
  std::string dir = MakeTempDir("image_pipe");
  struct Case {
    std::string bytes;
    MessageId error = MessageId::kNoId;  // kNoId: must succeed
  };
  std::vector<Case> cases = {
      {ReadFile(ImageFixture("shape_raw.pgm"))},
      {ReadFile(ImageFixture("shape_plain.pbm"))},
      {ReadFile(ImageFixture("shape_rgba.png"))},
      {"P5\n16384 3000\n255\n" + std::string(100, '\0'),
       MessageId::kNetpbmRawCut},
      {"P2\n16384 3000\n255\n1 2 3", MessageId::kNetpbmTooFewBytes},
      {ReadFile(ImageFixture("truncated.png")), MessageId::kPngTruncated},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string fifo = dir + "/pipe" + std::to_string(i);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo, &bytes = cases[i].bytes] {
      std::ofstream out(fifo, std::ios::binary);
      out << bytes;
    });
    Result<Image> image = ReadImage(fifo);
    writer.join();
    if (cases[i].error == MessageId::kNoId) {
      ASSERT_TRUE(image) << image.error().ToString();
      EXPECT_EQ(image->width, 13);
      EXPECT_EQ(image->height, 6);
    } else {
      ExpectImageError(image, fifo, cases[i].error);
    }
  }
}

// --------------------------------------------------------------------------
// Thresholds

TEST(ThresholdTest, OtsuSplitsTwoGreysBetweenThem) {
  std::string path = ImageFixture("two_grey.pgm");  // ink 150, ground 220
  Result<Image> image = ReadImage(path);
  ASSERT_TRUE(image) << image.error().ToString();
  int threshold = OtsuThreshold(*image);
  EXPECT_GT(threshold, 150);
  EXPECT_LE(threshold, 220);
  EXPECT_EQ(threshold, 185);  // the middle of the values that split them
  Result<Mask> mask = ImageToMask(*image, Square(), path);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape));

  // A fixed mid-grey threshold finds no ink in this light image.
  ImageOptions fixed = Square();
  fixed.threshold = 128;
  ExpectImageError(ImageToMask(*image, fixed, path), path,
                   MessageId::kNoInkAtThreshold,
                   {{"threshold", "128"}, {"inks", "{ink light}"}});
  fixed.threshold = 200;
  mask = ImageToMask(*image, fixed, path);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape));
}

TEST(ThresholdTest, OtsuOnSyntheticHistograms) {
  struct Case {
    std::vector<uint8_t> pixels;
    int low, high;  // expected range, inclusive
  };
  std::vector<Case> cases = {
      {{0, 255}, 128, 128},
      {{10, 10, 10, 200}, 11, 200},
      {{50, 60, 70, 180, 190, 200}, 71, 180},
      {{7, 7, 7}, 128, 128},  // one grey level
      {{}, 128, 128},         // no pixels at all
  };
  for (const Case& c : cases) {
    Image image{static_cast<int>(c.pixels.size()), 1, c.pixels};
    int t = OtsuThreshold(image);
    EXPECT_GE(t, c.low) << ::testing::PrintToString(c.pixels);
    EXPECT_LE(t, c.high) << ::testing::PrintToString(c.pixels);
  }
}

TEST(ThresholdTest, InvertTakesLightInkOnADarkGround) {
  std::string path = ImageFixture("light_on_dark.pgm");  // ink 230, ground 20
  ImageOptions options = Square();
  options.ink = Ink::kLight;
  Result<Mask> mask = LoadMask(path, options);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape));

  options.ink = Ink::kDark;
  mask = LoadMask(path, options);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), MaskText(kShape, /*inverted=*/true));
}

// --------------------------------------------------------------------------
// Mask size and averaging

TEST(ImageToMaskTest, WidthAndAspectGiveTheMaskSize) {
  struct Case {
    int image_width, image_height, width;
    double aspect;
    int columns, rows;
  };
  const std::vector<Case> cases = {
      {160, 100, 0, 2.0, 80, 25},      // fits 80 columns
      {40, 30, 0, 2.0, 40, 15},        // narrower image: its own width
      {40, 30, 20, 1.0, 20, 15},       // explicit width
      {40, 30, 20, 2.0, 20, 8},        // 7.5 rounds to 8
      {100, 10, 10, 2.0, 10, 1},       // 0.5 rounds to 1
      {100, 1, 50, 2.0, 50, 1},        // at least one row
      {10, 10, 1024, 2.0, 1024, 512},  // wider than the image
      {13, 6, 13, 0.5, 13, 12},        // tall cells
      {1, 1, 0, 2.0, 1, 1},
  };
  for (const Case& c : cases) {
    ImageOptions options;
    options.width = c.width;
    options.aspect = c.aspect;
    Image image = Uniform(c.image_width, c.image_height, 0);
    Result<Mask> mask = ImageToMask(image, options, "black.png");
    ASSERT_TRUE(mask) << mask.error().ToString();
    EXPECT_EQ(mask->Width(), c.columns)
        << c.image_width << "x" << c.image_height << " width " << c.width;
    EXPECT_EQ(mask->Height(), c.rows)
        << c.image_width << "x" << c.image_height << " width " << c.width;
    EXPECT_EQ(mask->InkCells(), static_cast<long>(c.columns) * c.rows);
  }
}

// `image` with each pixel a block of `factor` x `factor`: the same means
// over every cell, of an image too large for its one-pixel strokes to be
// kept through the cells (KeepsStrokes), so that the means alone decide.
Image Enlarged(const Image& image, int factor) {
  Image large = image;
  large.width = image.width * factor;
  large.height = image.height * factor;
  large.pixels.clear();
  const auto channels = static_cast<size_t>(image.channels);
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      const size_t at = (static_cast<size_t>(y / factor) * image.width +
                         static_cast<size_t>(x / factor)) *
                        channels;
      large.pixels.insert(large.pixels.end(), image.pixels.begin() + at,
                          image.pixels.begin() + at + channels);
    }
  }
  return large;
}

TEST(ImageToMaskTest, CellsTakeTheMeanOfTheirArea) {
  // 2 x 2 blocks with means 0, 191.25, 63.75, 255 / 127.5, 191.25, 100,
  // 127.5. Sampling a corner or the middle of each block would differ.
  std::string path = ImageFixture("averaging.pgm");
  Result<MaskInput> input = LoadMaskInput(path);
  ASSERT_TRUE(input) << input.error().ToString();
  const Image image = Enlarged(input->image, 13);
  ImageOptions options = Square();
  options.width = 4;
  options.threshold = 128;
  Result<Mask> mask = ImageToMask(image, options, path);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "# #\n# ##\n");
  options.threshold = 127;  // the 127.5 blocks turn blank
  mask = ImageToMask(image, options, path);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "# #\n  #\n");
  options.threshold = 192;  // the 191.25 blocks turn ink
  mask = ImageToMask(image, options, path);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "###\n####\n");
}

TEST(ImageToMaskTest, CellsWeighPixelsTheyCoverInPart) {
  // Three pixels into two cells: the first covers pixel 0 and half of pixel
  // 1, a mean of (0 + 127.5) / 1.5 = 85.
  const Image image = Enlarged(Image{3, 1, {0, 255, 255}}, 17);
  ImageOptions options = Square();
  options.width = 2;
  options.threshold = 86;
  Result<Mask> mask = ImageToMask(image, options, "three.pgm");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "#\n");
  options.threshold = 85;
  ExpectImageError(ImageToMask(image, options, "three.pgm"), "three.pgm",
                   MessageId::kNoInkAtThresholdThin, {{"threshold", "85"}});

  // Upscaling: each of the 4 x 2 cells over a 2 x 1 image is a quarter of
  // a pixel wide and half a pixel tall.
  Image two{2, 1, {0, 255}};
  options.width = 4;
  options.aspect = 1.0;
  options.threshold = 128;
  mask = ImageToMask(two, options, "two.pgm");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "##\n##\n");
}

TEST(ImageToMaskTest, AMeanOnTheThresholdIsNotBelowIt) {
  // Four pixels into three cells, each a third of a pixel past the last:
  // means (3 * 90 + 130) / 4, (130 + 70) / 2 and (70 + 3 * 110) / 4, all
  // 100 exactly; summing thirds in floating point gives 99.99999999999999
  // for the first two.
  const Image image = Enlarged(Image{4, 1, {90, 130, 70, 110}}, 13);
  ImageOptions options = Square();
  options.width = 3;
  options.threshold = 100;
  ExpectImageError(ImageToMask(image, options, "four.pgm"), "four.pgm",
                   MessageId::kNoInkAtThresholdThin, {{"threshold", "100"}});
  options.threshold = 101;
  Result<Mask> mask = ImageToMask(image, options, "four.pgm");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->ToText(), "###\n");
}

TEST(ImageToMaskTest, RefusesBadOptionsAndImages) {
  struct Case {
    ImageOptions options;
    Image image;
    MessageId error;
    std::vector<Filled> slots;
  };
  Image black = Uniform(20, 10, 0);
  auto with = [](int width, double aspect, std::optional<int> threshold) {
    ImageOptions o;
    o.width = width;
    o.aspect = aspect;
    o.threshold = threshold;
    return o;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {with(-1, 2, {}),
       black,
       MessageId::kNotInRange,
       {{"option", "width"},
        {"value", "-1"},
        {"least", "1"},
        {"most", "1024"}}},
      {with(1025, 2, {}),
       black,
       MessageId::kNotInRange,
       {{"option", "width"}, {"value", "1025"}, {"most", "1024"}}},
      {with(0, 0, {}),
       black,
       MessageId::kNotPositive,
       {{"option", "aspect"}, {"value", "0"}}},
      {with(0, -2, {}),
       black,
       MessageId::kNotPositive,
       {{"option", "aspect"}, {"value", "-2"}}},
      {with(0, nan, {}),
       black,
       MessageId::kNotPositive,
       {{"option", "aspect"}}},
      {with(0, inf, {}),
       black,
       MessageId::kNotPositive,
       {{"option", "aspect"}}},
      {with(0, 2, -1),
       black,
       MessageId::kNotInRange,
       {{"option", "threshold"},
        {"value", "-1"},
        {"least", "0"},
        {"most", "255"}}},
      {with(0, 2, 256),
       black,
       MessageId::kNotInRange,
       {{"option", "threshold"}, {"value", "256"}, {"most", "255"}}},
      {with(0, 2, 0),
       black,
       MessageId::kNoInkAtThreshold,
       {{"threshold", "0"}, {"inks", "{ink light}"}}},
      {with(0, 2, {}),
       Uniform(20, 10, 255),
       MessageId::kNoInkAtThreshold,
       {{"threshold", "128"}, {"inks", "{ink light}"}}},
      {with(0, 2, {}),
       Image{20, 10, std::vector<uint8_t>(199)},
       MessageId::kImageValues,
       {{"width", "20"}, {"height", "10"}, {"values", "199"}}},
      {with(0, 2, {}),
       Image{},
       MessageId::kImageValues,
       {{"width", "0"}, {"height", "0"}, {"values", "0"}}},
      {with(80, 2, {}),
       Uniform(10, 3000, 0),
       MessageId::kMaskTooTall,
       {{"rows", "12000"}, {"limit", "1024"}}},
      {with(80, 1e-300, {}),
       Uniform(10, 10, 0),
       MessageId::kMaskTooTall,
       {{"rows", "over a billion"}, {"limit", "1024"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MessageName(c.error));
    ExpectImageError(ImageToMask(c.image, c.options, "picture.png"),
                     "picture.png", c.error, c.slots);
  }
  // Invert with the darkest threshold: every cell is ink.
  ImageOptions all = with(4, 1, 0);
  all.ink = Ink::kLight;
  Result<Mask> mask = ImageToMask(Uniform(4, 4, 255), all, "white.png");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->InkCells(), 16);
}

// --------------------------------------------------------------------------
// Bad images

struct BadCase {
  std::string name;   // fixture, or a file written from `bytes`
  std::string bytes;  // empty: `name` is a fixture
  MessageId error;
  std::vector<Filled> slots;
  bool starts_like_image = true;  // so that LoadMask reads it as an image
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadImageTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadImageTest, IsRefusedWithAClearMessage) {
  const BadCase& c = GetParam();
  std::string path = ImageFixture(c.name);
  if (!c.bytes.empty()) {
    path = MakeTempDir("bad_image") + "/" + c.name;
    WriteFile(path, c.bytes);
  }
  ExpectImageError(ReadImage(path), path, c.error, c.slots);
  // LoadMask gives the same error for anything that starts like an image.
  if (c.starts_like_image) {
    ExpectImageError(LoadMask(path, ImageOptions{}), path, c.error, c.slots);
  }
}

std::string PngHeader(unsigned width, unsigned height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += std::string("\0\0\0\x0dIHDR", 8);
  for (unsigned v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      png += static_cast<char>((v >> shift) & 0xff);
    }
  }
  png += std::string("\x08\x00\x00\x00\x00", 5);
  png += std::string(4, '\0');  // CRC, unchecked: the size is refused first
  return png;
}

std::string CorruptPng() {
  std::string png = ReadFile(ImageFixture("shape_rgba.png"));
  size_t idat = png.find("IDAT");
  png[idat + 8] = static_cast<char>(png[idat + 8] ^ 0x55);  // data: bad CRC
  return png;
}

INSTANTIATE_TEST_SUITE_P(
    Images, BadImageTest,
    ::testing::Values(
        BadCase{"truncated.png", "", MessageId::kPngTruncated, {}},
        BadCase{"wrong_magic.png",
                "",
                MessageId::kGifCorrupt,
                {{"why", "Wrong record type detected"}},
                false},
        BadCase{"zero_size.pgm",
                "",
                MessageId::kImageZeroWidth,
                {{"width", "0"}, {"height", "6"}}},
        BadCase{"huge.pgm",
                "",
                MessageId::kImageSideTooLong,
                {{"width", "20000"}, {"height", "10"}, {"limit", "16384"}}},
        BadCase{"huge_pixels.pgm",
                "",
                MessageId::kImageTooLarge,
                {{"width", "10000"},
                 {"height", "10000"},
                 {"pixels", "100000000"},
                 {"limit", "50000000"}}},
        BadCase{"huge.png",
                "",
                MessageId::kImageSideTooLong,
                {{"width", "20000"}, {"height", "20000"}}},
        BadCase{"truncated.pgm",
                "",
                MessageId::kNetpbmRawCut,
                {{"format", "PGM"},
                 {"width", "13"},
                 {"height", "6"},
                 {"need", "78"},
                 {"has", "20"}}},
        BadCase{"zero_width.png",
                PngHeader(0, 5),
                MessageId::kImageZeroWidth,
                {{"width", "0"}, {"height", "5"}}},
        BadCase{"zero_height.png",
                PngHeader(5, 0),
                MessageId::kImageZeroHeight,
                {{"width", "5"}, {"height", "0"}}},
        BadCase{"wide.png",
                PngHeader(16385, 1),
                MessageId::kImageSideTooLong,
                {{"width", "16385"}, {"limit", "16384"}}},
        BadCase{"too_many.png",
                PngHeader(10000, 6000),
                MessageId::kImageTooLarge,
                {{"limit", "50000000"}}},
        BadCase{"corrupt.png", CorruptPng(), MessageId::kPngCorrupt, {}},
        BadCase{"text_mode.png",
                "\x89PNG\n\x1a\n\0\0\0\0"s,
                MessageId::kPngBadSignature,
                {}},
        BadCase{"short.png", "\x89PNG\r\n"s, MessageId::kPngSignatureCut, {}},
        BadCase{"jpeg_text.jpg",
                "\xff\xd8\xff\xe0\0\x10JFIF"s,
                MessageId::kJpegTruncated,
                {},
                false},
        BadCase{"text_mask.txt",
                "  ##\n ####\n",
                MessageId::kUnknownFormat,
                {{"formats", "PNG, JPEG, GIF, WebP, PBM or PGM"}},
                false},
        BadCase{"ppm.ppm",
                "P6 1 1 255\n\xff\0\0"s,
                MessageId::kUnreadFormat,
                {{"format", "a PPM or PAM"}}},
        BadCase{"maxval0.pgm",
                "P5 2 2 0\n\0\0\0\0"s,
                MessageId::kPgmMaxval,
                {{"maxval", "0"}}},
        BadCase{"maxval_big.pgm",
                "P2 2 2 70000\n1 2 3 4",
                MessageId::kPgmMaxval,
                {{"maxval", "70000"}}},
        BadCase{"letters.pgm",
                "P2 abc 2 255\n",
                MessageId::kNetpbmExpectedField,
                {{"format", "PGM"}, {"field", "width"}, {"found", "'a'"}}},
        BadCase{"no_height.pgm",
                "P5 13",
                MessageId::kNetpbmHeaderEnds,
                {{"format", "PGM"}, {"field", "height"}}},
        BadCase{"no_space.pgm",
                "P5 2 1 255x\x01\x02",
                MessageId::kNetpbmExpectedSpace,
                {{"field", "maxval"}, {"found", "'x'"}}},
        BadCase{"endless.pbm",
                "P4 99999999999999999999999999999 1\n",
                MessageId::kImageSideTooLong,
                {{"width", "999999999999999999999999..."}, {"height", "1"}}},
        BadCase{
            "above_maxval.pgm",
            "P2 2 1 255\n10 300",
            MessageId::kPgmOverMaxval,
            {{"sample", "300"}, {"at", "row 1, column 2"}, {"maxval", "255"}}},
        BadCase{
            "above_maxval_raw.pgm",
            "P5 2 1 100\n\x10\xc8",
            MessageId::kPgmOverMaxval,
            {{"sample", "200"}, {"at", "row 1, column 2"}, {"maxval", "100"}}},
        BadCase{"bad_bit.pbm",
                "P1 2 2\n0 1\n2 0",
                MessageId::kPbmBadData,
                {{"at", "row 2, column 1"}, {"found", "'2'"}}},
        BadCase{"short_plain.pgm",
                "P2 3 1 255\n1 2 ",
                MessageId::kNetpbmEndsAfter,
                {{"format", "PGM"}, {"done", "2"}, {"pixels", "3"}}},
        BadCase{"short_raw.pbm",
                "P4 16 16\n\xff\xff\xff\xff",
                MessageId::kNetpbmRawCut,
                {{"format", "PBM"},
                 {"width", "16"},
                 {"height", "16"},
                 {"need", "32"}}},
        BadCase{"few_bytes.pgm",
                "P2 100 100 255\n0 0 0\n",
                MessageId::kNetpbmTooFewBytes,
                {{"format", "PGM"}, {"pixels", "10000"}}}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(ReadImageTest, RefusesMissingFilesAndFolders) {
  std::string missing = ImageFixture("no_such_image.png");
  const Filled no_such = {"reason", "No such file or directory"};
  ExpectImageError(ReadImage(missing), missing, MessageId::kCannotOpenThe,
                   {{"noun", "image"}, no_such});
  ExpectImageError(LoadMask(missing, ImageOptions{}), missing,
                   MessageId::kCannotOpenThe, {{"noun", "mask"}, no_such});
  std::string folder = SourcePath("tests/data/images");
  ExpectImageError(ReadImage(folder), folder, MessageId::kIsDirectory,
                   {{"what", "an image"}});
  ExpectImageError(LoadMask(folder, ImageOptions{}), folder,
                   MessageId::kIsDirectory, {{"what", "a mask"}});
  ExpectImageError(ReadImage(""), "", MessageId::kCannotOpenThe,
                   {{"noun", "image"}});
}

TEST(ReadImageTest, SurvivesEveryTruncation) {
  // Every prefix of every good fixture either reads as the whole image
  // (plain formats may end in their last number) or is an image error.
  for (const char* name :
       {"shape_rgba.png", "shape_palette.png", "shape_grey16_interlaced.png",
        "shape_plain.pgm", "shape_raw.pgm", "shape_raw16.pgm",
        "shape_plain.pbm", "shape_raw.pbm", "shape_grey.jpg",
        "shape_progressive.jpg", "shape_palette.gif", "shape_interlaced.gif",
        "shape_rgba.webp", "shape_lossy.webp"}) {
    std::string bytes = ReadFile(ImageFixture(name));
    std::string path = MakeTempDir("prefix") + "/" + name;
    for (size_t n = 0; n < bytes.size(); ++n) {
      WriteFile(path, bytes.substr(0, n));
      Result<Image> image = ReadImage(path);
      if (image) {
        EXPECT_EQ(image->width, 13) << name << " cut at " << n;
        EXPECT_EQ(GreyPixels(*image).size(), 78u) << name << " cut at " << n;
      } else {
        EXPECT_EQ(image.error().rule, Rule::kImage) << name << " cut at " << n;
        EXPECT_EQ(image.error().location.file, path);
        EXPECT_FALSE(image.error().message.empty());
      }
    }
  }
}

TEST(ReadImageTest, SurvivesFlippedBytes) {
  // Damage every byte of the small PNGs and PGMs in turn: no crash, and
  // either a 13 x 6 image or an image error.
  for (const char* name : {"shape_rgba.png", "shape_grey16_interlaced.png",
                           "shape_raw.pgm", "shape_plain.pbm", "shape_rgb.jpg",
                           "shape_interlaced.gif", "shape_rgba.webp"}) {
    std::string bytes = ReadFile(ImageFixture(name));
    std::string path = MakeTempDir("flip") + "/" + name;
    for (size_t i = 0; i < bytes.size(); ++i) {
      for (int mask : {0x01, 0x80, 0xff}) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ mask);
        WriteFile(path, damaged);
        Result<Image> image = ReadImage(path);
        if (image) {
          EXPECT_EQ(GreyPixels(*image).size(),
                    static_cast<size_t>(image->width) * image->height);
        } else {
          EXPECT_EQ(image.error().rule, Rule::kImage) << name << " byte " << i;
        }
      }
    }
  }
}

// --------------------------------------------------------------------------
// LoadMask

TEST(LoadMaskTest, ReadsTextMasks) {
  std::string dir = MakeTempDir("load_mask");
  struct Case {
    std::string name, text, expected;
  };
  const std::vector<Case> cases = {
      {"heart.txt", "\n ## ##\n#######\n  ###\n   #\n\n",
       " ## ##\n#######\n  ###\n   #\n"},
      // A "P" and a digit without white space is a drawing, not a header.
      {"letters.txt", "P1P1\nP5\n", "####\n##\n"},
  };
  for (const Case& c : cases) {
    std::string path = dir + "/" + c.name;
    WriteFile(path, c.text);
    Result<Mask> mask = LoadMask(path, ImageOptions{});
    ASSERT_TRUE(mask) << mask.error().ToString();
    EXPECT_EQ(mask->ToText(), c.expected);
  }
  std::string bad = dir + "/tab.txt";
  WriteFile(bad, "#\t#\n");
  Result<Mask> mask = LoadMask(bad, ImageOptions{});
  ExpectImageError(mask, bad, MessageId::kMaskTab);
  EXPECT_EQ(mask.error().location.line, 1);
  EXPECT_EQ(mask.error().location.column, 2);
}

TEST(LoadMaskTest, StopsReadingEndlessInput) {
  // Not an image, and endless: refused after a bounded read.
  Result<Mask> mask = LoadMask("/dev/zero", ImageOptions{});
  ExpectImageError(mask, "/dev/zero", MessageId::kInputTooLarge,
                   {{"mib", "64"}});
}

// make's two inputs, read side by side, are what reading them one after
// the other gives, each in its own place and reduced alike: pairs of every
// kind of decoder and a text mask, and one file twice.
TEST(LoadMaskTest, TwoSideBySideAreTheTwoReadOneAfterTheOther) {
  const std::string text = SourcePath("shapes/first.txt");
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {ImageFixture("blocks_160x96.webp"), ImageFixture("blocks_160x96.jpg")},
      {ImageFixture("shape_rgba.webp"), ImageFixture("shape_lossy.webp")},
      {ImageFixture("shape_rgba.png"), ImageFixture("shape_interlaced.gif")},
      {text, ImageFixture("shape_raw.pgm")},
      {ImageFixture("shape_plain.pbm"), text},
      {ImageFixture("blocks_160x96.jpg"), ImageFixture("blocks_160x96.jpg")},
  };
  ImageOptions sizes;
  sizes.width = 16;  // the blocks come a quarter of their size each way
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first + ", " + second);
    Result<std::array<MaskInput, 2>> both =
        LoadMaskInputs(first, second, sizes);
    ASSERT_TRUE(both) << both.error().ToString();
    const std::string paths[] = {first, second};
    for (int k = 0; k < 2; ++k) {
      Result<MaskInput> alone = LoadMaskInput(paths[k], sizes);
      ASSERT_TRUE(alone) << alone.error().ToString();
      const MaskInput& got = (*both)[k];
      EXPECT_EQ(got.name, alone->name);
      ASSERT_EQ(got.is_text, alone->is_text);
      if (got.is_text) {
        EXPECT_EQ(got.text->ToText(), alone->text->ToText());
      }
      EXPECT_EQ(got.image.width, alone->image.width);
      EXPECT_EQ(got.image.height, alone->image.height);
      EXPECT_EQ(got.image.channels, alone->image.channels);
      EXPECT_EQ(got.image.pixels, alone->image.pixels);
      EXPECT_EQ(got.prepared != nullptr, alone->prepared != nullptr);
    }
  }
}

TEST(LoadMaskTest, AppliesOptionsToImages) {
  ImageOptions options;  // width 0, aspect 2: 13 columns, 3 rows
  Result<Mask> mask = LoadMask(ImageFixture("shape_raw.pbm"), options);
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->Height(), 3);
  EXPECT_EQ(mask->Width(), 13);
  options.threshold = 0;
  ExpectImageError(LoadMask(ImageFixture("shape_raw.pbm"), options),
                   ImageFixture("shape_raw.pbm"), MessageId::kNoInkAtThreshold,
                   {{"threshold", "0"}});
}

// An 8 x 8 RGBA picture: a light grey square (rows and columns 1 to 6) on
// a transparent ground, with a black 2 x 2 spot in its middle; a pixel of
// the ground is white but transparent, so that grey alone would not tell
// it from the square.
Image SquareWithSpot(bool transparent_ground = true) {
  Image image;
  image.width = 8;
  image.height = 8;
  image.channels = 4;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool square = x >= 1 && x <= 6 && y >= 1 && y <= 6;
      const bool spot = x >= 3 && x <= 4 && y >= 3 && y <= 4;
      const uint8_t grey = spot ? 0 : square ? 220 : 255;
      const uint8_t alpha = square || !transparent_ground ? 255 : 0;
      image.pixels.insert(image.pixels.end(), {grey, grey, grey, alpha});
    }
  }
  return image;
}

TEST(InkTest, TransparencyChoosesTheOpaqueAreaAndEachInkItsPart) {
  struct Case {
    Ink ink;
    long cells;        // ink cells of the 8 x 8 mask
    bool spot_is_ink;  // the black spot
    bool note;         // InkNote says the figure is mostly lost
  };
  const Case cases[] = {
      {Ink::kAuto, 36, true, false},
      {Ink::kAlpha, 36, true, false},
      {Ink::kDark, 4, true, true},
      {Ink::kLight, 32, false, false},
  };
  const Image image = SquareWithSpot();
  ASSERT_TRUE(HasTransparency(image));
  EXPECT_EQ(InkFor(image, Ink::kAuto), Ink::kAlpha);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ink));
    ImageOptions options;
    options.width = 8;
    options.aspect = 1;
    options.ink = c.ink;
    Result<Mask> mask = ImageToMask(image, options, "square.png");
    ASSERT_TRUE(mask) << mask.error().ToString();
    EXPECT_EQ(mask->InkCells(), c.cells) << mask->ToText();
    EXPECT_EQ(mask->Ink(3, 3), c.spot_is_ink);
    // The transparent ground is never ink, light or dark.
    EXPECT_FALSE(mask->Ink(0, 0));
    EXPECT_FALSE(mask->Ink(7, 7));
    const std::optional<Message> note = InkNote(image, options);
    ASSERT_EQ(note.has_value(), c.note) << (note ? note->text : "");
    if (c.note) {
      EXPECT_TRUE(testing::Says(Raise({}, *note), MessageId::kInkCoversLittle,
                                {{"ink", "dark"}, {"percent", "11"}}));
    }
  }
}

TEST(InkTest, WithoutTransparencyDarkInkAsBefore) {
  // The same picture on an opaque white ground: no transparency, so the
  // default is dark ink by Otsu's threshold of the grey, as for any grey
  // image: the spot alone.
  const Image image = SquareWithSpot(/*transparent_ground=*/false);
  EXPECT_FALSE(HasTransparency(image));
  EXPECT_EQ(InkFor(image, Ink::kAuto), Ink::kDark);
  ImageOptions options;
  options.width = 8;
  options.aspect = 1;
  Result<Mask> mask = ImageToMask(image, options, "square.png");
  ASSERT_TRUE(mask) << mask.error().ToString();
  EXPECT_EQ(mask->InkCells(), 4) << mask->ToText();
  EXPECT_FALSE(InkNote(image, options));
  // Alpha ink of an opaque image is all of it.
  options.ink = Ink::kAlpha;
  mask = ImageToMask(image, options, "square.png");
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->InkCells(), 64);
}

// A light 40 x 40 square with a dark line, two pixels wide, across its
// middle, taken whole as ink (alpha): with edges kept, the line's inner
// cells are blank and the outline stays.
TEST(EdgesTest, KeepsALineInsideTheInkAsBlankCells) {
  Image image;
  image.width = 40;
  image.height = 40;
  image.channels = 2;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool line = y >= 19 && y <= 20 && x >= 4 && x < 36;
      image.pixels.push_back(line ? 40 : 220);
      image.pixels.push_back(255);
    }
  }
  ImageOptions options;
  options.width = 10;
  options.aspect = 1;
  options.ink = Ink::kAlpha;
  Result<Mask> plain = ImageToMask(image, options, "line.png");
  ASSERT_TRUE(plain) << plain.error().ToString();
  EXPECT_EQ(plain->InkCells(), 100) << plain->ToText();
  options.edges = true;
  Result<Mask> edged = ImageToMask(image, options, "line.png");
  ASSERT_TRUE(edged) << edged.error().ToString();
  // The line crosses rows 4 and 5 of cells; their inner cells go blank,
  // the border of the square stays ink.
  for (int c = 1; c < 9; ++c) {
    EXPECT_FALSE(edged->Ink(4, c) && edged->Ink(5, c)) << edged->ToText();
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(edged->Ink(0, i) && edged->Ink(9, i) && edged->Ink(i, 0) &&
                edged->Ink(i, 9))
        << edged->ToText();
  }
  EXPECT_LT(edged->InkCells(), 100);
}

// A blue bar on a grey plate nearly as light: dark and light cannot tell
// them apart, the colour of the figure can; a plate of greys has no two
// colours, and the refusal says what to try.
TEST(ColourTest, TheFiguresColourIsInkWhereItsGreyIsNot) {
  Image image;
  image.width = image.height = 60;
  image.channels = 4;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      const bool plate = x >= 5 && x < 55 && y >= 5 && y < 55;
      const bool bar = x >= 16 && x < 46 && y >= 24 && y < 34;
      // (70, 90, 240) and (105, 105, 105) are nearly one grey by Rec. 709.
      const std::array<std::uint8_t, 4> px =
          bar ? std::array<std::uint8_t, 4>{70, 90, 240, 255}
              : std::array<std::uint8_t, 4>{
                    105, 105, 105, plate ? std::uint8_t{255} : std::uint8_t{0}};
      image.pixels.insert(image.pixels.end(), px.begin(), px.end());
    }
  }
  ImageOptions options;
  options.width = 30;
  options.aspect = 1;
  options.ink = Ink::kColour;
  Result<Mask> bar = ImageToMask(image, options, "bar.png");
  ASSERT_TRUE(bar) << bar.error().ToString();
  EXPECT_EQ(bar->InkCells(), 15 * 5) << bar->ToText();
  EXPECT_TRUE(bar->Ink(15, 15));
  EXPECT_FALSE(bar->Ink(5, 5));

  const Image grey = testing::Painted(60, [](int x, int) {
    return std::pair{x < 30 ? 40 : 200, 255};
  });
  ExpectImageError(ImageToMask(grey, options, "grey.png"), "grey.png",
                   MessageId::kNoTwoColours);
}

// Against the surroundings: a plate with a line one pixel thick across it,
// six pixels a cell. dark-local inks the line's row of cells, though the
// line covers a sixth of each; light-local the plate less that row. A
// plate with no detail says so and what to try.
TEST(LocalInkTest, DrawsTheDetailsOrTheRestAndSaysWhenThereAreNone) {
  const Image line = testing::Painted(180, [](int x, int y) {
    return std::pair{y == 93 && x >= 30 && x < 150 ? 40 : 200, 255};
  });
  ImageOptions options;
  options.width = 30;
  options.aspect = 1;
  options.ink = Ink::kDarkLocal;
  Result<Mask> details = ImageToMask(line, options, "line.png");
  ASSERT_TRUE(details) << details.error().ToString();
  EXPECT_EQ(details->InkCells(), 20) << details->ToText();
  for (int c = 5; c < 25; ++c) EXPECT_TRUE(details->Ink(15, c)) << c;
  options.ink = Ink::kLightLocal;
  Result<Mask> rest = ImageToMask(line, options, "line.png");
  ASSERT_TRUE(rest) << rest.error().ToString();
  EXPECT_EQ(rest->InkCells(), 30 * 30 - 20) << rest->ToText();
  EXPECT_FALSE(rest->Ink(15, 10));

  const Image plate = testing::Painted(60, [](int, int) {
    return std::pair{200, 255};
  });
  ExpectImageError(ImageToMask(plate, options, "plate.png"), "plate.png",
                   MessageId::kNoDarkerPart);
}

// A drawing translucent all over (a muted icon, at 40% opacity) is read as
// its most opaque pixels were opaque: the same mask as the opaque drawing,
// for each ink, where it gave none.
TEST(TranslucentTest, ADrawingTranslucentAllOverGivesTheOpaqueOnesMask) {
  auto drawing = [](int opacity) {
    return testing::Painted(60, [=](int x, int y) {
      const bool disc = (x - 30) * (x - 30) + (y - 30) * (y - 30) < 400;
      const bool bar = disc && y >= 26 && y < 34;
      return std::pair{bar ? 20 : 160, disc ? opacity : 0};
    });
  };
  for (Ink ink : {Ink::kAlpha, Ink::kDark, Ink::kLight}) {
    ImageOptions options;
    options.width = 30;
    options.ink = ink;
    Result<Mask> opaque = ImageToMask(drawing(255), options, "opaque.png");
    Result<Mask> faint = ImageToMask(drawing(100), options, "faint.png");
    ASSERT_TRUE(opaque) << NameOf(ink);
    ASSERT_TRUE(faint) << NameOf(ink) << ": " << faint.error().ToString();
    EXPECT_EQ(faint->ToText(), opaque->ToText()) << NameOf(ink);
  }
}

// The blank cells that edges leave are lines, at either scale. A 10-px
// image, dark left half against a paler right, at 40 columns (four cells a
// pixel): the step between pixels is one blank column, not the eight cells
// of the two pixels beside it. A 200-px plate with a dark line across and
// specks of dark scattered on it, at 40 columns: the line's row goes
// blank, the specks, which draw nothing, leave the ink whole.
// A blank a column wide between ink reads as none among the code's own
// spaces: a pinhole among ink is inked; a gap that runs on up or down (a
// line of the drawing) is widened to two columns; gaps two columns wide,
// blanks at a row's end and blank rows stay.
TEST(NarrowGapsTest, PinholesAreInkedAndLinesWidenedToTwoColumns) {
  const struct {
    std::vector<std::string> rows;
    const char* want;
  } cases[] = {
      {{"# #"}, "###\n"},
      {{"#  #"}, "#  #\n"},
      {{" ## "}, " ##\n"},
      {{"# # #"}, "#####\n"},
      {{"###", "# #", "###"}, "###\n###\n###\n"},
      {{"####", "#  #", "####"}, "####\n#  #\n####\n"},
      {{"##", "  ", "##"}, "##\n\n##\n"},
      // A line a column wide down the ink: two columns wide.
      {{"## ###", "## ###", "## ###"}, "##  ##\n##  ##\n##  ##\n"},
      // A diagonal line keeps its cells, each widened.
      {{"# ####", "## ###", "### ##"}, "#  ###\n##  ##\n###  #\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mask(c.rows).WithoutNarrowGaps().ToText(), c.want) << c.rows[0];
  }
  // Through the make's masks: a light bar a cell wide down a dark image,
  // 4 px a cell, is a line, two columns wide; the raw cells keep one.
  const Image image = testing::Painted(16, [](int x, int) {
    return std::pair<int, int>{x >= 4 && x < 8 ? 255 : 0, 255};
  });
  ImageOptions options = Square();
  options.width = 4;
  options.ink = Ink::kDark;
  Result<Mask> raw = ImageToMask(image, options, "bars.png");
  ASSERT_TRUE(raw) << raw.error().ToString();
  EXPECT_EQ(raw->ToText().substr(0, 5), "# ##\n");
  Result<Mask> drawn = MaskAt(ImageMaskInput(image, "bars.png"), options);
  ASSERT_TRUE(drawn) << drawn.error().ToString();
  EXPECT_EQ(drawn->ToText().substr(0, 5), "#  #\n");
}

TEST(EdgesTest, BlanksLinesOneCellThickAndNoSpecks) {
  ImageOptions options;
  options.width = 40;
  options.aspect = 1;
  options.ink = Ink::kDark;
  options.threshold = 250;
  options.edges = true;
  const Image halves = testing::Painted(10, [](int x, int) {
    return std::pair{x < 5 ? 60 : 180, 255};
  });
  Result<Mask> steps = ImageToMask(halves, options, "halves.png");
  ASSERT_TRUE(steps) << steps.error().ToString();
  for (int r = 1; r + 1 < steps->Height(); ++r) {
    std::string blank;
    for (int c = 0; c < steps->Width(); ++c) {
      if (!steps->Ink(r, c)) blank += std::to_string(c) + " ";
    }
    EXPECT_EQ(blank, "20 ") << "row " << r << "\n" << steps->ToText();
  }

  const Image specks = testing::Painted(200, [](int x, int y) {
    const bool line = y >= 98 && y < 102 && x >= 20 && x < 180;
    const bool speck = (x % 50 == 10 && y % 60 == 10);
    return std::pair{line || speck ? 20 : 200, 255};
  });
  options.width = 40;
  Result<Mask> drawn = ImageToMask(specks, options, "specks.png");
  ASSERT_TRUE(drawn) << drawn.error().ToString();
  for (int r = 0; r < drawn->Height(); ++r) {
    const bool line_row = r == 19 || r == 20;
    if (line_row) continue;
    for (int c = 1; c + 1 < drawn->Width(); ++c) {
      EXPECT_TRUE(drawn->Ink(r, c)) << r << "," << c;
    }
  }
  EXPECT_LT(drawn->InkCells(), 40 * 40 - 20) << drawn->ToText();
}

// Images of formats we do not read are named, with the command that
// converts them, whatever their name says: never read as text masks.
TEST(UnsupportedFormats, AreNamedWithHowToConvertThemNeverReadAsMasks) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string format;  // as the message names it
    std::string advice;  // words of how to convert it
  };
  const std::vector<Case> cases = {
      {"logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "an SVG",
       "rsvg-convert"},
      {"logo.txt", "<?xml version=\"1.0\"?>\n<svg/>", "an SVG", "rsvg-convert"},
      {"icon.xpm", "/* XPM */\nstatic char *icon[] = {\n", "an XPM",
       "convert IN OUT.png"},
      {"photo.bmp", "BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"s,
       "a BMP", "convert IN OUT.png"},
      {"scan.tif", "II*\0\x08\x00\x00\x00"s, "a TIFF", "convert IN OUT.png"},
      {"colour.ppm", "P6 1 1 255\n\xff\0\0"s, "a PPM or PAM",
       "convert it to PGM or PNG"},
  };
  const std::string dir = MakeTempDir("unsupported");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    WriteFile(path, c.bytes);
    Result<MaskInput> input = LoadMaskInput(path);
    ASSERT_FALSE(input);
    EXPECT_TRUE(
        testing::Says(input.error(), MessageId::kUnreadFormat,
                      {{"format", c.format},
                       {"formats", "PNG, JPEG, GIF, WebP, PBM or PGM"}}));
    EXPECT_NE(input.error().Slot("advice").value_or("").find(c.advice),
              std::string::npos)
        << input.error().ToString();
  }
}

// A 400-px white image with black 1-px strokes drawn by `draw(x, y)`.
Image LineArt(const std::function<bool(int, int)>& draw) {
  Image image;
  image.width = image.height = 400;
  image.pixels.assign(400 * 400, 255);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (draw(x, y)) image.pixels[static_cast<size_t>(y) * 400 + x] = 0;
    }
  }
  return image;
}

// Line art: strokes of one pixel vanish when averaged into cells of ten;
// --fill inks what the ground does not reach, and keeps an open stroke a
// cell wide wherever it runs.
TEST(FillTest, LineArtBecomesFigures) {
  // A circle of radius 150 drawn with a line one pixel wide.
  const Image ring = LineArt([](int x, int y) {
    const double d = std::hypot(x - 200.0, y - 200.0);
    return d >= 149.5 && d < 150.5;
  });
  // A diagonal line from corner to corner, enclosing nothing.
  const Image line = LineArt([](int x, int y) { return x == y; });
  ImageOptions options;
  options.width = 40;
  options.aspect = 1;
  ExpectImageError(ImageToMask(ring, options, "ring.pgm"), "ring.pgm",
                   MessageId::kNoInkAtThresholdThin, {{"threshold", "128"}});
  options.fill = true;
  Result<Mask> disc = ImageToMask(ring, options, "ring.pgm");
  ASSERT_TRUE(disc) << disc.error().ToString();
  // The disc's area in cells of ten pixels, within its outline's cells.
  const double area = M_PI * 15 * 15;
  EXPECT_NEAR(disc->InkCells(), area, 2 * M_PI * 15) << disc->ToText();
  EXPECT_TRUE(disc->Ink(20, 20));
  EXPECT_FALSE(disc->Ink(1, 1));
  Result<Mask> stroke = ImageToMask(line, options, "line.pgm");
  ASSERT_TRUE(stroke) << stroke.error().ToString();
  for (int r = 0; r < 40; ++r) EXPECT_TRUE(stroke->Ink(r, r)) << r;
  EXPECT_LE(stroke->InkCells(), 3 * 40) << stroke->ToText();
}

// A grey ramp from `left` at the left edge to `right` at the right.
Image GreyRamp(int left, int right) {
  Image ramp;
  ramp.width = 480;
  ramp.height = 120;
  ramp.pixels.resize(480 * 120);
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 480; ++x) {
      ramp.pixels[static_cast<size_t>(y) * 480 + x] =
          static_cast<std::uint8_t>(left + (right - left) * x / 479);
    }
  }
  return ramp;
}

// Tone: a ramp that darkens to the right gives ink that grows denser to the
// right, in runs long enough to be worth a code; a photo's narrow range of
// greys is spread so that it too reaches from blank to nearly full.
TEST(ToneTest, InkFollowsTheGreyInRunsOfThreeOrMore) {
  const struct { int left, right; } kRamps[] = {{255, 0}, {150, 110}};
  for (const auto& ramp : kRamps) {
    ImageOptions options;
    options.width = 96;
    options.ink = Ink::kTone;
    Result<Mask> mask =
        ImageToMask(GreyRamp(ramp.left, ramp.right), options, "ramp.pgm");
    ASSERT_TRUE(mask) << mask.error().ToString();
    long thirds[3] = {0, 0, 0};
    for (int r = 0; r < mask->Height(); ++r) {
      int run = 0;
      for (int c = 0; c <= 96; ++c) {
        if (mask->Ink(r, c)) {
          ++run;
          ++thirds[c * 3 / 96];
          continue;
        }
        EXPECT_TRUE(run == 0 || run >= 3) << "a run of " << run << " at " << r;
        run = 0;
      }
    }
    SCOPED_TRACE(mask->ToText());
    EXPECT_LT(thirds[0], thirds[1]);
    EXPECT_LT(thirds[1], thirds[2]);
    EXPECT_LT(thirds[0], thirds[2] / 3);
    EXPECT_GT(thirds[2], mask->Height() * 32 / 2);
  }
}

// A step from white to black stays where it is, to the cell, in every row:
// each cell of the screen weighs its own darkness, not its brick's mean.
TEST(ToneTest, AnEdgeStaysSharp) {
  Image step = GreyRamp(255, 255);
  for (int y = 0; y < step.height; ++y) {
    for (int x = 270; x < step.width; ++x) {
      step.pixels[static_cast<size_t>(y) * step.width + x] = 0;
    }
  }
  ImageOptions options;
  options.width = 96;  // 5 px a cell: the step is at column 54
  options.ink = Ink::kTone;
  Result<Mask> mask = ImageToMask(step, options, "step.pgm");
  ASSERT_TRUE(mask) << mask.error().ToString();
  SCOPED_TRACE(mask->ToText());
  for (int r = 0; r < mask->Height(); ++r) {
    for (int c = 0; c < 96; ++c) {
      if (c == 53 || c == 54) continue;  // the cells around the step
      EXPECT_EQ(mask->Ink(r, c), c > 54) << r << ", " << c;
    }
  }
}

TEST(ToneTest, AllWhiteIsRefusedWithOtherInks) {
  ImageOptions options;
  options.width = 40;
  options.ink = Ink::kTone;
  ExpectImageError(ImageToMask(GreyRamp(255, 255), options, "white.pgm"),
                   "white.pgm", MessageId::kNoInkInTone);
}

// A plate with a light symbol: a disc shaded from dark at its top to middle
// grey at its foot, on a clear ground, with a white cross inside it.
Image PlateWithCross() {
  return pictor::testing::Painted(64, [](int x, int y) {
    const int dx = x - 32, dy = y - 32;
    if (dx * dx + dy * dy > 28 * 28) return std::pair{255, 0};
    const bool cross =
        (std::abs(dx) < 5 || std::abs(dy) < 5) && dx * dx + dy * dy <= 18 * 18;
    return std::pair{cross ? 250 : 30 + 2 * y, 255};
  });
}

// The patches of `mask`'s cells alike with `ink` (cells touching at a side,
// within what `within` marks): the size of each that `inner` holds whole.
std::vector<int> Patches(const Mask& mask, bool ink,
                         const std::function<bool(int, int)>& within,
                         const std::function<bool(int, int)>& inner) {
  std::vector<int> sizes;
  std::vector<std::vector<bool>> seen(mask.Height(),
                                      std::vector<bool>(mask.Width(), false));
  const auto of = [&](int r, int c) {
    return r >= 0 && r < mask.Height() && c >= 0 && c < mask.Width() &&
           !seen[r][c] && mask.Ink(r, c) == ink && within(r, c);
  };
  for (int r = 0; r < mask.Height(); ++r) {
    for (int c = 0; c < mask.Width(); ++c) {
      if (!of(r, c)) continue;
      std::vector<std::pair<int, int>> stack = {{r, c}};
      seen[r][c] = true;
      int size = 0;
      bool whole = true;
      while (!stack.empty()) {
        const auto [y, x] = stack.back();
        stack.pop_back();
        ++size;
        whole = whole && inner(y, x);
        for (const auto& [dy, dx] :
             {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
          if (!of(y + dy, x + dx)) continue;
          seen[y + dy][x + dx] = true;
          stack.emplace_back(y + dy, x + dx);
        }
      }
      if (whole) sizes.push_back(size);
    }
  }
  return sizes;
}

// Dither keeps a plate's light symbol as a blank area and its shading as
// ink, at every width drawn, without a patch of ink or of blank inside the
// plate under three cells.
TEST(DitherTest, KeepsTheLightSymbolBlankWithoutSpecks) {
  for (const int width : {24, 32, 48, 64}) {
    SCOPED_TRACE(width);
    ImageOptions options;
    options.width = width;
    options.ink = Ink::kDither;
    Result<Mask> mask = ImageToMask(PlateWithCross(), options, "plate.png");
    ASSERT_TRUE(mask) << mask.error().ToString();
    SCOPED_TRACE(mask->ToText());
    // A cell's middle in pixels, and where it lies.
    const double across = 64.0 / width;
    const double down = 64.0 / mask->Height();
    const auto distance = [&](int r, int c, int* dx, int* dy) {
      const double x = (c + 0.5) * across - 32, y = (r + 0.5) * down - 32;
      if (dx) *dx = static_cast<int>(std::lround(x));
      if (dy) *dy = static_cast<int>(std::lround(y));
      return std::sqrt(x * x + y * y);
    };
    long plate = 0, plate_ink = 0;
    for (int r = 0; r < mask->Height(); ++r) {
      for (int c = 0; c < width; ++c) {
        int dx = 0, dy = 0;
        const double from_middle = distance(r, c, &dx, &dy);
        const bool in_cross =
            (std::abs(dx) <= 2 || std::abs(dy) <= 2) && from_middle <= 16;
        const bool by_cross =
            (std::abs(dx) <= 7 || std::abs(dy) <= 7) && from_middle <= 21;
        if (from_middle > 29) {
          EXPECT_FALSE(mask->Ink(r, c)) << "the ground at " << r << ", " << c;
        } else if (in_cross) {
          EXPECT_FALSE(mask->Ink(r, c)) << "the cross at " << r << ", " << c;
        } else if (!by_cross && from_middle < 26) {
          ++plate;
          plate_ink += mask->Ink(r, c);
        }
      }
    }
    EXPECT_GT(plate_ink, plate / 2);
    // Of blank, the patches inside the plate: its rim is half clear.
    const auto opaque = [&](int r, int c) {
      return distance(r, c, nullptr, nullptr) < 28;
    };
    const auto inner = [&](int r, int c) {
      return distance(r, c, nullptr, nullptr) < 25;
    };
    for (const bool ink : {true, false}) {
      for (int size : Patches(*mask, ink, opaque, inner)) {
        EXPECT_GE(size, 3) << (ink ? "a speck of ink" : "a speck of blank");
      }
    }
  }
}

TEST(DitherTest, AllWhiteIsRefusedWithOtherInks) {
  ImageOptions options;
  options.width = 40;
  options.ink = Ink::kDither;
  ExpectImageError(ImageToMask(GreyRamp(255, 255), options, "white.pgm"),
                   "white.pgm", MessageId::kNoInkInDither);
}

// A 16 px icon: two bars four pixels wide with a one-pixel gap between
// them, and beside them a stroke one pixel wide, all from row 2 to row 13;
// standing, or lying when `lying` (its rows and columns swapped).
Image BarsGapAndStroke(bool lying) {
  Image image{16, 16, std::vector<uint8_t>(256, 255)};
  for (int y = 2; y <= 13; ++y) {
    for (int x = 2; x <= 12; ++x) {
      if (x == 6 || x == 11) continue;  // the gap, and the stroke's margin
      const int at = lying ? x * 16 + y : y * 16 + x;
      image.pixels[static_cast<size_t>(at)] = 0;
    }
  }
  return image;
}

// A small image's one-pixel stroke and one-pixel gap survive cells of one
// and a third pixels and of two, where each cell's mean alone would lose
// them: the stroke keeps a cell in every row it runs through, and the gap
// keeps the bars apart. (A gap split between two cells, under two fifths
// of each, is lost: blanking either would cut into the bars.)
TEST(StrokesTest, OnePixelStrokesAndGapsSurviveTheCells) {
  for (const bool lying : {false, true}) {
    for (const int width : {8, 12}) {
      SCOPED_TRACE(std::string(lying ? "lying" : "standing") + " at " +
                   std::to_string(width));
      ImageOptions options = Square();
      options.width = width;
      options.ink = Ink::kDark;
      Result<Mask> mask = ImageToMask(BarsGapAndStroke(lying), options, "");
      ASSERT_TRUE(mask) << mask.error().ToString();
      SCOPED_TRACE(mask->ToText());
      const double cell = 16.0 / width;
      const auto at = [&](double pixel) {
        return static_cast<int>(pixel / cell);
      };
      const auto ink = [&](int across, int along) {
        return lying ? mask->Ink(across, along) : mask->Ink(along, across);
      };
      // The cells wholly along the bars' run, from pixel 2 to 14.
      for (int along = at(2) + 1; along < at(14); ++along) {
        EXPECT_TRUE(ink(at(12.5), along)) << "the stroke at " << along;
        EXPECT_FALSE(ink(at(6.5), along)) << "the gap at " << along;
        EXPECT_TRUE(ink(at(3.5), along)) << "the first bar at " << along;
        EXPECT_TRUE(ink(at(9.5), along)) << "the second bar at " << along;
      }
    }
  }
}

// Thinning leaves lines one pixel wide that connect as the figure did: a
// bar becomes a line along it, and a ring stays a ring around its hole.
TEST(StrokesTest, ThinningKeepsLinesAndHoles) {
  const int w = 20, h = 12;
  std::vector<bool> bar(w * h, false), ring(w * h, false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bar[y * w + x] = x >= 2 && x <= 17 && y >= 4 && y <= 7;
      const bool outer = x >= 2 && x <= 17 && y >= 1 && y <= 10;
      const bool hole = x >= 7 && x <= 12 && y >= 4 && y <= 7;
      ring[y * w + x] = outer && !hole;
    }
  }
  const std::vector<bool> line = Thinned(bar, w, h);
  for (int x = 4; x <= 15; ++x) {
    int across = 0;
    for (int y = 0; y < h; ++y) across += line[y * w + x];
    EXPECT_EQ(across, 1) << "column " << x;
  }
  const std::vector<bool> thin = Thinned(ring, w, h);
  long kept = 0;
  for (int i = 0; i < w * h; ++i) {
    EXPECT_TRUE(!thin[i] || ring[i]) << "outside the ring at " << i;
    kept += thin[i];
  }
  EXPECT_LT(kept, 40);
  // The hole stays closed: the ground inside it reaches no border.
  std::vector<bool> reached(w * h, false);
  std::vector<int> stack = {0};
  reached[0] = true;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    for (const int j : {i - 1, i + 1, i - w, i + w}) {
      if (j < 0 || j >= w * h || reached[j] || thin[j]) continue;
      if ((j == i - 1 && i % w == 0) || (j == i + 1 && j % w == 0)) continue;
      reached[j] = true;
      stack.push_back(j);
    }
  }
  EXPECT_FALSE(reached[5 * w + 9]) << "the hole opened";
}

}  // namespace
}  // namespace pictor

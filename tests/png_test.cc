// Tests of decoding PNG images at a reduced scale, on small files made here
// of every colour type and depth.
#include "decode/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "decode/format.h"

namespace pictor {
namespace {

// A PNG to make: its layout, and how it is painted.
struct PngCase {
  const char* name;
  int colour;  // PNG_COLOR_TYPE_*
  int depth;
  bool interlaced = false;
  bool transparent_grey = false;  // a grey tRNS entry, for grey files
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

// A sample of `depth` bits at (x, y) in channel `c`: a pattern in which
// neighbouring pixels differ, so that a block's mean is no pixel's value.
unsigned Sample(int x, int y, int c, int depth) {
  const unsigned most = (1u << depth) - 1;
  const unsigned v = static_cast<unsigned>(x * 37 + y * 91 + c * 53 +
                                           (x * y) % 17 * 11 + x * x * c);
  return depth == 16 ? (v * 257 + static_cast<unsigned>(x * y)) & most
                     : v & most;
}

// An alpha sample: clear over the top left corner (whole blocks of any
// reduction there have no opacity), then opaque, clear and partial.
unsigned Alpha(int x, int y, int depth) {
  const unsigned most = (1u << depth) - 1;
  if (x < 8 && y < 8) return 0;
  switch ((x * 3 + y * 5) % 7) {
    case 0:
      return 0;
    case 1:
    case 2:
      return most;
    default:
      return Sample(x, y, 3, depth);
  }
}

int ChannelsOf(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

// The samples of row `y`, packed as the file holds them: big-endian for
// 16 bits, several to a byte below 8.
std::vector<png_byte> Row(const PngCase& c, int width, int y) {
  const int channels = ChannelsOf(c.colour);
  const bool alpha = c.colour & PNG_COLOR_MASK_ALPHA;
  std::vector<unsigned> samples;
  for (int x = 0; x < width; ++x) {
    for (int ch = 0; ch < channels; ++ch) {
      const bool is_alpha = alpha && ch == channels - 1;
      samples.push_back(is_alpha ? Alpha(x, y, c.depth)
                        : c.colour == PNG_COLOR_TYPE_PALETTE && x < 8 && y < 8
                            ? 0u  // the clear entry
                            : Sample(x, y, ch, c.depth));
    }
  }
  std::vector<png_byte> row;
  if (c.depth == 16) {
    for (unsigned s : samples) {
      row.push_back(static_cast<png_byte>(s >> 8));
      row.push_back(static_cast<png_byte>(s & 0xff));
    }
    return row;
  }
  const int per_byte = 8 / c.depth;
  row.assign((samples.size() + per_byte - 1) / per_byte, 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    const int shift = 8 - c.depth * (static_cast<int>(i) % per_byte + 1);
    row[i / per_byte] |= static_cast<png_byte>(samples[i] << shift);
  }
  return row;
}

void Append(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), n);
}

// The palette: sixteen colours, the first clear and a few partly so.
void SetPalette(png_structp png, png_infop info) {
  png_color colours[16];
  png_byte alphas[6] = {0, 40, 128, 200, 255, 7};
  for (int i = 0; i < 16; ++i) {
    colours[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(i * 37),
                  static_cast<png_byte>(255 - i * 9)};
  }
  png_set_PLTE(png, info, colours, 16);
  png_set_tRNS(png, info, alphas, 6, nullptr);
}

// Between setjmp and libpng's jump, no object with a destructor.
bool Write(png_structp png, png_infop info, const PngCase& c, int width,
           int height, std::string* out,
           const std::vector<std::vector<png_byte>>* rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, out, Append, nullptr);
  png_set_IHDR(png, info, width, height, c.depth, c.colour,
               c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (c.colour == PNG_COLOR_TYPE_PALETTE) SetPalette(png, info);
  png_color_16 grey_key = {};
  grey_key.gray = static_cast<png_uint_16>(Sample(20, 10, 0, c.depth));
  if (c.transparent_grey) png_set_tRNS(png, info, nullptr, 0, &grey_key);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (const std::vector<png_byte>& row : *rows) {
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  return true;
}

std::string MakePng(const PngCase& c, int width, int height) {
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < height; ++y) rows.push_back(Row(c, width, y));
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  const bool ok = Write(png, info, c, width, height, &out, &rows);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok) << c.name;
  return out;
}

// The mean of each `f` x `f` block of `full`, rounded to nearest: with
// alpha, the colour weighted by the alpha, or the plain mean where the
// whole block is clear.
Image BlockMeans(const Image& full, int f) {
  Image reduced;
  reduced.width = full.width / f;
  reduced.height = full.height / f;
  reduced.channels = full.channels;
  const int n = full.channels;
  const bool alpha = n == 2 || n == 4;
  for (int by = 0; by < reduced.height; ++by) {
    for (int bx = 0; bx < reduced.width; ++bx) {
      std::vector<double> plain(n, 0), weighted(n, 0);
      for (int y = by * f; y < (by + 1) * f; ++y) {
        for (int x = bx * f; x < (bx + 1) * f; ++x) {
          const std::uint8_t* p = full.pixels.data() +
                                  (static_cast<size_t>(y) * full.width + x) * n;
          for (int c = 0; c < n; ++c) {
            plain[c] += p[c];
            weighted[c] += alpha ? p[c] * p[n - 1] : 0;
          }
        }
      }
      const double opacity = alpha ? plain[n - 1] : 0;
      for (int c = 0; c < n; ++c) {
        const bool colour = alpha && c < n - 1 && opacity > 0;
        reduced.pixels.push_back(static_cast<std::uint8_t>(
            std::lround(colour ? weighted[c] / opacity : plain[c] / (f * f))));
      }
    }
  }
  return reduced;
}

// A size, the hint it is decoded with, and the reduction that ReductionFor
// gives for them.
struct SizeCase {
  int width;
  int height;
  DecodeHint hint;
  int reduction;
};

constexpr SizeCase kSizes[] = {
    {32, 24, {8, 1.0}, 2},  // 16 x 12 pixels for 8 x 6 cells
    {32, 24, {4, 1.0}, 4},  // 8 x 6 for 4 x 3
    {34, 24, {4, 1.0}, 2},  // 4 does not divide 34
    {33, 24, {4, 1.0}, 1},  // nor does 2 divide 33
    {32, 24, {}, 1},        // no hint
};

class ReducedPngTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(ReducedPngTest, GivesTheBlockMeansOfTheFullDecode) {
  const PngCase& c = GetParam();
  for (const SizeCase& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + " x " +
                 std::to_string(size.height) + " for " +
                 std::to_string(size.hint.columns) + " columns");
    ASSERT_EQ(ReductionFor(size.width, size.height, size.hint), size.reduction);
    const std::string png = MakePng(c, size.width, size.height);
    Result<Image> full = DecodePng(AsBytes(png), "full.png");
    Result<Image> reduced = DecodePng(AsBytes(png), "reduced.png", size.hint);
    ASSERT_TRUE(full) << full.error().ToString();
    ASSERT_TRUE(reduced) << reduced.error().ToString();
    ASSERT_EQ(full->width, size.width);
    const Image want = BlockMeans(*full, size.reduction);
    EXPECT_EQ(reduced->width, want.width);
    EXPECT_EQ(reduced->height, want.height);
    EXPECT_EQ(reduced->channels, want.channels);
    EXPECT_EQ(reduced->pixels, want.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReducedPngTest,
    ::testing::Values(
        PngCase{"grey", PNG_COLOR_TYPE_GRAY, 8},
        PngCase{"grey_2_bits", PNG_COLOR_TYPE_GRAY, 2},
        PngCase{"grey_key", PNG_COLOR_TYPE_GRAY, 8, false, true},
        PngCase{"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        PngCase{"rgb", PNG_COLOR_TYPE_RGB, 8},
        PngCase{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        PngCase{"palette_trns", PNG_COLOR_TYPE_PALETTE, 4},
        PngCase{"grey_16", PNG_COLOR_TYPE_GRAY, 16},
        PngCase{"rgba_16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        PngCase{"rgba_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        PngCase{"grey_16_interlaced", PNG_COLOR_TYPE_GRAY, 16, true}),
    [](const ::testing::TestParamInfo<PngCase>& info) {
      return std::string(info.param.name);
    });

// A file cut short or damaged is refused as at full size, whether its rows
// are reduced as they come or after the passes of an interlaced image.
TEST(ReducedPngTest, RefusesDamagedFilesAsAtFullSize) {
  const DecodeHint quarter = {4, 1.0};
  ASSERT_EQ(ReductionFor(32, 24, quarter), 4);
  for (bool interlaced : {false, true}) {
    const std::string png =
        MakePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced}, 32, 24);
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string corrupt = png;
    corrupt[idat + 8] = static_cast<char>(corrupt[idat + 8] ^ 0x55);
    struct Case {
      std::string bytes;
      std::string words;
    };
    const Case cases[] = {
        {png.substr(0, idat + 40),
         "truncated PNG: the file ends before the image data does"},
        {png.substr(0, idat - 4), "truncated PNG"},
        {corrupt, "corrupt PNG: IDAT: "},
    };
    for (const Case& bad : cases) {
      Result<Image> full = DecodePng(AsBytes(bad.bytes), "cut.png");
      Result<Image> reduced = DecodePng(AsBytes(bad.bytes), "cut.png", quarter);
      ASSERT_FALSE(full || reduced)
          << bad.words << ", interlaced " << interlaced;
      EXPECT_NE(full.error().ToString().find(bad.words), std::string::npos)
          << full.error().ToString();
      EXPECT_EQ(reduced.error().ToString(), full.error().ToString());
    }
  }
}

}  // namespace
}  // namespace pictor

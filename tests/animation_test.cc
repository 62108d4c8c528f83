// Tests of animated images: --frames values, the frames they pick, and
// the frames of animated GIFs and WebPs decoded and loaded.
#include "decode/animation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "decode/gif.h"
#include "io/files.h"
#include "io/inputs.h"
#include "pictor/frame_list.h"
#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;
using pictor::testing::MakeTempDir;
using pictor::testing::ReadFile;
using pictor::testing::SourcePath;
using pictor::testing::WriteFile;

// The animated fixtures were made with ImageMagick from frames written as
// its pixel enumeration (txt:), 4 x 3 pixels of blue (B), red (R), green
// (G) and transparent (T):
//   frame 1, at +0+0:  BBBT BBBT BBBT
//   frame 2, at +1+0:  TR RR
//   frame 3, at +2+1:  TG
// convert -delay 10 -dispose none -page 4x3+0+0 txt:f1 -dispose D
//   -page 4x3+1+0 txt:f2 -dispose none -page 4x3+2+1 txt:f3
//   anim_dispose_D.gif, for D none, background and previous;
// convert anim_dispose_none.gif -coalesce -define webp:lossless=true
//   -loop 0 anim_lossless.webp, cut to its RIFF's 196 bytes (ImageMagick
//   appends a still copy of a frame);
// convert -delay 10 -size 2x1 xc:'rgb(20,20,20)' ... xc:'rgb(240,240,240)'
//   anim_12_greys.gif, twelve frames of greys 20 to 240;
// convert -delay 10 \( -size 8x8 xc:black -size 8x8 xc:white +append \)
//   \( -size 8x8 xc:white -size 8x8 xc:black +append \)
//   anim_blocks_16x8.gif.
using pictor::testing::ImageFixture;

// The pixels of an RGBA frame as the letters above, row by row with a
// space between rows; '?' for any other colour.
std::string Letters(const Image& image) {
  std::string text;
  for (int y = 0; y < image.height; ++y) {
    if (y > 0) text += ' ';
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p =
          image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
      const int rgb = p[0] << 16 | p[1] << 8 | p[2];
      text += p[3] == 0         ? 'T'
              : p[3] != 255     ? '?'
              : rgb == 0x0000ff ? 'B'
              : rgb == 0xff0000 ? 'R'
              : rgb == 0x00ff00 ? 'G'
                                : '?';
    }
  }
  return text;
}

// Expects `result` to be an error that says row `id` with `slots`.
template <typename T>
void ExpectError(const Result<T>& result, MessageId id,
                 const std::vector<Filled>& slots = {}) {
  ASSERT_FALSE(result) << "expected " << MessageName(id);
  EXPECT_TRUE(testing::Says(result.error(), id, slots));
}

// --------------------------------------------------------------------------
// --frames values

TEST(FrameListTest, ParsesListsRangesAndAll) {
  struct Case {
    std::string text;
    std::vector<int> numbers;  // empty: `all`, unless `error` is given
    MessageId error = MessageId::kNoId;
    std::vector<Filled> slots = {};  // of the error
  };
  const Case cases[] = {
      {"1,3,5", {1, 3, 5}},
      {"1-8", {1, 2, 3, 4, 5, 6, 7, 8}},
      {"all", {}},
      {" all ", {}},
      {" 2 , 4 ", {2, 4}},
      {"3-1", {3, 2, 1}},  // backwards
      {"1-3,7", {1, 2, 3, 7}},
      {"2,2", {2, 2}},  // a frame shown twice
      {"1-10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"", {}, MessageId::kFramesItem, {{"item", ""}}},
      {"ALL", {}, MessageId::kFramesItem, {{"item", "ALL"}}},
      {"1,,3", {}, MessageId::kFramesItem, {{"item", ""}}},
      {"1,3,", {}, MessageId::kFramesItem, {{"item", ""}}},
      {"a", {}, MessageId::kFramesItem, {{"item", "a"}}},
      {"1-", {}, MessageId::kFramesItem, {{"item", "1-"}}},
      {"-3", {}, MessageId::kFramesItem, {{"item", "-3"}}},
      {"1.5,2", {}, MessageId::kFramesItem, {{"item", "1.5"}}},
      {"1-2-3", {}, MessageId::kFramesItem, {{"item", "1-2-3"}}},
      {"+1,2", {}, MessageId::kFramesItem, {{"item", "+1"}}},
      {"0,1", {}, MessageId::kFramesFromZero},
      {"2-0", {}, MessageId::kFramesFromZero},
      {"5", {}, MessageId::kFramesCount, {{"count", "1"}}},
      {"1-11", {}, MessageId::kFramesCount, {{"count", "11"}}},
      {"1-5,6-9,1,2", {}, MessageId::kFramesCount, {{"count", "11"}}},
      {"1-99999999999999999999", {}, MessageId::kFramesCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    Result<FrameList> list = ParseFrameList(c.text);
    if (c.error != MessageId::kNoId) {
      ExpectError(list, c.error, c.slots);
      continue;
    }
    ASSERT_TRUE(list) << list.error().ToString();
    EXPECT_EQ(list->all, c.numbers.empty());
    EXPECT_EQ(list->numbers, c.numbers);
  }
}

TEST(FrameListTest, PicksTheFramesOfAFile) {
  const FrameList all;
  FrameList listed;
  listed.all = false;
  struct Case {
    std::vector<int> numbers;  // empty: all
    int count;
    std::vector<int> indices;
    std::string note;  // words of the note; empty: none
  };
  // The notes of a whole step, and of the spacing where there is none.
  const auto note_of = [](int count, const std::vector<int>& indices) {
    const int step = indices[1] - indices[0];
    return count % step == 0 && count / step == static_cast<int>(indices.size())
               ? MessageId::kFramesStepped
               : MessageId::kFramesTaken;
  };
  const Case cases[] = {
      {{}, 1, {0}, ""},
      {{}, 3, {0, 1, 2}, ""},
      {{}, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
      // Of more than ten, every step-th, the step whole and the count the
      // most up to ten, so that the turn and the return to the first are
      // even.
      {{}, 12, {0, 2, 4, 6, 8, 10}, "taking one frame in 2, 6 at an even"},
      {{}, 14, {0, 2, 4, 6, 8, 10, 12}, "one frame in 2, 7 at"},
      {{}, 15, {0, 3, 6, 9, 12}, "one frame in 3, 5 at"},
      {{}, 16, {0, 2, 4, 6, 8, 10, 12, 14}, "one frame in 2, 8 at"},
      {{}, 20, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, "one frame in 2, 10 at"},
      {{}, 24, {0, 3, 6, 9, 12, 15, 18, 21}, "one frame in 3, 8 at"},
      {{},
       40,
       {0, 4, 8, 12, 16, 20, 24, 28, 32, 36},
       "the image holds 40 frames, more than an animation's 10: taking one "
       "frame in 4, 10 at an even step round the cycle, frames 1, 5, 9, 13, "
       "17, 21, 25, 29, 33 and 37"},
      {{}, 63, {0, 7, 14, 21, 28, 35, 42, 49, 56}, "one frame in 7, 9 at"},
      // No whole step takes three or more (a prime, or twice one): ten
      // spaced round the cycle as evenly as whole frames go.
      {{}, 11, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}, "taking 10 evenly spaced"},
      {{}, 13, {0, 1, 3, 4, 5, 7, 8, 9, 10, 12}, "holds 13 frames"},
      {{}, 22, {0, 2, 4, 7, 9, 11, 13, 15, 18, 20}, "holds 22 frames"},
      {{1, 3, 5}, 8, {0, 2, 4}, ""},
      {{8, 1, 8}, 8, {7, 0, 7}, ""},
      {{1, 1}, 1, {0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " frames");
    FrameList list = all;
    if (!c.numbers.empty()) {
      list = listed;
      list.numbers = c.numbers;
    }
    Result<FrameSelection> selection = SelectFrames(list, c.count, "walk.gif");
    ASSERT_TRUE(selection) << selection.error().ToString();
    EXPECT_EQ(selection->indices, c.indices);
    if (c.note.empty()) {
      EXPECT_FALSE(selection->note) << selection->note->text;
    } else {
      ASSERT_TRUE(selection->note);
      EXPECT_EQ(selection->note->id, note_of(c.count, c.indices));
      EXPECT_NE(selection->note->text.find(c.note), std::string::npos)
          << selection->note->text;
    }
  }
  listed.numbers = {1, 12};
  Result<FrameSelection> past = SelectFrames(listed, 8, "walk.gif");
  ExpectError(past, MessageId::kFramePast, {{"frame", "12"}, {"count", "8"}});
  EXPECT_EQ(past.error().location.file, "walk.gif");
  listed.numbers = {1, 2};
  ExpectError(SelectFrames(listed, 1, "still.png"), MessageId::kFramePastStill,
              {{"frame", "2"}});
}

// --------------------------------------------------------------------------
// Decoding

// The screen after each frame of the three GIFs, which differ only in how
// frame 2 leaves the screen for frame 3: kept, cleared or put back.
struct DisposalCase {
  std::string file;
  std::string third;
};

constexpr char kFirst[] = "BBBT BBBT BBBT";
constexpr char kSecond[] = "BBRT BRRT BBBT";

TEST(DecodeFramesTest, EachFrameIsDrawnOverWhatTheOnesBeforeLeft) {
  const DisposalCase cases[] = {
      {"anim_dispose_none.gif", "BBRT BRRG BBBT"},
      {"anim_dispose_background.gif", "BTTT BTTG BBBT"},
      {"anim_dispose_previous.gif", "BBBT BBBG BBBT"},
      // The same frames as the first, composed by libwebp.
      {"anim_lossless.webp", "BBRT BRRG BBBT"},
  };
  const std::vector<int> all = {0, 1, 2};
  for (const DisposalCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadFile(ImageFixture(c.file));
    Result<int> count = CountFrames(AsBytes(bytes), c.file);
    ASSERT_TRUE(count) << count.error().ToString();
    EXPECT_EQ(*count, 3);
    Result<std::vector<Image>> frames =
        DecodeFrames(AsBytes(bytes), c.file, all);
    ASSERT_TRUE(frames) << frames.error().ToString();
    ASSERT_EQ(frames->size(), 3u);
    for (const Image& frame : *frames) {
      EXPECT_EQ(frame.width, 4);
      EXPECT_EQ(frame.height, 3);
      EXPECT_EQ(frame.channels, 4);
    }
    EXPECT_EQ(Letters((*frames)[0]), kFirst);
    EXPECT_EQ(Letters((*frames)[1]), kSecond);
    EXPECT_EQ(Letters((*frames)[2]), c.third);
    // In any order, repeats allowed, and the third alone (its screen
    // depends on the two before it, decoded but not kept).
    const std::vector<int> mixed = {2, 0, 2};
    Result<std::vector<Image>> again =
        DecodeFrames(AsBytes(bytes), c.file, mixed);
    ASSERT_TRUE(again) << again.error().ToString();
    ASSERT_EQ(again->size(), 3u);
    EXPECT_EQ(Letters((*again)[0]), c.third);
    EXPECT_EQ(Letters((*again)[1]), kFirst);
    EXPECT_EQ(Letters((*again)[2]), c.third);
    ExpectError(DecodeFrames(AsBytes(bytes), c.file, std::vector<int>{1, 3}),
                MessageId::kNoSuchFrame,
                {{"frame", "4"}, {"frames", "3 frames"}});
  }
}

TEST(DecodeFramesTest, OneImageAnimatedOrStillAsBefore) {
  // Where one image is wanted, an animated GIF gives its first frame and
  // an animated WebP is refused, naming what reads it.
  const std::string gif = ReadFile(ImageFixture("anim_dispose_none.gif"));
  Result<Image> first = DecodeImage(AsBytes(gif), "walk.gif");
  ASSERT_TRUE(first) << first.error().ToString();
  EXPECT_EQ(Letters(*first), kFirst);
  const std::string webp = ReadFile(ImageFixture("anim_lossless.webp"));
  ExpectError(DecodeImage(AsBytes(webp), "walk.webp"),
              MessageId::kWebpAnimated);
  // A still image is one frame, its pixels as DecodeImage gives them.
  for (const char* name : {"shape_rgba.png", "shape_palette.gif",
                           "shape_rgba.webp", "shape_raw.pgm"}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(ImageFixture(name));
    Result<int> count = CountFrames(AsBytes(bytes), name);
    ASSERT_TRUE(count) << count.error().ToString();
    EXPECT_EQ(*count, 1);
    Result<Image> image = DecodeImage(AsBytes(bytes), name);
    Result<std::vector<Image>> frames =
        DecodeFrames(AsBytes(bytes), name, std::vector<int>{0});
    ASSERT_TRUE(image && frames);
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ((*frames)[0].pixels, image->pixels);
    EXPECT_EQ((*frames)[0].channels, image->channels);
    ExpectError(DecodeFrames(AsBytes(bytes), name, std::vector<int>{1}),
                MessageId::kNoSuchFrame,
                {{"frame", "2"}, {"frames", "1 frame"}});
  }
  ExpectError(CountFrames(AsBytes("  ##\n"), "mask.txt"),
              MessageId::kUnknownFormat,
              {{"formats", "PNG, JPEG, GIF, WebP, PBM or PGM"}});
}

TEST(DecodeFramesTest, ReducesFramesAsTheHintAllows) {
  // 16 x 8 pixels for masks of at most 2 columns: a quarter of each side.
  const std::string bytes = ReadFile(ImageFixture("anim_blocks_16x8.gif"));
  Result<std::vector<Image>> frames = DecodeFrames(
      AsBytes(bytes), "blocks.gif", std::vector<int>{0, 1}, {2, 1.0});
  ASSERT_TRUE(frames) << frames.error().ToString();
  ASSERT_EQ(frames->size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Image& frame = (*frames)[static_cast<size_t>(i)];
    ASSERT_EQ(frame.width, 4);
    ASSERT_EQ(frame.height, 2);
    // Frame 1 is black then white, frame 2 the other way round.
    for (int x = 0; x < 4; ++x) {
      const int want = (x < 2) == (i == 0) ? 0 : 255;
      EXPECT_EQ(frame.pixels[static_cast<size_t>(x) * 4], want)
          << "frame " << i + 1 << ", x " << x;
      EXPECT_EQ(frame.pixels[static_cast<size_t>(x) * 4 + 3], 255);
    }
  }
}

TEST(DecodeFramesTest, CanvasFrameAveragesEachChannelOverItsBlock) {
  // 4 x 2 pixels into 2 x 1: each output the rounded mean of a 2 x 2 block.
  // Rows of 20 bytes: four pixels and four of padding.
  const std::vector<std::uint8_t> rgba = {
      0, 0, 0,   0,   10, 20, 30,  255, 1, 2,   3, 4, 1, 2,
      3, 4, 9,   9,   9,  9,  255, 0,   0, 255, 0, 0, 0, 0,
      0, 0, 255, 255, 0,  0,  255, 255, 9, 9,   9, 9,
  };
  Image half = CanvasFrame(rgba.data(), 4, 2, 20, 2);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  const std::vector<std::uint8_t> want = {66, 5, 8, 128, 1, 1, 129, 130};
  EXPECT_EQ(half.pixels, want);
  Image copy = CanvasFrame(rgba.data(), 4, 2, 20, 1);
  EXPECT_EQ(copy.width, 4);
  EXPECT_EQ(copy.pixels.size(), 32u);
  EXPECT_EQ(copy.pixels[16], 255);  // the second row's first red
}

// --------------------------------------------------------------------------
// Damage

const char* const kAnimations[] = {
    "anim_dispose_none.gif", "anim_dispose_background.gif",
    "anim_dispose_previous.gif", "anim_lossless.webp"};

// `bytes` with `count` bytes from `at` set to 0xff.
std::string Spoilt(std::string bytes, size_t at, size_t count) {
  for (size_t i = at; i < at + count; ++i) bytes[i] = '\xff';
  return bytes;
}

TEST(DamagedFramesTest, DecodesNoFurtherThanTheLastFrameAsked) {
  struct Case {
    std::string file;
    std::string bytes;  // the third frame's pixel data spoilt
    MessageId error;
    std::vector<Filled> slots;
  };
  // The GIF's third image has its data at 0x76, two bytes; the WebP's its
  // VP8L bitstream at 0xb7, after a 5-byte header.
  const Case cases[] = {
      {"walk.gif",
       Spoilt(ReadFile(ImageFixture("anim_dispose_none.gif")), 0x76, 2),
       MessageId::kGifCorrupt,
       {}},
      {"walk.webp",
       Spoilt(ReadFile(ImageFixture("anim_lossless.webp")), 0xb7, 10),
       MessageId::kWebpBadFrame,
       {{"frame", "3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Result<int> count = CountFrames(AsBytes(c.bytes), c.file);
    ASSERT_TRUE(count) << count.error().ToString();
    EXPECT_EQ(*count, 3);
    Result<std::vector<Image>> two =
        DecodeFrames(AsBytes(c.bytes), c.file, std::vector<int>{1, 0});
    ASSERT_TRUE(two) << two.error().ToString();
    EXPECT_EQ(Letters((*two)[0]), kSecond);
    ExpectError(DecodeFrames(AsBytes(c.bytes), c.file, std::vector<int>{2}),
                c.error, c.slots);
  }
  // Cut in the third image's data, a GIF cannot be counted, but its
  // decoder reads the first two frames all the same.
  const std::string cut =
      ReadFile(ImageFixture("anim_dispose_none.gif")).substr(0, 0x77);
  ExpectError(CountFrames(AsBytes(cut), "cut.gif"), MessageId::kGifTruncated);
  Result<std::vector<Image>> two =
      DecodeGifFrames(AsBytes(cut), "cut.gif", std::vector<int>{0, 1});
  ASSERT_TRUE(two) << two.error().ToString();
  EXPECT_EQ(Letters((*two)[1]), kSecond);
}

TEST(DamagedFramesTest, EveryCutOrFlippedByteIsThreeFramesOrAnImageError) {
  const std::vector<int> all = {0, 1, 2};
  for (const char* name : kAnimations) {
    const std::string bytes = ReadFile(ImageFixture(name));
    std::vector<std::string> damaged;
    for (size_t n = 0; n < bytes.size(); ++n) {
      damaged.push_back(bytes.substr(0, n));
      for (int mask : {0x01, 0x80, 0xff}) {
        damaged.push_back(bytes);
        damaged.back()[n] = static_cast<char>(bytes[n] ^ mask);
      }
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
      const Bytes data = AsBytes(damaged[i]);
      const std::string trace =
          std::string(name) + " damaged #" + std::to_string(i);
      Result<int> count = CountFrames(data, name);
      Result<std::vector<Image>> frames = DecodeFrames(data, name, all);
      if (frames) {
        EXPECT_TRUE(count) << trace;
        ASSERT_EQ(frames->size(), 3u) << trace;
        for (const Image& frame : *frames) {
          EXPECT_EQ(frame.pixels.size(),
                    static_cast<size_t>(frame.width) * frame.height * 4)
              << trace;
        }
      } else {
        EXPECT_EQ(frames.error().rule, Rule::kImage) << trace;
        EXPECT_EQ(frames.error().location.file, name) << trace;
        EXPECT_FALSE(frames.error().message.empty()) << trace;
      }
      if (!count) {
        EXPECT_EQ(count.error().rule, Rule::kImage) << trace;
      }
    }
  }
}

// A GIF's header for a screen of `width` x `height` and no image.
std::string GifScreen(unsigned width, unsigned height) {
  std::string gif = "GIF89a";
  for (unsigned v : {width, height}) {
    gif += static_cast<char>(v & 0xff);
    gif += static_cast<char>(v >> 8);
  }
  return gif + "\0\0\0;"s;
}

// An animated WebP's first chunk, for a canvas of `width` x `height`.
std::string WebpCanvas(unsigned width, unsigned height) {
  std::string vp8x = "VP8X\x0a\0\0\0\x02\0\0\0"s;
  for (unsigned v : {width - 1, height - 1}) {
    for (int shift = 0; shift < 24; shift += 8) {
      vp8x += static_cast<char>((v >> shift) & 0xff);
    }
  }
  return "RIFF\x16\0\0\0WEBP"s + vp8x;
}

TEST(DamagedFramesTest, RefusesCanvasesTooLargeAndFilesOfNoFrame) {
  struct Case {
    std::string bytes;
    MessageId error;
    std::vector<Filled> slots;
  };
  const Case cases[] = {
      {GifScreen(20000, 10),
       MessageId::kImageSideTooLong,
       {{"width", "20000"}, {"height", "10"}, {"limit", "16384"}}},
      {GifScreen(10000, 6000),
       MessageId::kImageTooLarge,
       {{"limit", "50000000"}}},
      {GifScreen(0, 5), MessageId::kImageZeroWidth, {{"height", "5"}}},
      {GifScreen(4, 3), MessageId::kGifNoImage, {}},
      {WebpCanvas(20000, 20000),
       MessageId::kImageSideTooLong,
       {{"width", "20000"}, {"height", "20000"}}},
      {WebpCanvas(10000, 6000),
       MessageId::kImageTooLarge,
       {{"limit", "50000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MessageName(c.error));
    ExpectError(CountFrames(AsBytes(c.bytes), "big"), c.error, c.slots);
    ExpectError(DecodeFrames(AsBytes(c.bytes), "big", std::vector<int>{0}),
                c.error, c.slots);
  }
}

// Frames that are each within the limits but together pass
// kMaxAnimationPixels: refused before a frame is decoded, with how many
// would fit. The WebP holds its canvas alone, so its refusal comes before
// its chunks are read.
TEST(DamagedFramesTest, RefusesFramesTooLargeTogether) {
  struct Case {
    std::string what;
    std::string bytes;
    std::vector<int> indices;
    std::vector<Filled> slots;  // of kAnimationTooLarge
  };
  const std::vector<Filled> too_many = {
      {"frames", "3"},         {"width", "7001"},      {"height", "7001"},
      {"pixels", "147042003"}, {"limit", "100000000"}, {"fit", "2"}};
  const Case cases[] = {
      {"three of 7001 x 7001",
       testing::GifOfDots(7001, 7001, 3),
       {0, 1, 2},
       too_many},
      {"repeats count once",
       testing::GifOfDots(7001, 7001, 3),
       {2, 0, 2, 1, 0},
       too_many},
      {"a WebP's three", WebpCanvas(7001, 7001), {0, 1, 2}, too_many},
      {"three of the largest image",
       testing::GifOfDots(10000, 5000, 3),
       {0, 1, 2},
       {{"pixels", "150000000"}, {"limit", "100000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectError(DecodeFrames(AsBytes(c.bytes), "big", c.indices),
                MessageId::kAnimationTooLarge, c.slots);
  }
  // At the limit, and one frame of the largest image, are taken.
  EXPECT_EQ(CheckAnimationSize("big", 10000, 5000, 2), std::nullopt);
  EXPECT_EQ(CheckAnimationSize("big", 7001, 7001, 1), std::nullopt);
  EXPECT_NE(CheckAnimationSize("big", 10000, 5000, 3), std::nullopt);
}

// --------------------------------------------------------------------------
// Loading

// The grey of an input's first pixel.
int GreyOf(const MaskInput& input) { return input.image.pixels[0]; }

TEST(LoadAnimationTest, FramesAreNamedByTheirNumbers) {
  const std::string path = ImageFixture("anim_dispose_previous.gif");
  FrameList list;
  Result<AnimationInput> all = LoadAnimationInput(path, list, ImageOptions{});
  ASSERT_TRUE(all) << all.error().ToString();
  ASSERT_EQ(all->frames.size(), 3u);
  EXPECT_FALSE(all->note);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(all->frames[i].name, path + "#" + std::to_string(i + 1));
    EXPECT_FALSE(all->frames[i].is_text);
  }
  EXPECT_EQ(Letters(all->frames[2].image), "BBBT BBBG BBBT");
  Result<FrameList> listed = ParseFrameList("3,1");
  ASSERT_TRUE(listed);
  Result<AnimationInput> two = LoadAnimationInput(path, *listed, {});
  ASSERT_TRUE(two) << two.error().ToString();
  ASSERT_EQ(two->frames.size(), 2u);
  EXPECT_EQ(two->frames[0].name, path + "#3");
  EXPECT_EQ(Letters(two->frames[1].image), kFirst);
  Result<FrameList> past = ParseFrameList("1,4");
  ASSERT_TRUE(past);
  ExpectError(LoadAnimationInput(path, *past, {}), MessageId::kFramePast,
              {{"frame", "4"}, {"count", "3"}});
}

TEST(LoadAnimationTest, ManyFramesAreTakenAtAnEvenStepAndSaidSo) {
  const std::string path = ImageFixture("anim_12_greys.gif");
  Result<AnimationInput> input = LoadAnimationInput(path, {}, {});
  ASSERT_TRUE(input) << input.error().ToString();
  // Of twelve frames of greys 20 to 240, every second.
  const std::vector<int> numbers = {1, 3, 5, 7, 9, 11};
  ASSERT_EQ(input->frames.size(), numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(input->frames[i].name, path + "#" + std::to_string(numbers[i]));
    EXPECT_EQ(GreyOf(input->frames[i]), 20 * numbers[i]);
  }
  ASSERT_TRUE(input->note);
  EXPECT_TRUE(testing::Says(Raise({path}, *input->note),
                            MessageId::kFramesStepped,
                            {{"count", "12"}, {"step", "2"}, {"taken", "6"}}));
  Result<FrameList> late = ParseFrameList("12-11");
  ASSERT_TRUE(late);
  Result<AnimationInput> two = LoadAnimationInput(path, *late, {});
  ASSERT_TRUE(two) << two.error().ToString();
  ASSERT_EQ(two->frames.size(), 2u);
  EXPECT_EQ(GreyOf(two->frames[0]), 240);
  EXPECT_EQ(GreyOf(two->frames[1]), 220);
  EXPECT_FALSE(two->note);
}

// The pixels read do not depend on the width asked for, so that every width
// chooses the same ink and a width that a refusal names sees what the
// refusal saw; frames are read as LoadMaskInput reads a still.
TEST(LoadAnimationTest, ReadsThePixelsOfLoadMaskInputAtEveryWidth) {
  const std::string frames = ImageFixture("anim_blocks_16x8.gif");
  const std::string still = ImageFixture("blocks_160x96.webp");
  std::vector<std::uint8_t> first_frame, still_pixels;
  for (int width : {2, 8, 80, kMaxMaskWidth}) {
    SCOPED_TRACE(width);
    ImageOptions sizes;
    sizes.width = width;
    sizes.aspect = 1.0;
    Result<AnimationInput> input = LoadAnimationInput(frames, {}, sizes);
    ASSERT_TRUE(input) << input.error().ToString();
    ASSERT_EQ(input->frames.size(), 2u);
    if (first_frame.empty()) first_frame = input->frames[1].image.pixels;
    EXPECT_EQ(input->frames[1].image.pixels, first_frame);
    Result<AnimationInput> one = LoadAnimationInput(still, {}, sizes);
    Result<MaskInput> alone = LoadMaskInput(still, sizes);
    ASSERT_TRUE(one && alone);
    ASSERT_EQ(one->frames.size(), 1u);
    EXPECT_EQ(one->frames[0].name, still);
    EXPECT_EQ(one->frames[0].image.pixels, alone->image.pixels);
    if (still_pixels.empty()) still_pixels = alone->image.pixels;
    EXPECT_EQ(alone->image.pixels, still_pixels);
  }
}

TEST(LoadAnimationTest, AStillImageOrTextMaskIsOneFrame) {
  const std::string dir = MakeTempDir("load_animation");
  const std::string text = dir + "/heart.txt";
  WriteFile(text, " ## ##\n#######\n  ###\n");
  Result<AnimationInput> mask = LoadAnimationInput(text, {}, {});
  ASSERT_TRUE(mask) << mask.error().ToString();
  ASSERT_EQ(mask->frames.size(), 1u);
  EXPECT_TRUE(mask->frames[0].is_text);
  EXPECT_EQ(mask->frames[0].name, text);
  Result<FrameList> two = ParseFrameList("1,2");
  ASSERT_TRUE(two);
  ExpectError(LoadAnimationInput(ImageFixture("shape_rgba.png"), *two, {}),
              MessageId::kFramePastStill, {{"frame", "2"}});
  // The errors of LoadMaskInput, as it gives them.
  const std::string bad = dir + "/bad.gif";
  WriteFile(bad, "GIF89a\x04");
  for (const std::string& path : {dir + "/none.gif", bad}) {
    Result<AnimationInput> input = LoadAnimationInput(path, {}, {});
    Result<MaskInput> alone = LoadMaskInput(path);
    ASSERT_FALSE(input || alone) << path;
    EXPECT_EQ(input.error().ToString(), alone.error().ToString());
  }
}

}  // namespace
}  // namespace pictor

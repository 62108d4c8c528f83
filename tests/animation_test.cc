// Tests of animated images: --frames values, the frames they pick, and
// the frames of animated GIFs and WebPs decoded and loaded.
#include "decode/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/frame_list.h"
#include "decode/gif.h"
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
//   -loop 0 anim_lossless.webp;
// convert -delay 10 -size 2x1 xc:'rgb(20,20,20)' ... xc:'rgb(240,240,240)'
//   anim_12_greys.gif, twelve frames of greys 20 to 240;
// convert -delay 10 \( -size 8x8 xc:black -size 8x8 xc:white +append \)
//   \( -size 8x8 xc:white -size 8x8 xc:black +append \)
//   anim_blocks_16x8.gif.
std::string Fixture(const std::string& name) {
  return SourcePath("tests/data/images/" + name);
}

Bytes BytesOf(const std::string& bytes) { return AsBytes(bytes); }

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

template <typename T>
void ExpectError(const Result<T>& result, const std::string& words,
                 Rule rule = Rule::kImage) {
  ASSERT_FALSE(result) << "expected an error about \"" << words << "\"";
  EXPECT_EQ(result.error().rule, rule) << result.error().ToString();
  EXPECT_NE(result.error().message.find(words), std::string::npos)
      << "message: " << result.error().message << "\nexpected: " << words;
}

// --------------------------------------------------------------------------
// --frames values

TEST(FrameListTest, ParsesListsRangesAndAll) {
  struct Case {
    std::string text;
    std::vector<int> numbers;  // empty: `all`, unless `words` is given
    std::string words;         // an error about these
  };
  const Case cases[] = {
      {"1,3,5", {1, 3, 5}, ""},
      {"1-8", {1, 2, 3, 4, 5, 6, 7, 8}, ""},
      {"all", {}, ""},
      {" all ", {}, ""},
      {" 2 , 4 ", {2, 4}, ""},
      {"3-1", {3, 2, 1}, ""},  // backwards
      {"1-3,7", {1, 2, 3, 7}, ""},
      {"2,2", {2, 2}, ""},  // a frame shown twice
      {"1-10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
      {"", {}, "--frames takes frame numbers from 1"},
      {"ALL", {}, "not 'ALL'"},
      {"1,,3", {}, "not ''"},
      {"1,3,", {}, "not ''"},
      {"a", {}, "not 'a'"},
      {"1-", {}, "not '1-'"},
      {"-3", {}, "not '-3'"},
      {"1.5,2", {}, "not '1.5'"},
      {"1-2-3", {}, "not '1-2-3'"},
      {"+1,2", {}, "not '+1'"},
      {"0,1", {}, "counts frames from 1, not 0"},
      {"2-0", {}, "counts frames from 1, not 0"},
      {"5", {}, "a frames list holds 2 to 10 frames, not 1"},
      {"1-11", {}, "a frames list holds 2 to 10 frames, not 11"},
      {"1-5,6-9,1,2", {}, "a frames list holds 2 to 10 frames, not 11"},
      {"1-99999999999999999999", {}, "a frames list holds 2 to 10 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    Result<FrameList> list = ParseFrameList(c.text);
    if (!c.words.empty()) {
      ExpectError(list, c.words, Rule::kUsage);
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
  const Case cases[] = {
      {{}, 1, {0}, ""},
      {{}, 3, {0, 1, 2}, ""},
      {{}, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ""},
      // Ten of eleven: only the middle one is left out.
      {{}, 11, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}, "holds 11 frames"},
      {{},
       40,
       {0, 4, 9, 13, 17, 22, 26, 30, 35, 39},
       "the image holds 40 frames, more than an animation's 10: taking 10 "
       "evenly spaced, frames 1, 5, 10, 14, 18, 23, 27, 31, 36 and 40"},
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
      EXPECT_EQ(selection->note, "");
    } else {
      EXPECT_NE(selection->note.find(c.note), std::string::npos)
          << selection->note;
    }
  }
  listed.numbers = {1, 12};
  Result<FrameSelection> past = SelectFrames(listed, 8, "walk.gif");
  ExpectError(past, "frame 12 is past the last of 8 frames", Rule::kUsage);
  EXPECT_EQ(past.error().location.file, "walk.gif");
  listed.numbers = {1, 2};
  ExpectError(SelectFrames(listed, 1, "still.png"),
              "frame 2 is past the last of a still image", Rule::kUsage);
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
    const std::string bytes = ReadFile(Fixture(c.file));
    Result<int> count = CountFrames(BytesOf(bytes), c.file);
    ASSERT_TRUE(count) << count.error().ToString();
    EXPECT_EQ(*count, 3);
    Result<std::vector<Image>> frames =
        DecodeFrames(BytesOf(bytes), c.file, all);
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
        DecodeFrames(BytesOf(bytes), c.file, mixed);
    ASSERT_TRUE(again) << again.error().ToString();
    ASSERT_EQ(again->size(), 3u);
    EXPECT_EQ(Letters((*again)[0]), c.third);
    EXPECT_EQ(Letters((*again)[1]), kFirst);
    EXPECT_EQ(Letters((*again)[2]), c.third);
    ExpectError(DecodeFrames(BytesOf(bytes), c.file, std::vector<int>{1, 3}),
                "no frame 4: the image holds 3 frames");
  }
}

TEST(DecodeFramesTest, OneImageAnimatedOrStillAsBefore) {
  // Where one image is wanted, an animated GIF gives its first frame and
  // an animated WebP is refused, naming what reads it.
  const std::string gif = ReadFile(Fixture("anim_dispose_none.gif"));
  Result<Image> first = DecodeImage(BytesOf(gif), "walk.gif");
  ASSERT_TRUE(first) << first.error().ToString();
  EXPECT_EQ(Letters(*first), kFirst);
  const std::string webp = ReadFile(Fixture("anim_lossless.webp"));
  ExpectError(DecodeImage(BytesOf(webp), "walk.webp"),
              "an animated WebP, not one image: make an animation of its "
              "frames (--frames all");
  // A still image is one frame, its pixels as DecodeImage gives them.
  for (const char* name : {"shape_rgba.png", "shape_palette.gif",
                           "shape_rgba.webp", "shape_raw.pgm"}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFile(Fixture(name));
    Result<int> count = CountFrames(BytesOf(bytes), name);
    ASSERT_TRUE(count) << count.error().ToString();
    EXPECT_EQ(*count, 1);
    Result<Image> image = DecodeImage(BytesOf(bytes), name);
    Result<std::vector<Image>> frames =
        DecodeFrames(BytesOf(bytes), name, std::vector<int>{0});
    ASSERT_TRUE(image && frames);
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ((*frames)[0].pixels, image->pixels);
    EXPECT_EQ((*frames)[0].channels, image->channels);
    ExpectError(DecodeFrames(BytesOf(bytes), name, std::vector<int>{1}),
                "no frame 2: the image holds 1 frame");
  }
  ExpectError(CountFrames(AsBytes("  ##\n"), "mask.txt"),
              "not a PNG, JPEG, GIF, WebP, PBM or PGM image");
}

TEST(DecodeFramesTest, ReducesFramesAsTheHintAllows) {
  // 16 x 8 pixels for masks of at most 2 columns: a quarter of each side.
  const std::string bytes = ReadFile(Fixture("anim_blocks_16x8.gif"));
  Result<std::vector<Image>> frames = DecodeFrames(
      BytesOf(bytes), "blocks.gif", std::vector<int>{0, 1}, {2, 1.0});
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

}  // namespace
}  // namespace pictor

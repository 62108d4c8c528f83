// The frames of an animation of images of one size share one scale and
// one origin; a pair, and frames of different sizes, are sized alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "make/fit.h"
#include "make/fit_masks.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/program.h"
#include "test_support.h"

namespace pictor {
namespace {

constexpr int kSide = 120;

// A `kSide`-px (or `width` x `height`) grey image of a black block from
// (`left`, `top`), `side` px square.
MaskInput Block(int left, int top, int side, const std::string& name,
                int width = kSide, int height = kSide) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 255);
  for (int y = top; y < top + side; ++y) {
    for (int x = left; x < left + side; ++x) {
      image.pixels[static_cast<size_t>(y) * width + x] = 0;
    }
  }
  return ImageMaskInput(image, name);
}

Result<Sized> Fitted(const std::vector<MaskInput>& inputs, FrameChoice by,
                     bool fit = true, int width = 0) {
  const int count = static_cast<int>(inputs.size());
  const ProgramChoice choice = ChooseProgram(by, count, DefaultDigitMap(count));
  ImageOptions image;
  image.width = width;
  return SizeFrames(BuiltInProgram(choice.kind), choice, inputs, fit, image,
                    {});
}

// The first line of `picture` holding more than two characters: where its
// ink starts, below the rows above it, which hold a character or two.
size_t FirstInkLine(const std::string& picture) {
  size_t line = 0;
  size_t start = 0;
  while (start < picture.size()) {
    size_t end = picture.find('\n', start);
    if (end == std::string::npos) end = picture.size();
    const std::string row = picture.substr(start, end - start);
    if (std::count_if(row.begin(), row.end(), [](char c) { return c != ' '; }) >
        2) {
      return line;
    }
    ++line;
    start = end + 1;
  }
  return line;
}

TEST(FrameScale, FramesOfOneSizeShareTheScaleAndWhereTheyStand) {
  // A block that bobs down by 15 px and back, and one half its size: each
  // alone, the small one would be drawn larger to hold the same ink, and
  // the low one cropped to its own top, its bob lost.
  const std::vector<MaskInput> frames = {Block(20, 10, 80, "high.png"),
                                         Block(20, 25, 80, "low.png"),
                                         Block(40, 30, 40, "small.png")};
  for (const FrameChoice by : {FrameChoice::kByDigit, FrameChoice::kByStep}) {
    SCOPED_TRACE(by == FrameChoice::kByDigit ? "by digit" : "by step");
    Result<Sized> sized = Fitted(frames, by);
    ASSERT_TRUE(sized) << sized.error().ToString();
    ASSERT_EQ(sized->widths.size(), 3u);
    EXPECT_EQ(sized->widths[1], sized->widths[0]);
    EXPECT_EQ(sized->widths[2], sized->widths[0]);
    const std::vector<PictureReport>& made = sized->made.frames;
    // A pixel is width / kSide columns and half as many rows.
    const double rows_a_pixel = sized->widths[0] / 2.0 / kSide;
    const double low = FirstInkLine(made[1].picture);
    const double small = FirstInkLine(made[2].picture);
    EXPECT_EQ(FirstInkLine(made[0].picture), 0u);
    EXPECT_NEAR(low, 15 * rows_a_pixel, 1.5);
    EXPECT_NEAR(small, 20 * rows_a_pixel, 1.5);
    // The small block stays half as wide as the others.
    EXPECT_NEAR(static_cast<double>(made[2].cells.columns) /
                    static_cast<double>(made[0].cells.columns),
                0.7, 0.2);
    const CheckReport report = Check(sized->made.source, "bob.cpp");
    EXPECT_TRUE(report.ok())
        << (report.violations.empty() ? "" : report.violations[0].ToString());
    for (const Diagnostic& note : sized->notes) {
      EXPECT_NE(note.id, MessageId::kFramesSizedAlone) << note.ToString();
    }
  }
}

TEST(FrameScale, APairAndFramesOfDifferentSizesAreSizedAlone) {
  // The frames of an animation take the lead's width; a pair, and frames
  // of two sizes, each the width that holds the lead's ink.
  const MaskInput large = Block(20, 10, 80, "large.png");
  const MaskInput small = Block(40, 40, 40, "small.png");
  const MaskInput wide = Block(20, 10, 80, "wide.png", 140, 120);
  const ImageOptions image;
  struct Case {
    std::vector<const MaskInput*> inputs;
    bool animation;
    bool shared;
  };
  const Case cases[] = {
      {{&large, &small}, false, false},
      {{&large, &small, &large}, true, true},
      {{&large, &small}, true, true},
      {{&large, &small, &wide}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.inputs.size()) + " inputs" +
                 (c.animation ? ", an animation" : ""));
    FitMasks masks(c.inputs, image, 0, c.animation);
    masks.ChooseLead();
    EXPECT_EQ(masks.Lead(), 1u);
    EXPECT_EQ(masks.Shared(), c.shared);
    const Widths widths = masks.Pair(100);
    EXPECT_EQ(widths[1], 100);
    // The large block holds the small one's ink at about half its width.
    EXPECT_NEAR(widths[0], c.shared ? 100 : 50, 2);
  }
  // Frames of two sizes: each alone, and a note says so.
  const std::vector<MaskInput> apart = {Block(20, 10, 80, "a.png"),
                                        Block(20, 10, 80, "b.png", 140, 120),
                                        Block(20, 20, 80, "c.png")};
  Result<Sized> sized = Fitted(apart, FrameChoice::kByDigit);
  ASSERT_TRUE(sized) << sized.error().ToString();
  bool said = false;
  for (const Diagnostic& note : sized->notes) {
    if (note.id != MessageId::kFramesSizedAlone) continue;
    said = true;
    EXPECT_EQ(note.Slot("sizes"), "120x120 and 140x120");
  }
  EXPECT_TRUE(said);
  // Each cropped to its own ink, as before.
  for (const PictureReport& frame : sized->made.frames) {
    EXPECT_EQ(FirstInkLine(frame.picture), 0u);
  }
}

}  // namespace
}  // namespace pictor

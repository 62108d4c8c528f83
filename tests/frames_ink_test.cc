// The ink of an animation tells its frames apart where their images differ:
// a spinner whose ring is opaque in every frame turns in its pictures too.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "image/choose.h"
#include "test_support.h"

namespace pictor {
namespace {

constexpr int kSide = 96;
constexpr int kDashes = 12;

// A spinner's frame: a ring of twelve opaque grey dashes on a clear
// ground, dash `dark` darker than the rest (none: -1), as a loading
// spinner's frames turn one darker dash round the ring.
MaskInput Spinner(int dark, const std::string& name) {
  const Image image = testing::Painted(kSide, [&](int x, int y) {
    const double dx = x + 0.5 - kSide / 2.0;
    const double dy = y + 0.5 - kSide / 2.0;
    const double radius = std::hypot(dx, dy);
    if (radius < 0.28 * kSide || radius > 0.46 * kSide) {
      return std::pair{255, 0};
    }
    const double turn = std::atan2(dy, dx) / (2 * std::numbers::pi) + 1;
    const double at = turn * kDashes;
    const int dash = static_cast<int>(std::lround(at)) % kDashes;
    // Each dash spans half of its twelfth of the ring.
    if (std::abs(at - std::round(at)) > 0.25) return std::pair{255, 0};
    return std::pair{dash == dark ? 40 : 170, 255};
  });
  return ImageMaskInput(image, name);
}

// The masks of `frames` with the inks chosen, at 80 columns.
std::vector<Mask> MasksOf(const std::vector<MaskInput>& frames,
                          const Settings& settings) {
  std::vector<Mask> masks;
  for (size_t k = 0; k < frames.size(); ++k) {
    ImageOptions options = settings.image.For(k);
    options.width = kDefaultColumns;
    Result<Mask> mask = MaskAt(frames[k], options);
    EXPECT_TRUE(mask) << mask.error().ToString();
    masks.push_back(mask ? *mask : Mask());
  }
  return masks;
}

TEST(FramesInk, ASpinnerWhoseRingIsOpaqueTurnsInItsMasks) {
  // Every second of twelve positions, as --frames takes of twelve frames.
  std::vector<MaskInput> frames;
  for (int f = 0; f < 6; ++f) {
    frames.push_back(Spinner(2 * f, "spin.gif#" + std::to_string(2 * f + 1)));
  }
  const Settings settings;
  const Diagnostics notes = ChooseInks(frames, settings, false);
  ASSERT_EQ(notes.size(), 1u);
  // The opaque area alone would give six identical rings.
  EXPECT_TRUE(testing::Says(notes[0], MessageId::kInkChosenFramesApart,
                            {{"which", "every frame"}}))
      << notes[0].ToString();
  EXPECT_NE(frames[0].chosen.ink, Ink::kAlpha);
  const std::vector<Mask> masks = MasksOf(frames, settings);
  for (size_t k = 0; k < masks.size(); ++k) {
    for (size_t j = k + 1; j < masks.size(); ++j) {
      EXPECT_NE(masks[k].ToText(), masks[j].ToText())
          << "frames " << k << " and " << j;
    }
    // The same ink for every frame, so that they do not flicker.
    EXPECT_EQ(frames[k].chosen.ink, frames[0].chosen.ink);
  }
}

TEST(FramesInk, FramesAlikeInTheirImagesKeepThePlainInk) {
  // A ring that does not turn: nothing to tell apart, and the opaque area
  // stands, as it does for one image.
  std::vector<MaskInput> still;
  for (int f = 0; f < 3; ++f) still.push_back(Spinner(-1, "still.png"));
  const Diagnostics notes = ChooseInks(still, Settings{}, false);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(still[0].chosen.ink, Ink::kAlpha) << notes[0].ToString();
  EXPECT_NE(notes[0].id, MessageId::kInkChosenFramesApart);
  // An ink given is kept, however alike the masks it gives.
  std::vector<MaskInput> given;
  for (int f = 0; f < 3; ++f) given.push_back(Spinner(4 * f, "given.png"));
  Settings alpha;
  alpha.image.ink = Ink::kAlpha;
  EXPECT_TRUE(ChooseInks(given, alpha, false).empty());
  const std::vector<Mask> masks = MasksOf(given, alpha);
  EXPECT_EQ(masks[0].ToText(), masks[1].ToText());
}

}  // namespace
}  // namespace pictor

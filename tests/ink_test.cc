// The ink chosen for an image: the plain one unless another plainly keeps
// more of what the image shows, on synthetic images whose answer is known.
#include "make/ink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "make/mask_input.h"
#include "test_support.h"

namespace pictor {
namespace {

// A 200-px image painted by `paint`.
Image Painted(const std::function<std::pair<int, int>(int, int)>& paint) {
  return testing::Painted(200, paint);
}

bool InDisc(int x, int y, int r) {
  return (x - 100) * (x - 100) + (y - 100) * (y - 100) <= r * r;
}

// A play symbol: a triangle pointing right, inside the disc.
bool InTriangle(int x, int y) {
  return x >= 70 && x <= 140 && std::abs(y - 100) <= (140 - x) / 2;
}

// The ink chosen for `image` at 40 columns, whether it is filled and
// whether it keeps the inner edges.
std::tuple<Ink, bool, bool> Chosen(const Image& image) {
  const MaskInput input = ImageMaskInput(image, "image.png");
  ImageOptions options;
  options.width = 40;
  const InkCandidate chosen = ChooseInk(*input.prepared, options).chosen;
  return {chosen.ink, chosen.fill, chosen.edges};
}

TEST(InkChoiceTest, KeepsWhatTheImageShows) {
  struct Case {
    const char* what;
    Image image;
    Ink want;
    bool filled = false;
    bool edges = false;
  };
  const Case cases[] = {
      // A light plate with a dark symbol on it: the opaque area is a plain
      // disc; dark within it keeps the symbol.
      {"a grey plate with a dark triangle",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         return {InTriangle(x, y) ? 30 : 220, 255};
       }),
       Ink::kDark},
      // A black silhouette: every candidate is the same shape, so the
      // plain one stays.
      {"a black silhouette", Painted([](int x, int y) -> std::pair<int, int> {
         return {0, InDisc(x, y, 80) ? 255 : 0};
       }),
       Ink::kAlpha},
      // An opaque image of a light figure on a dark ground: dark would ink
      // the ground, up to the border; light keeps the figure.
      {"a light figure on a dark ground",
       Painted([](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 60) ? 230 : 20, 255};
       }),
       Ink::kLight},
      // A dark figure on a light ground stays dark.
      {"a dark figure on a light ground",
       Painted([](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 60) ? 20 : 230, 255};
       }),
       Ink::kDark},
      // A ring drawn with a 1-px line: too thin to give a cell of ink, but
      // filled it is a disc; the white ground as ink would keep nothing.
      {"a ring drawn with a 1-px line",
       Painted([](int x, int y) -> std::pair<int, int> {
         const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
         return {d >= 70 * 70 && d < 71 * 71 ? 0 : 255, 255};
       }),
       Ink::kDark, true},
      // A ring drawn thick keeps its hole: filled, it would lose the inner
      // edge for no more of the outer.
      {"a ring drawn with a 30-px line",
       Painted([](int x, int y) -> std::pair<int, int> {
         const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
         return {d >= 50 * 50 && d < 80 * 80 ? 0 : 255, 255};
       }),
       Ink::kDark},
      // A grey sheet, opaque to its border but for a clear band at the
      // left, with a small dark square on it: the opaque area keeps the
      // band's edge and inks most of the border; dark keeps the square and
      // stays off the border.
      {"a square on a sheet that reaches the border",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (x < 60) return {255, 0};
         const bool square = x >= 130 && x < 150 && y >= 90 && y < 110;
         return {square ? 0 : 200, 255};
       }),
       Ink::kDark},
      // A dark plate with a light symbol: the opaque area keeps the plate's
      // outline, most of the edges; dark within it keeps the same plate
      // with the symbol as its hole.
      {"a dark plate with a light bar",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (x < 20 || x >= 180 || y < 20 || y >= 180) return {255, 0};
         return {x >= 60 && x < 140 && y >= 90 && y < 110 ? 230 : 40, 255};
       }),
       Ink::kDark},
      // A grey face with thin dark lines for its eyes and mouth: dark alone
      // keeps only the lines and loses the face; the opaque area with its
      // edges keeps the face and draws the lines as blank cells.
      {"a grey face drawn with thin dark lines",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         const bool eye = (std::abs(x - 70) < 3 || std::abs(x - 130) < 3) &&
                          y >= 60 && y < 90;
         const bool mouth = std::abs(y - 140) < 3 && x >= 60 && x < 140;
         return {eye || mouth ? 30 : 190, 255};
       }),
       Ink::kAlpha, false, true},
      // Blank paper gives nothing worth choosing: the plain ink's refusal.
      {"white paper", Painted([](int, int) -> std::pair<int, int> {
         return {255, 255};
       }),
       Ink::kAuto},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chosen(c.image), std::make_tuple(c.want, c.filled, c.edges))
        << c.what;
  }
}

// Filling asked for is filling given: a thick ring, which is best drawn as
// it is, is chosen filled when the options fill, so that the note names
// the mask that make draws.
TEST(InkChoiceTest, FillingAskedForIsEveryCandidates) {
  const Image ring = Painted([](int x, int y) -> std::pair<int, int> {
    const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
    return {d >= 50 * 50 && d < 80 * 80 ? 0 : 255, 255};
  });
  const MaskInput input = ImageMaskInput(ring, "ring.png");
  ImageOptions options;
  options.width = 40;
  options.fill = true;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  EXPECT_TRUE(choice.chosen.fill) << ExplainInk(choice, false);
  for (const InkCandidate& c : choice.candidates) {
    EXPECT_TRUE(c.fill) << NameOf(c.ink);
  }
  EXPECT_NE(ExplainInk(choice, false).find("dark, filled"), std::string::npos)
      << ExplainInk(choice, false);
}

// The note that explains a choice names the ink and what it keeps beside
// what the runner-up keeps.
TEST(InkChoiceTest, TheChoiceIsExplained) {
  const Image plate = Painted([](int x, int y) -> std::pair<int, int> {
    if (!InDisc(x, y, 90)) return {255, 0};
    return {InTriangle(x, y) ? 30 : 220, 255};
  });
  const MaskInput input = ImageMaskInput(plate, "plate.png");
  ImageOptions options;
  options.width = 40;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  const std::string said = ExplainInk(choice, true);
  EXPECT_EQ(said.rfind("ink = dark within the opaque area (keeps ", 0), 0u)
      << said;
  EXPECT_NE(said.find("; the opaque area keeps "), std::string::npos) << said;
  ASSERT_TRUE(choice.runner_up);
  EXPECT_EQ(choice.runner_up->ink, Ink::kAlpha);
  EXPECT_GT(choice.chosen.kept.edges, choice.runner_up->kept.edges + 0.25)
      << said;
}

}  // namespace
}  // namespace pictor

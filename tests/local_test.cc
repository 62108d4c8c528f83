// The details darker than their surroundings: what a shaded icon draws,
// without its shading, on small images whose answer is known.
#include "image/local.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pictor {
namespace {

constexpr int kSide = 120;

// The greys of a kSide-px square painted by `grey`.
std::vector<std::uint8_t> Greys(const std::function<int(int, int)>& grey) {
  std::vector<std::uint8_t> plane(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      plane[static_cast<size_t>(y) * kSide + x] =
          static_cast<std::uint8_t>(grey(x, y));
    }
  }
  return plane;
}

// The opaque pixels of a disc of radius 50 in the middle.
std::vector<bool> Disc() {
  std::vector<bool> opaque(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      opaque[static_cast<size_t>(y) * kSide + x] =
          std::hypot(x - 60.0, y - 60.0) <= 50;
    }
  }
  return opaque;
}

long Count(const std::vector<std::uint8_t>& dark) {
  long n = 0;
  for (std::uint8_t v : dark) n += v != 0;
  return n;
}

bool DarkAt(const std::vector<std::uint8_t>& dark, int x, int y) {
  return !dark.empty() && dark[static_cast<size_t>(y) * kSide + x] != 0;
}

TEST(LocallyDarkTest, FindsTheDrawingAndNotTheShading) {
  struct Case {
    const char* what;
    std::function<int(int, int)> grey;
    bool on_disc;      // the disc's pixels alone are opaque
    long least, most;  // how many pixels are details
    int x, y;          // a pixel that is one, when least > 0
  };
  const Case cases[] = {
      {"a flat plate", [](int, int) { return 180; }, false, 0, 0, 0, 0},
      // A step between two wide areas is an edge, not a detail.
      {"two halves", [](int x, int) { return x < 60 ? 40 : 220; }, false, 0, 0,
       0, 0},
      {"a gradient", [](int x, int) { return 40 + x; }, false, 0, 0, 0, 0},
      // A dark area wider than the square is a part, not a detail.
      {"a wide dark square",
       [](int x, int y) {
         return x >= 20 && x < 100 && y >= 20 && y < 100 ? 30 : 200;
       },
       false, 0, 0, 0, 0},
      // A line three pixels thick on a pale plate is, whole and alone.
      {"a thin line",
       [](int x, int y) {
         return std::abs(y - 60) <= 1 && x >= 30 && x < 90 ? 60 : 200;
       },
       false, 3 * 60, 3 * 60, 45, 60},
      // A step darker is a detail; a grey less, none.
      {"a line a step darker",
       [](int x, int y) {
         return std::abs(y - 60) <= 1 && x >= 30 && x < 90 ? 200 - kLocalStep
                                                           : 200;
       },
       false, 3 * 60, 3 * 60, 45, 60},
      {"a faint line",
       [](int, int y) {
         return std::abs(y - 60) <= 1 ? 200 - kLocalStep + 1 : 200;
       },
       false, 0, 0, 0, 0},
      // A disc shaded darker towards its rim: the rim is darker than the
      // disc within, but it reaches the clear ground; the eye drawn on it
      // is a detail.
      {"a shaded disc with an eye",
       [](int x, int y) {
         const double r = std::hypot(x - 60.0, y - 60.0);
         if (std::hypot(x - 45.0, y - 45.0) <= 5) return 20;
         return static_cast<int>(230 - 2.5 * r);
       },
       true, 60, 90, 45, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<bool> disc = Disc();
    const std::vector<std::uint8_t> dark =
        LocallyDark(Greys(c.grey), c.on_disc ? &disc : nullptr, kSide, kSide);
    EXPECT_GE(Count(dark), c.least);
    EXPECT_LE(Count(dark), c.most);
    if (c.most == 0) {
      EXPECT_TRUE(dark.empty());
    } else {
      EXPECT_TRUE(DarkAt(dark, c.x, c.y));
    }
  }
}

// Clear pixels are neither details nor the surroundings of one: a dark
// figure on a clear ground is no detail, however dark.
TEST(LocallyDarkTest, TheClearGroundIsNoSurrounding) {
  const std::vector<bool> disc = Disc();
  EXPECT_TRUE(
      LocallyDark(Greys([](int, int) { return 10; }), &disc, kSide, kSide)
          .empty());
  // The same disc with the ground's pixels white and opaque: a dark area
  // wider than the square, no detail but for slivers where its rim curves
  // away from the square's corners.
  const auto dark_disc = [](int x, int y) {
    return std::hypot(x - 60.0, y - 60.0) <= 50 ? 10 : 255;
  };
  const long slivers =
      Count(LocallyDark(Greys(dark_disc), nullptr, kSide, kSide));
  EXPECT_LT(slivers, 0.02 * 3.1416 * 50 * 50);
}

// The closing by its definition, pixel by pixel: the most of each square
// of opaque pixels, then the least of those, over a square cut at the
// image's edges; a detail where the grey is a step below it, dropped where
// it reaches the clear ground. Checked against the fast one on noise, on
// sides whose squares do and do not divide them.
TEST(LocallyDarkTest, IsTheClosingByItsDefinition) {
  for (const auto& [width, height] : {std::pair{61, 47}, std::pair{48, 72},
                                      std::pair{13, 5}, std::pair{1, 30}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    std::vector<std::uint8_t> grey(static_cast<size_t>(width) * height);
    std::vector<bool> opaque(grey.size());
    unsigned seed = 12345;
    for (size_t i = 0; i < grey.size(); ++i) {
      seed = seed * 1103515245U + 12345U;
      grey[i] = static_cast<std::uint8_t>(seed >> 16);
      opaque[i] = (seed >> 8) % 7 != 0;
    }
    const int r = std::max(1, std::min(width, height) / 12);
    const auto at = [&](int x, int y) {
      return static_cast<size_t>(y) * width + x;
    };
    const auto square = [&](const std::vector<int>& plane, int x, int y,
                            bool most) {
      int best = most ? 0 : 255;
      for (int v = std::max(0, y - r); v <= std::min(height - 1, y + r); ++v) {
        for (int u = std::max(0, x - r); u <= std::min(width - 1, x + r); ++u) {
          best = most ? std::max(best, plane[at(u, v)])
                      : std::min(best, plane[at(u, v)]);
        }
      }
      return best;
    };
    std::vector<int> plane(grey.size()), most(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) plane[i] = opaque[i] ? grey[i] : 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        most[at(x, y)] = opaque[at(x, y)] ? square(plane, x, y, true) : 255;
      }
    }
    std::vector<std::uint8_t> want(grey.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = at(x, y);
        want[i] = opaque[i] && square(most, x, y, false) >= grey[i] + kLocalStep
                      ? 255
                      : 0;
      }
    }
    // Dropped: the details joined to one beside a clear pixel.
    bool changed = true;
    const auto clear_or_dropped = [&](int x, int y) {
      return x < 0 || y < 0 || x >= width || y >= height || !opaque[at(x, y)];
    };
    std::vector<bool> drop(grey.size());
    while (changed) {
      changed = false;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (!want[at(x, y)] || drop[at(x, y)]) continue;
          bool reaches = false;
          for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0},
                                       std::pair{0, 1}, std::pair{0, -1}}) {
            const int u = x + dx, v = y + dy;
            reaches = reaches || clear_or_dropped(u, v) ||
                      (want[at(u, v)] && drop[at(u, v)]);
          }
          if (reaches) drop[at(x, y)] = changed = true;
        }
      }
    }
    bool any = false;
    for (size_t i = 0; i < want.size(); ++i) {
      if (drop[i]) want[i] = 0;
      any = any || want[i];
    }
    if (!any) want.clear();
    EXPECT_EQ(LocallyDark(grey, &opaque, width, height), want);
  }
}

}  // namespace
}  // namespace pictor

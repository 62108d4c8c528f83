// The generator against its checker: every pair of masks it accepts, at
// every width, gives pictures that the checker passes without a violation.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "image/mask_input.h"
#include "io/inputs.h"
#include "make/generator.h"
#include "pictor/check.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::SourcePath;

struct Named {
  std::string name;
  Mask mask;
};

// A mask `width` columns wide and about half as many rows (terminal cells
// are twice as tall as wide), ink where `ink(x, y)` holds, x and y from -1
// to 1 across it.
template <typename Ink>
Mask Drawn(int width, Ink ink) {
  int height = std::max(3, width / 2);
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      double x = 2.0 * (c + 0.5) / width - 1;
      double y = 2.0 * (r + 0.5) / height - 1;
      row += ink(x, y) ? '#' : ' ';
    }
    rows.push_back(row);
  }
  return Mask(rows);
}

// Random masks of four kinds, `narrowest` to 120 columns, the same on
// every run.
std::vector<Named> RandomMasks(unsigned seed, int count, int narrowest) {
  std::mt19937 random(seed);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  std::vector<Named> masks;
  for (int i = 0; i < count; ++i) {
    int width = std::uniform_int_distribution<int>(narrowest, 120)(random);
    std::string name = std::to_string(width) + " columns, #" +
                       std::to_string(seed) + "." + std::to_string(i);
    switch (i % 4) {
      case 0: {  // a blob: a few overlapping ellipses
        struct Ellipse {
          double x, y, a, b;
        };
        std::vector<Ellipse> parts;
        for (int k = 0, n = 1 + i % 3; k < n; ++k) {
          parts.push_back({uniform(-0.4, 0.4), uniform(-0.4, 0.4),
                           uniform(0.3, 0.7), uniform(0.3, 0.7)});
        }
        masks.push_back({"blob, " + name, Drawn(width, [&](double x, double y) {
                           for (const Ellipse& e : parts) {
                             double u = (x - e.x) / e.a, v = (y - e.y) / e.b;
                             if (u * u + v * v <= 1) return true;
                           }
                           return false;
                         })});
        break;
      }
      case 1: {  // a ring
        double inner = uniform(0.2, 0.7);
        masks.push_back({"ring, " + name, Drawn(width, [&](double x, double y) {
                           double d = std::hypot(x, y);
                           return d <= 1 && d >= inner;
                         })});
        break;
      }
      case 2: {  // slanted stripes
        double period = uniform(0.15, 0.6);
        double slant = uniform(-1, 1);
        masks.push_back(
            {"stripes, " + name, Drawn(width, [&](double x, double y) {
               double t = (y + slant * x) / period;
               return t - std::floor(t) < 0.6;
             })});
        break;
      }
      default: {  // a random shape: thresholded sum of a few waves
        double f[4], phase[4];
        for (int k = 0; k < 4; ++k) {
          f[k] = uniform(1, 6);
          phase[k] = uniform(0, 6.3);
        }
        masks.push_back(
            {"shape, " + name, Drawn(width, [&](double x, double y) {
               double s = std::sin(f[0] * x + phase[0]) +
                          std::sin(f[1] * y + phase[1]) +
                          std::sin(f[2] * (x + y) + phase[2]) +
                          std::sin(f[3] * (x - y) + phase[3]);
               return s > -0.5;
             })});
      }
    }
  }
  return masks;
}

// The mask in `path` resampled to each of `widths` columns.
std::vector<Named> Sized(const std::string& path,
                         const std::vector<int>& widths, bool invert) {
  Result<MaskInput> input = LoadMaskInput(SourcePath(path));
  EXPECT_TRUE(input) << input.error().ToString();
  std::vector<Named> masks;
  if (!input) return masks;
  for (int width : widths) {
    ImageOptions options;
    options.width = width;
    options.ink = invert ? Ink::kLight : Ink::kAuto;
    Result<Mask> mask = MaskAt(*input, options);
    EXPECT_TRUE(mask) << path << " at " << width << ": "
                      << mask.error().ToString();
    if (mask) masks.push_back({path + " at " + std::to_string(width), *mask});
  }
  return masks;
}

// Makes the pictures of each pair (first[i], second[j]) and checks both
// pictures of every pair that the generator accepts, and that each runs to
// its mask's end; returns how many it accepted.
int CheckEveryAcceptedPair(const std::vector<Named>& first,
                           const std::vector<Named>& second) {
  PictureMaker maker(DefaultProgram(), ProgramChoice{}, {});
  int accepted = 0;
  for (const Named& a : first) {
    for (const Named& b : second) {
      Result<Frames> made = maker.MakeAll({a.mask, b.mask});
      if (!made) continue;
      ++accepted;
      // Every picture made runs to its mask's last row.
      EXPECT_EQ(made->frames[0].lines,
                static_cast<size_t>(a.mask.Trimmed().Height()))
          << a.name << " and " << b.name;
      EXPECT_EQ(made->frames[1].lines,
                static_cast<size_t>(b.mask.Trimmed().Height()))
          << a.name << " and " << b.name;
      const std::string pictures[] = {made->source,
                                      made->frames[1].picture + "\n"};
      for (const std::string& picture : pictures) {
        CheckReport report = Check(picture, "made.cpp");
        for (const Diagnostic& d : report.violations) {
          ADD_FAILURE() << a.name << " and " << b.name << ": " << d.ToString();
        }
      }
    }
  }
  return accepted;
}

TEST(GeneratorProperty, RandomMasksGiveCheckedPictures) {
  // The narrow masks are refused, too small for the program; the wide
  // ones must mostly be taken, or the check would pass vacuously.
  std::vector<Named> first = RandomMasks(1, 32, 10);
  std::vector<Named> second = RandomMasks(2, 8, 80);
  EXPECT_GT(CheckEveryAcceptedPair(first, second), 60);
}

TEST(GeneratorProperty, OurMasksAtManyWidthsGiveCheckedPictures) {
  const std::vector<int> widths = {56, 64, 72, 80, 100, 101, 106, 120};
  std::vector<Named> first = Sized("shapes/first.txt", widths, false);
  std::vector<Named> second = Sized("shapes/second.txt", widths, false);
  EXPECT_GT(CheckEveryAcceptedPair(first, second), 40);
}

TEST(GeneratorProperty, GalleryImagesAtManyWidthsGiveCheckedPictures) {
  // From the least width that holds the program to a third wider: pairs
  // whose inks differ by up to about three quarters.
  const std::vector<int> widths = {100, 101, 106, 112, 120, 128, 134};
  std::string sun_moon = "shapes/gallery/sun-moon/";
  std::string heart_spade = "shapes/gallery/heart-spade/";
  EXPECT_GT(CheckEveryAcceptedPair(Sized(sun_moon + "sun.png", widths, false),
                                   Sized(sun_moon + "moon.png", widths, false)),
            15);
  EXPECT_GT(
      CheckEveryAcceptedPair(Sized(heart_spade + "heart.pgm", widths, true),
                             Sized(heart_spade + "spade.pbm", widths, true)),
      15);
}

}  // namespace
}  // namespace pictor

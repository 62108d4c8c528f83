// Tests of the summed-area tables: cell sums against a brute-force sum of
// every pixel's covered part.
#include "image/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace pictor {
namespace {

// How much of pixel `p` the cell `c` of `cells` over `pixels` covers, in
// 1/cells of a pixel.
std::uint64_t Cover(int pixels, int cells, int c, int p) {
  const long from = std::max(1L * c * pixels, 1L * p * cells);
  const long to = std::min(1L * (c + 1) * pixels, 1L * (p + 1) * cells);
  return to > from ? static_cast<std::uint64_t>(to - from) : 0;
}

// Cell (c, r)'s sum of every pixel times its cover, in 1/columns by 1/rows
// of a pixel: the cell's mean times width x height, pixel by pixel.
std::uint64_t BruteSum(const std::vector<std::uint8_t>& plane, int width,
                       int height, int columns, int rows, int c, int r) {
  std::uint64_t sum = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint64_t down = Cover(height, rows, r, y);
    if (down == 0) continue;
    for (int x = 0; x < width; ++x) {
      sum += plane[static_cast<size_t>(y) * width + x] * down *
             Cover(width, columns, c, x);
    }
  }
  return sum;
}

std::vector<std::uint8_t> RandomPlane(std::mt19937& random, size_t size) {
  std::uniform_int_distribution<int> value(0, 255);
  std::vector<std::uint8_t> plane(size);
  for (std::uint8_t& v : plane) v = static_cast<std::uint8_t>(value(random));
  return plane;
}

TEST(AreaSumsTest, CellSumsEqualBruteForceAtEveryBoundary) {
  // Sizes where cells split pixels in thirds, sevenths and so on, cells
  // larger and smaller than pixels, one cell and one pixel.
  std::mt19937 random(7);
  for (int width : {1, 2, 3, 7, 13}) {
    for (int height : {1, 4, 11}) {
      std::vector<std::uint8_t> plane =
          RandomPlane(random, static_cast<size_t>(width) * height);
      // The darkest and lightest values, where a sum is at its extremes.
      plane.front() = 0;
      plane.back() = 255;
      const AreaSums table(plane, width, height);
      EXPECT_TRUE(table.narrow());
      for (int columns : {1, 2, 3, 5, 13, 29}) {
        for (int rows : {1, 3, 4, 9}) {
          const std::vector<std::uint64_t> sums = table.CellSums(columns, rows);
          ASSERT_EQ(sums.size(), static_cast<size_t>(columns) * rows);
          for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
              EXPECT_EQ(sums[static_cast<size_t>(r) * columns + c],
                        BruteSum(plane, width, height, columns, rows, c, r))
                  << width << " x " << height << " pixels, " << columns << " x "
                  << rows << " cells, cell " << c << ", " << r;
            }
          }
        }
      }
    }
  }
}

TEST(AreaSumsTest, SumsPastThirtyTwoBitsAreExact) {
  // 255 x pixels passes 2^32 here: the table holds 64-bit sums, and the
  // cells' sums (the whole plane's, for one cell) stay exact.
  constexpr int kWidth = 4099;
  constexpr int kHeight = 4111;
  std::mt19937 random(11);
  std::vector<std::uint8_t> plane =
      RandomPlane(random, static_cast<size_t>(kWidth) * kHeight);
  const AreaSums table(plane, kWidth, kHeight);
  EXPECT_FALSE(table.narrow());
  for (auto [columns, rows] : {std::pair{1, 1}, {3, 2}, {7, 5}}) {
    const std::vector<std::uint64_t> sums = table.CellSums(columns, rows);
    std::uint64_t total = 0;
    for (std::uint64_t s : sums) total += s;
    std::uint64_t plane_total = 0;
    for (std::uint8_t v : plane) plane_total += v;
    EXPECT_EQ(total, plane_total * static_cast<std::uint64_t>(columns) * rows);
    for (int c : {0, columns - 1}) {
      EXPECT_EQ(sums[static_cast<size_t>(rows - 1) * columns + c],
                BruteSum(plane, kWidth, kHeight, columns, rows, c, rows - 1))
          << columns << " x " << rows << " cells, cell " << c;
    }
  }
}

}  // namespace
}  // namespace pictor

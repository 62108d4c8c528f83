// Thinning a drawing to its skeleton, and keeping its strokes in the cells.
#include "image/strokes.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "image/resample.h"

namespace pictor {
namespace {

// A small image: its strokes and gaps are a pixel wide and are the drawing.
constexpr int kSmallSide = 48;
// The ground blanks a cell that its skeleton crosses where it covers this
// share of the cell.
constexpr double kGroundCover = 0.4;

// The eight neighbours from the one above, clockwise, as Zhang and Suen
// number them P2 to P9.
constexpr std::array<std::array<int, 2>, 8> kAround = {
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Whether the pixel at `x`, `y` of `pixels` goes in the subiteration
// `second` or not.
bool Removable(const std::vector<bool>& pixels, int width, int height, int x,
               int y, bool second) {
  std::array<bool, 8> p{};
  int count = 0;
  for (size_t k = 0; k < kAround.size(); ++k) {
    const int nx = x + kAround[k][0], ny = y + kAround[k][1];
    p[k] = nx >= 0 && nx < width && ny >= 0 && ny < height &&
           pixels[static_cast<size_t>(ny) * width + nx];
    count += p[k];
  }
  if (count < 2 || count > 6) return false;
  int rises = 0;
  for (size_t k = 0; k < p.size(); ++k) rises += !p[k] && p[(k + 1) % 8];
  if (rises != 1) return false;
  // P2 P4 P6 and P4 P6 P8 for the first; P2 P4 P8 and P2 P6 P8 for the
  // second.
  const bool n = p[0], e = p[2], s = p[4], w = p[6];
  return second ? !(n && e && w) && !(n && s && w)
                : !(n && e && s) && !(e && s && w);
}

// Marks in `crossed` the cell of `columns` x `rows` over a `width` x
// `height` image that the point `x`, `y` (in pixels) lies in.
void Mark(double x, double y, int width, int height, int columns, int rows,
          std::vector<bool>& crossed) {
  const int c =
      std::clamp(static_cast<int>(x * columns / width), 0, columns - 1);
  const int r = std::clamp(static_cast<int>(y * rows / height), 0, rows - 1);
  crossed[static_cast<size_t>(r) * columns + c] = true;
}

// The cells that the skeleton of `pixels` crosses: its pixels' middles and
// the lines between neighbouring ones.
std::vector<bool> Crossed(const std::vector<bool>& pixels, int width,
                          int height, int columns, int rows) {
  const std::vector<bool> skeleton = Thinned(pixels, width, height);
  std::vector<bool> crossed(static_cast<size_t>(columns) * rows, false);
  const auto on = [&](int x, int y) {
    return x >= 0 && x < width && y >= 0 && y < height &&
           skeleton[static_cast<size_t>(y) * width + x];
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!on(x, y)) continue;
      Mark(x + 0.5, y + 0.5, width, height, columns, rows, crossed);
      for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {1, 1}, {-1, 1}}) {
        if (!on(x + dx, y + dy)) continue;
        for (const double t : {0.25, 0.5, 0.75}) {
          Mark(x + 0.5 + t * dx, y + 0.5 + t * dy, width, height, columns, rows,
               crossed);
        }
      }
    }
  }
  return crossed;
}

}  // namespace

std::vector<bool> Thinned(std::vector<bool> pixels, int width, int height) {
  // Only pixels beside one removed can become removable, so each pass
  // looks at the rim alone: the pixels beside the background, and those
  // beside a pixel removed since.
  std::vector<size_t> rim;
  std::vector<bool> queued(pixels.size(), false);
  const auto queue = [&](size_t i) {
    if (!pixels[i] || queued[i]) return;
    queued[i] = true;
    rim.push_back(i);
  };
  const auto queue_around = [&](size_t i) {
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    for (const auto& [dx, dy] : kAround) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
      queue(static_cast<size_t>(ny) * width + nx);
    }
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      // Beyond the border is background too.
      if (x == 0 || y == 0 || x + 1 == width || y + 1 == height) queue(i);
      if (!pixels[i]) queue_around(i);
    }
  }
  std::sort(rim.begin(), rim.end());
  int still = 0;
  for (bool second = false; still < 2; second = !second) {
    std::vector<size_t> removed;
    for (size_t i : rim) {
      if (Removable(pixels, width, height, static_cast<int>(i % width),
                    static_cast<int>(i / width), second)) {
        removed.push_back(i);
      }
    }
    still = removed.empty() ? still + 1 : 0;
    for (size_t i : removed) pixels[i] = false;
    std::vector<size_t> kept;
    for (size_t i : rim) {
      if (pixels[i]) kept.push_back(i);
    }
    rim = std::move(kept);
    for (size_t i : removed) queue_around(i);
    std::sort(rim.begin(), rim.end());
  }
  return pixels;
}

bool KeepsStrokes(const PreparedImage& image, int columns, int rows) {
  const bool small = image.longer_side <= kSmallSide;
  const bool coarser = image.width > columns || image.height > rows;
  return small && coarser;
}

void KeepStrokes(const std::vector<bool>& ink, int width, int height,
                 int columns, int rows, std::vector<std::string>& text) {
  std::vector<bool> ground(ink.size());
  std::vector<std::uint8_t> plane(ink.size());
  for (size_t i = 0; i < ink.size(); ++i) {
    ground[i] = !ink[i];
    plane[i] = ink[i] ? 0 : 255;
  }
  const std::vector<bool> strokes = Crossed(ink, width, height, columns, rows);
  const std::vector<bool> gaps = Crossed(ground, width, height, columns, rows);
  const std::vector<std::uint64_t> cover =
      AreaSums(plane, width, height).CellSums(columns, rows);
  const double least = kGroundCover * 255 * static_cast<double>(width) *
                       static_cast<double>(height);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t at = static_cast<size_t>(r) * columns + c;
      char& cell = text[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (strokes[at]) {
        cell = '#';
      } else if (gaps[at] && static_cast<double>(cover[at]) >= least) {
        cell = ' ';
      }
    }
  }
}

}  // namespace pictor

// Summed-area tables of planes, and the cell sums read from them.
#include "image/resample.h"

#include <limits>

namespace pictor {
namespace {

// The running sums of `plane` into `table`, one row and one column of zeros
// ahead of the pixels.
template <typename Sum>
void FillTable(const std::vector<std::uint8_t>& plane, int width, int height,
               std::vector<Sum>& table) {
  const size_t stride = static_cast<size_t>(width) + 1;
  table.assign(stride * (static_cast<size_t>(height) + 1), 0);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const std::uint8_t* line = plane.data() + y * static_cast<size_t>(width);
    const Sum* above = table.data() + y * stride;
    Sum* row = table.data() + (y + 1) * stride;
    Sum across = 0;
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
      across += line[x];
      row[x + 1] = above[x + 1] + across;
    }
  }
}

// Where a cell boundary falls: pixel `whole` plus `part` of `cells`.
struct Point {
  size_t whole = 0;
  std::uint64_t part = 0;
};

std::vector<Point> Points(int pixels, int cells) {
  std::vector<Point> points(static_cast<size_t>(cells) + 1);
  for (int c = 0; c <= cells; ++c) {
    const std::uint64_t at = static_cast<std::uint64_t>(c) * pixels;
    points[static_cast<size_t>(c)] = {static_cast<size_t>(at / cells),
                                      at % cells};
  }
  return points;
}

// The table at each column boundary on table row `y`, times `columns`:
// linear between the pixel corners around it.
template <typename Sum>
void AcrossRow(const std::vector<Sum>& table, size_t stride, size_t y,
               const std::vector<Point>& xs, std::uint64_t columns,
               std::vector<std::uint64_t>& out) {
  const Sum* row = table.data() + y * stride;
  for (size_t c = 0; c < xs.size(); ++c) {
    const Point& p = xs[c];
    std::uint64_t value = (columns - p.part) * row[p.whole];
    if (p.part > 0) value += p.part * row[p.whole + 1];
    out[c] = value;
  }
}

// The sums of every cell, from the table at every cell corner times
// columns x rows. Unsigned arithmetic wraps, and the wrap cancels: each
// cell's sum, the true value of the last difference, fits.
template <typename Sum>
std::vector<std::uint64_t> Sums(const std::vector<Sum>& table, int width,
                                int height, int columns, int rows) {
  const size_t stride = static_cast<size_t>(width) + 1;
  const std::vector<Point> xs = Points(width, columns);
  const std::vector<Point> ys = Points(height, rows);
  const auto across = static_cast<std::uint64_t>(columns);
  const auto down = static_cast<std::uint64_t>(rows);
  const size_t corners = xs.size();
  std::vector<std::uint64_t> upper(corners), lower(corners);
  std::vector<std::uint64_t> previous(corners), current(corners);
  std::vector<std::uint64_t> sums(static_cast<size_t>(columns) * rows);
  for (size_t r = 0; r < ys.size(); ++r) {
    const Point& p = ys[r];
    AcrossRow(table, stride, p.whole, xs, across, upper);
    if (p.part > 0) AcrossRow(table, stride, p.whole + 1, xs, across, lower);
    for (size_t c = 0; c < corners; ++c) {
      current[c] =
          (down - p.part) * upper[c] + (p.part > 0 ? p.part * lower[c] : 0);
    }
    if (r > 0) {
      std::uint64_t* cells =
          sums.data() + (r - 1) * static_cast<size_t>(columns);
      for (size_t c = 0; c + 1 < corners; ++c) {
        cells[c] = current[c + 1] - current[c] - previous[c + 1] + previous[c];
      }
    }
    previous.swap(current);
  }
  return sums;
}

}  // namespace

AreaSums::AreaSums(const std::vector<std::uint8_t>& plane, int width,
                   int height)
    : width_(width), height_(height) {
  const std::uint64_t most = 255ULL * static_cast<std::uint64_t>(width) *
                             static_cast<std::uint64_t>(height);
  if (most <= std::numeric_limits<std::uint32_t>::max()) {
    FillTable(plane, width, height, narrow_);
  } else {
    FillTable(plane, width, height, wide_);
  }
}

std::vector<std::uint64_t> AreaSums::CellSums(int columns, int rows) const {
  return narrow() ? Sums(narrow_, width_, height_, columns, rows)
                  : Sums(wide_, width_, height_, columns, rows);
}

}  // namespace pictor

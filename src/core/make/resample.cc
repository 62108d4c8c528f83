// Resampling pixels to cells.
#include "make/resample.h"

#include <algorithm>
#include <cmath>

namespace pictor {
namespace {

// The stretch [from, to) of pixels that one cell covers.
struct Span {
  double from = 0;
  double to = 0;
  int first = 0;  // first and last pixel touched
  int last = 0;
};

std::vector<Span> Spans(int pixels, int cells) {
  std::vector<Span> spans(static_cast<size_t>(cells));
  for (int c = 0; c < cells; ++c) {
    Span& s = spans[static_cast<size_t>(c)];
    s.from = static_cast<double>(c) * pixels / cells;
    s.to = static_cast<double>(c + 1) * pixels / cells;
    s.first = std::clamp(static_cast<int>(std::floor(s.from)), 0, pixels - 1);
    s.last =
        std::clamp(static_cast<int>(std::ceil(s.to)) - 1, s.first, pixels - 1);
  }
  return spans;
}

// How much of pixel `p` the span covers.
double Cover(const Span& s, int p) {
  return std::max(
      0.0, std::min(s.to, p + 1.0) - std::max(s.from, static_cast<double>(p)));
}

}  // namespace

// The mean of `plane` over each cell, row by row: each cell row's pixel
// rows summed by their cover first, then each cell's columns, so that a
// pixel costs one multiply-add however the cells fall.
std::vector<double> CellMeans(const std::vector<std::uint8_t>& plane, int width,
                              int height, int columns, int rows) {
  const std::vector<Span> xs = Spans(width, columns);
  const std::vector<Span> ys = Spans(height, rows);
  // The cover of each pixel column by each cell column, computed once.
  std::vector<std::vector<double>> column_weights(xs.size());
  for (size_t c = 0; c < xs.size(); ++c) {
    for (int x = xs[c].first; x <= xs[c].last; ++x) {
      column_weights[c].push_back(Cover(xs[c], x));
    }
  }
  std::vector<double> means(static_cast<size_t>(rows) * columns);
  std::vector<double> row_sums(static_cast<size_t>(width));
  for (int r = 0; r < rows; ++r) {
    const Span& ry = ys[static_cast<size_t>(r)];
    std::fill(row_sums.begin(), row_sums.end(), 0.0);
    for (int y = ry.first; y <= ry.last; ++y) {
      const double wy = Cover(ry, y);
      if (wy <= 0) continue;
      const std::uint8_t* line = plane.data() + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x)
        row_sums[static_cast<size_t>(x)] += wy * line[x];
    }
    for (int c = 0; c < columns; ++c) {
      const Span& cx = xs[static_cast<size_t>(c)];
      const std::vector<double>& weights =
          column_weights[static_cast<size_t>(c)];
      double sum = 0;
      for (size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k] * row_sums[static_cast<size_t>(cx.first) + k];
      }
      means[static_cast<size_t>(r) * columns + c] =
          sum / ((ry.to - ry.from) * (cx.to - cx.from));
    }
  }
  return means;
}

}  // namespace pictor

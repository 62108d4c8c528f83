// Details darker than their surroundings, by the closing of the grey (the
// most of a square around each pixel, then the least); see Note [ink
// choice].
#include "image/local.h"

#include <algorithm>

#include "image/flood.h"

namespace pictor {
namespace {

// Each value of `plane` (width x height, row by row) made the most (or
// the least, as `pick` picks) of those in its column within `radius` rows
// each way, cut at the ends: van Herk's and Gil and Werman's way, three
// comparisons a value whatever the radius, a whole row at a time. The
// columns are taken as padded with values that never win, so that every
// window is 2 * radius + 1 rows; cut into blocks of that many rows, a
// window spans the end of one block and the start of the next, and its
// extremum is that of the first's suffix and the second's prefix.
template <typename Pick>
void SlideColumns(std::vector<std::uint8_t>& plane, int width, int height,
                  int radius, std::uint8_t never, Pick pick) {
  const size_t w = static_cast<size_t>(width);
  const int span = 2 * radius + 1;
  const int padded = height + 2 * radius;
  std::vector<std::uint8_t> prefix(static_cast<size_t>(padded) * w, never);
  std::copy(plane.begin(), plane.end(), prefix.begin() + radius * w);
  std::vector<std::uint8_t> suffix = prefix;
  // Each row from the one before it (or after it), lane by lane.
  const auto fold = [&](std::vector<std::uint8_t>& rows, int to, int from) {
    std::uint8_t* out = rows.data() + to * w;
    const std::uint8_t* in = rows.data() + from * w;
    for (size_t x = 0; x < w; ++x) out[x] = pick(in[x], out[x]);
  };
  for (int block = 0; block < padded; block += span) {
    const int end = std::min(block + span, padded);
    for (int k = block + 1; k < end; ++k) fold(prefix, k, k - 1);
    for (int k = end - 2; k >= block; --k) fold(suffix, k, k + 1);
  }
  // The window of row i is padded rows i to i + 2 * radius.
  for (int i = 0; i < height; ++i) {
    std::uint8_t* out = plane.data() + i * w;
    const std::uint8_t* a = suffix.data() + i * w;
    const std::uint8_t* b = prefix.data() + (i + span - 1) * w;
    for (size_t x = 0; x < w; ++x) out[x] = pick(a[x], b[x]);
  }
}

// `plane` (width x height, row by row) turned, into `out` (height x width).
void Transpose(const std::vector<std::uint8_t>& plane, int width, int height,
               std::vector<std::uint8_t>& out) {
  constexpr int kBlock = 32;
  out.resize(plane.size());
  for (int y0 = 0; y0 < height; y0 += kBlock) {
    for (int x0 = 0; x0 < width; x0 += kBlock) {
      for (int y = y0; y < std::min(height, y0 + kBlock); ++y) {
        for (int x = x0; x < std::min(width, x0 + kBlock); ++x) {
          out[static_cast<size_t>(x) * height + y] =
              plane[static_cast<size_t>(y) * width + x];
        }
      }
    }
  }
}

// `plane` (width x height) with each value the most (or the least) of the
// square reaching `radius` each way around it: each column, then each row,
// as a column of the plane turned.
void SlideSquare(std::vector<std::uint8_t>& plane, int width, int height,
                 int radius, bool most) {
  const auto slide = [&](std::vector<std::uint8_t>& rows, int w, int h) {
    if (most) {
      SlideColumns(rows, w, h, radius, 0, [](std::uint8_t a, std::uint8_t b) {
        return std::max(a, b);
      });
    } else {
      SlideColumns(rows, w, h, radius, 255, [](std::uint8_t a, std::uint8_t b) {
        return std::min(a, b);
      });
    }
  };
  std::vector<std::uint8_t> turned;
  slide(plane, width, height);
  Transpose(plane, width, height, turned);
  slide(turned, height, width);
  Transpose(turned, height, width, plane);
}

// Drops the details that reach the clear ground: a figure shaded darker
// towards its rim is darker there than the figure within, but that is its
// shading, not its drawing. False when no detail is left.
bool DropShading(const std::vector<std::uint8_t>& inside, int width, int height,
                 std::vector<std::uint8_t>& dark) {
  std::vector<size_t> stack;
  const auto drop = [&](size_t i) {
    if (dark[i] == 0) return;
    dark[i] = 0;
    stack.push_back(i);
  };
  const auto clear = [&](int x, int y) {
    return x < 0 || y < 0 || x >= width || y >= height ||
           inside[static_cast<size_t>(y) * width + x] == 0;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) ||
          clear(x, y + 1)) {
        drop(static_cast<size_t>(y) * width + x);
      }
    }
  }
  Spread(stack, width, height, drop);
  return std::any_of(dark.begin(), dark.end(),
                     [](std::uint8_t v) { return v != 0; });
}

}  // namespace

std::vector<std::uint8_t> LocallyDark(const std::vector<std::uint8_t>& luma,
                                      const std::vector<bool>* opaque,
                                      int width, int height) {
  // Bytes, read again and again, rather than the bits of `opaque`.
  std::vector<std::uint8_t> inside(luma.size(), 1);
  if (opaque) std::copy(opaque->begin(), opaque->end(), inside.begin());
  const auto in = [&](size_t i) { return inside[i] != 0; };
  // The closing of the grey: the most of each square, then the least of
  // the most. It fills what is darker than its surroundings and narrower
  // than the square, and keeps flat areas, steps between them and
  // gradients as they are. Clear pixels take no part: 0 to the most, 255
  // to the least.
  std::vector<std::uint8_t> closed(luma.size());
  for (size_t i = 0; i < luma.size(); ++i) closed[i] = in(i) ? luma[i] : 0;
  const int radius = std::max(1, std::min(width, height) / 12);
  SlideSquare(closed, width, height, radius, true);
  for (size_t i = 0; i < luma.size(); ++i) {
    if (!in(i)) closed[i] = 255;
  }
  SlideSquare(closed, width, height, radius, false);
  std::vector<std::uint8_t> dark(luma.size(), 0);
  bool any = false;
  for (size_t i = 0; i < luma.size(); ++i) {
    if (in(i) && closed[i] >= luma[i] + kLocalStep) {
      dark[i] = 255;
      any = true;
    }
  }
  if (any && opaque) any = DropShading(inside, width, height, dark);
  if (!any) dark.clear();
  return dark;
}

}  // namespace pictor

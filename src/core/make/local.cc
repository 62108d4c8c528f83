// Details darker than their surroundings, by the closing of the grey (the
// most of a square around each pixel, then the least); see Note [ink
// choice].
#include "make/local.h"

#include <algorithm>
#include <deque>

namespace pictor {
namespace {

// The most (or the least) of each run of `count` values `step` apart from
// `first`, over the window reaching `radius` each way, cut at the ends:
// one pass, keeping a deque of the values that may yet be the extremum.
void Slide(std::vector<int>& plane, size_t first, size_t step, int count,
           int radius, bool most, std::vector<int>& line,
           std::deque<int>& window) {
  line.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) line[i] = plane[first + i * step];
  const auto better = [&](int a, int b) { return most ? a >= b : a <= b; };
  window.clear();
  int next = 0;
  for (int i = 0; i < count; ++i) {
    for (; next < count && next <= i + radius; ++next) {
      while (!window.empty() && better(line[next], line[window.back()])) {
        window.pop_back();
      }
      window.push_back(next);
    }
    while (window.front() < i - radius) window.pop_front();
    plane[first + i * step] = line[window.front()];
  }
}

// `plane` (width x height) with each value the most (or the least) of the
// square reaching `radius` each way around it.
void SlideSquare(std::vector<int>& plane, int width, int height, int radius,
                 bool most) {
  std::vector<int> line;
  std::deque<int> window;
  for (int y = 0; y < height; ++y) {
    Slide(plane, static_cast<size_t>(y) * width, 1, width, radius, most, line,
          window);
  }
  for (int x = 0; x < width; ++x) {
    Slide(plane, static_cast<size_t>(x), static_cast<size_t>(width), height,
          radius, most, line, window);
  }
}

// Drops the details that reach the clear ground: a figure shaded darker
// towards its rim is darker there than the figure within, but that is its
// shading, not its drawing. False when no detail is left.
bool DropShading(const std::vector<bool>& opaque, int width, int height,
                 std::vector<std::uint8_t>& dark) {
  std::vector<size_t> stack;
  const auto drop = [&](size_t i) {
    if (dark[i] == 0) return;
    dark[i] = 0;
    stack.push_back(i);
  };
  const auto clear = [&](int x, int y) {
    return x < 0 || y < 0 || x >= width || y >= height ||
           !opaque[static_cast<size_t>(y) * width + x];
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) ||
          clear(x, y + 1)) {
        drop(static_cast<size_t>(y) * width + x);
      }
    }
  }
  while (!stack.empty()) {
    const size_t i = stack.back();
    stack.pop_back();
    const int x = static_cast<int>(i % width);
    const int y = static_cast<int>(i / width);
    if (x > 0) drop(i - 1);
    if (x + 1 < width) drop(i + 1);
    if (y > 0) drop(i - width);
    if (y + 1 < height) drop(i + width);
  }
  return std::any_of(dark.begin(), dark.end(),
                     [](std::uint8_t v) { return v != 0; });
}

}  // namespace

std::vector<std::uint8_t> LocallyDark(const std::vector<std::uint8_t>& luma,
                                      const std::vector<bool>* opaque,
                                      int width, int height) {
  const auto in = [&](size_t i) { return !opaque || (*opaque)[i]; };
  // The closing of the grey: the most of each square, then the least of
  // the most. It fills what is darker than its surroundings and narrower
  // than the square, and keeps flat areas, steps between them and
  // gradients as they are. Clear pixels take no part: 0 to the most, 255
  // to the least.
  std::vector<int> closed(luma.size());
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
    if (in(i) && closed[i] - luma[i] >= kLocalStep) {
      dark[i] = 255;
      any = true;
    }
  }
  if (any && opaque) any = DropShading(*opaque, width, height, dark);
  if (!any) dark.clear();
  return dark;
}

}  // namespace pictor

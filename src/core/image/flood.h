// Flood fill's spreading over a plane of pixels, shared by the fills that
// find a drawing's ground and a shaded figure's rim.
#ifndef PICTOR_CORE_IMAGE_FLOOD_H_
#define PICTOR_CORE_IMAGE_FLOOD_H_

#include <cstddef>
#include <vector>

namespace pictor {

/// Spreads from the pixels on `stack` (indices into a `width` x `height`
/// plane, row by row) to their four neighbours, and theirs in turn:
/// `visit(i)` is called for each neighbour and pushes it onto `stack`
/// when the fill takes it. Returns with `stack` empty.
template <typename Visit>
void Spread(std::vector<size_t>& stack, int width, int height, Visit visit) {
  while (!stack.empty()) {
    const size_t i = stack.back();
    stack.pop_back();
    const size_t w = static_cast<size_t>(width);
    const size_t x = i % w;
    const size_t y = i / w;
    if (x > 0) visit(i - 1);
    if (x + 1 < w) visit(i + 1);
    if (y > 0) visit(i - w);
    if (y + 1 < static_cast<size_t>(height)) visit(i + w);
  }
}

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_FLOOD_H_

// The parts of an image darker than their surroundings: a shaded icon's
// drawing (eyes, a mouth, a slot) without the shading it lies on.
#ifndef PICTOR_CORE_IMAGE_LOCAL_H_
#define PICTOR_CORE_IMAGE_LOCAL_H_

#include <cstdint>
#include <vector>

namespace pictor {

/// A pixel this much darker than its surroundings is a detail.
inline constexpr int kLocalStep = 20;

/// The pixels of `luma` (`width` x `height`, row by row) at least
/// kLocalStep darker than the grey's closing there, by a square reaching a
/// twelfth of the image's smaller side each way (one pixel at least): the
/// dark parts narrower than the square, with the lighter parts around them,
/// as 255 against 0; flat areas, the steps between them and gradients are
/// none. Where `opaque` is given, only its pixels are details and only its
/// pixels are their surroundings, and a detail that reaches the clear
/// ground is a figure's shading, not its drawing, and none either. Empty
/// when no pixel is a detail.
std::vector<std::uint8_t> LocallyDark(const std::vector<std::uint8_t>& luma,
                                      const std::vector<bool>* opaque,
                                      int width, int height);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_LOCAL_H_

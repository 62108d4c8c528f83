// Splitting an image's colours in two, for a symbol drawn in one colour on
// a plate of another that is as light or as dark as it.
#ifndef PICTOR_CORE_IMAGE_COLOUR_H_
#define PICTOR_CORE_IMAGE_COLOUR_H_

#include <cstdint>
#include <vector>

#include "pictor/image.h"

namespace pictor {

/// The pixels of the colour that `image`'s figure is drawn in, as 255
/// against 0: its colours split in two by two-means in CIELAB over the
/// pixels that `opaque` marks (every pixel when it is empty), the figure
/// being the class that touches the border less (for an opaque image) or
/// covers less (for one with transparency, whose border is clear). Empty
/// when the image is grey or its two colours are too close to tell apart.
std::vector<std::uint8_t> ColourFigure(const Image& image,
                                       const std::vector<bool>& opaque,
                                       bool transparent);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_COLOUR_H_

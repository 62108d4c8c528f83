// Dither: a plate's grey levels diffused into ink at the cells, its edges
// and its light symbol kept. See Note [dither] in docs/notes.md.
#ifndef PICTOR_CORE_IMAGE_DITHER_H_
#define PICTOR_CORE_IMAGE_DITHER_H_

#include <string>

#include "image/mask.h"
#include "image/prepared.h"
#include "pictor/result.h"

namespace pictor {

/// The grey levels of `image` (within its opaque area) at `columns` x
/// `rows` cells, dark as ink: sharpened against the cells around each,
/// stretched between the opaque cells' lightest and darkest few percent,
/// diffused by Floyd and Steinberg's weights except across a strong step
/// of the levels, and with every patch of ink or blank under three cells
/// joined to what surrounds it. Error, with rule "image" and naming
/// `file`: a mask without ink.
Result<Mask> DitherMask(const PreparedImage& image, int columns, int rows,
                        const std::string& file);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_DITHER_H_

// Photos: telling one from a drawing, and drawing its grey levels as runs
// of ink.
#ifndef PICTOR_CORE_IMAGE_PHOTO_H_
#define PICTOR_CORE_IMAGE_PHOTO_H_

#include <string>

#include "image/mask.h"
#include "image/prepared.h"
#include "pictor/result.h"

namespace pictor {

/// True when `image` looks like a photo rather than a drawing: opaque, at
/// least 32 pixels each way, of many grey levels none of which holds a
/// ground (a quarter of the pixels within two levels of one grey), with
/// mostly gentle steps between neighbouring pixels and few steep ones.
/// Line art, logos and icons (transparent, or on a flat ground), pixel art
/// (small, steep) and flat drawings (few levels) are not.
bool LooksLikePhoto(const PreparedImage& image);

/// The grey levels of `image` at `columns` x `rows` cells as ink density,
/// a clustered-dot screen of runs: each row is cut into bricks of ten
/// cells, staggered from one row to the next, and each brick inks a run at
/// its middle that grows with the darkness there; no run is shorter than
/// three cells (where the row is that long). The levels are spread between
/// the image's lightest and darkest few percent, sharpened against their
/// neighbourhood so that edges carry, and lightened where most of the
/// image is dark. Error, with rule "image" and naming `file`: a mask
/// without ink.
Result<Mask> ToneMask(const PreparedImage& image, int columns, int rows,
                      const std::string& file);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_PHOTO_H_

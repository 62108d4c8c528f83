// Photos: their grey levels drawn as runs of ink.
#ifndef PICTOR_CORE_MAKE_PHOTO_H_
#define PICTOR_CORE_MAKE_PHOTO_H_

#include <string>

#include "make/mask.h"
#include "make/pixels.h"
#include "pictor/result.h"

namespace pictor {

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

#endif  // PICTOR_CORE_MAKE_PHOTO_H_

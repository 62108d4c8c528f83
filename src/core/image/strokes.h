// Strokes kept: a small drawing's one-pixel strokes and gaps carried
// through to its cells by the skeletons of its ink and its ground. See
// Note [ink choice] in docs/notes.md.
#ifndef PICTOR_CORE_IMAGE_STROKES_H_
#define PICTOR_CORE_IMAGE_STROKES_H_

#include <string>
#include <vector>

#include "image/prepared.h"

namespace pictor {

/// `pixels` (`width` x `height`, row by row) thinned to lines one pixel
/// wide by Zhang and Suen's method, keeping how they connect.
std::vector<bool> Thinned(std::vector<bool> pixels, int width, int height);

/// Whether `image`'s masks keep their strokes: the image is small (48 px or
/// less on its longer side, as its file holds it) and at `columns` x `rows` a
/// cell spans more than a pixel one way or the other.
bool KeepsStrokes(const PreparedImage& image, int columns, int rows);

/// `text`, the `columns` x `rows` cells of the ink `ink` (`width` x
/// `height` pixels), with the strokes kept: a cell that the ink's skeleton
/// crosses is ink, else one that the ground's skeleton crosses and the
/// ground covers two fifths of at least is blank; the others stand.
void KeepStrokes(const std::vector<bool>& ink, int width, int height,
                 int columns, int rows, std::vector<std::string>& text);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_STROKES_H_

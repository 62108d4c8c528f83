// Pictures as images: a picture drawn in a monospace font as SVG, with the
// cells that differ from its mask marked when a mask is given.
#ifndef PICTOR_SVG_H_
#define PICTOR_SVG_H_

#include <string>
#include <string_view>
#include <vector>

#include "pictor/cells.h"

namespace pictor {

/// `picture` (lines split at line feeds, any final newline ignored) as an
/// SVG document: one text element a line in a monospace font, on a white
/// ground. With `cells`, its comparison with its mask, each cell that
/// differs gets a coloured square behind it: red where the picture has ink
/// the mask lacks, blue where it leaves the mask's ink empty. The same
/// picture gives the same bytes on every run.
std::string PictureSvg(std::string_view picture,
                       const CellGrid* cells = nullptr);

/// The pictures `frames` as one SVG document that plays them in turn, each
/// for 1 / `fps` seconds, over and over (a discrete animation of each
/// frame's display, which SVG viewers and browsers play; a viewer that
/// plays no animation shows the first). The same frames give the same
/// bytes on every run.
std::string AnimationSvg(const std::vector<std::string>& frames, double fps);

}  // namespace pictor

#endif  // PICTOR_SVG_H_

// Pictures as images: a picture drawn in a monospace font as SVG, with the
// cells that differ from its mask marked when a mask is given; masks drawn
// small on a sheet, each with its caption.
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

/// One drawing of a sheet: a mask ('#' ink, any other character ground, a
/// line a row), the lines of its caption, and whether it is marked.
struct SheetDrawing {
  std::string mask;
  std::vector<std::string> caption;
  bool marked = false;
};

/// A titled row of drawings of a sheet.
struct SheetSection {
  std::string title;
  std::vector<SheetDrawing> drawings;
};

/// `sections` as one SVG document on a white ground: each title, then its
/// drawings `across` to a row (at least one), each mask as blocks of ink
/// in a frame (a cell twice as high as wide), its caption under it in a
/// monospace font, a marked one framed in blue. Each drawing is one group
/// of class "drawing", in order; text that is not UTF-8, or control
/// characters, are written as U+FFFD. The same sections give the same
/// bytes on every run.
std::string MaskSheetSvg(const std::vector<SheetSection>& sections, int across);

}  // namespace pictor

#endif  // PICTOR_SVG_H_

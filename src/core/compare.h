// A picture against its mask, cell by cell: one grid of matches that every
// figure, mark and image of the difference is made from.
#ifndef PICTOR_CORE_COMPARE_H_
#define PICTOR_CORE_COMPARE_H_

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace pictor {

class Mask;

/// How a cell of a picture stands against the same cell of its mask.
enum class CellMatch : std::uint8_t {
  kSame,        ///< drawn on ink, or blank on blank
  kExtraInk,    ///< drawn where the mask is blank
  kMissingInk,  ///< left blank where the mask has ink
};

/// The cells of the area that a picture or its mask covers, row by row
/// from the top left, each as it stands against the other.
struct CellGrid {
  int rows = 0;
  int columns = 0;
  std::vector<CellMatch> cells;
  long differing = 0;   ///< cells that are not kSame
  long mask_cells = 0;  ///< the mask's width times its height

  CellMatch At(int row, int column) const {
    return cells[static_cast<size_t>(row) * columns + column];
  }
};

/// `picture` (lines split at line feeds) against `mask`.
CellGrid Compare(std::string_view picture, const Mask& mask);

/// Cells where the picture `lines` and `mask` differ, within the first
/// `rows` rows: Compare(...).differing, without the grid.
long CountDiffering(const std::vector<std::string>& lines, const Mask& mask,
                    size_t rows = std::numeric_limits<size_t>::max());

}  // namespace pictor

#endif  // PICTOR_CORE_COMPARE_H_

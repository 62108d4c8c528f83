// A picture against its mask, cell by cell: the grid that every figure,
// mark and image of their difference is made from.
#ifndef PICTOR_CELLS_H_
#define PICTOR_CELLS_H_

#include <cstdint>
#include <vector>

namespace pictor {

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

}  // namespace pictor

#endif  // PICTOR_CELLS_H_

// A picture against its mask, cell by cell: the grid that every figure,
// mark and image of their difference is made from.
#ifndef PICTOR_CELLS_H_
#define PICTOR_CELLS_H_

#include <cstdint>
#include <string>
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
  long differing = 0;   ///< cells that are not kSame: missing + extra
  long mask_cells = 0;  ///< the mask's width times its height
  long ink_cells = 0;   ///< the mask's ink cells
  int mask_rows = 0;    ///< the mask's rows: a picture ends on the last
  long missing = 0;     ///< ink cells of the mask left blank
  long extra = 0;       ///< cells drawn where the mask is blank

  /// The cells that differ as a share of the mask's ink: what a picture
  /// leaves out of its figure or adds to it, whatever blank ground the
  /// box around it holds.
  double OffInk() const {
    return static_cast<double>(differing) /
           static_cast<double>(ink_cells > 0 ? ink_cells : 1);
  }

  CellMatch At(int row, int column) const {
    return cells[static_cast<size_t>(row) * columns + column];
  }
};

/// The figures of `grid` as the front ends show them: "47 cells differ:
/// 12 of its 3570 ink cells left blank, 35 blank cells inked (1.32% of its
/// ink)".
std::string CellFigures(const CellGrid& grid);

}  // namespace pictor

#endif  // PICTOR_CELLS_H_

// A picture's grid against its mask, as the front ends say it.
#include "pictor/cells.h"

#include <cstdio>

namespace pictor {

std::string CellFigures(const CellGrid& grid) {
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.2f%%", 100 * grid.OffInk());
  return std::to_string(grid.differing) +
         " cells differ: " + std::to_string(grid.missing) + " of its " +
         std::to_string(grid.ink_cells) + " ink cells left blank, " +
         std::to_string(grid.extra) + " blank cells inked (" + percent +
         " of its ink)";
}

}  // namespace pictor

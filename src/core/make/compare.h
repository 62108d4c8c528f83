// Comparing a picture with its mask: the one walk over cells that gives
// both the grid and the plain count.
#ifndef PICTOR_CORE_MAKE_COMPARE_H_
#define PICTOR_CORE_MAKE_COMPARE_H_

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/cells.h"

namespace pictor {

class Mask;

/// `picture` (lines split at line feeds) against `mask`.
CellGrid Compare(std::string_view picture, const Mask& mask);

/// Cells where the picture `lines` and `mask` differ, within the first
/// `rows` rows: Compare(...).differing, without the grid.
long CountDiffering(const std::vector<std::string>& lines, const Mask& mask,
                    size_t rows = std::numeric_limits<size_t>::max());

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_COMPARE_H_

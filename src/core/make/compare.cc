// Comparing a picture with its mask.
#include "make/compare.h"

#include <algorithm>
#include <string>

#include "base/lines.h"
#include "image/mask.h"
#include "make/pour.h"

namespace pictor {
namespace {

// The walk also asks about cells below or right of the mask, so Ink must answer for positions
// outside it.
CellMatch MatchOf(std::string_view line, const Mask& mask, int row,
                  int column) {
  // A column past the end of a short line counts as blank. The size test has to come first, as it
  // keeps the index in range.
  const bool drawn = column < static_cast<int>(line.size()) &&
                     line[static_cast<size_t>(column)] != ' ';
  if (drawn == mask.Ink(row, column)) return CellMatch::kSame;
  return drawn ? CellMatch::kExtraInk : CellMatch::kMissingInk;
}

// Calls `visit(row, column, match)` for each cell of the first `rows` rows
// of the area that `lines` or `mask` covers, row by row; the one walk over
// cells that every comparison takes.
template <typename Visit>
void ForEachCell(const std::vector<std::string>& lines, const Mask& mask,
                 size_t rows, int columns, Visit visit) {
  // The default `rows` of CountDiffering is the largest size_t and is cut here: 5 lines against a
  // mask of 3 rows walk 5 rows, or 2 when `rows` is 2.
  rows = std::min(rows,
                  std::max(static_cast<size_t>(mask.Height()), lines.size()));
  for (size_t r = 0; r < rows; ++r) {
    const std::string_view line =
        r < lines.size() ? std::string_view(lines[r]) : std::string_view();
    const int row = static_cast<int>(r);
    for (int c = 0; c < columns; ++c)
      visit(row, c, MatchOf(line, mask, row, c));
  }
}

int ColumnsOf(const std::vector<std::string>& lines, const Mask& mask) {
  // Widths are counted in bytes, as MatchOf indexes them, and over all lines, even those past a
  // caller's `rows`.
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  return std::max(mask.Width(), static_cast<int>(widest));
}

}  // namespace

CellGrid Compare(std::string_view picture, const Mask& mask) {
  const std::vector<std::string> lines = SplitLines(picture);
  CellGrid grid;
  grid.rows = std::max(mask.Height(), static_cast<int>(lines.size()));
  grid.columns = ColumnsOf(lines, mask);
  // The cast comes before the product so that it is taken in size_t, not int.
  grid.cells.assign(static_cast<size_t>(grid.rows) * grid.columns,
                    CellMatch::kSame);
  grid.mask_cells = static_cast<long>(mask.Width()) * mask.Height();
  grid.ink_cells = mask.InkCells();
  grid.mask_rows = mask.Height();
  // The sum is never less than the taller of the two, so ForEachCell cuts it to exactly
  // `grid.rows` and no write falls outside `cells`.
  ForEachCell(lines, mask, lines.size() + mask.Height(), grid.columns,
              [&](int r, int c, CellMatch match) {
                // Cells lie row by row: with 10 columns, row 2, column 3 is at index 23.
                grid.cells[static_cast<size_t>(r) * grid.columns + c] = match;
                grid.missing += match == CellMatch::kMissingInk;
                grid.extra += match == CellMatch::kExtraInk;
              });
  // A cell is either missing or extra, never both, so the sum counts each differing cell once.
  grid.differing = grid.missing + grid.extra;
  return grid;
}

long CountDiffering(const std::vector<std::string>& lines, const Mask& mask,
                    size_t rows) {
  long count = 0;
  ForEachCell(
      lines, mask, rows, ColumnsOf(lines, mask),
      [&](int, int, CellMatch match) { count += match != CellMatch::kSame; });
  return count;
}

}  // namespace pictor

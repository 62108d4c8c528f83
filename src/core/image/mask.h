// Masks: the outlines that pictures are poured into.
#ifndef PICTOR_CORE_IMAGE_MASK_H_
#define PICTOR_CORE_IMAGE_MASK_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// A grid of cells, each ink or blank. Rows may differ in length; cells
/// beyond a row's end are blank.
class Mask {
 public:
  Mask() = default;
  /// One string per row; any character other than a space is ink.
  explicit Mask(std::vector<std::string> rows);

  int Height() const { return static_cast<int>(rows_.size()); }
  int Width() const { return width_; }
  bool Ink(int row, int column) const {
    if (row < 0 || row >= Height() || column < 0) return false;
    const std::string& r = rows_[row];
    return column < static_cast<int>(r.size()) && r[column] == '#';
  }
  /// The first and last ink columns of `row`; -1 for a blank row.
  int FirstInk(int row) const { return spans_[row].first; }
  int LastInk(int row) const { return spans_[row].second; }
  /// The cells of `row`, '#' for ink, up to its last ink cell.
  const std::string& Row(int row) const { return rows_[row]; }
  /// Number of ink cells.
  long InkCells() const;
  /// Number of horizontal runs of ink.
  long InkRuns() const;
  /// The fewest shape codes that a picture of this mask is written with:
  /// the copy codes of each run of ink and the gap codes of the blank
  /// before it (a code holds at most kMaxCopyCount or kMaxGapCount cells),
  /// and a break code for each row.
  long MinCodes() const;
  /// Number of ink cells in row `row` and the rows below it; 0 below the
  /// last row.
  long InkCellsFrom(int row) const;
  /// The mask as text: "#" for ink, space for blank, rows without trailing
  /// blanks, each ending in a line feed.
  std::string ToText() const;
  /// The same mask with every cell repeated `factor` times in each
  /// direction.
  Mask Scaled(int factor) const;
  /// The same mask without the blank rows above and below its ink.
  Mask Trimmed() const;
  /// The same mask with every blank cell that has ink either side of it
  /// in its row inked where it is a pinhole, and widened to two columns
  /// (its right neighbour blanked) where blanks above or below it make it
  /// a line: a gap a column wide reads as none among the code's own spaces
  /// (Note [reading at the size drawn]).
  Mask WithoutNarrowGaps() const;
  /// The same mask without its first `above` rows and the blank rows below
  /// its ink: empty when it has no ink below them.
  Mask Trimmed(int above) const;
  /// The blank rows above its ink: its height when it has none.
  int BlankRowsAbove() const;

 private:
  std::vector<std::string> rows_;
  int width_ = 0;
  std::vector<long> ink_from_;  // InkCellsFrom for each row, and a 0
  std::vector<std::pair<int, int>> spans_;  // FirstInk and LastInk by row
};

/// The blank rows above the ink of every one of `masks`: the rows that
/// frames which share one origin drop together.
int BlankRowsAboveAll(const std::vector<Mask>& masks);

/// Reads a text mask from `text`, the contents of `file` (named in errors).
/// Line ends are line feeds; blank rows above and below the ink are dropped.
/// Refuses, with the place of the first offence: tabs, carriage returns, NUL
/// and other control bytes, bytes above 126, rows wider than kMaxMaskWidth,
/// more than kMaxMaskHeight rows, and a mask without ink.
Result<Mask> ParseMask(std::string_view text, const std::string& file);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_MASK_H_

// How the inks read their planes: a reader for each plane of the table of
// inks (base/ink_table.h), pixel by pixel for a filled figure and cell by cell
// for a mask.
#ifndef PICTOR_CORE_IMAGE_PLANES_H_
#define PICTOR_CORE_IMAGE_PLANES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ink_table.h"
#include "image/mask.h"
#include "image/prepared.h"
#include "pictor/result.h"

namespace pictor {

/// How the inks that read a plane read it. A plane drawn by a mask of its
/// own has `mask` alone; every other has `pixel_below` and `cells_below`.
struct PlaneReader {
  InkPlane plane;
  /// Read within the opaque area alone: a pixel or cell more transparent
  /// than opaque is never ink.
  bool within_opaque;
  /// Whether `image` has the plane; null for a plane that every image has.
  bool (*has)(const PreparedImage& image);
  /// The refusal of an image without it, a row without slots; kNoId for
  /// a plane that every image has.
  MessageId absent;
  /// Whether the pixel at `x`, `y`, of opacity `opacity`, falls below
  /// `threshold`.
  bool (*pixel_below)(const PreparedImage& image, int x, int y, int opacity,
                      int threshold);
  /// For each of `columns` x `rows` cells, row by row, whether its mean
  /// falls below `threshold`; `opacity` holds the cells' opacity as
  /// AreaSums::CellSums gives it.
  std::vector<bool> (*cells_below)(const PreparedImage& image,
                                   const std::vector<std::uint64_t>& opacity,
                                   int threshold, int columns, int rows);
  /// The mask at `columns` x `rows`, with its own refusal naming `file`.
  Result<Mask> (*mask)(const PreparedImage& image, int columns, int rows,
                       const std::string& file);
};

/// The reader of `plane`.
const PlaneReader& ReaderOf(InkPlane plane);

/// Whether `image` has `plane`.
bool HasPlane(const PreparedImage& image, InkPlane plane);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_PLANES_H_

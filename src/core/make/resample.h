// Resampling a plane of pixels to cells: each cell the mean of the pixels
// it covers, weighted by how much of each it covers.
#ifndef PICTOR_CORE_MAKE_RESAMPLE_H_
#define PICTOR_CORE_MAKE_RESAMPLE_H_

#include <cstdint>
#include <vector>

namespace pictor {

/// The mean of `plane` (`width` x `height` bytes, row by row) over each of
/// `columns` x `rows` cells, row by row; a pixel that a cell covers in part
/// counts by the part it covers.
std::vector<double> CellMeans(const std::vector<std::uint8_t>& plane, int width,
                              int height, int columns, int rows);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_RESAMPLE_H_

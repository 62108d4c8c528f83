// The prepared image's grid: its columns, and the darkness of its cells.
#include "image/prepared.h"

#include <algorithm>
#include <cstdint>

namespace pictor {

int ColumnsFor(const PreparedImage& image, const ImageOptions& options) {
  return options.width > 0 ? options.width
                           : std::min(kDefaultColumns, image.width);
}

std::vector<double> Darkness(const PreparedImage& image, int columns,
                             int rows) {
  const double pixels =
      static_cast<double>(image.width) * static_cast<double>(image.height);
  std::vector<double> dark(static_cast<size_t>(columns) * rows);
  if (image.transparent) {
    const std::vector<std::uint64_t> alpha =
        image.alpha.CellSums(columns, rows);
    const std::vector<std::uint64_t> weighted =
        image.weighted.CellSums(columns, rows);
    // Over white a cell is its luma times its opacity plus white for the
    // rest: its darkness is its opacity less its weighted luma.
    for (size_t i = 0; i < dark.size(); ++i) {
      dark[i] =
          (static_cast<double>(alpha[i]) - static_cast<double>(weighted[i])) /
          pixels;
    }
  } else {
    const std::vector<std::uint64_t> grey = image.grey.CellSums(columns, rows);
    for (size_t i = 0; i < dark.size(); ++i) {
      dark[i] = 255 - static_cast<double>(grey[i]) / pixels;
    }
  }
  return dark;
}

}  // namespace pictor

// An image prepared once to be turned into masks at many sizes, and what
// every ink reads of it on a grid of cells.
#ifndef PICTOR_CORE_IMAGE_PREPARED_H_
#define PICTOR_CORE_IMAGE_PREPARED_H_

#include <cstddef>
#include <vector>

#include "image/resample.h"
#include "pictor/settings.h"

namespace pictor {

/// An image prepared to be turned into masks again and again: what every
/// size needs, computed once. The planes that cells take means of are kept
/// as summed-area tables alone, so that a size costs its cells.
struct PreparedImage {
  int width = 0;
  int height = 0;
  /// The longer side of the image as its file holds it, before a reduced
  /// decode divided it.
  int longer_side = 0;
  size_t values = 0;   ///< the image's pixel values, for a message
  bool valid = false;  ///< the pixels match the size and channels
  bool transparent = false;
  AreaSums grey;          ///< of GreyPixels, when not transparent
  AreaSums alpha;         ///< of the opacity, when transparent
  AreaSums weighted;      ///< of luma times opacity, likewise
  AreaSums edges;         ///< of 255 on a strong inner edge, 0 elsewhere
  AreaSums colour;        ///< of ColourFigure; empty when it has none
  AreaSums local;         ///< of LocallyDark; empty when it has none
  int otsu = 128;         ///< Otsu's threshold of the grey
  int otsu_opaque = 128;  ///< of the opaque pixels' luma
  /// Otsu's thresholds of the pixels each side of the one that dark and
  /// light take (the grey's, or the opaque pixels' luma): three classes
  /// of grey, for the darkest parts alone and the lightest; 0 for a side
  /// of fewer than two greys.
  int otsu_low = 0;
  int otsu_high = 0;
};

/// The columns of the grid that `image` is drawn on at `options`: their
/// width, or with none the image's pixels up to kDefaultColumns.
int ColumnsFor(const PreparedImage& image, const ImageOptions& options);

/// How dark each of `columns` x `rows` cells of `image` is, composed over
/// white: 0 white, 255 black, row by row.
std::vector<double> Darkness(const PreparedImage& image, int columns, int rows);

/// A step of darkness between two neighbouring cells that the eye reads as
/// an edge: about a sixth of the range.
inline constexpr double kStrongCellStep = 40;

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_PREPARED_H_

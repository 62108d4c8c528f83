// Resampling a plane of pixels to cells through its summed-area table: each
// cell the mean of the pixels it covers, weighted by how much of each it
// covers, at a cost of the cells rather than the pixels.
#ifndef PICTOR_CORE_IMAGE_RESAMPLE_H_
#define PICTOR_CORE_IMAGE_RESAMPLE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictor {

/// The sums of a plane of bytes over every rectangle from its top left
/// corner to a pixel corner: a summed-area table. Pixels are constant over
/// their square, so the sum up to a point between corners is bilinear
/// between the four corners around it, and a cell's sum takes four points
/// however many pixels it covers.
class AreaSums {
 public:
  AreaSums() = default;
  /// The table of `plane`, `width` x `height` bytes row by row (both at
  /// least 1, the bytes as many as the pixels).
  AreaSums(const std::vector<std::uint8_t>& plane, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  /// True when the table holds 32-bit sums (every sum fits), else 64-bit.
  bool narrow() const { return !narrow_.empty(); }
  /// The table's bytes.
  size_t Bytes() const {
    return narrow_.size() * sizeof narrow_[0] + wide_.size() * sizeof wide_[0];
  }

  /// For each of `columns` x `rows` cells (both at least 1), row by row:
  /// the plane's mean over the cell, a pixel that the cell covers in part
  /// counting by the part it covers, times width x height. That is the
  /// cell's weighted sum times columns x rows, an exact integer, since each
  /// cover is a whole number of 1/columns by 1/rows of a pixel; so the mean
  /// compares with a threshold exactly.
  std::vector<std::uint64_t> CellSums(int columns, int rows) const;

  /// The plane's byte at pixel `x`, `y`, from the four corners around it;
  /// defined here, since a fill reads every pixel of a plane.
  int At(int x, int y) const {
    const size_t stride = static_cast<size_t>(width_) + 1;
    const size_t a = static_cast<size_t>(y) * stride + static_cast<size_t>(x);
    const size_t b = a + stride;
    if (narrow()) {
      return static_cast<int>(narrow_[b + 1] - narrow_[b] - narrow_[a + 1] +
                              narrow_[a]);
    }
    return static_cast<int>(wide_[b + 1] - wide_[b] - wide_[a + 1] + wide_[a]);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> narrow_;  // (width + 1) x (height + 1), or
  std::vector<std::uint64_t> wide_;    // these, when a sum can pass 2^32
};

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_RESAMPLE_H_

// The readers of the inks' planes, one for each plane.
#include "image/planes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "image/dither.h"
#include "image/photo.h"

namespace pictor {
namespace {

// The image's pixels: the scale of every cell sum.
std::uint64_t PixelsOf(const PreparedImage& image) {
  return static_cast<std::uint64_t>(image.width) *
         static_cast<std::uint64_t>(image.height);
}

bool OpacityPixel(const PreparedImage&, int, int, int opacity, int threshold) {
  return opacity < threshold;
}

std::vector<bool> OpacityCells(const PreparedImage& image,
                               const std::vector<std::uint64_t>& opacity,
                               int threshold, int, int) {
  const std::uint64_t least =
      static_cast<std::uint64_t>(threshold) * PixelsOf(image);
  std::vector<bool> below(opacity.size());
  for (size_t i = 0; i < opacity.size(); ++i) below[i] = opacity[i] < least;
  return below;
}

bool GreyPixel(const PreparedImage& image, int x, int y, int opacity,
               int threshold) {
  const int luma = image.transparent
                       ? image.weighted.At(x, y) * 255 / std::max(opacity, 1)
                       : image.grey.At(x, y);
  return luma < threshold;
}

// Cell means times the image's pixels: exact integers, so that a mean on
// the threshold falls the same way whatever the sizes. The grey of a
// transparent image is its weighted grey over its opacity, 255 where it
// has none.
std::vector<bool> GreyCells(const PreparedImage& image,
                            const std::vector<std::uint64_t>& opacity,
                            int threshold, int columns, int rows) {
  const std::uint64_t pixels = PixelsOf(image);
  const auto t = static_cast<std::uint64_t>(threshold);
  const std::vector<std::uint64_t> grey =
      image.transparent ? image.weighted.CellSums(columns, rows)
                        : image.grey.CellSums(columns, rows);
  std::vector<bool> below(grey.size());
  for (size_t i = 0; i < grey.size(); ++i) {
    below[i] = !image.transparent ? grey[i] < t * pixels
               : opacity[i] > 0   ? 255 * grey[i] < t * opacity[i]
                                  : 255 < t;
  }
  return below;
}

// The cells of a plane of figures (255 against 0) whose sums fall below
// `least`.
std::vector<bool> CellsBelow(const AreaSums& plane, std::uint64_t least,
                             int columns, int rows) {
  const std::vector<std::uint64_t> sums = plane.CellSums(columns, rows);
  std::vector<bool> below(sums.size());
  for (size_t i = 0; i < sums.size(); ++i) below[i] = sums[i] < least;
  return below;
}

bool HasColour(const PreparedImage& image) { return image.colour.width() > 0; }

bool ColourPixel(const PreparedImage& image, int x, int y, int, int) {
  return image.colour.At(x, y) < 128;
}

// A cell is the colour's where the colour covers half of it.
std::vector<bool> ColourCells(const PreparedImage& image,
                              const std::vector<std::uint64_t>&, int,
                              int columns, int rows) {
  const double pixels = static_cast<double>(PixelsOf(image));
  return CellsBelow(image.colour,
                    static_cast<std::uint64_t>(std::ceil(127.5 * pixels)),
                    columns, rows);
}

bool HasLocal(const PreparedImage& image) { return image.local.width() > 0; }

bool LocalPixel(const PreparedImage& image, int x, int y, int, int) {
  return image.local.At(x, y) < 128;
}

// A detail is thin: a cell it covers a quarter of is the detail's, or
// where cells are wider than two pixels, one it crosses with half a pixel
// across, so that a mouth drawn as a line keeps its cells.
std::vector<bool> LocalCells(const PreparedImage& image,
                             const std::vector<std::uint64_t>&, int,
                             int columns, int rows) {
  constexpr double kDetailCover = 0.25;
  const double pixels = static_cast<double>(PixelsOf(image));
  const double cell_pixels =
      std::min(static_cast<double>(image.width) / columns,
               static_cast<double>(image.height) / rows);
  const double share = std::min(kDetailCover, 0.5 / std::max(1.0, cell_pixels));
  return CellsBelow(image.local,
                    static_cast<std::uint64_t>(std::ceil(share * 255 * pixels)),
                    columns, rows);
}

// In the order of InkPlane.
constexpr std::array<PlaneReader, kInkPlaneCount> kReaders = {{
    {.plane = InkPlane::kOpacity,
     .within_opaque = false,
     .has = nullptr,
     .absent = MessageId::kNoId,
     .pixel_below = OpacityPixel,
     .cells_below = OpacityCells,
     .mask = nullptr},
    {.plane = InkPlane::kGrey,
     .within_opaque = true,
     .has = nullptr,
     .absent = MessageId::kNoId,
     .pixel_below = GreyPixel,
     .cells_below = GreyCells,
     .mask = nullptr},
    {.plane = InkPlane::kColour,
     .within_opaque = true,
     .has = HasColour,
     .absent = MessageId::kNoTwoColours,
     .pixel_below = ColourPixel,
     .cells_below = ColourCells,
     .mask = nullptr},
    {.plane = InkPlane::kLocal,
     .within_opaque = true,
     .has = HasLocal,
     .absent = MessageId::kNoDarkerPart,
     .pixel_below = LocalPixel,
     .cells_below = LocalCells,
     .mask = nullptr},
    {.plane = InkPlane::kTone,
     .within_opaque = true,
     .has = nullptr,
     .absent = MessageId::kNoId,
     .pixel_below = nullptr,
     .cells_below = nullptr,
     .mask = ToneMask},
    {.plane = InkPlane::kDither,
     .within_opaque = true,
     .has = nullptr,
     .absent = MessageId::kNoId,
     .pixel_below = nullptr,
     .cells_below = nullptr,
     .mask = DitherMask},
}};

// Each plane's reader at its place, and complete: a plane that an image
// may lack says so, and a plane is drawn either by a mask of its own or by
// its pixels and cells.
constexpr bool ReadersComplete() {
  for (size_t k = 0; k < kReaders.size(); ++k) {
    const PlaneReader& reader = kReaders[k];
    if (static_cast<size_t>(reader.plane) != k) return false;
    if (reader.has &&
        (reader.absent == MessageId::kNoId || !SlotsFit(reader.absent, {}))) {
      return false;
    }
    const bool by_cells = reader.pixel_below && reader.cells_below;
    if (reader.mask ? reader.pixel_below || reader.cells_below : !by_cells) {
      return false;
    }
  }
  return true;
}
static_assert(ReadersComplete(), "every ink plane needs its reader");

}  // namespace

const PlaneReader& ReaderOf(InkPlane plane) {
  return kReaders[static_cast<size_t>(plane)];
}

bool HasPlane(const PreparedImage& image, InkPlane plane) {
  const PlaneReader& reader = ReaderOf(plane);
  return !reader.has || reader.has(image);
}

}  // namespace pictor

// Images: reading PNG, PBM and PGM pictures and turning them into masks.
#ifndef PICTOR_IMAGE_H_
#define PICTOR_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictor/mask.h"
#include "pictor/result.h"

namespace pictor {

/// Largest image we read: at most this many pixels in either direction...
inline constexpr int kMaxImageSide = 16384;
/// ...and at most this many pixels in all.
inline constexpr long kMaxImagePixels = 50'000'000;

/// A greyscale picture: `pixels` holds `width * height` values, row by row
/// from the top, 0 black to 255 white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

/// Reads the image in `path`, telling its format by its first bytes, never
/// by its name: PNG (any colour type and depth, interlaced or not; colour is
/// turned to grey and transparent pixels count as white), PBM (P1 plain, P4
/// raw; 1 is black) and PGM (P2 plain, P5 raw; maxval 1 to 65535). Errors,
/// with rule "image" and naming `path`: a missing, unreadable or directory
/// path, an unknown format, bad header values, zero width or height, an
/// image wider or taller than kMaxImageSide or larger than kMaxImagePixels
/// (refused before anything is allocated for it), and data that is corrupt
/// or ends early. Memory grows with the data actually read, not with the
/// size the header claims.
Result<GreyImage> ReadImage(const std::string& path);

/// How an image becomes a mask.
struct ImageOptions {
  /// Mask columns, 1 to kMaxMaskWidth; 0 fits 80 columns, or the image's
  /// own width when it is narrower.
  int width = 0;
  /// Height of a terminal cell over its width.
  double aspect = 2.0;
  /// A cell is ink when its grey is below this (0 to 255); unset, the
  /// threshold is OtsuThreshold of the image.
  std::optional<int> threshold;
  /// Light ink on a dark ground: a cell is ink when its grey is not below
  /// the threshold.
  bool invert = false;
};

/// Otsu's threshold of the image's grey histogram: the `t` that best
/// separates the pixels below `t` from the others (where a whole range of
/// values separates them equally well, its middle). 128 for an image with
/// fewer than two grey levels.
int OtsuThreshold(const GreyImage& image);

/// Turns `image` into a mask `options.width` columns wide and
/// round(height * columns / width / aspect) rows tall (at least one row),
/// each cell taking the mean grey of the image area it covers. Errors, with
/// rule "image" and naming `file`: options out of range, an image whose
/// pixels do not match its size, a mask taller than kMaxMaskHeight and a
/// mask without ink.
Result<Mask> ImageToMask(const GreyImage& image, const ImageOptions& options,
                         const std::string& file);

/// Reads a mask from `path`: an image (a file that starts like a PNG or like
/// a Netpbm image, a "P" and a digit followed by white space, or whose name
/// ends in an image's extension such as .png or .pgm) through
/// ReadImage and ImageToMask with `options`; anything else as a text mask
/// through ParseMask, with `options` unused. Errors with a missing,
/// unreadable or directory path (rule "mask"), or those of the functions
/// named.
Result<Mask> LoadMask(const std::string& path, const ImageOptions& options);

/// A mask input read once, so that it can be sized again and again: an
/// image, or a text mask, kept as a black-on-white image with one pixel per
/// cell.
struct MaskSource {
  std::string path;
  bool is_text = false;
  Mask text;        ///< the text mask as read, when `is_text`
  GreyImage image;  ///< the image, or the text mask's cells as pixels
};

/// Reads `path` as LoadMask does, keeping what is needed to size it later.
Result<MaskSource> LoadMaskSource(const std::string& path);

/// The mask of `source` with `options`. A text mask is kept as it is when
/// `options.width` is 0, and otherwise resampled to that many columns with
/// square cells (its cells are terminal cells already).
Result<Mask> MaskAt(const MaskSource& source, const ImageOptions& options);

}  // namespace pictor

#endif  // PICTOR_IMAGE_H_

// Pixels to mask: decoded images, as a decoder or a browser hands them
// over, resampled to cells and thresholded into ink.
#ifndef PICTOR_CORE_IMAGE_PIXELS_H_
#define PICTOR_CORE_IMAGE_PIXELS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/mask.h"
#include "image/prepared.h"
#include "pictor/image.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// True when some pixels of `image` are more transparent than opaque.
bool HasTransparency(const Image& image);

/// The ink that `ink` means for `image`: kAuto resolved.
Ink InkFor(const Image& image, Ink ink);

/// The warning when the ink chosen for `image` covers less than half of
/// its opaque area (the figure would lose most of itself), naming the
/// option that keeps it; nothing otherwise.
std::optional<Message> InkNote(const Image& image, const ImageOptions& options);

/// The image as one grey byte a pixel: colour by the Rec. 709 weights
/// (as libpng turns colour to grey), transparency composed over white.
/// Empty when the pixels do not match the size and channels.
std::vector<std::uint8_t> GreyPixels(const Image& image);

/// Otsu's threshold of the image's grey histogram: the `t` that best
/// separates the pixels below `t` from the others (where a whole range of
/// values separates them equally well, its middle). 128 for an image with
/// fewer than two grey levels.
int OtsuThreshold(const Image& image);
/// The same, of grey pixels; of those where `opaque` is set, when given.
int OtsuThresholdOf(const std::vector<std::uint8_t>& grey,
                    const std::vector<bool>* opaque = nullptr);

/// `image` prepared.
PreparedImage Prepare(const Image& image);

/// Turns `image` into a mask `options.width` columns wide and
/// round(height * columns / width / aspect) rows tall (at least one row),
/// each cell taking the mean grey (and opacity) of the image area it
/// covers; with transparency, a cell more transparent than opaque is never
/// ink. A small image keeps its one-pixel strokes and gaps where a cell
/// spans more than a pixel (KeepsStrokes): a cell that a stroke crosses is
/// ink, whatever its mean. Errors, with rule "image" and naming `file`: options
/// out of range, an image whose pixels do not match its size, a mask taller
/// than kMaxMaskHeight and a mask without ink.
Result<Mask> ImageToMask(const Image& image, const ImageOptions& options,
                         const std::string& file);

/// The same, of an image prepared once for many sizes.
Result<Mask> ImageToMask(const PreparedImage& image,
                         const ImageOptions& options, const std::string& file);

/// `mask`, of `ink`, as a picture draws it: a gap a column wide mended
/// (Mask::WithoutNarrowGaps), but for tone, whose runs are its own.
Mask AsDrawn(Mask mask, Ink ink);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_PIXELS_H_

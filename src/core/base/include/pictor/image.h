// Decoded pixels, as a decoder or a browser hands them over, and the
// limits of what an image may be.
#ifndef PICTOR_IMAGE_H_
#define PICTOR_IMAGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pictor/diagnostic.h"

namespace pictor {

/// Largest image we take: at most this many pixels in either direction...
inline constexpr int kMaxImageSide = 16384;
/// ...and at most this many pixels in all.
inline constexpr long kMaxImagePixels = 50'000'000;
/// Largest animation we take: at most this many pixels in all the frames
/// taken together, each frame counted as its whole canvas.
inline constexpr long kMaxAnimationPixels = 100'000'000;

/// Decoded pixels: `width * height` pixels row by row from the top, each
/// `channels` bytes: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA. Grey 0 is
/// black, alpha 0 transparent.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  int channels = 1;
  /// Each side of the file's image divided by this as it was decoded
  /// (1: every pixel it holds), so that what depends on the image's own
  /// size reads the same of a reduced decode.
  int reduced = 1;
};

/// A header value, with its digits as written for messages.
struct HeaderNumber {
  unsigned long long value = 0;  ///< saturates above 10^15
  std::string text;
};
HeaderNumber NumberOf(unsigned long long value);

/// Refuses empty and oversized images, before anything is allocated for
/// them: zero width or height, a side above kMaxImageSide, more than
/// kMaxImagePixels pixels.
std::optional<Diagnostic> CheckImageSize(const std::string& file,
                                         const HeaderNumber& width,
                                         const HeaderNumber& height);

/// Refuses `frames` frames of a `width` x `height` canvas (one that
/// CheckImageSize takes) when their pixels together pass
/// kMaxAnimationPixels, before any frame is decoded; the message says how
/// many frames would fit.
std::optional<Diagnostic> CheckAnimationSize(const std::string& file, int width,
                                             int height, size_t frames);

}  // namespace pictor

#endif  // PICTOR_IMAGE_H_

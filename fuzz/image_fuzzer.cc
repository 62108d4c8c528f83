// Fuzz target: the image decoders on arbitrary bytes, and what they decode
// turned into masks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "decode/animation.h"
#include "decode/format.h"
#include "image/mask.h"
#include "image/pixels.h"

namespace {

const std::string kFile = "fuzz.img";

// An error from the decoders or the resampler: rule "image", naming the
// file, saying something.
void CheckError(const pictor::Diagnostic& error) {
  if (error.rule != pictor::Rule::kImage || error.location.file != kFile ||
      error.message.empty()) {
    __builtin_trap();
  }
}

// The mask that `options` make of `image`, and what must hold of it.
void CheckMask(const pictor::Image& image,
               const pictor::ImageOptions& options) {
  pictor::Result<pictor::Mask> mask =
      pictor::ImageToMask(image, options, kFile);
  if (!mask) return CheckError(mask.error());
  const int columns = options.width > 0 ? options.width : image.width;
  if (mask->Width() < 1 || mask->Width() > columns || mask->Height() < 1 ||
      mask->Height() > pictor::kMaxMaskHeight || mask->InkCells() < 1) {
    __builtin_trap();
  }
}

// The frames of an animation: counted, then the first and last decoded,
// each a canvas within the limits; or an image error.
void CheckFrames(pictor::Bytes bytes) {
  pictor::Result<int> count = pictor::CountFrames(bytes, kFile);
  if (!count) return CheckError(count.error());
  if (*count < 1) __builtin_trap();
  // Frames are drawn each over the last, so the last costs them all; a few
  // are enough to reach every disposal and blend.
  const int indices[] = {0, std::min(*count, 4) - 1};
  pictor::Result<std::vector<pictor::Image>> frames =
      pictor::DecodeFrames(bytes, kFile, indices);
  if (!frames) return CheckError(frames.error());
  if (frames->size() != 2) __builtin_trap();
  for (const pictor::Image& frame : *frames) {
    if (frame.width < 1 || frame.height < 1 ||
        static_cast<long>(frame.width) * frame.height >
            pictor::kMaxImagePixels ||
        frame.pixels.size() != static_cast<size_t>(frame.width) *
                                   static_cast<size_t>(frame.height) *
                                   static_cast<size_t>(frame.channels)) {
      __builtin_trap();
    }
  }
}

// The pixels are what the size and channels promise, and the size is
// within the limits the decoders enforce.
void CheckImage(const pictor::Image& decoded) {
  if (decoded.width < 1 || decoded.height < 1 ||
      decoded.width > pictor::kMaxImageSide ||
      decoded.height > pictor::kMaxImageSide ||
      static_cast<long>(decoded.width) * decoded.height >
          pictor::kMaxImagePixels ||
      decoded.channels < 1 || decoded.channels > 4 ||
      decoded.pixels.size() != static_cast<size_t>(decoded.width) *
                                   static_cast<size_t>(decoded.height) *
                                   static_cast<size_t>(decoded.channels)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckFrames(pictor::Bytes(data, size));
  // Decoded for masks of one column as well, which reduces an image as
  // small as 4 x 4 pixels whose sides 2 divides.
  pictor::Result<pictor::Image> reduced =
      pictor::DecodeImage(pictor::Bytes(data, size), kFile, {1, 1.0});
  if (reduced) {
    CheckImage(*reduced);
  } else {
    CheckError(reduced.error());
  }
  pictor::Result<pictor::Image> image =
      pictor::DecodeImage(pictor::Bytes(data, size), kFile);
  if (!image) {
    CheckError(image.error());
    return 0;
  }
  const pictor::Image& decoded = *image;
  CheckImage(decoded);
  // Masks of a few headers' worth of bytes that claim tens of millions of
  // pixels (a GIF's logical screen around a tiny frame) would spend the
  // run's time on one input; the decode above has covered them.
  constexpr long kMostPixelsMasked = 1L << 20;
  if (static_cast<long>(decoded.width) * decoded.height > kMostPixelsMasked) {
    return 0;
  }
  // Fitted, with the threshold found from the pixels; narrow, inverted at a
  // fixed threshold, so that a cell spans several pixels; and by the
  // details darker than their surroundings.
  CheckMask(decoded, pictor::ImageOptions{});
  pictor::ImageOptions narrow;
  narrow.width = 7;
  narrow.threshold = 128;
  narrow.ink = pictor::Ink::kLight;
  CheckMask(decoded, narrow);
  // The details against their surroundings, filled from the border.
  pictor::ImageOptions local;
  local.width = 13;
  local.ink = pictor::Ink::kDarkLocal;
  local.fill = true;
  CheckMask(decoded, local);
  return 0;
}

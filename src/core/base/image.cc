// The limits of an image, checked before anything is allocated for it.
#include "pictor/image.h"

namespace pictor {

HeaderNumber NumberOf(unsigned long long value) {
  return HeaderNumber{value, std::to_string(value)};
}

std::optional<Diagnostic> CheckImageSize(const std::string& file,
                                         const HeaderNumber& w,
                                         const HeaderNumber& h) {
  std::string size = w.text + " x " + h.text + " pixels";
  if (w.value == 0 || h.value == 0) {
    std::string zero = w.value == 0 && h.value == 0 ? "zero width and height"
                       : w.value == 0               ? "zero width"
                                                    : "zero height";
    return InputError(Rule::kImage, {file},
                      "image has " + zero + " (" + size + ")");
  }
  constexpr auto kSide = static_cast<unsigned long long>(kMaxImageSide);
  if (w.value > kSide || h.value > kSide) {
    return InputError(Rule::kImage, {file},
                      "image is " + size + "; the limit is " +
                          std::to_string(kMaxImageSide) +
                          " pixels in either direction");
  }
  unsigned long long pixels = w.value * h.value;
  if (pixels > static_cast<unsigned long long>(kMaxImagePixels)) {
    return InputError(Rule::kImage, {file},
                      "image is " + size + ", " + std::to_string(pixels) +
                          " in all; the limit is " +
                          std::to_string(kMaxImagePixels) + " pixels");
  }
  return std::nullopt;
}

std::optional<Diagnostic> CheckAnimationSize(const std::string& file, int width,
                                             int height, size_t frames) {
  const auto canvas = static_cast<unsigned long long>(width) *
                      static_cast<unsigned long long>(height);
  const unsigned long long pixels = canvas * frames;
  constexpr auto kLimit = static_cast<unsigned long long>(kMaxAnimationPixels);
  if (canvas == 0 || pixels <= kLimit) return std::nullopt;
  const std::string fit = std::to_string(kLimit / canvas);
  return InputError(Rule::kImage, {file},
                    "animation takes " + std::to_string(frames) +
                        " frames of " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels, " +
                        std::to_string(pixels) + " in all; the limit is " +
                        std::to_string(kMaxAnimationPixels) +
                        " pixels for the frames together: take at most " + fit +
                        " of them ({frames 1-" + fit +
                        "}, say), or scale the image down first");
}

}  // namespace pictor

// The limits of an image, checked before anything is allocated for it.
#include "pictor/image.h"

namespace pictor {

// Judges an image's width and height: a zero side is refused first, then a side over the limit,
// then a product over the pixel limit, and std::nullopt means that all three checks passed.
// NumberOf pairs a number with its decimal text; the comparisons use the number and the messages
// quote the text.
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
  // The sides are bounded before they are multiplied: two sides of 2^32 would wrap to a product of
  // 0 and pass the limit below.
  unsigned long long pixels = w.value * h.value;
  if (pixels > static_cast<unsigned long long>(kMaxImagePixels)) {
    return InputError(Rule::kImage, {file},
                      "image is " + size + ", " + std::to_string(pixels) +
                          " in all; the limit is " +
                          std::to_string(kMaxImagePixels) + " pixels");
  }
  return std::nullopt;
}

}  // namespace pictor

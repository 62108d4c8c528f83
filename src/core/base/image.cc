// The limits of an image, checked before anything is allocated for it.
#include "pictor/image.h"

namespace pictor {

// Holds image and animation sizes to fixed limits, returning a diagnostic for the first limit
// broken and nothing when the size is accepted. A header number carries both its value, which is
// compared, and its text, which messages quote.
HeaderNumber NumberOf(unsigned long long value) {
  return HeaderNumber{value, std::to_string(value)};
}

std::optional<Diagnostic> CheckImageSize(const std::string& file,
                                         const HeaderNumber& w,
                                         const HeaderNumber& h) {
  const auto width = Arg<"width">(w.text);
  const auto height = Arg<"height">(h.text);
  // Both sides being zero is tested first, since either single test below would also match it and
  // name only one side.
  if (w.value == 0 && h.value == 0) {
    return Raise<MessageId::kImageZeroSize>({file}, width, height);
  }
  if (w.value == 0) {
    return Raise<MessageId::kImageZeroWidth>({file}, width, height);
  }
  if (h.value == 0) {
    return Raise<MessageId::kImageZeroHeight>({file}, width, height);
  }
  constexpr auto kSide = static_cast<unsigned long long>(kMaxImageSide);
  if (w.value > kSide || h.value > kSide) {
    return Raise<MessageId::kImageSideTooLong>({file}, width, height,
                                               Arg<"limit">(kMaxImageSide));
  }
  // Multiplied only after both sides are known to be within kMaxImageSide, which bounds the
  // product.
  unsigned long long pixels = w.value * h.value;
  if (pixels > static_cast<unsigned long long>(kMaxImagePixels)) {
    return Raise<MessageId::kImageTooLarge>({file}, width, height,
                                            Arg<"pixels">(pixels),
                                            Arg<"limit">(kMaxImagePixels));
  }
  return std::nullopt;
}

std::optional<Diagnostic> CheckAnimationSize(const std::string& file, int width,
                                             int height, size_t frames) {
  const auto canvas = static_cast<unsigned long long>(width) *
                      static_cast<unsigned long long>(height);
  const unsigned long long pixels = canvas * frames;
  constexpr auto kLimit = static_cast<unsigned long long>(kMaxAnimationPixels);
  // An empty canvas passes here, which also keeps the division below from dividing by zero.
  if (canvas == 0 || pixels <= kLimit) return std::nullopt;
  // The "fit" figure is the number of whole frames of this size within the limit: the division
  // rounds down, so room for 7.9 frames gives 7.
  return Raise<MessageId::kAnimationTooLarge>(
      {file}, Arg<"frames">(frames), Arg<"width">(width), Arg<"height">(height),
      Arg<"pixels">(pixels), Arg<"limit">(kMaxAnimationPixels),
      Arg<"fit">(kLimit / canvas));
}

}  // namespace pictor

// A mask input, read once and sized again and again: a text mask or an
// image's pixels.
#ifndef PICTOR_INPUT_H_
#define PICTOR_INPUT_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pictor/image.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// The most bytes of one input, a source, a mask or an image file: a
/// picture or a mask is a few KB, an image a few MB.
inline constexpr size_t kMaxInputBytes = size_t{64} << 20;

/// The error that refuses an input of `bytes` bytes named `name`, when it
/// is larger than kMaxInputBytes.
std::optional<Diagnostic> CheckInputSize(size_t bytes, const std::string& name);

class Mask;
struct PreparedImage;

/// A text mask, or an image; `name` is used in errors.
struct MaskInput {
  std::string name;
  bool is_text = false;
  std::shared_ptr<const Mask> text;  ///< the text mask as drawn, if `is_text`
  Image image;  ///< the image, or the text mask's cells as pixels
  /// `image` prepared, shared by the copies of the input.
  std::shared_ptr<const PreparedImage> prepared;
  /// The recipe chosen for the image where the settings leave its ink to
  /// pictor, or the one they give it alone in a list of inks (kAuto: none
  /// chosen); see InkRecipe::With.
  InkRecipe chosen;
};

/// An input of the text mask in `text` (see ParseMask).
Result<MaskInput> ParseMaskInput(std::string_view text,
                                 const std::string& name);

/// An input of `image`.
MaskInput ImageMaskInput(Image image, const std::string& name);

}  // namespace pictor

#endif  // PICTOR_INPUT_H_

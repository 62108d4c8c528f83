// A mask input, read once and sized again and again: a text mask or an
// image's pixels.
#ifndef PICTOR_INPUT_H_
#define PICTOR_INPUT_H_

#include <memory>
#include <string>
#include <string_view>

#include "pictor/image.h"
#include "pictor/result.h"

namespace pictor {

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
};

/// An input of the text mask in `text` (see ParseMask).
Result<MaskInput> ParseMaskInput(std::string_view text,
                                 const std::string& name);

/// An input of `image`.
MaskInput ImageMaskInput(Image image, const std::string& name);

}  // namespace pictor

#endif  // PICTOR_INPUT_H_

// A mask input, read once and sized again and again: a text mask or an
// image's pixels.
#ifndef PICTOR_CORE_MASK_INPUT_H_
#define PICTOR_CORE_MASK_INPUT_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/mask.h"
#include "core/pixels.h"
#include "core/result.h"
#include "core/settings.h"

namespace pictor {

/// A text mask, or an image; `name` is used in errors.
struct MaskInput {
  std::string name;
  bool is_text = false;
  Mask text;    ///< the text mask as drawn, when `is_text`
  Image image;  ///< the image, or the text mask's cells as pixels
  /// `image` prepared, shared by the copies of the input.
  std::shared_ptr<const PreparedImage> prepared;
};

/// An input of the text mask `mask`.
MaskInput TextMaskInput(const Mask& mask, const std::string& name);

/// An input of the text mask in `text` (see ParseMask).
Result<MaskInput> ParseMaskInput(std::string_view text,
                                 const std::string& name);

/// An input of `image`.
MaskInput ImageMaskInput(Image image, const std::string& name);

/// A usage error when `settings` give what only images use (see
/// Settings::UsesImageOnlyOptions) and every one of `inputs` is a text mask.
std::optional<Diagnostic> ImageOnlyOptionsOnText(
    std::span<const MaskInput> inputs, const Settings& settings);

/// The mask of `input` with `options`. A text mask is kept as it is when
/// `options.width` is 0, and otherwise resampled to that many columns with
/// square cells (its cells are terminal cells already).
Result<Mask> MaskAt(const MaskInput& input, const ImageOptions& options);

}  // namespace pictor

#endif  // PICTOR_CORE_MASK_INPUT_H_

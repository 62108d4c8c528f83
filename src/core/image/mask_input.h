// Mask inputs made from masks, and the masks that they give at a size.
#ifndef PICTOR_CORE_IMAGE_MASK_INPUT_H_
#define PICTOR_CORE_IMAGE_MASK_INPUT_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "image/mask.h"
#include "image/pixels.h"
#include "pictor/input.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// An input of the text mask `mask`.
MaskInput TextMaskInput(const Mask& mask, const std::string& name);

/// A usage error when `settings` give what only images use (see
/// Settings::UsesImageOnlyOptions) and every one of `inputs` is a text mask.
std::optional<Diagnostic> ImageOnlyOptionsOnText(
    std::span<const MaskInput> inputs, const Settings& settings);

/// The mask of `input` with `options`. A text mask is kept as it is when
/// `options.width` is 0, and otherwise resampled to that many columns with
/// square cells (its cells are terminal cells already).
Result<Mask> MaskAt(const MaskInput& input, const ImageOptions& options);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_MASK_INPUT_H_

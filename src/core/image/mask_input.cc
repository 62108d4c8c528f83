// Mask inputs and the masks they give at a size.
#include "image/mask_input.h"

#include <algorithm>

#include "base/lists.h"

namespace pictor {
namespace {

// "{threshold}, {ink}, {invert} and {edges}": the options that images alone
// take.
std::string ImageOnlyOptions() {
  // Built from the option table, so an option marked image_only there appears in the messages
  // without a change here.
  std::vector<std::string> slots;
  for (const OptionInfo& info : Options()) {
    if (info.image_only) slots.push_back(Slot({info.id, ""}));
  }
  return AndList(slots);
}

}  // namespace

// The mask is kept twice: as text, for MaskAt to return unchanged, and as an image of one pixel
// per cell, 0 for ink on 255, for resampling to another width.
MaskInput TextMaskInput(const Mask& mask, const std::string& name) {
  MaskInput input;
  input.name = name;
  input.is_text = true;
  input.text = std::make_shared<const Mask>(mask);
  Image& image = input.image;
  // A mask without ink has width 0; the image still gets one column.
  image.width = std::max(1, mask.Width());
  image.height = mask.Height();
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, 255);
  for (int r = 0; r < mask.Height(); ++r) {
    for (int c = 0; c < mask.Width(); ++c) {
      if (mask.Ink(r, c)) {
        image.pixels[static_cast<size_t>(r) * image.width + c] = 0;
      }
    }
  }
  input.prepared = std::make_shared<const PreparedImage>(Prepare(image));
  return input;
}

std::optional<Diagnostic> CheckInputSize(size_t bytes,
                                         const std::string& name) {
  // An input of exactly the limit passes. The shift by 20 states the limit in mebibytes.
  if (bytes <= kMaxInputBytes) return std::nullopt;
  return Raise<MessageId::kInputTooLarge>({name},
                                          Arg<"mib">(kMaxInputBytes >> 20));
}

Result<MaskInput> ParseMaskInput(std::string_view text,
                                 const std::string& name) {
  Result<Mask> mask = ParseMask(text, name);
  if (!mask) return mask.error();
  return TextMaskInput(*mask, name);
}

MaskInput ImageMaskInput(Image image, const std::string& name) {
  MaskInput input;
  input.name = name;
  input.image = std::move(image);
  // Prepares input.image, since the parameter has been moved from by this point.
  input.prepared = std::make_shared<const PreparedImage>(Prepare(input.image));
  return input;
}

namespace {

// The mask of `input`'s image: prepared once, or now for an input made by
// hand.
Result<Mask> Masked(const MaskInput& input, const ImageOptions& options) {
  if (input.prepared) return ImageToMask(*input.prepared, options, input.name);
  return ImageToMask(input.image, options, input.name);
}

}  // namespace

std::optional<Diagnostic> ImageOnlyOptionsOnText(
    std::span<const MaskInput> inputs, const Settings& settings) {
  if (!settings.UsesImageOnlyOptions()) return std::nullopt;
  for (const MaskInput& input : inputs) {
    // One image among the inputs is enough to give the options a use, so mixed inputs pass.
    if (!input.is_text) return std::nullopt;
  }
  if (inputs.size() == 1) {
    return Raise<MessageId::kImageOptionsOnText>(
        {}, Arg<"options">(ImageOnlyOptions()), Arg<"name">(inputs[0].name));
  }
  return Raise<MessageId::kImageOptionsOnTexts>(
      {}, Arg<"options">(ImageOnlyOptions()));
}

Result<Mask> MaskAt(const MaskInput& input, const ImageOptions& options) {
  if (!input.is_text) {
    // The input's chosen recipe is joined to the options before the ink is settled, and AsDrawn is
    // given that settled ink rather than the one in `options`.
    const ImageOptions inked = options.Inked(options.With(input.chosen));
    Result<Mask> mask = Masked(input, inked);
    if (!mask) return mask;
    return AsDrawn(std::move(*mask), inked.ink);
  }
  if (options.width == 0) return *input.text;
  ImageOptions square = options;
  square.aspect = 1.0;
  // The image from TextMaskInput has only 0 and 255, so 128 splits them midway and dark ink picks
  // the cells drawn as 0. The caller's own threshold and ink are replaced.
  square.threshold = 128;
  square.ink = Ink::kDark;
  return Masked(input, square);
}

}  // namespace pictor

// Reading mask inputs: bytes once, then sniffed, decoded or parsed.
#include "io/inputs.h"

#include "decode/format.h"
#include "io/files.h"

namespace pictor {

Result<MaskInput> LoadMaskInput(const std::string& path) {
  Result<std::string> bytes = ReadInput(path, "mask");
  if (!bytes) return bytes.error();
  const Bytes data = AsBytes(*bytes);
  if (SniffFormat(data, Match::kStrong) || LooksLikeOtherImage(data) ||
      HasImageName(path)) {
    Result<Image> image = DecodeImage(AsBytes(*bytes), path);
    if (!image) return image.error();
    return ImageMaskInput(std::move(*image), path);
  }
  return ParseMaskInput(*bytes, path);
}

}  // namespace pictor

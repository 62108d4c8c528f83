// Reading mask inputs: bytes once, then sniffed, decoded or parsed.
#include "io/inputs.h"

#include "decode/format.h"
#include "io/files.h"

namespace pictor {

namespace {

Result<MaskInput> Load(const std::string& path, const DecodeHint& hint) {
  Result<std::string> bytes = ReadInput(path, "mask");
  if (!bytes) return bytes.error();
  const Bytes data = AsBytes(*bytes);
  if (SniffFormat(data, Match::kStrong) || LooksLikeOtherImage(data) ||
      HasImageName(path)) {
    Result<Image> image = DecodeImage(data, path, hint);
    if (!image) return image.error();
    return ImageMaskInput(std::move(*image), path);
  }
  return ParseMaskInput(*bytes, path);
}

}  // namespace

Result<MaskInput> LoadMaskInput(const std::string& path) {
  return Load(path, {});
}

Result<MaskInput> LoadMaskInput(const std::string& path,
                                const ImageOptions& sizes) {
  return Load(path,
              {sizes.width > 0 ? sizes.width : kDefaultColumns, sizes.aspect});
}

}  // namespace pictor

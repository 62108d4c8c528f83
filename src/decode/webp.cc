// Decoding WebP images from their bytes with libwebp.
#include "decode/webp.h"

#include <webp/decode.h>

#include <cstring>

namespace pictor {

Match SniffWebp(Bytes head) {
  if (head.size() < 12) return Match::kNo;
  std::string_view text(reinterpret_cast<const char*>(head.data()), 12);
  return text.substr(0, 4) == "RIFF" && text.substr(8, 4) == "WEBP"
             ? Match::kStrong
             : Match::kNo;
}

Result<Image> DecodeWebp(Bytes bytes, const std::string& file) {
  WebPBitstreamFeatures features;
  VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status == VP8_STATUS_NOT_ENOUGH_DATA) {
    return ImageError(file, "truncated WebP: the file ends in its header");
  }
  if (status != VP8_STATUS_OK) {
    return ImageError(file, "corrupt WebP: its header cannot be read");
  }
  if (auto error =
          CheckImageSize(file, NumberOf(static_cast<unsigned>(features.width)),
                         NumberOf(static_cast<unsigned>(features.height)))) {
    return *error;
  }
  if (features.has_animation) {
    return ImageError(file,
                      "an animated WebP, which pictor does not read; save "
                      "one frame as PNG (ImageMagick: convert 'IN[0]' "
                      "OUT.png)");
  }
  int width = 0;
  int height = 0;
  std::uint8_t* rgba =
      WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height);
  if (rgba == nullptr) {
    return ImageError(file,
                      "corrupt or truncated WebP: its data cannot be "
                      "decoded");
  }
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  image.pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
  WebPFree(rgba);
  return image;
}

}  // namespace pictor

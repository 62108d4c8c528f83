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

Result<Image> DecodeWebp(Bytes bytes, const std::string& file,
                         const DecodeHint& hint) {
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
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) {
    return ImageError(file, "the WebP decoder cannot start");
  }
  // libwebp scales as it decodes, averaging the pixels each output one
  // stands for.
  const int reduction = ReductionFor(features.width, features.height, hint);
  if (reduction > 1) {
    config.options.use_scaling = 1;
    config.options.scaled_width = features.width / reduction;
    config.options.scaled_height = features.height / reduction;
    // What smooths block edges and chroma at full size is lost in the
    // averaging anyway, and costs more than the rest of the decode.
    config.options.bypass_filtering = 1;
    config.options.no_fancy_upsampling = 1;
    config.options.use_threads = 1;
  }
  config.output.colorspace = MODE_RGBA;
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    return ImageError(file,
                      "corrupt or truncated WebP: its data cannot be "
                      "decoded");
  }
  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  Image image;
  image.width = config.output.width;
  image.height = config.output.height;
  image.channels = 4;
  const size_t line = static_cast<size_t>(image.width) * 4;
  if (!GrowPixels(image.pixels, line * static_cast<size_t>(image.height))) {
    WebPFreeDecBuffer(&config.output);
    return ImageError(file, "out of memory");
  }
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    std::memcpy(image.pixels.data() + y * line,
                rgba.rgba + y * static_cast<size_t>(rgba.stride), line);
  }
  WebPFreeDecBuffer(&config.output);
  return image;
}

}  // namespace pictor

// Decoding WebP images from their bytes with libwebp, and the frames of
// animated ones with libwebpdemux.
#include "decode/webp.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "decode/animation.h"

namespace pictor {
namespace {

// The features of a WebP whose canvas may be allocated, or the error.
Result<WebPBitstreamFeatures> Features(Bytes bytes, const std::string& file) {
  WebPBitstreamFeatures features;
  // Reads only the header, so a file whose pixel data is cut off still passes here and fails
  // later, in the decode or the demuxer.
  VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status == VP8_STATUS_NOT_ENOUGH_DATA) {
    return Raise<MessageId::kWebpHeaderCut>({file});
  }
  if (status != VP8_STATUS_OK) {
    return Raise<MessageId::kWebpBadHeader>({file});
  }
  // Each function that decodes or counts comes through here first, so an oversized canvas is
  // refused before libwebp allocates for it.
  if (auto error =
          CheckImageSize(file, NumberOf(static_cast<unsigned>(features.width)),
                         NumberOf(static_cast<unsigned>(features.height)))) {
    return *error;
  }
  return features;
}

// With this and the deleter below held by unique_ptr, the early error returns free libwebp's
// objects too.
struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const {
    WebPAnimDecoderDelete(decoder);
  }
};

// Borrows the bytes without copying them, so `bytes` must outlive any demuxer or decoder made from
// the result.
WebPData DataOf(Bytes bytes) { return {bytes.data(), bytes.size()}; }

// The frames of an animated WebP, its chunks read but no frame decoded.
Result<int> AnimationFrames(Bytes bytes, const std::string& file) {
  const WebPData data = DataOf(bytes);
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  // The partial demuxer accepts an incomplete file and reports how far it got in `state`; the
  // plain one would return null for a cut file as for a corrupt one, and the two errors below
  // could not be told apart.
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(
      WebPDemuxPartial(&data, &state));
  if (demux == nullptr || state == WEBP_DEMUX_PARSE_ERROR) {
    return Raise<MessageId::kWebpBadAnimation>({file});
  }
  // Parsing went well as far as the bytes reach, but some chunks are still to come.
  if (state != WEBP_DEMUX_DONE) {
    return Raise<MessageId::kWebpAnimationCut>({file});
  }
  const int count =
      static_cast<int>(WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
  if (count == 0) return Raise<MessageId::kWebpNoFrame>({file});
  return count;
}

}  // namespace

Match SniffWebp(Bytes head) {
  // Four bytes of "RIFF", four of size and four of "WEBP". The size is skipped, not compared with
  // the length of the data.
  if (head.size() < 12) return Match::kNo;
  std::string_view text(reinterpret_cast<const char*>(head.data()), 12);
  return text.substr(0, 4) == "RIFF" && text.substr(8, 4) == "WEBP"
             ? Match::kStrong
             : Match::kNo;
}

Result<Image> DecodeWebp(Bytes bytes, const std::string& file,
                         const DecodeHint& hint) {
  Result<WebPBitstreamFeatures> found = Features(bytes, file);
  if (!found) return found.error();
  const WebPBitstreamFeatures& features = *found;
  // WebPDecode handles still images only, so an animation is turned away here with a message of
  // its own rather than as bad data.
  if (features.has_animation) {
    return Raise<MessageId::kWebpAnimated>({file});
  }
  WebPDecoderConfig config;
  // Fails when the library's decoder interface does not match the headers compiled against.
  if (!WebPInitDecoderConfig(&config)) {
    return Raise<MessageId::kWebpNoDecoder>({file});
  }
  // libwebp scales as it decodes, averaging the pixels each output one
  // stands for.
  const int reduction = ReductionFor(features.width, features.height, hint);
  // The division drops the remainder: a width of 4001 at a reduction of 4 comes out as 1000. At a
  // reduction of 1 the options keep their defaults and the image is decoded at full size.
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
  // libwebp allocates the output buffer itself, so every way out from here on has to free it.
  if (WebPDecode(bytes.data(), bytes.size(), &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    return Raise<MessageId::kWebpBadData>({file});
  }
  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  Image image;
  // The size comes from the output, not from `features`, which still holds the size before
  // scaling.
  image.width = config.output.width;
  image.height = config.output.height;
  image.channels = 4;
  image.reduced = reduction;
  const size_t line = static_cast<size_t>(image.width) * 4;
  if (!GrowPixels(image.pixels, line * static_cast<size_t>(image.height))) {
    WebPFreeDecBuffer(&config.output);
    return Raise<MessageId::kImageOutOfMemory>({file});
  }
  // Copied row by row because libwebp's stride may be larger than the `line` bytes of pixels in a
  // row, while `image.pixels` holds its rows without gaps.
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    std::memcpy(image.pixels.data() + y * line,
                rgba.rgba + y * static_cast<size_t>(rgba.stride), line);
  }
  WebPFreeDecBuffer(&config.output);
  return image;
}

bool IsAnimatedWebp(Bytes bytes) {
  WebPBitstreamFeatures features;
  // The signature is tested first because WebPGetFeatures also accepts a bare VP8 stream without
  // the RIFF wrapper. A header that cannot be read gives false, not an error.
  return SniffWebp(bytes) == Match::kStrong &&
         WebPGetFeatures(bytes.data(), bytes.size(), &features) ==
             VP8_STATUS_OK &&
         features.has_animation;
}

Result<int> CountWebpFrames(Bytes bytes, const std::string& file) {
  Result<WebPBitstreamFeatures> features = Features(bytes, file);
  if (!features) return features.error();
  // A still image counts as 1 from its header alone; its chunks are not walked.
  return features->has_animation ? AnimationFrames(bytes, file) : 1;
}

Result<std::vector<Image>> DecodeWebpFrames(Bytes bytes,
                                            const std::string& file,
                                            std::span<const int> wanted,
                                            const DecodeHint& hint) {
  // The canvas and the frames' pixels are checked before the decoder
  // allocates anything, and the chunks read, so that a truncated file is
  // told from a corrupt one.
  Result<WebPBitstreamFeatures> features = Features(bytes, file);
  if (!features) return features.error();
  // Takes the full canvas size, before any reduction, times the frames asked for.
  if (auto error = CheckAnimationSize(file, features->width, features->height,
                                      wanted.size())) {
    return *error;
  }
  Result<int> count = CountWebpFrames(bytes, file);
  if (!count) return count.error();
  // `wanted` rises, so its last index is the largest and the only one to test: with 5 frames,
  // index 4 passes and 5 is refused. An empty `wanted` passes and yields no frames.
  if (!wanted.empty() && wanted.back() >= *count) {
    return NoSuchFrame(file, wanted.back(), *count);
  }
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    return Raise<MessageId::kWebpNoDecoder>({file});
  }
  options.color_mode = MODE_RGBA;
  const WebPData data = DataOf(bytes);
  // The decoder reads from `bytes` as it goes, so they must stay in place until the loop below
  // ends.
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
    return Raise<MessageId::kWebpBadAnimation>({file});
  }
  const int width = static_cast<int>(info.canvas_width);
  const int height = static_cast<int>(info.canvas_height);
  const int reduction = ReductionFor(width, height, hint);
  std::vector<Image> frames;
  // `index` counts the frames decoded, and frames.size() is the place in `wanted` of the next one
  // to keep. Skipped frames are decoded too, since each may be drawn over the canvas left by the
  // one before. For {0, 3}, frames 0 to 3 are decoded and two kept. An index out of order or
  // repeated would never be met, and the loop would run on to the error below.
  for (int index = 0; frames.size() < wanted.size(); ++index) {
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
      // Indices start at 0, but messages number frames from 1.
      return Raise<MessageId::kWebpBadFrame>({file}, Arg<"frame">(index + 1));
    }
    if (index == wanted[frames.size()]) {
      // `canvas` is the decoder's own buffer and the next call draws over it, so the frame is made
      // from it before the loop goes on.
      frames.push_back(CanvasFrame(canvas, width, height,
                                   static_cast<size_t>(width) * 4, reduction));
    }
  }
  return frames;
}

}  // namespace pictor

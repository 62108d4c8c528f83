// The frames of an image: counted and decoded by its format's decoder,
// handed back in the order asked for.
#include "decode/animation.h"

#include <algorithm>
#include <cstring>

#include "decode/gif.h"
#include "decode/webp.h"

namespace pictor {

// Counts an image's frames and returns chosen ones, picking the decoder from the file's leading
// bytes. Requested indices are sorted and stripped of repeats before decoding, then the results
// are spread back into the caller's order. Bytes that no format claims go through DecodeImage just
// to obtain its error. CanvasFrame and NoSuchFrame give frame decoders a common way to copy or
// shrink a canvas and to report a bad index.
Result<int> CountFrames(Bytes bytes, const std::string& file) {
  if (SniffGif(bytes) == Match::kStrong) return CountGifFrames(bytes, file);
  if (SniffWebp(bytes) == Match::kStrong) return CountWebpFrames(bytes, file);
  if (SniffFormat(bytes) == nullptr) return DecodeImage(bytes, file).error();
  return 1;
}

Result<std::vector<Image>> DecodeFrames(Bytes bytes, const std::string& file,
                                        std::span<const int> indices,
                                        const DecodeHint& hint) {
  std::vector<int> wanted(indices.begin(), indices.end());
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (wanted.empty()) return std::vector<Image>();
  Result<std::vector<Image>> decoded = std::vector<Image>();
  // An animated WebP skips the count and range check below. The other path needs the count anyway,
  // to choose between GIF frames and a plain decode.
  if (IsAnimatedWebp(bytes)) {
    decoded = DecodeWebpFrames(bytes, file, wanted, hint);
  } else {
    Result<int> count = CountFrames(bytes, file);
    if (!count) return count.error();
    // Since the list is sorted, checking its two ends covers every index.
    if (wanted.front() < 0 || wanted.back() >= *count) {
      return NoSuchFrame(
          file, wanted.front() < 0 ? wanted.front() : wanted.back(), *count);
    }
    if (*count > 1) {
      decoded = DecodeGifFrames(bytes, file, wanted, hint);
    } else {
      Result<Image> image = DecodeImage(bytes, file, hint);
      if (!image) return image.error();
      decoded->push_back(std::move(*image));
    }
  }
  if (!decoded) return decoded.error();
  std::vector<Image> frames;
  frames.reserve(indices.size());
  for (int index : indices) {
    // Maps an index to its place in the decoded list: for indices 5, 2, 5 the decoder gets 2, 5
    // and the images copied are at 1, 0, 1.
    const auto at = std::lower_bound(wanted.begin(), wanted.end(), index);
    frames.push_back((*decoded)[static_cast<size_t>(at - wanted.begin())]);
  }
  return frames;
}

Image CanvasFrame(const std::uint8_t* rgba, int width, int height,
                  size_t stride, int reduction) {
  Image image;
  image.channels = 4;
  image.width = width / reduction;
  image.height = height / reduction;
  image.reduced = reduction;
  const size_t line = static_cast<size_t>(image.width) * 4;
  image.pixels.resize(line * static_cast<size_t>(image.height));
  if (reduction == 1) {
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
      std::memcpy(image.pixels.data() + y * line, rgba + y * stride, line);
    }
    return image;
  }
  // Each channel apart, as libwebp's scaled decode of a still averages
  // them.
  const unsigned block = static_cast<unsigned>(reduction * reduction);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      unsigned sums[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < reduction; ++dy) {
        const std::uint8_t* p =
            rgba + static_cast<size_t>(y * reduction + dy) * stride +
            static_cast<size_t>(x * reduction) * 4;
        // Steps over bytes, so the remainder by 4 is the channel.
        for (int dx = 0; dx < reduction * 4; ++dx) sums[dx % 4] += p[dx];
      }
      std::uint8_t* out = image.pixels.data() + y * line + x * 4;
      for (int c = 0; c < 4; ++c) {
        // Half a block is added to round to nearest: at reduction 2, a sum of 10 gives (10 + 2) /
        // 4 = 3.
        out[c] = static_cast<std::uint8_t>((sums[c] + block / 2) / block);
      }
    }
  }
  return image;
}

Diagnostic NoSuchFrame(const std::string& file, int index, int count) {
  // People count frames from 1, so index 4 is reported as frame 5.
  return Raise<MessageId::kNoSuchFrame>(
      {file}, Arg<"frame">(index + 1),
      Arg<"frames">(std::to_string(count) +
                    (count == 1 ? " frame" : " frames")));
}

}  // namespace pictor

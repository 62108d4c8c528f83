// The image formats that masks can be read from, behind one table: each
// format tells its own bytes and decodes them to pixels.
#ifndef PICTOR_DECODE_FORMAT_H_
#define PICTOR_DECODE_FORMAT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/image.h"
#include "pictor/result.h"

namespace pictor {

using Bytes = std::span<const std::uint8_t>;

/// `text` as bytes, without a copy.
inline Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// What the masks made of an image can need of it, so that a decoder that
/// can decode at a reduced scale hands over fewer pixels: masks at most
/// `columns` cells wide, of cells `aspect` times as tall as wide. No
/// columns: every pixel.
struct DecodeHint {
  int columns = 0;
  double aspect = 1.0;
};

/// The fewest pixels a cell keeps each way in a reduced decode.
inline constexpr int kLeastPixelsPerCell = 2;

/// The most, of 1, 2, 4 and 8, that both sides of a `width` x `height`
/// image may be divided by for `hint`: exactly, so that the proportions and
/// the block of pixels each reduced one stands for stay as they were, and
/// leaving kLeastPixelsPerCell pixels a cell each way in the largest mask
/// that the hint allows.
int ReductionFor(int width, int height, const DecodeHint& hint);

/// How surely a file's first bytes say that it is of a format.
enum class Match {
  kNo,
  kWeak,    ///< the magic number alone, as a text mask might start too
  kStrong,  ///< the magic number and what must follow it
};

/// One image format: its name in messages, how its first bytes look, how
/// its bytes become pixels, and the file name extensions it goes by.
struct ImageFormat {
  std::string_view name;
  Match (*sniff)(Bytes head);
  /// Decodes the whole file `bytes`, named `file` in errors (rule "image"),
  /// at a reduced scale where the format allows it and `hint` does.
  Result<Image> (*decode)(Bytes bytes, const std::string& file,
                          const DecodeHint& hint);
  std::span<const std::string_view> extensions;
};

/// The formats we decode, in the order of messages.
/// The format that `bytes` starts like, at least as surely as `least`;
/// nullptr when none.
const ImageFormat* SniffFormat(Bytes bytes, Match least = Match::kWeak);

/// True when `bytes` start like an image of a format we do not read (SVG,
/// XPM, BMP, TIFF, ICO, PPM): DecodeImage says so and how to convert it.
bool LooksLikeOtherImage(Bytes bytes);

/// Decodes `bytes` as the format its first bytes name, never by the file's
/// name. Errors, with rule "image" and naming `file`: an unknown or
/// unsupported format (saying what it looks like when we can tell), and
/// those of the format's decoder. PNG, JPEG and WebP images are decoded at
/// the reduction that `hint` allows (see ReductionFor).
Result<Image> DecodeImage(Bytes bytes, const std::string& file,
                          const DecodeHint& hint = {});

/// True when `path` ends in the extension of an image format, ours or one
/// we can name (.jpg, .gif, ...): such a file is read as an image even when
/// its first bytes say otherwise, so that a damaged image gets an image's
/// error.
bool HasImageName(std::string_view path);

// For the decoders.

/// Grows `pixels` to `size` bytes as the rows come, so that a file that
/// ends early stops the growth; false, instead of throwing, when memory
/// runs out (decoders call it between a C library's setjmp and longjmp).
bool GrowPixels(std::vector<std::uint8_t>& pixels, size_t size) noexcept;

}  // namespace pictor

#endif  // PICTOR_DECODE_FORMAT_H_

// JPEG images, through libjpeg-turbo.
#ifndef PICTOR_DECODE_JPEG_H_
#define PICTOR_DECODE_JPEG_H_

#include "decode/format.h"

namespace pictor {

/// FF D8 FF: the start-of-image marker and the next marker's first byte.
Match SniffJpeg(Bytes head);

/// Decodes a baseline or progressive JPEG to grey pixels (its luma).
/// Refuses CMYK images, images too large (before allocating), corrupt and
/// truncated data.
Result<Image> DecodeJpeg(Bytes bytes, const std::string& file,
                         const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_JPEG_H_

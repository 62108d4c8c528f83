// WebP images, through libwebp.
#ifndef PICTOR_DECODE_WEBP_H_
#define PICTOR_DECODE_WEBP_H_

#include "decode/format.h"

namespace pictor {

/// "RIFF", a size, "WEBP".
Match SniffWebp(Bytes head);

/// Decodes a still WebP (lossy or lossless, with or without alpha) to
/// RGBA pixels. Refuses animated WebP, images too large (before
/// allocating), corrupt and truncated data.
Result<Image> DecodeWebp(Bytes bytes, const std::string& file,
                         const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_WEBP_H_

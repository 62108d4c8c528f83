// WebP images, through libwebp; animated ones through libwebpdemux.
#ifndef PICTOR_DECODE_WEBP_H_
#define PICTOR_DECODE_WEBP_H_

#include <span>
#include <vector>

#include "decode/format.h"

namespace pictor {

/// "RIFF", a size, "WEBP".
Match SniffWebp(Bytes head);

/// Decodes a still WebP (lossy or lossless, with or without alpha) to
/// RGBA pixels. Refuses animated WebP (naming --frames, which reads
/// them), images too large (before allocating), corrupt and truncated
/// data.
Result<Image> DecodeWebp(Bytes bytes, const std::string& file,
                         const DecodeHint& hint = {});

/// True when `bytes` hold a WebP whose header says it is animated.
bool IsAnimatedWebp(Bytes bytes);

/// How many frames a WebP holds: 1 for a still one, else its animation's,
/// from its chunks. Refuses a canvas too large, corrupt and truncated
/// headers and chunks.
Result<int> CountWebpFrames(Bytes bytes, const std::string& file);

/// The canvas of an animated WebP in RGBA after each frame of `wanted`
/// (indices from 0, rising, unique), as libwebp's animation decoder
/// composes it (blended, disposed, on transparent), reduced as `hint`
/// allows (see ReductionFor). Frames after the last wanted one are not
/// decoded. Errors as CountWebpFrames's, frames whose pixels together pass
/// CheckAnimationSize (before any is decoded), a frame that cannot be
/// decoded, and a frame past the last.
Result<std::vector<Image>> DecodeWebpFrames(Bytes bytes,
                                            const std::string& file,
                                            std::span<const int> wanted,
                                            const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_WEBP_H_

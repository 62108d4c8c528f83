// GIF images, through giflib: the first frame, or an animation's frames.
#ifndef PICTOR_DECODE_GIF_H_
#define PICTOR_DECODE_GIF_H_

#include <span>
#include <vector>

#include "decode/format.h"

namespace pictor {

/// "GIF87a" or "GIF89a".
Match SniffGif(Bytes head);

/// Decodes the first frame of a GIF, placed on its logical screen, to RGBA
/// pixels: its transparent colour and the screen around the frame are
/// transparent. Refuses images too large (before allocating), corrupt and
/// truncated data.
Result<Image> DecodeGif(Bytes bytes, const std::string& file,
                        const DecodeHint& hint = {});

/// How many images a GIF holds, read past without decoding their pixels.
/// Refuses a GIF of none, a screen too large, corrupt and truncated
/// records.
Result<int> CountGifFrames(Bytes bytes, const std::string& file);

/// The logical screen in RGBA after each frame of `wanted` (indices from
/// 0, rising, unique): each frame drawn over what the ones before it left,
/// as their disposal says (kept, cleared to transparent, or put back as it
/// was), reduced as `hint` allows (see ReductionFor). Nothing after the
/// last wanted frame is read. Errors as DecodeGif's, frames whose pixels
/// together pass CheckAnimationSize (before any is decoded), and a frame
/// past the last.
Result<std::vector<Image>> DecodeGifFrames(Bytes bytes, const std::string& file,
                                           std::span<const int> wanted,
                                           const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_GIF_H_

// The frames of an animated GIF or WebP, each the whole canvas as a viewer
// shows it at that frame; a still image is an animation of one frame.
#ifndef PICTOR_DECODE_ANIMATION_H_
#define PICTOR_DECODE_ANIMATION_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decode/format.h"

namespace pictor {

/// How many frames the image in `bytes` holds: those of an animated GIF
/// or WebP, read past without being decoded; 1 for a still WebP and an
/// image of any other format, whose pixels are not read. Errors as
/// DecodeImage's for what is read to count them (a GIF's records, a
/// WebP's header and chunks: truncated or corrupt, a canvas too large),
/// and for bytes of no format we decode.
Result<int> CountFrames(Bytes bytes, const std::string& file);

/// The frames `indices` (from 0, each below CountFrames, in any order,
/// repeats allowed) of the image in `bytes`, in that order: each the whole
/// canvas in RGBA as it shows once that frame is drawn over what the ones
/// before it left, reduced as `hint` allows (see ReductionFor). Frames are
/// decoded only as far as the last one asked for. An image of one frame,
/// other than an animated WebP, is DecodeImage's. Errors as DecodeImage's,
/// frames whose pixels together pass CheckAnimationSize,
/// and an index past the last frame.
Result<std::vector<Image>> DecodeFrames(Bytes bytes, const std::string& file,
                                        std::span<const int> indices,
                                        const DecodeHint& hint = {});

// For the decoders.

/// A frame of a decoder's RGBA canvas, `width` x `height` pixels whose
/// rows are `stride` bytes apart: a copy, or the mean of each block of
/// `reduction` x `reduction` pixels when `reduction` > 1 (which divides
/// both sides).
Image CanvasFrame(const std::uint8_t* rgba, int width, int height,
                  size_t stride, int reduction);

/// The error of a decoder asked for frame `index` (from 0) of a file that
/// holds only `count`.
Diagnostic NoSuchFrame(const std::string& file, int index, int count);

}  // namespace pictor

#endif  // PICTOR_DECODE_ANIMATION_H_

// PNG images, through libpng.
#ifndef PICTOR_DECODE_PNG_H_
#define PICTOR_DECODE_PNG_H_

#include "decode/format.h"

namespace pictor {

/// The first four bytes of the PNG signature: strong. (The rest of the
/// signature catches files damaged in transfer, which DecodePng reports.)
Match SniffPng(Bytes head);

/// Decodes a PNG of any colour type and depth, interlaced or not, to 8-bit
/// grey or RGB pixels, with an alpha channel when the file has
/// transparency, at the reduction that `hint` allows (see ReductionFor):
/// each pixel then the mean of a block of the file's, its colour weighted
/// by its alpha. Refuses a bad signature, images too large (before
/// allocating), corrupt or truncated data.
Result<Image> DecodePng(Bytes bytes, const std::string& file,
                        const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_PNG_H_

// GIF images, through giflib: the first frame.
#ifndef PICTOR_DECODE_GIF_H_
#define PICTOR_DECODE_GIF_H_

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

}  // namespace pictor

#endif  // PICTOR_DECODE_GIF_H_

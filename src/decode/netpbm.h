// Netpbm images: PBM (P1 plain, P4 raw; 1 is black) and PGM (P2 plain, P5
// raw; maxval 1 to 65535).
#ifndef PICTOR_DECODE_NETPBM_H_
#define PICTOR_DECODE_NETPBM_H_

#include "decode/format.h"

namespace pictor {

/// "P1" or "P4" (strong when white space or a comment follows).
Match SniffPbm(Bytes head);
/// "P2" or "P5" (strong when white space or a comment follows).
Match SniffPgm(Bytes head);

/// Decodes a PBM or PGM image to grey pixels. Refuses bad header values,
/// images too large (before allocating), truncated or out-of-range data.
Result<Image> DecodeNetpbm(Bytes bytes, const std::string& file,
                           const DecodeHint& hint = {});

}  // namespace pictor

#endif  // PICTOR_DECODE_NETPBM_H_

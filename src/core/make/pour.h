// Pouring the stream into a mask: which character lands in which cell,
// where gaps open and where lines break.
#ifndef PICTOR_CORE_MAKE_POUR_H_
#define PICTOR_CORE_MAKE_POUR_H_

#include <string>
#include <string_view>
#include <vector>

#include "image/mask.h"
#include "program/stream.h"

namespace pictor {

/// A picture laid out row by row, as the renderer will write it.
struct Layout {
  /// The picture's lines; a space is a gap cell, any other character the
  /// copied character shown there (closing and reopening quotes included).
  std::vector<std::string> lines;
  size_t instring_breaks = 0;  ///< line ends that close and reopen a literal
  bool complete = false;       ///< the whole stream found room in the mask
  size_t left_over = 0;        ///< characters of the stream that did not fit
  long unfilled_ink = 0;       ///< ink cells after the stream's last character
  /// Ink cells left blank at the ends of rows to spread the spare ink
  /// (Pour with `spread`).
  long skipped = 0;
};

/// Pours `stream` into `mask` row by row. Where the mask's edges would split
/// a token, close a needed gap or end a line where the language forbids it,
/// the nearest legal place is taken instead, before or after, whichever
/// costs fewer cells that differ from the mask. With `spread`, the ink
/// that the stream leaves over is left blank at the ends of rows all the
/// way down, so that the stream ends on the mask's last row rather than
/// rows above it: see Note [filling to the end] in docs/notes.md.
Layout Pour(const Stream& stream, const Mask& mask, bool spread = false);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_POUR_H_

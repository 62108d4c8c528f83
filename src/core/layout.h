// Pouring the stream into a mask: which character lands in which cell,
// where gaps open and where lines break.
#ifndef PICTOR_CORE_LAYOUT_H_
#define PICTOR_CORE_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/mask.h"
#include "core/program.h"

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
};

/// Pours `stream` into `mask` row by row. Where the mask's edges would split
/// a token, close a needed gap or end a line where the language forbids it,
/// the nearest legal place is taken instead, before or after, whichever
/// costs fewer cells that differ from the mask.
Layout Pour(const Stream& stream, const Mask& mask);

/// A picture's lines, split at its line feeds (the picture's last line has
/// none of its own), and the same lines joined again.
std::vector<std::string> SplitLines(std::string_view picture);
std::string JoinLines(const std::vector<std::string>& lines);

/// The shape codes that render `layout`: one copy or gap code per run (more
/// for long runs), "!" between lines. When `avoid_octal_start`, the first
/// code is never a digit 0 to 7 (it follows a backslash-zero escape).
std::string ShapeCodes(const Layout& layout, bool avoid_octal_start);

/// The same codes, with runs split into more codes until there are
/// `length` of them; empty when the runs cannot be split that far.
std::string PaddedShapeCodes(const Layout& layout, bool avoid_octal_start,
                             size_t length);

}  // namespace pictor

#endif  // PICTOR_CORE_LAYOUT_H_

// The shape codes that render a pour: one copy or gap code a run, split
// and varied so that the template reads like text.
#ifndef PICTOR_CORE_MAKE_CODES_H_
#define PICTOR_CORE_MAKE_CODES_H_

#include <string>

#include "make/pour.h"

namespace pictor {

/// The shape codes that render `layout`: one copy or gap code per run (more
/// for long runs), "!" between lines. When `avoid_octal_start`, the first
/// code is never a digit 0 to 7 (it follows a backslash-zero escape).
std::string ShapeCodes(const Layout& layout, bool avoid_octal_start);

/// The same codes, with runs split into more codes until there are
/// `length` of them; empty when the runs cannot be split that far.
std::string PaddedShapeCodes(const Layout& layout, bool avoid_octal_start,
                             size_t length);

/// The shape codes that draw `mask` as it stands: the copy codes of each
/// run of ink and the gap codes of the blank before it (a code holds at
/// most kMaxCopyCount or kMaxGapCount cells), and a break code for each
/// row. A picture's are as many unless its text runs on across a gap.
long CodesOf(const Mask& mask);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_CODES_H_

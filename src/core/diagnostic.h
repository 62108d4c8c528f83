// One problem found in an input, with the place it was found.
#ifndef PICTOR_CORE_DIAGNOSTIC_H_
#define PICTOR_CORE_DIAGNOSTIC_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/rules.h"

namespace pictor {

/// A problem in a file. `line` and `column` count from 1; 0 means the
/// problem concerns the file as a whole.
struct Diagnostic {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;
  Rule rule = Rule::kIo;
  /// A violation found in one of the two pictures that is not the file
  /// itself: 0 or 1, the shape whose picture holds it, and its place there
  /// (the message says so too); -1 otherwise.
  int shape = -1;
  int shape_line = 0;
  int shape_column = 0;

  /// "file:line:col: error: message [rule]" (without ":line:col" when the
  /// problem has no place).
  std::string ToString() const;
};

using Diagnostics = std::vector<Diagnostic>;

/// Line and column (from 1) of byte `offset` in `text`; a tab counts as one
/// column, like every other byte.
struct Place {
  int line = 1;
  int column = 1;
};
Place PlaceOf(std::string_view text, size_t offset);

}  // namespace pictor

#endif  // PICTOR_CORE_DIAGNOSTIC_H_

// What a source prints, without compiling it, and how a picture compares
// with its mask cell by cell.
#ifndef PICTOR_PRINT_H_
#define PICTOR_PRINT_H_

#include <string>
#include <string_view>

#include "pictor/cells.h"
#include "pictor/diagnostic.h"

namespace pictor {

/// What a build of a source prints, or why it cannot be told.
struct Printed {
  std::string output;  ///< the picture and the newline that puts adds
  Diagnostics problems;

  bool ok() const { return problems.empty(); }
};

/// What `text` (the contents of `file`) prints when built with build digit
/// `digit`, '0' to '9'. Problems: a digit out of range (rule "usage"), a
/// source whose parts or buffer sizes cannot be read (rules "lex",
/// "layout"), a joined text that does not fit `v` ("text-buffer").
Printed PrintOf(const std::string& text, const std::string& file, char digit);

/// `picture` with each cell that differs from its mask marked, as `cells`
/// compares them: '+' where the picture has ink the mask lacks, '-' where
/// it leaves the mask's ink empty; over the grid's area, each line without
/// trailing blanks and ending in a line feed.
std::string MarkDifferences(std::string_view picture, const CellGrid& cells);

}  // namespace pictor

#endif  // PICTOR_PRINT_H_

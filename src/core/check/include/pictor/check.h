// The checker: verifies, without compiling, that a candidate source is one
// of its own pictures (a pair's two, an animation's frames) and keeps every
// rule a rebuild relies on.
#ifndef PICTOR_CHECK_H_
#define PICTOR_CHECK_H_

#include <cstddef>
#include <string>
#include <vector>

#include "pictor/diagnostic.h"
#include "pictor/program.h"

namespace pictor {

/// Figures of one shape and its picture.
struct ShapeFigures {
  size_t codes = 0;
  size_t fillers = 0;
  size_t breaks = 0;
  size_t copy_codes = 0;
  size_t gap_codes = 0;
  size_t copied = 0;
  size_t instring_breaks = 0;
  size_t gap_spaces = 0;
  size_t lines = 0;
  size_t characters = 0;
  size_t widest = 0;
  size_t last_line = 0;
};

/// What the checker found, and the figures of the source it read.
struct CheckReport {
  Diagnostics violations;
  /// What a clean source's user should know: that its partner is itself.
  Diagnostics warnings;
  size_t prefix_length = 0;
  size_t prefix_kept = 0;  ///< not blank
  size_t body_length = 0;
  size_t body_squeezed = 0;
  size_t pieces_template = 0;
  size_t pieces_prefix = 0;
  size_t pieces_other = 0;
  size_t template_length = 0;
  size_t first_codes = 0;
  size_t second_codes = 0;
  size_t free_text_length = 0;
  size_t joined = 0;
  size_t squeezed = 0;
  size_t text_size = 0;
  size_t picture_size = 0;
  /// The pictures of the cycle that the file is one of: 2 for a pair, an
  /// animation's frames, each checked.
  size_t frames = 2;
  /// The program that the file is of: kPair for a pair, else how the
  /// animation chooses its frame.
  ProgramKind kind = ProgramKind::kPair;
  /// By digit: the digits that show each frame, as the option "digits"
  /// writes them ("0-7/8/9"); empty otherwise.
  std::string digit_groups;
  int own_shape = -1;  ///< the shape whose picture the file is, from 0
  std::vector<ShapeFigures> shapes = std::vector<ShapeFigures>(2);

  bool ok() const { return violations.empty(); }
};

/// Checks `text`, the contents of `file`, as a picture of `program`: its
/// directive and body must read as that program's, token for token, apart
/// from the contents of the template's and the prefix's literals and the
/// sizes of the buffers. Given the built-in program (or one that differs
/// only in its comment), a source of an animation's program (BuiltInProgram)
/// is checked as one: its template's zeros tell its frames, each frame is
/// checked as a source, and the cycle must close: by step each frame prints
/// the next and the last the first; by digit every frame prints, at each
/// digit, the frame that the digit selects.
CheckReport Check(const std::string& text, const std::string& file,
                  const ProgramText& program);

/// The same, as a picture of the programs built into the toolkit.
CheckReport Check(const std::string& text, const std::string& file);

/// The table of figures, as Markdown, for a clean report.
std::string FiguresTable(const CheckReport& report);

}  // namespace pictor

#endif  // PICTOR_CHECK_H_

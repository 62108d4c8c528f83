// What a source prints, without compiling it, and how a picture compares
// with its mask cell by cell.
#ifndef PICTOR_PRINT_H_
#define PICTOR_PRINT_H_

#include <string>
#include <string_view>
#include <vector>

#include "pictor/cells.h"
#include "pictor/diagnostic.h"
#include "pictor/program.h"

namespace pictor {

/// What a build of a source prints, or why it cannot be told.
struct Printed {
  std::string output;  ///< the picture and the newline that puts adds
  Diagnostics problems;

  bool ok() const { return problems.empty(); }
};

/// What `text` (the contents of `file`) prints when built with build digit
/// `digit`, '0' to '9', or '?', what `__TIME__[7]` is where the compiler
/// does not know the time: for a frame of an animation, the frame that its
/// program chooses, by that digit (by digit, the first for '?') or, by
/// step, the next one whatever the digit. Problems: a digit out of range
/// (rule "usage"); else the violations that Check finds, each as Check
/// places it, since no picture is shown of a source that check refuses, as
/// make writes none; so a source whose parts or buffer sizes cannot be
/// read (rules "lex", "layout"), an animation's numbers out of range
/// ("program"), a joined text that does not fit `v` or a frame's digit
/// that would fall before it ("text-buffer") among them.
Printed PrintOf(const std::string& text, const std::string& file, char digit);

/// What `text` prints when its program chooses shape `shape`, from 0: for
/// a pair, built at 0 or 9; by digit, at a digit that selects it; by step,
/// as the frame before it would print it, the shape's digit in its code.
/// These are the pictures in which the checker places a problem outside
/// the file (Location::within, and Location::frame for an animation).
/// Unlike PrintOf, it does not check the source first: its pictures are
/// where check's refusals are shown. Problems: those of a source that
/// cannot run, as PrintOf lists them, but a frame's digit that would fall
/// before `v` (the picture is drawn as the digit's place stands, as the
/// checker draws it), and a shape out of 0 to 9 ("usage"); a shape that
/// the template lacks is an empty one, as the checker renders it.
Printed PictureOfShape(const std::string& text, const std::string& file,
                       int shape);

/// The frames of an animation, each a source as a build prints it (with
/// the newline that puts adds), or why they cannot be told.
struct Animation {
  std::vector<std::string> frames;
  /// The program that the frames are of: kPair for a pair, else how the
  /// animation chooses its frame.
  ProgramKind kind = ProgramKind::kPair;
  Diagnostics problems;

  bool ok() const { return problems.empty(); }
};

/// The frames of the animation that `text` (the contents of `file`) is a
/// frame of: for a program that chooses by digit, each frame once in frame
/// order, as the first digit that shows it prints it (program.txt's two
/// pictures among them); by step, `text` itself and then what each frame prints
/// in turn, up to the frame that prints `text` again. Problems: PrintOf's
/// (Check's violations, and nothing in `frames` then), and (rule
/// "fixed-point") a cycle that does not come back to `text` within as many
/// steps as it has frames; `frames` then holds those it reached.
Animation FramesOf(const std::string& text, const std::string& file);

/// `picture` with each cell that differs from its mask marked, as `cells`
/// compares them: '+' where the picture has ink the mask lacks, '-' where
/// it leaves the mask's ink empty; over the grid's area, each line without
/// trailing blanks and ending in a line feed.
std::string MarkDifferences(std::string_view picture, const CellGrid& cells);

}  // namespace pictor

#endif  // PICTOR_PRINT_H_

// The requests that the front ends make of the core: the pictures of two
// inputs, the mask of one, and a picture against its mask. Each takes
// inputs and settings and returns everything that the user is to see.
#ifndef PICTOR_MAKE_H_
#define PICTOR_MAKE_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/cells.h"
#include "pictor/diagnostic.h"
#include "pictor/input.h"
#include "pictor/program.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// Where a make stands, for a front end to show while it runs.
struct MakeProgress {
  enum class Stage : std::uint8_t {
    kChoosingInk,   ///< each image's ink, where the settings leave it open
    kTryingWidths,  ///< pictures made at `widths`, a set the sizer tries
    kChecking,      ///< the checker reading the source made
  };
  Stage stage = Stage::kChoosingInk;
  std::vector<int> widths;  ///< of kTryingWidths: one an input, 0 as drawn
};

/// Told of each stage as a make enters it, and of each set of widths
/// tried, on the thread that makes.
using MakeObserver = std::function<void(const MakeProgress&)>;

/// What make is asked: the program, the inputs and the settings. Two
/// inputs make a pair of pictures, each printing the other at digit 9;
/// three to ten an animation, a picture a frame, that chooses its frame as
/// the settings say (by digit or by step). The output's name (the option
/// "output", empty or "-" for standard output) names the leading comment
/// unless the settings give one.
struct MakeRequest {
  const ProgramText* program = nullptr;  ///< null: the built-in program
  std::vector<MaskInput> inputs = std::vector<MaskInput>(2);
  Settings settings;
  MakeObserver progress;  ///< empty: none told
};

/// One picture that make made.
struct MadePicture {
  std::string picture;  ///< without the newline that the program adds
  size_t lines = 0;
  size_t widest = 0;   ///< the length of its longest line
  int mask_width = 0;  ///< columns its input was sized to; 0: as drawn
  CellGrid cells;      ///< the picture against the mask it was made for
  /// For an image: the share of its strong edges that the mask keeps (the
  /// cells that differ say how close the picture is to its mask; this, how
  /// much of the image the mask is).
  std::optional<double> edges_kept;
};

struct Made {
  std::string source;  ///< the first-shape picture and its newline
  std::vector<MadePicture> pictures;  ///< one per input, in their order
  bool fitted = false;                ///< sized by the fit
  Diagnostics warnings;  ///< about the pictures: one far from its mask
};

/// "fitted to 80 and 76 columns", "fitted to 80, 76 and 79 columns": the
/// widths that the fit sized each input to, as a front end says them.
std::string FittedWords(const Made& made);

/// What came of a make request. Nothing is handed out that the checker
/// refused.
struct MakeOutcome {
  /// The inputs' warnings, and the errors of a refusal.
  Diagnostics diagnostics;
  std::optional<Made> made;  ///< empty after a refusal
  /// A source that was made but refused by the checker, for showing where
  /// its violations stand; empty otherwise.
  std::string refused_source;
};

/// The usage error of `count` masks, which make does not take: fewer than
/// kMinFrames or more than kMaxFrames. Front ends check it before they
/// convert any mask.
std::optional<Diagnostic> CheckMaskCount(size_t count);

/// Where the settings leave the ink open, each image's ink is chosen for
/// what it keeps of the image, with a note that says which and why. The
/// leading comment, when not given, names the output file (CommentFor); for
/// standard output it names the first input when that is an image
/// ("sun.cpp" for sun.png), and is the program's own for a text mask.
MakeOutcome Make(MakeRequest request);

/// The leading comment that names the output file `output`: its name, with
/// what a comment cannot hold made a dash; empty (the program's own) for
/// standard output or a name that would still not do.
std::string CommentFor(std::string_view output);

/// What `pictor mask` writes: the text mask that make would use for
/// `input` with `settings`.
struct MaskOutcome {
  Diagnostics diagnostics;  ///< the input's warnings, or why there is none
  std::optional<std::string> text;
};

MaskOutcome MakeMaskText(MaskInput input, const Settings& settings);

/// `picture` against the mask that make would pour it into for `input`
/// with `settings`: sized, without its blank rows above and below the ink.
Result<CellGrid> CompareWithInput(std::string_view picture, MaskInput input,
                                  const Settings& settings);

}  // namespace pictor

#endif  // PICTOR_MAKE_H_

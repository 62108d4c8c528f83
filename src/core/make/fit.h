// Sizing: the masks that two inputs give, the search for the smallest sizes
// that hold the program, and refusals that name a size known to work.
#ifndef PICTOR_CORE_MAKE_FIT_H_
#define PICTOR_CORE_MAKE_FIT_H_

#include <span>
#include <string>
#include <vector>

#include "image/mask_input.h"
#include "image/pixels.h"
#include "make/generator.h"
#include "pictor/result.h"
#include "program/stream.h"

namespace pictor {

/// The widest picture when no width is given: a standard terminal.
inline constexpr int kFitColumns = kDefaultColumns;

/// A picture that ends further than this from its mask (the cells that
/// differ, as a share of the mask's ink) is made, but with a warning.
inline constexpr double kNoteMismatch = 0.10;

/// What the fit aims for: both pictures this close to their masks; a
/// picture it writes further off is made with a warning.
inline constexpr double kFitMismatch = 0.04;

/// Pictures, one per input, the mask widths they were made at (0: a text
/// mask as drawn), and warnings for the user (a picture far from its mask,
/// and what helps).
struct Sized {
  Frames made;
  std::vector<int> widths;
  Diagnostics notes;
};

/// Makes the pictures of `first` and `second` as sized by the options:
/// text masks as drawn unless `image.width` is given; otherwise the input
/// with the less ink at the width (`image.width`, kFitColumns when 0) takes
/// that width, and the other the width at which it holds about as much ink
/// (both pictures hold the same text). When that cannot hold the program,
/// the refusal names the mask short of ink and the width tried, and
/// suggests the least `--width` that the sizer has verified to work, or
/// says that none up to kMaxMaskWidth does.
Result<Sized> MakeFromInputs(const ProgramText& program, const MaskInput& first,
                             const MaskInput& second, const ImageOptions& image,
                             const MakeOptions& options);

/// Sizes both inputs, paired as above, for the least ink that holds the
/// program with both pictures within kFitMismatch of their masks (or the
/// closest that a few wider sizes give), searching upward from the least
/// ink that could hold the program, up to `image.width` columns
/// (kFitColumns when 0). Refuses as MakeFromInputs does when no width up
/// to the limit holds the program.
Result<Sized> FitPictures(const ProgramText& program, const MaskInput& first,
                          const MaskInput& second, const ImageOptions& image,
                          const MakeOptions& options);

/// The pictures of `inputs` (2 to 10) in `program`, each holding its own
/// frame when `framed` (Note [frames]): sized as MakeFromInputs does (all
/// paired with the input of least ink), or as FitPictures does when `fit`.
Result<Sized> SizeFrames(const ProgramText& program,
                         std::span<const MaskInput> inputs, bool framed,
                         bool fit, const ImageOptions& image,
                         const MakeOptions& options);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_H_

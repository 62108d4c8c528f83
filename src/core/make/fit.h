// Sizing: the masks that two inputs give, the search for the smallest sizes
// that hold the program, and refusals that name a size known to work.
#ifndef PICTOR_CORE_MAKE_FIT_H_
#define PICTOR_CORE_MAKE_FIT_H_

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/mask_input.h"
#include "image/pixels.h"
#include "make/generator.h"
#include "pictor/result.h"
#include "program/stream.h"

namespace pictor {

/// The width tried first when none is given: a standard terminal.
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

/// The pictures of `inputs` (2 to 10) in `program`, the text of `choice`
/// (Note [frames]), every picture run to its mask's last row (Note
/// [filling to the end]).
///
/// Without `fit`: text masks as drawn unless `image.width` is given;
/// otherwise the input with the least ink at kFitColumns leads and takes
/// the width (`image.width`, kFitColumns when 0), and each other input the
/// width at which it holds about as much ink (every picture holds the same
/// text). With no width given, where kFitColumns does not hold the
/// program, the least wider width verified to hold it in pictures at most
/// kBudgetColumns wide, with a note (images beside a text mask: the least
/// cap on their widths up to kBudgetColumns). With `fit`: the least lead
/// width that holds the program, then a few wider while they bring the
/// pictures within kFitMismatch of their masks, up to `image.width`
/// columns (kMaxMaskWidth when 0; of images, the pictures then within
/// kBudgetColumns, fitted again up to it where they are not), searching
/// upward from the least ink that could hold the program, with a note of
/// the width taken (Note [sizing]).
///
/// A refusal for want of room names the mask short of ink and the width
/// tried, and advises a `--width` (with every other option as given, and
/// `--fill` where no width holds the drawing) at which the same make was
/// made, or says that none up to kMaxMaskWidth is.
///
/// `tried`, when given, is called with each set of widths as the sizer
/// first makes pictures at it.
Result<Sized> SizeFrames(
    const ProgramText& program, const ProgramChoice& choice,
    std::span<const MaskInput> inputs, bool fit, const ImageOptions& image,
    const MakeOptions& options,
    const std::function<void(const std::vector<int>&)>& tried = {});

/// The least `--width`, at most `limit`, at which SizeFrames with fit on
/// makes the pictures of `inputs`, found as a refusal's advice is
/// (FitSearch::VerifiedWidth): every width below it that the fit could
/// take refuses. Nothing when no width up to `limit` makes them.
std::optional<int> LeastFitWidth(const ProgramText& program,
                                 const ProgramChoice& choice,
                                 std::span<const MaskInput> inputs,
                                 const ImageOptions& image,
                                 const MakeOptions& options, int limit);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_H_

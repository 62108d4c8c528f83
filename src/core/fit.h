// Sizing: the masks that two inputs give, and the search for the smallest
// sizes that hold the program.
#ifndef PICTOR_CORE_FIT_H_
#define PICTOR_CORE_FIT_H_

#include "core/generator.h"
#include "core/mask_input.h"
#include "core/pixels.h"
#include "core/program.h"
#include "core/result.h"

namespace pictor {

/// Widest picture that the fit tries when no width is given: a standard
/// terminal.
inline constexpr int kFitColumns = 80;

/// Pictures and the mask widths they were made at (0: as given).
struct Sized {
  Made made;
  int widths[2] = {0, 0};
};

/// Makes the pictures of `first` and `second`, each at `image`'s options
/// (text masks as drawn unless a width is given).
Result<Sized> MakeFromInputs(const ProgramText& program, const MaskInput& first,
                             const MaskInput& second, const ImageOptions& image,
                             const MakeOptions& options);

/// Sizes both inputs for the same amount of ink, since both pictures hold
/// the same text: the least that holds the program with both pictures
/// within 1% of their masks (or as close as that gets), searched up to
/// `image.width` columns (kFitColumns when 0).
Result<Sized> FitPictures(const ProgramText& program, const MaskInput& first,
                          const MaskInput& second, const ImageOptions& image,
                          const MakeOptions& options);

}  // namespace pictor

#endif  // PICTOR_CORE_FIT_H_

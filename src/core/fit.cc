// The fit: a bisection on the amount of ink, then a few wider tries.
#include "core/fit.h"

#include <algorithm>
#include <cmath>

namespace pictor {
namespace {

// Searches for the least ink at which both pictures can still be made, then spends a little more
// ink where that lowers the mismatches. Fit measures each mask's ink at the widest width, bisects
// on a shared ink target that WidthsFor turns into two widths, and lets Attempt decide whether
// those widths work. It keeps references to its arguments, so they must outlive it.
class Fitter {
 public:
  Fitter(const ProgramText& program, const MaskInput& first,
         const MaskInput& second, const ImageOptions& image,
         const MakeOptions& options)
      : program_(program),
        inputs_{&first, &second},
        image_(image),
        options_(options) {}

  // Both masks at `widths` columns (0: as given), and the pictures.
  Result<Made> Attempt(const int (&widths)[2]) const {
    Mask masks[2];
    for (int k = 0; k < 2; ++k) {
      ImageOptions sized = image_;
      if (widths[k] > 0) sized.width = widths[k];
      Result<Mask> mask = MaskAt(*inputs_[k], sized);
      if (!mask) return mask.error();
      masks[k] = std::move(*mask);
    }
    return MakePictures(program_, masks[0], masks[1], options_);
  }

  Result<Sized> Fit();

 private:
  // The widths at which each mask holds about `ink` cells.
  void WidthsFor(long ink, int (&widths)[2]) const {
    for (int k = 0; k < 2; ++k) {
      // Ink grows roughly with the square of the width, hence the root: with 4000 cells at a limit
      // of 100, a target of 1000 gives width 50.
      double scale = std::sqrt(static_cast<double>(ink) / ink_at_limit_[k]);
      widths[k] =
          std::clamp(static_cast<int>(std::lround(limit_ * scale)), 8, limit_);
    }
  }

  static double Worst(const Made& m) {
    return std::max(
        static_cast<double>(m.first.mismatches) / m.first.mask_cells,
        static_cast<double>(m.second.mismatches) / m.second.mask_cells);
  }

  const ProgramText& program_;
  const MaskInput* inputs_[2];
  const ImageOptions& image_;
  const MakeOptions& options_;
  int limit_ = kFitColumns;
  long ink_at_limit_[2] = {1, 1};
};

Result<Sized> Fitter::Fit() {
  limit_ = image_.width > 0 ? image_.width : kFitColumns;
  for (int k = 0; k < 2; ++k) {
    ImageOptions sized = image_;
    sized.width = limit_;
    Result<Mask> mask = MaskAt(*inputs_[k], sized);
    if (!mask) return mask.error();
    // At least 1, since WidthsFor divides by it and a blank mask has no ink.
    ink_at_limit_[k] = std::max(1L, mask->InkCells());
  }
  long low = 200;
  // The mask with less ink sets the top, so neither has to pass the width limit to reach the
  // target.
  long high = std::min(ink_at_limit_[0], ink_at_limit_[1]);
  int widths[2];
  WidthsFor(high, widths);
  Result<Made> made = Attempt(widths);
  if (!made) return made.error();
  // An attempt at high has succeeded, while low starts as an untried guess. The loop ends once the
  // gap is within 1% of high, and is skipped when high starts at 200 or less.
  while (high - low > high / 100) {
    long middle = low + (high - low) / 2;
    WidthsFor(middle, widths);
    if (Attempt(widths)) {
      high = middle;
    } else {
      low = middle;
    }
  }
  Sized best;
  WidthsFor(high, best.widths);
  made = Attempt(best.widths);
  double best_worst = made ? Worst(*made) : 1.0;
  // Each step adds 2% of high, up to 24% at step 12, and the tries stop early once the worse
  // picture has at most 1% mismatches.
  for (int step = 1; step <= 12 && best_worst > 0.01; ++step) {
    WidthsFor(high + high * step / 50, widths);
    Result<Made> wider = Attempt(widths);
    if (wider && Worst(*wider) < best_worst) {
      best_worst = Worst(*wider);
      best.widths[0] = widths[0];
      best.widths[1] = widths[1];
    }
  }
  // Only the best widths were kept from the tries, so the pictures are made again from them.
  made = Attempt(best.widths);
  if (!made) return made.error();
  best.made = std::move(*made);
  return best;
}

}  // namespace

Result<Sized> MakeFromInputs(const ProgramText& program, const MaskInput& first,
                             const MaskInput& second, const ImageOptions& image,
                             const MakeOptions& options) {
  Result<Made> made =
      Fitter(program, first, second, image, options).Attempt({0, 0});
  if (!made) return made.error();
  Sized sized;
  sized.made = std::move(*made);
  return sized;
}

Result<Sized> FitPictures(const ProgramText& program, const MaskInput& first,
                          const MaskInput& second, const ImageOptions& image,
                          const MakeOptions& options) {
  return Fitter(program, first, second, image, options).Fit();
}

}  // namespace pictor

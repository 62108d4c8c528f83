// The inputs' masks by width, and pairing them for equal ink. See Note
// [sizing] in docs/notes.md.
#include "make/fit_masks.h"

#include <algorithm>
#include <cmath>

#include "base/lists.h"
#include "make/fit.h"

namespace pictor {

// The first input passes its own checks for null and validity before its size is read through
// inputs[0], since all_of stops at the first failure. An empty list gives true, so a caller that
// needs a frame has to check for one itself.
bool SameSizeImages(const std::vector<const MaskInput*>& inputs) {
  return std::all_of(inputs.begin(), inputs.end(), [&](const MaskInput* in) {
    return !in->is_text && in->prepared && in->prepared->valid &&
           in->prepared->width == inputs[0]->prepared->width &&
           in->prepared->height == inputs[0]->prepared->height;
  });
}

// shared_ is computed from inputs_, not the moved-from parameter, so inputs_ must stay declared
// before it.
FitMasks::FitMasks(std::vector<const MaskInput*> inputs,
                   const ImageOptions& image, long floor, bool animation)
    : inputs_(std::move(inputs)),
      image_(image),
      floor_(floor),
      animation_(animation),
      shared_(animation && !inputs_.empty() && SameSizeImages(inputs_)),
      masks_(inputs_.size()) {}

std::string FitMasks::SizesApart() const {
  if (!animation_ || shared_) return "";
  std::vector<std::string> sizes;
  for (const MaskInput* input : inputs_) {
    if (input->is_text || !input->prepared || !input->prepared->valid) {
      continue;
    }
    const std::string size = std::to_string(input->prepared->width) + "x" +
                             std::to_string(input->prepared->height);
    // Each size is listed once, in order of first appearance: frames of 64x80, 60x80 and 64x80
    // give two sizes, and a single distinct size gives no note.
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
      sizes.push_back(size);
    }
  }
  return sizes.size() > 1 ? AndList(sizes) : "";
}

// Failures are kept as well as masks, so a width that cannot be made is not tried again. The
// reference stays good while other widths are added, since a std::map does not move its entries.
Result<Mask>& FitMasks::MaskOf(size_t k, int width) {
  auto found = masks_[k].find(width);
  if (found != masks_[k].end()) return found->second;
  ImageOptions sized = image_.For(k);
  sized.width = width;
  return masks_[k].emplace(width, MaskAt(*inputs_[k], sized)).first->second;
}

long FitMasks::InkOf(size_t k, int width) {
  Result<Mask>& mask = MaskOf(k, width);
  return mask ? mask->InkCells() : 0;
}

double FitMasks::Unfillable(size_t k, const Widths& widths) {
  if (!shared_) return 0;
  long least = InkOf(k, widths[k]);
  for (size_t j = 0; j < Count(); ++j) {
    least = std::min(least, InkOf(j, widths[j]));
  }
  // With inks of 100 and 80, the first input gets (100 - 80) / 100 = 0.2 and the second 0. The
  // floor of 1 keeps a blank mask from dividing by zero.
  const long ink = std::max(1L, InkOf(k, widths[k]));
  return static_cast<double>(ink - least) / static_cast<double>(ink);
}

std::vector<Mask> FitMasks::MasksAt(const Widths& widths) {
  std::vector<Mask> masks;
  // Dereferenced unchecked: call MaskError on the same widths first, as FitSearch::Attempt does.
  for (size_t k = 0; k < Count(); ++k) masks.push_back(*MaskOf(k, widths[k]));
  return masks;
}

std::optional<Diagnostic> FitMasks::MaskError(const Widths& widths) {
  for (size_t k = 0; k < Count(); ++k) {
    Result<Mask>& mask = MaskOf(k, widths[k]);
    if (!mask) return mask.error();
  }
  return std::nullopt;
}

void FitMasks::ChooseLead() {
  lead_ = 0;
  for (size_t k = 1; k < Count(); ++k) {
    // A tie keeps the earlier input. A mask that fails counts as 0 ink, so it can take the lead.
    if (InkOf(k, kFitColumns) < InkOf(lead_, kFitColumns)) lead_ = k;
  }
}

// Ink grows about as the square of the width, so the guess from the ink at
// a reference width is close, and the walk from it short.
int FitMasks::WidthMatching(size_t k, long ink, int most) {
  const int reference = std::max(1, std::min(most, kFitColumns));
  const long at_reference = std::max(1L, InkOf(k, reference));
  // If 40 columns hold 100 cells and 400 are wanted, the guess is 40 * sqrt(4) = 80.
  int width = static_cast<int>(std::lround(
      reference * std::sqrt(static_cast<double>(ink) / at_reference)));
  // `most` must be at least 1 for the clamp. When even `most` columns hold too little ink, the
  // walk ends there and returns it.
  width = std::clamp(width, 1, most);
  while (width > 1 && InkOf(k, width - 1) >= ink) --width;
  while (width < most && InkOf(k, width) < ink) ++width;
  return width;
}

Widths FitMasks::Pair(int lead_width) {
  if (shared_) return Widths(Count(), lead_width);
  Widths widths(Count());
  widths[lead_] = lead_width;
  const long ink = InkOf(lead_, lead_width);
  for (size_t k = 0; k < Count(); ++k) {
    if (k != lead_) widths[k] = WidthMatching(k, ink, lead_width);
  }
  return widths;
}

// Each picture carries the codes of all the shapes, so each mask is held to the whole sum: a floor
// of 500 with codes of 40 and 60 asks 600 cells of every mask.
bool FitMasks::MayHold(const Widths& widths) {
  std::vector<const Mask*> masks;
  long text = floor_;
  for (size_t k = 0; k < Count(); ++k) {
    Result<Mask>& mask = MaskOf(k, widths[k]);
    if (!mask) return false;
    masks.push_back(&*mask);
    text += mask->MinCodes();
  }
  return std::all_of(masks.begin(), masks.end(), [&](const Mask* mask) {
    return mask->InkCells() >= text;
  });
}

// Doubling from `from`, then bisecting, since the bound grows with the
// width: large widths are never looked at when small ones do.
int FitMasks::FirstThatMayHold(int from) {
  int low = from;
  int high = std::max(from, 16);
  // From 1, widths 16, 32 and 64 are tried; if 64 is the first to pass, the bisection covers 33 to
  // 64.
  while (high <= kMaxMaskWidth && !MayHold(Pair(high))) {
    low = high + 1;
    high *= 2;
  }
  // Doubling can overshoot the limit, so the widths left below it are still bisected, and
  // kMaxMaskWidth + 1 remains as the answer when none passes.
  high = std::min(high, kMaxMaskWidth + 1);
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (MayHold(Pair(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace pictor

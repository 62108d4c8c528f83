// The sizer's search: upward from the least ink that could hold the
// program, each refusal saying how far to go. See Note [sizing] in
// docs/notes.md.
#include "make/fit_search.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "make/fit.h"

namespace pictor {
namespace {

// Wider sizes the fit tries after the first that works.
constexpr int kWiderTries = 12;

// A picture leaving more of its mask's ink blank than this share is one
// whose mask holds more than the text needs (Note [filling to the end]).
constexpr double kSpreadSlack = 0.015;
// Columns that Settled moves a mask by, at most.
constexpr int kEasingSteps = 6;

double Missing(const PictureReport& frame) {
  return static_cast<double>(frame.cells.missing) /
         static_cast<double>(std::max(1L, frame.cells.ink_cells));
}

}  // namespace

double Worst(const Frames& made) {
  double worst = 0;
  for (const PictureReport& frame : made.frames) {
    worst = std::max(worst, frame.cells.OffInk());
  }
  return worst;
}

size_t Widest(const Frames& made) {
  size_t widest = 0;
  for (const PictureReport& frame : made.frames) {
    widest = std::max(widest, frame.width);
  }
  return widest;
}

FitSearch::FitSearch(const ProgramText& program, const ProgramChoice& choice,
                     const MakeOptions& options, FitMasks& masks,
                     OnAttempt on_attempt)
    : maker_(program, choice, options),
      masks_(masks),
      on_attempt_(std::move(on_attempt)) {}

const FitSearch::Tried& FitSearch::Attempt(const Widths& widths) {
  auto found = tried_.find(widths);
  if (found != tried_.end()) return found->second;
  if (std::optional<Diagnostic> error = masks_.MaskError(widths)) {
    return tried_.emplace(widths, Tried{*error, {}}).first->second;
  }
  if (on_attempt_) on_attempt_(widths);
  Result<Frames> made =
      maker_.MakeAll(masks_.MasksAt(widths), masks_.OriginOf());
  return tried_.emplace(widths, Tried{std::move(made), maker_.shortfall()})
      .first->second;
}

// `widths` with the text asking less of input `k`'s mask: narrower, or
// when `k` leads, the others wider (as wide as the lead at most); `widths`
// as they are where no column is left to move.
Widths FitSearch::Eased(const Widths& widths, size_t k) {
  // Frames of one scale keep it: no mask moves alone.
  if (masks_.Shared()) return widths;
  const size_t lead = masks_.Lead();
  Widths eased = widths;
  if (k != lead) {
    eased[k] = std::max(1, eased[k] - 1);
    return eased;
  }
  for (size_t j = 0; j < masks_.Count(); ++j) {
    if (j != lead) eased[j] = std::min(widths[lead], eased[j] + 1);
  }
  return eased;
}

// Where a picture ends above its mask's last row, or leaves much of its
// ink blank, its mask is eased a column at a time while that makes the
// pictures, or brings them closer to their masks.
Widths FitSearch::Settled(int lead_width) {
  Widths widths = masks_.Pair(lead_width);
  const Tried* tried = &Attempt(widths);
  for (int step = 0; !tried->made && step < kEasingSteps; ++step) {
    const std::vector<size_t>& early = tried->shortfall.early;
    if (early.empty()) break;
    Widths eased = Eased(widths, early.front());
    if (eased == widths) break;
    widths = std::move(eased);
    tried = &Attempt(widths);
  }
  if (!tried->made) return masks_.Pair(lead_width);
  // A column more or less moves where line ends fall, so a step that makes
  // nothing better is passed over for the next.
  Widths candidate = widths;
  for (int step = 0; step < kEasingSteps; ++step) {
    const Frames& made = *tried->made;
    size_t k = 0;
    for (size_t j = 1; j < masks_.Count(); ++j) {
      if (Missing(made.frames[j]) > Missing(made.frames[k])) k = j;
    }
    if (Missing(made.frames[k]) <= kSpreadSlack) break;
    Widths eased = Eased(candidate, k);
    if (eased == candidate) break;
    candidate = std::move(eased);
    const Tried& next = Attempt(candidate);
    if (next.made && Worst(*next.made) < Worst(made)) {
      widths = candidate;
      tried = &next;
    }
  }
  return widths;
}

// Upward from the first that may hold the program, each failure's
// shortfall saying how far to go (ink grows as the square of the width),
// then back down by bisection over what a jump passed. Whatever it returns
// has made pictures.
std::optional<int> FitSearch::LeastWorkingWidth(int from,
                                                std::optional<int> most) {
  int failed = from - 1;
  for (int width = masks_.FirstThatMayHold(from);
       width <= most.value_or(kMaxMaskWidth);) {
    const Widths pair = masks_.Pair(width);
    const Tried& tried = Attempt(pair);
    if (tried.made) return LeastBetween(failed + 1, width);
    if (!tried.ShortOfInk()) return std::nullopt;
    failed = width;
    const PictureMaker::Shortfall& shortfall = tried.shortfall;
    const double scale = shortfall.placed > 0
                             ? std::sqrt(static_cast<double>(shortfall.needed) /
                                         static_cast<double>(shortfall.placed))
                             : 1.0;
    const int next = std::max(width + 1, static_cast<int>(width * scale));
    // A bound passed by a jump is tried itself, once.
    width = most && width < *most ? std::min(next, *most) : next;
  }
  return std::nullopt;
}

// The least lead width in [low, works] that makes the pictures, where
// `works` does: a bisection, which finds one that works even where the
// answer is not monotonic in the width.
int FitSearch::LeastBetween(int low, int works) {
  while (low < works) {
    const int middle = low + (works - low) / 2;
    if (Attempt(masks_.Pair(middle)).made) {
      works = middle;
    } else {
      low = middle + 1;
    }
  }
  return works;
}

std::optional<int> FitSearch::FirstWorking() {
  if (!first_) first_ = LeastWorkingWidth(1);
  return *first_;
}

std::optional<Widths> FitSearch::WithinLimit(const Widths& widths, int limit) {
  constexpr int kNarrowerTries = 8;
  Widths at = widths;
  for (int tries = 0; tries <= kNarrowerTries; ++tries) {
    const Result<Frames>& made = Attempt(at).made;
    if (!made) return std::nullopt;
    const int widest = static_cast<int>(Widest(*made));
    if (widest <= limit) return at;
    const int lead = at[masks_.Lead()] - std::max(1, widest - limit);
    if (lead < 1) return std::nullopt;
    at = Settled(lead);
  }
  return std::nullopt;
}

std::optional<Widths> FitSearch::DefaultWithin(int width) {
  const Widths widths = Settled(width);
  if (masks_.MaskError(widths) || !Attempt(widths).made) return std::nullopt;
  return WithinLimit(widths, width);
}

double FitSearch::Off(const Frames& made, const Widths& widths) {
  double worst = 0;
  for (size_t k = 0; k < made.frames.size(); ++k) {
    worst = std::max(
        worst, made.frames[k].cells.OffInk() - masks_.Unfillable(k, widths));
  }
  return worst;
}

std::optional<Widths> FitSearch::FitWithin(int limit, int& widest) {
  // The search does not depend on the limit, so the first width that works
  // is the one that --fit --width N finds for any N from it on.
  const std::optional<int> first = FirstWorking();
  if (!first || *first > limit) return std::nullopt;
  // A few wider sizes, a hundredth of the width apart, while they bring
  // both pictures closer to their masks than the fit aims for. Those whose
  // pictures run past the limit are passed over, so that a limit at least
  // as wide as the pictures chosen without one chooses the same.
  int best = *first;
  double best_worst = Off(*Attempt(Settled(best)).made, Settled(best));
  const int step = std::max(1, *first / 100);
  for (int tries = 1, width = *first + step;
       tries <= kWiderTries && width <= limit && best_worst > kFitMismatch;
       ++tries, width += step) {
    const Widths widths = Settled(width);
    const Result<Frames>& made = Attempt(widths).made;
    if (made && Off(*made, widths) < best_worst &&
        static_cast<int>(Widest(*made)) <= limit) {
      best = width;
      best_worst = Off(*made, widths);
    }
  }
  widest = static_cast<int>(Widest(*Attempt(Settled(best)).made));
  return WithinLimit(Settled(best), limit);
}

std::optional<int> FitSearch::VerifiedWidth(bool fit, int from) {
  constexpr int kTries = 12;
  std::optional<int> lead = fit ? FirstWorking() : LeastWorkingWidth(from);
  int width = std::max(from, lead.value_or(from));
  for (int tries = 0; lead && tries < kTries && width <= kMaxMaskWidth;
       ++tries) {
    int widest = 0;
    if (fit ? FitWithin(width, widest).has_value()
            : DefaultWithin(width).has_value()) {
      return width;
    }
    // Refused there: its pictures ran past it, to the width to try next,
    // or it made none, and the next lead width that does is tried.
    if (!fit) {
      const Result<Frames>& made = Attempt(Settled(width)).made;
      widest = made ? static_cast<int>(Widest(*made)) : 0;
      if (!made) {
        lead = LeastWorkingWidth(width + 1);
        widest = lead.value_or(0);
      }
    }
    width = std::max(width + 1, widest);
  }
  return std::nullopt;
}

}  // namespace pictor

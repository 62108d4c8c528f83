// The sizer: pairs the two inputs' widths for equal ink, and searches
// upward from the least ink that could hold the program. See Note [sizing]
// in docs/notes.md.
#include "make/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "program/squeeze.h"

namespace pictor {
namespace {

using Widths = std::array<int, 2>;

constexpr const char* kWhich[] = {"first", "second"};

// Wider sizes the fit tries after the first that works.
constexpr int kWiderTries = 12;

long Kept(std::string_view text) {
  return static_cast<long>(std::count_if(text.begin(), text.end(), IsKept));
}

// Characters every picture holds whatever its shapes: the body, the copy
// of the prefix in v's literal, the free text. Shape codes come on top.
long TextFloor(const ProgramText& program, const MakeOptions& options) {
  const long comment =
      Kept(options.comment.empty() ? program.comment : options.comment);
  const long prefix = comment + 4 + Kept(program.directive) + 2;
  const long free_text =
      Kept(options.free_text.empty() ? kDefaultFreeText : options.free_text);
  return Kept(program.body) + 2 * prefix + free_text;
}

// The settings of `image` other than its width that differ from the
// defaults: the rest of what a suggested width must come with, or the
// width that works for these options works for no others.
std::vector<Setting> ImageSettings(const ImageOptions& image) {
  std::vector<Setting> settings;
  if (image.aspect != ImageOptions{}.aspect) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", image.aspect);
    settings.push_back({OptionId::kAspect, text});
  }
  if (image.threshold) {
    settings.push_back(
        {OptionId::kThreshold, std::to_string(*image.threshold)});
  }
  if (image.ink != Ink::kAuto) {
    settings.push_back({OptionId::kInk, std::string(NameOf(image.ink))});
  }
  if (image.edges) settings.push_back({OptionId::kEdges, ""});
  if (image.fill) settings.push_back({OptionId::kFill, ""});
  return settings;
}

double Off(const CellGrid& cells) {
  return static_cast<double>(cells.differing) /
         static_cast<double>(std::max(1L, cells.mask_cells));
}

double Worst(const Pictures& made) {
  return std::max(Off(made.first.cells), Off(made.second.cells));
}

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

class Sizer {
 public:
  Sizer(const ProgramText& program, const MaskInput& first,
        const MaskInput& second, const ImageOptions& image,
        const MakeOptions& options)
      : program_(program),
        options_(options),
        maker_(program, options),
        inputs_{&first, &second},
        image_(image),
        floor_(TextFloor(program, options)) {}

  Result<Sized> Default();
  Result<Sized> Fit();

 private:
  // The mask of input `k` at `width` columns (0: a text mask as drawn).
  Result<Mask>& MaskOf(int k, int width) {
    auto found = masks_[k].find(width);
    if (found != masks_[k].end()) return found->second;
    ImageOptions sized = image_;
    sized.width = width;
    return masks_[k].emplace(width, MaskAt(*inputs_[k], sized)).first->second;
  }
  long InkOf(int k, int width) {
    Result<Mask>& mask = MaskOf(k, width);
    return mask ? mask->InkCells() : 0;
  }

  int WidthMatching(int k, long ink, int most);
  Widths Pair(int lead_width);
  std::optional<Diagnostic> MaskError(const Widths& widths);
  bool MayHold(const Widths& widths);
  int FirstThatMayHold(int from);
  // Pictures made at a pair of widths, or why not, with the shortfall of
  // a refusal for want of room.
  struct Tried {
    Result<Pictures> made;
    PictureMaker::Shortfall shortfall;
    // Refused for want of room, which more ink mends, rather than for a
    // text or option that no size mends.
    bool ShortOfInk() const { return !made && shortfall.needed > 0; }
  };
  const Tried& Attempt(const Widths& widths);
  std::optional<int> LeastWorkingWidth(int from);
  int LeastBetween(int low, int works);
  Diagnostic TooSmall(const Widths& tried, bool fit, std::optional<int> works);
  void ChooseLead();
  Sized Finish(const Widths& widths, bool fit);
  // `widths`, or when their pictures run past `limit` columns (where no
  // token may break at a mask's edge, a line runs on), the pair of the
  // widest lead width below that keeps them within it; nothing when none
  // of a few narrower ones does.
  std::optional<Widths> WithinLimit(const Widths& widths, int limit);
  Diagnostic TooWide(const Widths& widths, int limit);

  // The least lead width that works with --fill, where it was not given
  // and both inputs are images: line art that no width holds may be held
  // filled.
  std::optional<int> WorksFilled();

  const ProgramText& program_;
  const MakeOptions& options_;
  PictureMaker maker_;
  const MaskInput* inputs_[2];
  const ImageOptions& image_;
  const long floor_;
  int lead_ = 0;  // the input with the less ink: it takes the lead width
  std::map<int, Result<Mask>> masks_[2];
  std::map<Widths, Tried> tried_;
};

// The least width of input `k` whose mask holds at least `ink` cells, at
// most `most`. Ink grows about as the square of the width, so the guess
// from the ink at a reference width is close, and the walk from it short.
int Sizer::WidthMatching(int k, long ink, int most) {
  const int reference = std::max(1, std::min(most, kFitColumns));
  const long at_reference = std::max(1L, InkOf(k, reference));
  int width = static_cast<int>(std::lround(
      reference * std::sqrt(static_cast<double>(ink) / at_reference)));
  width = std::clamp(width, 1, most);
  while (width > 1 && InkOf(k, width - 1) >= ink) --width;
  while (width < most && InkOf(k, width) < ink) ++width;
  return width;
}

Widths Sizer::Pair(int lead_width) {
  Widths widths;
  widths[lead_] = lead_width;
  const int other = 1 - lead_;
  widths[other] = WidthMatching(other, InkOf(lead_, lead_width), lead_width);
  return widths;
}

std::optional<Diagnostic> Sizer::MaskError(const Widths& widths) {
  for (int k = 0; k < 2; ++k) {
    Result<Mask>& mask = MaskOf(k, widths[k]);
    if (!mask) return mask.error();
  }
  return std::nullopt;
}

// Whether the masks hold the program's characters and their shapes' codes
// at all: a bound from below, so that no size that holds it is skipped.
bool Sizer::MayHold(const Widths& widths) {
  const Mask* masks[2];
  for (int k = 0; k < 2; ++k) {
    Result<Mask>& mask = MaskOf(k, widths[k]);
    if (!mask) return false;
    masks[k] = &*mask;
  }
  const long text = floor_ + masks[0]->MinCodes() + masks[1]->MinCodes();
  return masks[0]->InkCells() >= text && masks[1]->InkCells() >= text;
}

// The least lead width from `from` on whose pair may hold the program
// (kMaxMaskWidth + 1 if none): doubling from `from`, then bisecting, since
// the bound grows with the width. Large widths are never looked at when
// small ones do.
int Sizer::FirstThatMayHold(int from) {
  int low = from;
  int high = std::max(from, 16);
  while (high <= kMaxMaskWidth && !MayHold(Pair(high))) {
    low = high + 1;
    high *= 2;
  }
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

const Sizer::Tried& Sizer::Attempt(const Widths& widths) {
  auto found = tried_.find(widths);
  if (found != tried_.end()) return found->second;
  if (std::optional<Diagnostic> error = MaskError(widths)) {
    return tried_.emplace(widths, Tried{*error, {}}).first->second;
  }
  Result<Pictures> made =
      maker_.Make(*MaskOf(0, widths[0]), *MaskOf(1, widths[1]));
  return tried_.emplace(widths, Tried{std::move(made), maker_.shortfall()})
      .first->second;
}

// The least lead width from `from` on that makes the pictures: upward from
// the first that may hold the program, each failure's shortfall saying how
// far to go (ink grows as the square of the width), then back down by
// bisection over what a jump passed. Whatever it returns has made pictures.
std::optional<int> Sizer::LeastWorkingWidth(int from) {
  int failed = from - 1;
  for (int width = FirstThatMayHold(from); width <= kMaxMaskWidth;) {
    const Widths pair = Pair(width);
    const Tried& tried = Attempt(pair);
    if (tried.made) return LeastBetween(failed + 1, width);
    if (!tried.ShortOfInk()) return std::nullopt;
    failed = width;
    const PictureMaker::Shortfall& shortfall = tried.shortfall;
    const double scale = shortfall.placed > 0
                             ? std::sqrt(static_cast<double>(shortfall.needed) /
                                         static_cast<double>(shortfall.placed))
                             : 1.0;
    width = std::max(width + 1, static_cast<int>(width * scale));
  }
  return std::nullopt;
}

// The least lead width in [low, works] that makes the pictures, where
// `works` does: a bisection, which finds one that works even where the
// answer is not monotonic in the width.
int Sizer::LeastBetween(int low, int works) {
  while (low < works) {
    const int middle = low + (works - low) / 2;
    if (Attempt(Pair(middle)).made) {
      works = middle;
    } else {
      low = middle + 1;
    }
  }
  return works;
}

// The input with the less ink at a fixed width leads, whatever the width
// asked for, so that a pair of widths depends on the lead width alone and
// a width found to work works again when asked for.
void Sizer::ChooseLead() {
  lead_ = InkOf(0, kFitColumns) <= InkOf(1, kFitColumns) ? 0 : 1;
}

// `works`: the least width verified to work, if any.
Diagnostic Sizer::TooSmall(const Widths& tried, bool fit,
                           std::optional<int> works) {
  // The mask with the less ink is the one short of it: both pictures hold
  // the same text.
  const int ink[2] = {static_cast<int>(InkOf(0, tried[0])),
                      static_cast<int>(InkOf(1, tried[1]))};
  const int k = ink[0] == ink[1] ? lead_ : (ink[0] < ink[1] ? 0 : 1);
  std::string message =
      std::string("the ") + kWhich[k] +
      " mask holds too little ink for the program at " +
      (tried[k] == 0 ? std::string("the size it is drawn")
                     : std::to_string(tried[k]) + " columns") +
      " (" + std::to_string(ink[k]) + " ink cells)";
  if (Result<Mask>& mask = MaskOf(k, tried[k])) message += TooDetailed(*mask);
  std::vector<Setting> suggestion;
  if (works) {
    if (fit) suggestion.push_back({OptionId::kFit, ""});
    for (Setting& setting : ImageSettings(image_)) {
      suggestion.push_back(std::move(setting));
    }
    suggestion.push_back({OptionId::kWidth, std::to_string(*works)});
    message += "; ";
    for (const Setting& setting : suggestion) message += Slot(setting) + " ";
    message += "works";
  } else if (std::optional<int> filled = WorksFilled()) {
    if (fit) suggestion.push_back({OptionId::kFit, ""});
    ImageOptions with_fill = image_;
    with_fill.fill = true;
    for (Setting& setting : ImageSettings(with_fill)) {
      suggestion.push_back(std::move(setting));
    }
    suggestion.push_back({OptionId::kWidth, std::to_string(*filled)});
    message += "; no width up to " + std::to_string(kMaxMaskWidth) +
               " holds it as drawn, but filled, as line art: ";
    for (const Setting& setting : suggestion) message += Slot(setting) + " ";
    message += "works";
  } else {
    message += "; no width up to " + std::to_string(kMaxMaskWidth) +
               " holds it: use an image with more ink";
  }
  return Refusal(inputs_[k]->name, message, std::move(suggestion));
}

std::optional<Widths> Sizer::WithinLimit(const Widths& widths, int limit) {
  constexpr int kNarrowerTries = 8;
  Widths at = widths;
  for (int tries = 0; tries <= kNarrowerTries; ++tries) {
    const Result<Pictures>& made = Attempt(at).made;
    if (!made) return std::nullopt;
    const int widest =
        static_cast<int>(std::max(made->first.width, made->second.width));
    if (widest <= limit) return at;
    const int lead = at[lead_] - std::max(1, widest - limit);
    if (lead < 1) return std::nullopt;
    at = Pair(lead);
  }
  return std::nullopt;
}

Diagnostic Sizer::TooWide(const Widths& widths, int limit) {
  const Pictures& made = *Attempt(widths).made;
  const size_t widest = std::max(made.first.width, made.second.width);
  return Refusal(inputs_[0]->name + ", " + inputs_[1]->name,
                 "the pictures run past " + std::to_string(limit) +
                     " columns, to " + std::to_string(widest) +
                     ", where their masks' rows end inside a word that "
                     "cannot break; a larger {width} holds them");
}

std::optional<int> Sizer::WorksFilled() {
  if (image_.fill || inputs_[0]->is_text || inputs_[1]->is_text) {
    return std::nullopt;
  }
  ImageOptions filled = image_;
  filled.fill = true;
  Sizer sizer(program_, *inputs_[0], *inputs_[1], filled, options_);
  sizer.ChooseLead();
  return sizer.LeastWorkingWidth(1);
}

Sized Sizer::Finish(const Widths& widths, bool fit) {
  Sized sized;
  sized.made = *Attempt(widths).made;
  sized.widths[0] = widths[0];
  sized.widths[1] = widths[1];
  const PictureReport* reports[2] = {&sized.made.first, &sized.made.second};
  for (int k = 0; k < 2; ++k) {
    const double off = Off(reports[k]->cells);
    if (off <= kNoteMismatch) continue;
    sized.notes.push_back(Warning(
        Rule::kMake, inputs_[0]->name + ", " + inputs_[1]->name,
        std::string("the ") + kWhich[k] + " picture differs from its mask in " +
            Percent(off) + " of its cells; " +
            (fit ? "its details are finer than the program's text: a larger "
                   "{width} keeps more of them"
                 : "{fit} sizes both masks for the program")));
  }
  return sized;
}

Result<Sized> Sizer::Default() {
  const int width = image_.width > 0 ? image_.width : kFitColumns;
  const bool drawn[2] = {inputs_[0]->is_text && image_.width == 0,
                         inputs_[1]->is_text && image_.width == 0};
  Widths widths = {0, 0};
  if (drawn[0] != drawn[1]) {
    // A text mask as drawn, and an image sized to hold as much ink.
    const int fixed = drawn[0] ? 0 : 1;
    lead_ = fixed;
    widths[1 - fixed] = WidthMatching(1 - fixed, InkOf(fixed, 0), width);
  } else if (!drawn[0]) {
    ChooseLead();
    widths = Pair(width);
  }
  if (std::optional<Diagnostic> error = MaskError(widths)) return *error;
  const Tried& tried = Attempt(widths);
  if (!tried.made && !tried.ShortOfInk()) return tried.made.error();
  if (!tried.made) {
    // The suggestion sizes both: --width applies to text masks too.
    ChooseLead();
    const int widest = std::max(widths[0], widths[1]);
    return TooSmall(widths, false, LeastWorkingWidth(std::max(1, widest + 1)));
  }
  // A text mask as drawn sets its own width.
  if (drawn[0] || drawn[1]) return Finish(widths, false);
  const std::optional<Widths> within = WithinLimit(widths, width);
  if (!within) return TooWide(widths, width);
  return Finish(*within, false);
}

Result<Sized> Sizer::Fit() {
  // With no width given, the fit finds the size, up to the largest mask.
  const int limit = image_.width > 0 ? image_.width : kMaxMaskWidth;
  ChooseLead();
  // The masks that choosing the lead made already: what is wrong with an
  // image at every size shows there, at no cost that grows with the limit.
  const int probe = std::min(limit, kFitColumns);
  if (std::optional<Diagnostic> error = MaskError({probe, probe})) {
    return *error;
  }
  std::optional<int> first = LeastWorkingWidth(1);
  if (!first) {
    const Tried& at_limit = Attempt(Pair(limit));
    if (!at_limit.made && !at_limit.ShortOfInk()) return at_limit.made.error();
  }
  // The search does not depend on the limit, so the first width that works
  // is the one that --fit --width N finds for any N from it on.
  if (!first || *first > limit) return TooSmall(Pair(limit), true, first);
  // A few wider sizes, a hundredth of the width apart, while they bring
  // both pictures closer to their masks than the fit aims for.
  int best = *first;
  double best_worst = Worst(*Attempt(Pair(best)).made);
  const int step = std::max(1, *first / 100);
  for (int tries = 1, width = *first + step;
       tries <= kWiderTries && width <= limit && best_worst > kFitMismatch;
       ++tries, width += step) {
    const Result<Pictures>& made = Attempt(Pair(width)).made;
    if (made && Worst(*made) < best_worst) {
      best = width;
      best_worst = Worst(*made);
    }
  }
  const std::optional<Widths> within = WithinLimit(Pair(best), limit);
  if (!within) return TooWide(Pair(best), limit);
  return Finish(*within, true);
}

}  // namespace

Result<Sized> MakeFromInputs(const ProgramText& program, const MaskInput& first,
                             const MaskInput& second, const ImageOptions& image,
                             const MakeOptions& options) {
  return Sizer(program, first, second, image, options).Default();
}

Result<Sized> FitPictures(const ProgramText& program, const MaskInput& first,
                          const MaskInput& second, const ImageOptions& image,
                          const MakeOptions& options) {
  return Sizer(program, first, second, image, options).Fit();
}

}  // namespace pictor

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

#include "make/codes.h"
#include "program/squeeze.h"

namespace pictor {
namespace {

using Widths = std::vector<int>;

// "the first mask", "the second picture" of a pair; "frame 3's mask" of an
// animation.
std::string Named(size_t k, size_t inputs, const char* what) {
  if (inputs == 2) {
    return std::string(k == 0 ? "the first " : "the second ") + what;
  }
  return "frame " + std::to_string(k + 1) + "'s " + what;
}

// "a.png, b.png": the inputs, for a message about all of them.
std::string Names(const std::vector<const MaskInput*>& inputs) {
  std::string names;
  for (const MaskInput* input : inputs) {
    names += (names.empty() ? "" : ", ") + input->name;
  }
  return names;
}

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

// The settings that advise `width`, with {fit} or not, and every other
// option of `image` that differs from the defaults.
std::vector<Setting> AdviceOf(bool fit, const ImageOptions& image, int width) {
  std::vector<Setting> advice;
  if (fit) advice.push_back({OptionId::kFit, ""});
  for (Setting& setting : ImageSettings(image)) {
    advice.push_back(std::move(setting));
  }
  advice.push_back({OptionId::kWidth, std::to_string(width)});
  return advice;
}

// "{fit} {width 101} works": `advice` as a message says it.
std::string Works(const std::vector<Setting>& advice) {
  std::string words;
  for (const Setting& setting : advice) words += Slot(setting) + " ";
  return words + "works";
}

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

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

// The characters of the leading comment that every size keeps for its
// words: sizes are found with that many stars in their place, so that no
// name changes them, and a name that long or shorter always has room.
constexpr size_t kCommentRoom = 16;

// `options` with the comment's words held by stars.
MakeOptions Reserved(const MakeOptions& options) {
  MakeOptions reserved = options;
  reserved.comment.assign(kCommentRoom, '*');
  return reserved;
}

// `words` in the room that the sizes kept for them, stars filling the
// rest; only stars where they are longer.
std::string InRoom(const std::string& words) {
  if (words.size() > kCommentRoom) return std::string(kCommentRoom, '*');
  const size_t pad = kCommentRoom - words.size();
  return std::string(pad / 2, '*') + words + std::string(pad - pad / 2, '*');
}

class Sizer {
 public:
  Sizer(const ProgramText& program, const ProgramChoice& choice,
        std::vector<const MaskInput*> inputs, const ImageOptions& image,
        const MakeOptions& options)
      : program_(program),
        choice_(choice),
        options_(options),
        sizing_(Reserved(options)),
        maker_(program, choice, sizing_),
        inputs_(std::move(inputs)),
        image_(image),
        floor_(TextFloor(program, sizing_)),
        masks_(inputs_.size()) {}

  Result<Sized> Default();
  Result<Sized> Fit();

 private:
  // The mask of input `k` at `width` columns (0: a text mask as drawn).
  Result<Mask>& MaskOf(size_t k, int width) {
    auto found = masks_[k].find(width);
    if (found != masks_[k].end()) return found->second;
    ImageOptions sized = image_;
    sized.width = width;
    return masks_[k].emplace(width, MaskAt(*inputs_[k], sized)).first->second;
  }
  long InkOf(size_t k, int width) {
    Result<Mask>& mask = MaskOf(k, width);
    return mask ? mask->InkCells() : 0;
  }

  int WidthMatching(size_t k, long ink, int most);
  Widths Pair(int lead_width);
  Widths Settled(int lead_width);
  Widths Eased(const Widths& widths, size_t k);
  std::optional<Diagnostic> MaskError(const Widths& widths);
  bool MayHold(const Widths& widths);
  int FirstThatMayHold(int from);
  // Pictures made at a set of widths, or why not, with the shortfall of
  // a refusal for want of room.
  struct Tried {
    Result<Frames> made;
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
  // The pictures at `widths`, their comment's words in place, with the
  // warnings of those far from their masks.
  Result<Sized> Finish(const Widths& widths, bool fit, int limit);

  // What `--width width` makes without --fit, every input sized: the
  // widths of its pictures, or nothing when it refuses.
  std::optional<Widths> DefaultWithin(int width);
  // What `--fit --width limit` makes, as Fit does; `widest` is set to the
  // widest line of the pictures it chose before holding them to the limit.
  std::optional<Widths> FitWithin(int limit, int& widest);
  // The least `--width` from `from` on at which the make asked for, with
  // {fit} or not and every other option as given, makes pictures: found by
  // making them, so that advice holds when followed.
  std::optional<int> VerifiedWidth(bool fit, int from);
  // The least lead width that may hold the program and makes pictures.
  std::optional<int> FirstWorking();
  // `widths`, or when their pictures run past `limit` columns (where no
  // token may break at a mask's edge, a line runs on), the pair of the
  // widest lead width below that keeps them within it; nothing when none
  // of a few narrower ones does.
  std::optional<Widths> WithinLimit(const Widths& widths, int limit);
  // The refusal of pictures `widest` columns wide at `limit`.
  Diagnostic TooWide(size_t widest, int limit, bool fit);

  // The least `--width` that works with --fill, with {fit} or not, where
  // it was not given and every input is an image: line art that no width
  // holds may be held filled.
  std::optional<int> WorksFilled(bool fit);

  size_t Count() const { return inputs_.size(); }

  const ProgramText& program_;
  const ProgramChoice& choice_;
  const MakeOptions& options_;
  const MakeOptions sizing_;  // options_ with the comment's room held
  PictureMaker maker_;
  std::vector<const MaskInput*> inputs_;
  const ImageOptions& image_;
  const long floor_;
  size_t lead_ = 0;  // the input with the least ink: it takes the lead width
  std::vector<std::map<int, Result<Mask>>> masks_;
  std::map<Widths, Tried> tried_;
  std::optional<std::optional<int>> first_;  // FirstWorking, once found
};

// The least width of input `k` whose mask holds at least `ink` cells, at
// most `most`. Ink grows about as the square of the width, so the guess
// from the ink at a reference width is close, and the walk from it short.
int Sizer::WidthMatching(size_t k, long ink, int most) {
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
  Widths widths(Count());
  widths[lead_] = lead_width;
  const long ink = InkOf(lead_, lead_width);
  for (size_t k = 0; k < Count(); ++k) {
    if (k != lead_) widths[k] = WidthMatching(k, ink, lead_width);
  }
  return widths;
}

// A picture leaving more of its mask's ink blank than this share is one
// whose mask holds more than the text needs (Note [filling to the end]).
constexpr double kSpreadSlack = 0.015;
// Columns that Settled moves a mask by, at most.
constexpr int kEasingSteps = 6;

double Missing(const PictureReport& frame) {
  return static_cast<double>(frame.cells.missing) /
         static_cast<double>(std::max(1L, frame.cells.ink_cells));
}

// `widths` with the text asking less of input `k`'s mask: narrower, or
// when `k` leads, the others wider (as wide as the lead at most); `widths`
// as they are where no column is left to move.
Widths Sizer::Eased(const Widths& widths, size_t k) {
  Widths eased = widths;
  if (k != lead_) {
    eased[k] = std::max(1, eased[k] - 1);
    return eased;
  }
  for (size_t j = 0; j < Count(); ++j) {
    if (j != lead_) eased[j] = std::min(widths[lead_], eased[j] + 1);
  }
  return eased;
}

// The widths that pictures are made at for `lead_width`: Pair's; where a
// picture ends above its mask's last row, or leaves much of its ink blank,
// its mask holds more than the text needs (Note [filling to the end]), so
// it is eased a column at a time while that makes the pictures, or brings
// them closer to their masks. A function of the lead width alone, as Pair
// is.
Widths Sizer::Settled(int lead_width) {
  Widths widths = Pair(lead_width);
  const Tried* tried = &Attempt(widths);
  for (int step = 0; !tried->made && step < kEasingSteps; ++step) {
    const std::vector<size_t>& early = tried->shortfall.early;
    if (early.empty()) break;
    Widths eased = Eased(widths, early.front());
    if (eased == widths) break;
    widths = std::move(eased);
    tried = &Attempt(widths);
  }
  if (!tried->made) return Pair(lead_width);
  // A column more or less moves where line ends fall, so a step that makes
  // nothing better is passed over for the next.
  Widths candidate = widths;
  for (int step = 0; step < kEasingSteps; ++step) {
    const Frames& made = *tried->made;
    size_t k = 0;
    for (size_t j = 1; j < Count(); ++j) {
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

std::optional<Diagnostic> Sizer::MaskError(const Widths& widths) {
  for (size_t k = 0; k < Count(); ++k) {
    Result<Mask>& mask = MaskOf(k, widths[k]);
    if (!mask) return mask.error();
  }
  return std::nullopt;
}

// Whether the masks hold the program's characters and their shapes' codes
// at all: a bound from below, so that no size that holds it is skipped.
bool Sizer::MayHold(const Widths& widths) {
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
  std::vector<Mask> masks;
  for (size_t k = 0; k < Count(); ++k) masks.push_back(*MaskOf(k, widths[k]));
  Result<Frames> made = maker_.MakeAll(masks);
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

// The input with the least ink at a fixed width leads, whatever the width
// asked for, so that a set of widths depends on the lead width alone and
// a width found to work works again when asked for.
void Sizer::ChooseLead() {
  lead_ = 0;
  for (size_t k = 1; k < Count(); ++k) {
    if (InkOf(k, kFitColumns) < InkOf(lead_, kFitColumns)) lead_ = k;
  }
}

// `works`: the least width verified to work, if any.
Diagnostic Sizer::TooSmall(const Widths& tried, bool fit,
                           std::optional<int> works) {
  // The mask with the least ink is the one short of it: every picture
  // holds the same text.
  size_t k = lead_;
  for (size_t j = 0; j < Count(); ++j) {
    if (InkOf(j, tried[j]) < InkOf(k, tried[k])) k = j;
  }
  const std::string at = tried[k] == 0 ? std::string("the size it is drawn")
                                       : std::to_string(tried[k]) + " columns";
  std::string message =
      Named(k, Count(), "mask") + " holds too little ink for the program at " +
      at + " (" + std::to_string(InkOf(k, tried[k])) + " ink cells)";
  long codes = 0;
  for (size_t j = 0; j < Count(); ++j) {
    if (Result<Mask>& mask = MaskOf(j, tried[j])) codes += CodesOf(*mask);
  }
  if (Result<Mask>& mask = MaskOf(k, tried[k])) message += TooDetailed(*mask);
  if (InkOf(k, tried[k]) > floor_ && codes > InkOf(k, tried[k]) - floor_) {
    // More columns give more ink and as many more codes: the runs of ink
    // are short and the gaps between them long.
    message += "; the masks' shapes alone take about " + std::to_string(codes) +
               " codes, each a character that every picture holds";
  }
  std::vector<Setting> suggestion;
  if (works) {
    suggestion = AdviceOf(fit, image_, *works);
    message += "; " + Works(suggestion);
  } else if (std::optional<int> filled = WorksFilled(fit)) {
    ImageOptions with_fill = image_;
    with_fill.fill = true;
    suggestion = AdviceOf(fit, with_fill, *filled);
    message +=
        "; no width up to " + std::to_string(kMaxMaskWidth) +
        " holds it as drawn, but filled, as line art: " + Works(suggestion);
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
    const Result<Frames>& made = Attempt(at).made;
    if (!made) return std::nullopt;
    const int widest = static_cast<int>(Widest(*made));
    if (widest <= limit) return at;
    const int lead = at[lead_] - std::max(1, widest - limit);
    if (lead < 1) return std::nullopt;
    at = Settled(lead);
  }
  return std::nullopt;
}

Diagnostic Sizer::TooWide(size_t widest, int limit, bool fit) {
  std::string message = "the pictures run past " + std::to_string(limit) +
                        " columns, to " + std::to_string(widest) +
                        ", where their masks' rows end inside a word that "
                        "cannot break";
  std::vector<Setting> suggestion;
  if (std::optional<int> works = VerifiedWidth(fit, limit + 1)) {
    suggestion = AdviceOf(fit, image_, *works);
    message += "; " + Works(suggestion);
  } else {
    message +=
        "; no width up to " + std::to_string(kMaxMaskWidth) + " holds them";
  }
  return Refusal(Names(inputs_), message, std::move(suggestion));
}

std::optional<int> Sizer::WorksFilled(bool fit) {
  if (image_.fill ||
      std::any_of(inputs_.begin(), inputs_.end(),
                  [](const MaskInput* input) { return input->is_text; })) {
    return std::nullopt;
  }
  ImageOptions filled = image_;
  filled.fill = true;
  Sizer sizer(program_, choice_, inputs_, filled, options_);
  sizer.ChooseLead();
  return sizer.VerifiedWidth(fit, 1);
}

std::optional<Widths> Sizer::DefaultWithin(int width) {
  const Widths widths = Settled(width);
  if (MaskError(widths) || !Attempt(widths).made) return std::nullopt;
  return WithinLimit(widths, width);
}

std::optional<int> Sizer::FirstWorking() {
  if (!first_) first_ = LeastWorkingWidth(1);
  return *first_;
}

std::optional<Widths> Sizer::FitWithin(int limit, int& widest) {
  // The search does not depend on the limit, so the first width that works
  // is the one that --fit --width N finds for any N from it on.
  const std::optional<int> first = FirstWorking();
  if (!first || *first > limit) return std::nullopt;
  // A few wider sizes, a hundredth of the width apart, while they bring
  // both pictures closer to their masks than the fit aims for. Those whose
  // pictures run past the limit are passed over, so that a limit at least
  // as wide as the pictures chosen without one chooses the same.
  int best = *first;
  double best_worst = Worst(*Attempt(Settled(best)).made);
  const int step = std::max(1, *first / 100);
  for (int tries = 1, width = *first + step;
       tries <= kWiderTries && width <= limit && best_worst > kFitMismatch;
       ++tries, width += step) {
    const Result<Frames>& made = Attempt(Settled(width)).made;
    if (made && Worst(*made) < best_worst &&
        static_cast<int>(Widest(*made)) <= limit) {
      best = width;
      best_worst = Worst(*made);
    }
  }
  widest = static_cast<int>(Widest(*Attempt(Settled(best)).made));
  return WithinLimit(Settled(best), limit);
}

std::optional<int> Sizer::VerifiedWidth(bool fit, int from) {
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

Result<Sized> Sizer::Finish(const Widths& widths, bool fit, int limit) {
  Sized sized;
  sized.made = *Attempt(widths).made;
  sized.widths = widths;
  // The sizes were found with stars holding the comment's room; its words
  // take their own padding where the pictures have room for it, else the
  // room kept for them, which lays the pictures out as the stars did.
  std::vector<Mask> masks;
  for (size_t k = 0; k < Count(); ++k) masks.push_back(*MaskOf(k, widths[k]));
  PictureMaker naming(program_, choice_, options_);
  Result<Frames> named = naming.MakeAll(masks);
  if (!named && naming.shortfall().needed == 0) return named.error();
  const std::string& words =
      options_.comment.empty() ? program_.comment : options_.comment;
  if (!named || static_cast<int>(Widest(*named)) > limit) {
    MakeOptions in_room = options_;
    in_room.comment = InRoom(words);
    named = PictureMaker(program_, choice_, in_room).MakeAll(masks);
    if (words.size() > kCommentRoom) {
      sized.notes.push_back(Note(Rule::kMake, Names(inputs_),
                                 "the leading comment holds no words: \"" +
                                     words +
                                     "\" is longer "
                                     "than the " +
                                     std::to_string(kCommentRoom) +
                                     " characters that every size keeps for "
                                     "them, and the pictures have "
                                     "no room left"));
    }
  }
  if (named) sized.made = std::move(*named);
  // What --fit aims for is said of every picture it writes.
  const double aim = fit ? kFitMismatch : kNoteMismatch;
  for (size_t k = 0; k < Count(); ++k) {
    const double off = sized.made.frames[k].cells.OffInk();
    if (off <= aim) continue;
    sized.notes.push_back(Warning(
        Rule::kMake, Names(inputs_),
        Named(k, Count(), "picture") + " differs from its mask in " +
            Percent(off) + " of its ink cells" +
            (fit ? ", past the " + Percent(aim) +
                       " that {fit} aims for: its details are finer than "
                       "the program's text, and a larger {width} keeps "
                       "more of them"
                 : "; {fit} sizes both masks for the program")));
  }
  return sized;
}

Result<Sized> Sizer::Default() {
  const int width = image_.width > 0 ? image_.width : kFitColumns;
  // Text masks are drawn as they are unless a width is given.
  std::vector<bool> drawn(Count());
  for (size_t k = 0; k < Count(); ++k) {
    drawn[k] = inputs_[k]->is_text && image_.width == 0;
  }
  const auto fixed = std::find(drawn.begin(), drawn.end(), true);
  const bool any_drawn = fixed != drawn.end();
  Widths widths(Count(), 0);
  if (any_drawn) {
    // Images sized to hold as much ink as the first text mask as drawn.
    lead_ = static_cast<size_t>(fixed - drawn.begin());
    for (size_t k = 0; k < Count(); ++k) {
      if (!drawn[k]) widths[k] = WidthMatching(k, InkOf(lead_, 0), width);
    }
  } else {
    ChooseLead();
    widths = Settled(width);
  }
  if (std::optional<Diagnostic> error = MaskError(widths)) return *error;
  const Tried& tried = Attempt(widths);
  if (!tried.made && !tried.ShortOfInk()) return tried.made.error();
  if (!tried.made) {
    // The suggestion sizes both: --width applies to text masks too.
    ChooseLead();
    const int widest = *std::max_element(widths.begin(), widths.end());
    return TooSmall(widths, false, VerifiedWidth(false, widest + 1));
  }
  // A text mask as drawn sets its own width.
  if (any_drawn) return Finish(widths, false, kMaxMaskWidth);
  const std::optional<Widths> within = WithinLimit(widths, width);
  if (!within) return TooWide(Widest(*tried.made), width, false);
  return Finish(*within, false, width);
}

Result<Sized> Sizer::Fit() {
  // With no width given, the fit finds the size, up to the largest mask.
  const int limit = image_.width > 0 ? image_.width : kMaxMaskWidth;
  ChooseLead();
  // The masks that choosing the lead made already: what is wrong with an
  // image at every size shows there, at no cost that grows with the limit.
  const int probe = std::min(limit, kFitColumns);
  if (std::optional<Diagnostic> error = MaskError(Widths(Count(), probe))) {
    return *error;
  }
  std::optional<int> first = FirstWorking();
  if (!first) {
    const Tried& at_limit = Attempt(Pair(limit));
    if (!at_limit.made && !at_limit.ShortOfInk()) return at_limit.made.error();
  }
  if (!first || *first > limit) {
    return TooSmall(Pair(limit), true,
                    first ? VerifiedWidth(true, limit + 1) : std::nullopt);
  }
  int widest = 0;
  const std::optional<Widths> within = FitWithin(limit, widest);
  if (!within) return TooWide(widest, limit, true);
  return Finish(*within, true, limit);
}

}  // namespace

Result<Sized> SizeFrames(const ProgramText& program,
                         const ProgramChoice& choice,
                         std::span<const MaskInput> inputs, bool fit,
                         const ImageOptions& image,
                         const MakeOptions& options) {
  std::vector<const MaskInput*> pointers;
  for (const MaskInput& input : inputs) pointers.push_back(&input);
  Sizer sizer(program, choice, std::move(pointers), image, options);
  return fit ? sizer.Fit() : sizer.Default();
}

}  // namespace pictor

// The sizer: the entry point, which sizes the masks without the fit or
// with it, and the pictures as made at the sizes found, their comment's
// words in place. See Note [sizing] in docs/notes.md.
#include "make/fit.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "make/fit_advice.h"
#include "make/fit_masks.h"
#include "make/fit_search.h"
#include "program/squeeze.h"

namespace pictor {
namespace {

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
        const MakeOptions& options, const FitSearch::OnAttempt& tried)
      : program_(program),
        choice_(choice),
        options_(options),
        tried_(tried),
        sizing_(Reserved(options)),
        masks_(std::move(inputs), image, TextFloor(program, sizing_),
               choice.kind != ProgramKind::kPair),
        search_(program, choice, sizing_, masks_, tried) {}

  Result<Sized> Default();
  Result<Sized> Fit();
  // The least limit up to `limit` at which Fit makes pictures.
  std::optional<int> LeastFit(int limit);

 private:
  // The refusal of the masks at `tried` for want of ink; `works`: the
  // least width verified to work, if any.
  Diagnostic RefuseTooSmall(const Widths& tried, bool fit,
                            std::optional<int> works);
  // The refusal of pictures `widest` columns wide at `limit`.
  Diagnostic RefuseTooWide(size_t widest, int limit, bool fit);
  // The least `--width` that works with --fill, with {fit} or not, where
  // it was not given and every input is an image: line art that no width
  // holds may be held filled.
  std::optional<int> WorksFilled(bool fit);
  // The pictures at `widths`, their comment's words in place, with the
  // warnings of those far from their masks.
  Result<Sized> Finish(const Widths& widths, bool fit, int limit);
  // The pictures at `masks` with the comment's own words, or in the room
  // kept for them where those run past `limit`; into `sized`.
  std::optional<Diagnostic> WithComment(const std::vector<Mask>& masks,
                                        int limit, Sized& sized);

  // The pictures of the text masks as drawn at `drawn`, the images sized
  // to them up to `width` columns.
  Result<Sized> Drawn(const std::vector<bool>& drawn, int width);
  // Whether the budget holds the make: no width given, and an image.
  bool Budgeted() const;
  // The longest line of the pictures at `widths`, which were made.
  int WidestAt(const Widths& widths) {
    return static_cast<int>(Widest(*search_.Attempt(widths).made));
  }

  size_t Count() const { return masks_.Count(); }

  const ProgramText& program_;
  const ProgramChoice& choice_;
  const MakeOptions& options_;
  const FitSearch::OnAttempt& tried_;
  const MakeOptions sizing_;  // options_ with the comment's room held
  FitMasks masks_;
  FitSearch search_;
};

// `sized` with `note`, which says how its width was chosen, before its
// warnings.
Result<Sized> WithNote(Result<Sized> sized, std::optional<Diagnostic> note) {
  if (sized && note) sized->notes.insert(sized->notes.begin(), *note);
  return sized;
}

bool Sizer::Budgeted() const {
  const std::vector<const MaskInput*>& inputs = masks_.Inputs();
  return masks_.Image().width == 0 &&
         std::any_of(inputs.begin(), inputs.end(),
                     [](const MaskInput* input) { return !input->is_text; });
}

Diagnostic Sizer::RefuseTooSmall(const Widths& tried, bool fit,
                                 std::optional<int> works) {
  const std::optional<int> filled = works ? std::nullopt : WorksFilled(fit);
  return TooSmall(masks_, tried, fit, works, filled);
}

Diagnostic Sizer::RefuseTooWide(size_t widest, int limit, bool fit) {
  return TooWide(masks_, widest, limit, fit,
                 search_.VerifiedWidth(fit, limit + 1));
}

std::optional<int> Sizer::WorksFilled(bool fit) {
  const ImageOptions& image = masks_.Image();
  const std::vector<const MaskInput*>& inputs = masks_.Inputs();
  if (image.fill ||
      std::any_of(inputs.begin(), inputs.end(),
                  [](const MaskInput* input) { return input->is_text; })) {
    return std::nullopt;
  }
  ImageOptions filled = image;
  filled.fill = true;
  Sizer sizer(program_, choice_, inputs, filled, options_, tried_);
  sizer.masks_.ChooseLead();
  return sizer.search_.VerifiedWidth(fit, 1);
}

// The sizes were found with stars holding the comment's room; its words
// take their own padding where the pictures have room for it, else the
// room kept for them, which lays the pictures out as the stars did.
std::optional<Diagnostic> Sizer::WithComment(const std::vector<Mask>& masks,
                                             int limit, Sized& sized) {
  PictureMaker naming(program_, choice_, options_);
  Result<Frames> named = naming.MakeAll(masks, masks_.OriginOf());
  if (!named && naming.shortfall().needed == 0) return named.error();
  const std::string& words =
      options_.comment.empty() ? program_.comment : options_.comment;
  if (!named || static_cast<int>(Widest(*named)) > limit) {
    MakeOptions in_room = options_;
    in_room.comment = InRoom(words);
    named = PictureMaker(program_, choice_, in_room)
                .MakeAll(masks, masks_.OriginOf());
    if (words.size() > kCommentRoom) {
      sized.notes.push_back(Raise<MessageId::kCommentHoldsNoWords>(
          {Names(masks_.Inputs())}, Arg<"words">(words),
          Arg<"room">(kCommentRoom)));
    }
  }
  if (named) sized.made = std::move(*named);
  return std::nullopt;
}

Result<Sized> Sizer::Finish(const Widths& widths, bool fit, int limit) {
  Sized sized;
  sized.made = *search_.Attempt(widths).made;
  sized.widths = widths;
  if (std::optional<Diagnostic> error =
          WithComment(masks_.MasksAt(widths), limit, sized)) {
    return *error;
  }
  if (const std::string sizes = masks_.SizesApart(); !sizes.empty()) {
    sized.notes.push_back(Raise<MessageId::kFramesSizedAlone>(
        {Names(masks_.Inputs())}, Arg<"sizes">(sizes)));
  }
  // What --fit aims for is said of every picture it writes.
  const double aim = fit ? kFitMismatch : kNoteMismatch;
  for (size_t k = 0; k < Count(); ++k) {
    // Frames of one scale leave blank what the least of them cannot
    // fill (Note [frames]); the rest is said.
    const double off = sized.made.frames[k].cells.OffInk();
    if (off - masks_.Unfillable(k, widths) <= aim) continue;
    const Location at{Names(masks_.Inputs())};
    const auto picture = Arg<"picture">(Named(k, Count(), "picture"));
    sized.notes.push_back(fit ? Raise<MessageId::kPictureOffFit>(
                                    at, picture, Arg<"off">(Percent(off)),
                                    Arg<"aim">(Percent(aim)))
                              : Raise<MessageId::kPictureOffMask>(
                                    at, picture, Arg<"off">(Percent(off))));
  }
  return sized;
}

// Text masks are drawn as they are unless a width is given; images are
// sized to hold as much ink as the first of them as drawn, up to the
// default width, or where that does not hold, up to the budget.
Result<Sized> Sizer::Drawn(const std::vector<bool>& drawn, int width) {
  const auto fixed = std::find(drawn.begin(), drawn.end(), true);
  masks_.SetLead(static_cast<size_t>(fixed - drawn.begin()));
  const long ink = masks_.InkOf(masks_.Lead(), 0);
  const auto sized = [&](int most) {
    Widths widths(Count(), 0);
    for (size_t k = 0; k < Count(); ++k) {
      if (!drawn[k]) widths[k] = masks_.WidthMatching(k, ink, most);
    }
    return widths;
  };
  Widths widths = sized(width);
  if (std::optional<Diagnostic> error = masks_.MaskError(widths)) return *error;
  const FitSearch::Tried* tried = &search_.Attempt(widths);
  const bool capped = std::any_of(widths.begin(), widths.end(),
                                  [width](int w) { return w == width; });
  std::optional<Diagnostic> wider;
  // Held at the width and refused for want of ink: the least cap within
  // the budget at which the images, as wide as they hold the text mask's
  // ink or as the cap, make the pictures.
  for (int most = width + 1; !tried->made && tried->ShortOfInk() &&
                             Budgeted() && capped && most <= kBudgetColumns;
       ++most) {
    const Widths at = sized(most);
    if (at == sized(most - 1)) break;  // the images hold the ink within it
    if (masks_.MaskError(at) || !search_.Attempt(at).made) continue;
    widths = at;
    tried = &search_.Attempt(widths);
    wider = Raise<MessageId::kDrawnWider>(
        {Names(masks_.Inputs())},
        Arg<"width">(*std::max_element(at.begin(), at.end())),
        Arg<"default">(width));
  }
  if (!tried->made && !tried->ShortOfInk()) return tried->made.error();
  if (!tried->made) {
    // The suggestion sizes both: --width applies to text masks too.
    masks_.ChooseLead();
    const int widest = *std::max_element(widths.begin(), widths.end());
    return RefuseTooSmall(widths, false,
                          search_.VerifiedWidth(false, widest + 1));
  }
  // A text mask as drawn sets its own width.
  return WithNote(Finish(widths, false, kMaxMaskWidth), std::move(wider));
}

Result<Sized> Sizer::Default() {
  const ImageOptions& image = masks_.Image();
  const int width = image.width > 0 ? image.width : kFitColumns;
  std::vector<bool> drawn(Count());
  for (size_t k = 0; k < Count(); ++k) {
    drawn[k] = masks_.Inputs()[k]->is_text && image.width == 0;
  }
  if (std::find(drawn.begin(), drawn.end(), true) != drawn.end()) {
    return Drawn(drawn, width);
  }
  masks_.ChooseLead();
  const Widths widths = search_.Settled(width);
  if (std::optional<Diagnostic> error = masks_.MaskError(widths)) return *error;
  const FitSearch::Tried& tried = search_.Attempt(widths);
  if (!tried.made && !tried.ShortOfInk()) return tried.made.error();
  if (tried.made) {
    if (std::optional<Widths> within = search_.WithinLimit(widths, width)) {
      return Finish(*within, false, width);
    }
  }
  // Refused at the width: the least wider one that the same make holds the
  // program at, where it is made when no width was asked for and that one
  // is within the budget.
  const int widest = *std::max_element(widths.begin(), widths.end());
  const std::optional<int> works =
      search_.VerifiedWidth(false, (tried.made ? width : widest) + 1);
  // The budget holds the pictures, which may be narrower than the masks.
  const bool budgeted = Budgeted();
  const std::optional<Widths> wider =
      budgeted && works ? search_.DefaultWithin(*works) : std::nullopt;
  if (wider && WidestAt(*wider) <= kBudgetColumns) {
    return WithNote(Finish(*wider, false, *works),
                    Raise<MessageId::kDrawnWider>({Names(masks_.Inputs())},
                                                  Arg<"width">(*works),
                                                  Arg<"default">(width)));
  }
  if (tried.made) {
    return TooWide(masks_, Widest(*tried.made), width, false, works);
  }
  const std::optional<int> filled = works ? std::nullopt : WorksFilled(false);
  return TooSmall(masks_, widths, false, works, filled,
                  budgeted ? kBudgetColumns : 0);
}

Result<Sized> Sizer::Fit() {
  // With no width given, the fit finds the size, up to the largest mask;
  // of images, pictures wider than the budget are then fitted within it.
  const ImageOptions& image = masks_.Image();
  int limit = image.width > 0 ? image.width : kMaxMaskWidth;
  masks_.ChooseLead();
  // The masks that choosing the lead made already: what is wrong with an
  // image at every size shows there, at no cost that grows with the limit.
  const int probe = std::min(limit, kFitColumns);
  if (std::optional<Diagnostic> error =
          masks_.MaskError(Widths(Count(), probe))) {
    return *error;
  }
  std::optional<int> first = search_.FirstWorking();
  if (!first) {
    const FitSearch::Tried& at_limit = search_.Attempt(masks_.Pair(limit));
    if (!at_limit.made && !at_limit.ShortOfInk()) return at_limit.made.error();
  }
  if (!first || *first > limit) {
    return RefuseTooSmall(
        masks_.Pair(limit), true,
        first ? search_.VerifiedWidth(true, limit + 1) : std::nullopt);
  }
  int widest = 0;
  std::optional<Widths> within = search_.FitWithin(limit, widest);
  if (Budgeted() && (!within || WidestAt(*within) > kBudgetColumns)) {
    limit = kBudgetColumns;
    if (*first > limit) {
      return RefuseTooSmall(masks_.Pair(limit), true,
                            search_.VerifiedWidth(true, limit + 1));
    }
    within = search_.FitWithin(limit, widest);
  }
  if (!within) return RefuseTooWide(widest, limit, true);
  const int lead = (*within)[masks_.Lead()];
  const Location at{Names(masks_.Inputs())};
  return WithNote(Finish(*within, true, limit),
                  lead > *first
                      ? Raise<MessageId::kFitCloser>(at, Arg<"width">(lead),
                                                     Arg<"least">(*first))
                      : Raise<MessageId::kFitLeast>(at, Arg<"width">(lead)));
}

std::optional<int> Sizer::LeastFit(int limit) {
  masks_.ChooseLead();
  const int probe = std::min(limit, kFitColumns);
  if (masks_.MaskError(Widths(Count(), probe))) return std::nullopt;
  // A bound from the masks alone, before any picture is made: none past
  // the limit is worth a search.
  if (masks_.FirstThatMayHold(1) > limit) return std::nullopt;
  // Nor is one whose least lead width that works is past it.
  if (!search_.LeastWorkingWidth(1, limit)) return std::nullopt;
  const std::optional<int> least = search_.VerifiedWidth(true, 1);
  if (!least || *least > limit) return std::nullopt;
  return least;
}

}  // namespace

Result<Sized> SizeFrames(
    const ProgramText& program, const ProgramChoice& choice,
    std::span<const MaskInput> inputs, bool fit, const ImageOptions& image,
    const MakeOptions& options,
    const std::function<void(const std::vector<int>&)>& tried) {
  std::vector<const MaskInput*> pointers;
  for (const MaskInput& input : inputs) pointers.push_back(&input);
  Sizer sizer(program, choice, std::move(pointers), image, options, tried);
  return fit ? sizer.Fit() : sizer.Default();
}

std::optional<int> LeastFitWidth(const ProgramText& program,
                                 const ProgramChoice& choice,
                                 std::span<const MaskInput> inputs,
                                 const ImageOptions& image,
                                 const MakeOptions& options, int limit) {
  std::vector<const MaskInput*> pointers;
  for (const MaskInput& input : inputs) pointers.push_back(&input);
  const FitSearch::OnAttempt untold;
  Sizer sizer(program, choice, std::move(pointers), image, options, untold);
  return sizer.LeastFit(limit);
}

}  // namespace pictor

// The sizer's search: pictures made at sets of widths, each set once, and
// the least lead widths at which they are made.
#ifndef PICTOR_CORE_MAKE_FIT_SEARCH_H_
#define PICTOR_CORE_MAKE_FIT_SEARCH_H_

#include <functional>
#include <map>
#include <optional>

#include "make/fit_masks.h"
#include "make/generator.h"
#include "pictor/program.h"

namespace pictor {

/// How far the pictures of `made` are from their masks: the most that one
/// of them differs, as a share of its mask's ink.
double Worst(const Frames& made);

/// The longest line of the pictures of `made`.
size_t Widest(const Frames& made);

/// Pictures of one program made at the widths of `masks`, each set of
/// widths once, and the searches over lead widths that find those at which
/// pictures are made (Note [sizing]).
class FitSearch {
 public:
  /// Told of each set of widths before pictures are first made at it.
  using OnAttempt = std::function<void(const Widths&)>;

  /// `program`, `choice` and `masks` must outlive the search; `options`
  /// are those that sizes are found with.
  FitSearch(const ProgramText& program, const ProgramChoice& choice,
            const MakeOptions& options, FitMasks& masks,
            OnAttempt on_attempt = {});

  /// Pictures made at a set of widths, or why not, with the shortfall of a
  /// refusal for want of room.
  struct Tried {
    Result<Frames> made;
    PictureMaker::Shortfall shortfall;
    /// Refused for want of room, which more ink mends, rather than for a
    /// text or option that no size mends.
    bool ShortOfInk() const { return !made && shortfall.needed > 0; }
  };
  const Tried& Attempt(const Widths& widths);

  /// The widths that pictures are made at for `lead_width`: the pair's,
  /// eased where a mask holds more than the text needs (Note [filling to
  /// the end]). A function of the lead width alone, as the pair is.
  Widths Settled(int lead_width);

  /// The least lead width from `from` on that makes the pictures; with
  /// `most`, nothing where the search passes it, `most` itself tried last.
  std::optional<int> LeastWorkingWidth(int from, std::optional<int> most = {});
  /// The least lead width that may hold the program and makes pictures,
  /// found once.
  std::optional<int> FirstWorking();

  /// `widths`, or when their pictures run past `limit` columns (where no
  /// token may break at a mask's edge, a line runs on), the pair of the
  /// widest lead width below that keeps them within it; nothing when none
  /// of a few narrower ones does.
  std::optional<Widths> WithinLimit(const Widths& widths, int limit);
  /// What `--width width` makes without --fit, every input sized: the
  /// widths of its pictures, or nothing when it refuses.
  std::optional<Widths> DefaultWithin(int width);
  /// What `--fit --width limit` makes; `widest` is set to the widest line
  /// of the pictures it chose before holding them to the limit.
  std::optional<Widths> FitWithin(int limit, int& widest);
  /// How far the pictures of `made`, made at `widths`, are from their
  /// masks beyond what they cannot fill (FitMasks::Unfillable): the most
  /// of them.
  double Off(const Frames& made, const Widths& widths);
  /// The least `--width` from `from` on at which the make asked for, with
  /// {fit} or not and every other option as given, makes pictures: found by
  /// making them, so that advice holds when followed.
  std::optional<int> VerifiedWidth(bool fit, int from);

 private:
  Widths Eased(const Widths& widths, size_t k);
  int LeastBetween(int low, int works);

  PictureMaker maker_;
  FitMasks& masks_;
  std::map<Widths, Tried> tried_;
  std::optional<std::optional<int>> first_;  // FirstWorking, once found
  OnAttempt on_attempt_;
};

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_SEARCH_H_

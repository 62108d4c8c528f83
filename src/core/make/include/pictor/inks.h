// The candidate inks of a make's images, each drawn small, with what it
// keeps of its image and the least width at which a make with it holds.
#ifndef PICTOR_INKS_H_
#define PICTOR_INKS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pictor/diagnostic.h"
#include "pictor/make.h"
#include "pictor/settings.h"

namespace pictor {

/// The widest make that the widths of the candidates are searched up to
/// when no width is given: make's own budget.
inline constexpr int kInksBudget = kBudgetColumns;

/// The most candidates of an image that are sized: the best by score, as
/// sizing each takes a fit's search. The rest are drawn and scored, not
/// sized.
inline constexpr size_t kInksSized = 8;

/// One candidate ink of an image.
struct CandidateInk {
  InkRecipe recipe;
  /// Its mask at the columns asked for, rows by the settings' aspect: '#'
  /// ink, ' ' ground, a line a row, every row as wide as the mask.
  std::string mask;
  double edges_kept = 0;  ///< share of the image's strong edges it keeps
  bool chosen = false;    ///< the ink that make chooses
  bool sized = false;     ///< among the kInksSized best, which are sized
  /// The least `--width` up to the budget at which a make with this ink
  /// and `--fit` holds the program; nothing where none does, or unsized.
  std::optional<int> width;
  /// The settings of that make (at the budget where none holds), for the
  /// command that makes it.
  Settings settings;
};

/// The candidates of one image, the best first (Note [ink choice]).
struct ImageInks {
  std::string name;
  std::vector<CandidateInk> candidates;
};

/// What `pictor inks` shows: the candidates of each image, or why none.
struct InksOutcome {
  Diagnostics diagnostics;        ///< the inputs' warnings, or the error
  std::vector<ImageInks> images;  ///< one per image, in their order
  int budget = 0;  ///< the widest make searched: `--width`, else kInksBudget
};

/// The candidate inks of each image of `request` (one image or two; one
/// is made a pair with itself), as make's ink choice scores them, with
/// each image's ink of `settings.image`, when given, keeping those of that
/// ink alone; the one that make with these settings chooses is marked.
/// Each candidate's make is of the pair with that ink for its image and
/// the ink that make chooses for the other, as `--ink` is given
/// (InkSettings); of one image, with that ink for both. Masks are drawn
/// `columns` wide. A text mask is refused: it has no ink to choose.
InksOutcome ListInks(MakeRequest request, int columns);

/// The settings of the make with `recipe`'s threshold, edges and filling,
/// fitted up to `width` columns, each image taking its ink of `inks` (as
/// the ink option lists them; empty: `recipe`'s ink for every image):
/// `given` with the ink options replaced.
Settings InkSettings(const Settings& given, const InkRecipe& recipe, int width,
                     std::span<const Ink> inks = {});

}  // namespace pictor

#endif  // PICTOR_INKS_H_

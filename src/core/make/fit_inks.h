// The advice of a refusal within the budget: a make of the same images
// with another ink, or fitted, that holds the program within it.
#ifndef PICTOR_CORE_MAKE_FIT_INKS_H_
#define PICTOR_CORE_MAKE_FIT_INKS_H_

#include <optional>

#include "pictor/diagnostic.h"
#include "pictor/make.h"

namespace pictor {

/// Where `refusal` refused `request`, a pair of images with no width
/// given, for want of room within kBudgetColumns: a note naming the
/// fitted make with the candidate inks that `pictor inks` sizes (one
/// image's candidate, the other's ink as make chose it) that the sizer
/// made within them at the least width, with its settings as the
/// suggestion. Nothing where none is, or for another refusal. Costs a
/// fit's search for each candidate sized, so it is for refusals alone.
std::optional<Diagnostic> InkWithinBudget(const MakeRequest& request,
                                          const Diagnostic& refusal);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_INKS_H_

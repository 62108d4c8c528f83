// The sizer's words: its refusals for want of room, and the options that
// each advises.
#ifndef PICTOR_CORE_MAKE_FIT_ADVICE_H_
#define PICTOR_CORE_MAKE_FIT_ADVICE_H_

#include <optional>
#include <string>
#include <vector>

#include "make/fit_masks.h"
#include "pictor/diagnostic.h"

namespace pictor {

/// "the first mask", "the second picture" of a pair; "frame 3's mask" of
/// an animation: input `k` of `inputs`.
std::string Named(size_t k, size_t inputs, const char* what);

/// "a.png, b.png": the inputs, for a message about all of them.
std::string Names(const std::vector<const MaskInput*>& inputs);

/// "12.5%".
std::string Percent(double fraction);

/// The refusal of the masks at `tried`, too small for the program: it
/// names the mask short of ink, and advises `works`, the least width
/// verified to work, with {fit} or not and every other option of the
/// masks' as given; where there is none, `filled`, the least that works
/// with --fill, or an image with more ink. `budget`, when not 0, is the
/// widest that was looked at for the make as asked, `works` being wider.
Diagnostic TooSmall(FitMasks& masks, const Widths& tried, bool fit,
                    std::optional<int> works, std::optional<int> filled,
                    int budget = 0);

/// The refusal of pictures `widest` columns wide at `limit`, advising
/// `works`, the least width verified to work, where there is one.
Diagnostic TooWide(const FitMasks& masks, size_t widest, int limit, bool fit,
                   std::optional<int> works);

/// True when `refusal` is one of the sizer's for want of room, which a
/// wider size or another ink mends.
bool RefusedForRoom(const Diagnostic& refusal);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_ADVICE_H_

// The pictures of a make whose chosen ink holds at no width allowed, made
// with another of the ink choice's candidates where one holds.
#ifndef PICTOR_CORE_MAKE_OTHER_INKS_H_
#define PICTOR_CORE_MAKE_OTHER_INKS_H_

#include <functional>
#include <span>
#include <vector>

#include "image/mask_input.h"
#include "make/fit.h"
#include "pictor/settings.h"

namespace pictor {

/// Where SizeFrames refused `inputs` (a pair) for want of room and some
/// image's ink was left to pictor: each such image's other candidates in
/// the choice's order, the best few, each alone and then both together,
/// until SizeFrames holds with one; its inks are then the inputs' chosen
/// ones and `notes` say, for each image whose ink changed, the ink taken
/// and the one that held nowhere. Nothing where no candidate holds, the
/// inputs as they were. See Note [reading at the size drawn].
std::optional<Sized> SizeWithOtherInks(
    const ProgramText& program, const ProgramChoice& choice,
    std::span<MaskInput> inputs, const Settings& settings,
    const MakeOptions& texts, Diagnostics& notes,
    const std::function<void(const std::vector<int>&)>& tried = {});

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_OTHER_INKS_H_

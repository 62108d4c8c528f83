// The choice of ink for the images of a make: each image's, the pair's
// that tells two apart, and the animation's that every frame takes. See
// Note [ink choice] in docs/notes.md.
#ifndef PICTOR_CORE_IMAGE_CHOOSE_H_
#define PICTOR_CORE_IMAGE_CHOOSE_H_

#include <optional>
#include <span>

#include "image/mask_input.h"
#include "pictor/diagnostic.h"
#include "pictor/settings.h"

namespace pictor {

/// Whether `input` is an image that was read and prepared: the inputs
/// whose ink can be chosen and whose structure a mask keeps.
bool IsImage(const MaskInput& input);

/// The notes for each image of `inputs` whose mask `options`' edges or
/// filling, asked for, leave as it was (with the ink chosen for it).
Diagnostics IdleOptionNotes(std::span<const MaskInput> inputs,
                            const ImageOptions& options);

/// The warnings for each image of `inputs` whose ink loses most of it.
Diagnostics InkWarnings(std::span<const MaskInput> inputs,
                        const ImageOptions& options);

/// The ink option's value that tells two images apart whose masks with
/// `options` are alike while the images are not: one ink for both, tried
/// in the table's order, else one for each ("colour,dark"); empty where
/// the images do not differ or no ink tells them apart.
std::string InkThatTellsApart(std::span<const MaskInput, 2> inputs,
                              const ImageOptions& options);

/// The warning for two images whose masks are nearly the same while the
/// images are not, naming the ink that tells them apart where one does;
/// nothing otherwise.
std::optional<Diagnostic> AlikeWarning(std::span<const MaskInput, 2> inputs,
                                       const ImageOptions& options);

/// Chooses the ink of each image of `inputs` where `settings` leave it
/// open, at kDefaultColumns whatever the width: for a pair, inks that tell
/// the two apart; for an animation, the first image's ink for all. The
/// notes say what was chosen and why, each named first or second when
/// `name_them`.
Diagnostics ChooseInks(std::span<MaskInput> inputs, const Settings& settings,
                       bool name_them);

/// The share of `input`'s strong edges that its mask at `width` keeps;
/// nothing for a text mask.
std::optional<double> EdgesKept(const MaskInput& input,
                                const ImageOptions& options, int width);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_CHOOSE_H_

// The inputs' masks at each width the sizer looks at, and the widths that
// pair them for equal ink.
#ifndef PICTOR_CORE_MAKE_FIT_MASKS_H_
#define PICTOR_CORE_MAKE_FIT_MASKS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "image/mask.h"
#include "image/mask_input.h"
#include "make/generator.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// The width of each input's mask, in the order of the inputs; 0 for a text
/// mask as drawn.
using Widths = std::vector<int>;

/// Whether `inputs` are images of one size in pixels, each read and
/// prepared: the frames of an animation that share one scale and origin.
bool SameSizeImages(const std::vector<const MaskInput*>& inputs);

/// The masks of a make's inputs, each made once at each width asked for,
/// and the widths at which they hold about the same ink: the input with
/// the least ink at a fixed width leads, and each other takes the width
/// at which it holds as much as the lead (Note [sizing]). The frames of an
/// animation of images of one size take one width, the lead's, and one
/// origin instead (Note [frames]).
class FitMasks {
 public:
  /// `inputs` and `image` must outlive the masks; `floor` is the characters
  /// that every picture holds whatever its shapes; `animation`: the inputs
  /// are an animation's frames, which share a scale where SameSizeImages.
  FitMasks(std::vector<const MaskInput*> inputs, const ImageOptions& image,
           long floor, bool animation = false);

  /// Where the inputs are an animation's frames, two or more of them
  /// images of different sizes: those sizes, "64x80 and 60x80", which the
  /// note that each is sized alone names; empty otherwise.
  std::string SizesApart() const;
  /// Whether every mask takes the lead width and one origin, the box
  /// around the ink of them all: the pictures' rows stand as the images'
  /// do, and only the rows above every mask's ink are dropped.
  bool Shared() const { return shared_; }
  /// How pictures are made of MasksAt: PictureMaker::MakeAll's origin.
  Origin OriginOf() const { return shared_ ? Origin::kShared : Origin::kEach; }

  size_t Count() const { return inputs_.size(); }
  const std::vector<const MaskInput*>& Inputs() const { return inputs_; }
  const ImageOptions& Image() const { return image_; }
  long Floor() const { return floor_; }

  /// The mask of input `k` at `width` columns (0: a text mask as drawn).
  Result<Mask>& MaskOf(size_t k, int width);
  /// Its ink cells; 0 when there is no such mask.
  long InkOf(size_t k, int width);
  /// The share of input `k`'s ink at `widths` that no picture can fill
  /// where the masks share a scale: what it holds beyond the mask with the
  /// least, since every picture holds the same text; 0 otherwise.
  double Unfillable(size_t k, const Widths& widths);
  /// The masks at `widths`, each of which must be made.
  std::vector<Mask> MasksAt(const Widths& widths);
  /// The first input's error at `widths`, if any.
  std::optional<Diagnostic> MaskError(const Widths& widths);

  /// The input that takes the lead width.
  size_t Lead() const { return lead_; }
  void SetLead(size_t k) { lead_ = k; }
  /// The input with the least ink at kFitColumns leads, whatever the width
  /// asked for, so that a set of widths depends on the lead width alone and
  /// a width found to work works again when asked for.
  void ChooseLead();

  /// The least width of input `k` whose mask holds at least `ink` cells,
  /// at most `most`.
  int WidthMatching(size_t k, long ink, int most);
  /// The widths at `lead_width`: the lead's, and each other input's that
  /// holds as much ink.
  Widths Pair(int lead_width);
  /// Whether the masks at `widths` hold the program's characters and their
  /// shapes' codes at all: a bound from below, so that no size that holds
  /// it is skipped.
  bool MayHold(const Widths& widths);
  /// The least lead width from `from` on whose pair may hold the program
  /// (kMaxMaskWidth + 1 if none).
  int FirstThatMayHold(int from);

 private:
  std::vector<const MaskInput*> inputs_;
  const ImageOptions& image_;
  const long floor_;
  const bool animation_;
  const bool shared_;
  size_t lead_ = 0;
  std::vector<std::map<int, Result<Mask>>> masks_;
};

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_FIT_MASKS_H_

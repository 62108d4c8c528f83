// Choosing the ink of an image by what it keeps of the image's structure:
// each candidate mask scored at the cell grid for the image's strong edges
// that it keeps, the tone it follows and the ground it stays off.
#ifndef PICTOR_CORE_IMAGE_INK_H_
#define PICTOR_CORE_IMAGE_INK_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/pixels.h"

namespace pictor {

/// How well a mask of an image keeps its structure, at the mask's cells.
struct Structure {
  double edges = 0;   ///< share of the image's strong edges on an ink edge
  double inner = 0;   ///< share of them inside the figure on an ink edge
  double tone = 0;    ///< how much darker the ink cells are than the rest
  double ground = 0;  ///< share of the border's cells that are ink
  double ink = 0;     ///< share of all the cells that are ink
  /// Share of the ink cells in runs of a row one or two cells long: strokes
  /// that thin read faintly among the code's own texture.
  double thin = 0;
  /// Share of the ink cells in strokes under two cells thick: in a run of
  /// a row one or two cells long, or of a column one cell long.
  double outline = 0;
  /// Edges first; tone and ground as the tie-breaks they are.
  double Score() const { return edges + 0.5 * tone - ground; }
};

/// True when half of `kept`'s ink or more lies in runs of a row one or two
/// cells long: it reads as no figure at the size drawn (Note [reading at
/// the size drawn]).
bool MostlyThin(const Structure& kept);

/// The structure that `mask` keeps of `image`; the mask must have the
/// cells that `options` give the image (its width and aspect).
Structure StructureOf(const PreparedImage& image, const ImageOptions& options,
                      const Mask& mask);

/// One way to ink an image: an ink, filled or not, with its strong inner
/// edges kept as blank lines or not, at a threshold of its own or the one
/// the ink takes, the mask it gives at the size scored, and what that
/// keeps.
struct InkCandidate : InkRecipe {
  Mask mask;
  Structure kept;
};

/// The ink chosen for an image (kAuto: leave it to the plain one) and
/// another candidate for the one line that explains the choice: the plain
/// ink when another was chosen, else the best of the others.
struct InkChoice {
  InkCandidate chosen;
  std::optional<InkCandidate> runner_up;
  /// Every candidate scored, the best first (see ScoreInks).
  std::vector<InkCandidate> candidates;
};

/// Which candidates ScoreInks tries: all, or the plainer, without edges
/// kept and without thresholds of their own (for an animation, whose every
/// picture holds every frame's codes, so that blank lines cost it many
/// times, and whose frames each take their own threshold).
enum class Candidates { kAll, kPlainer };

/// The candidate inks of `image` (the opaque area, and dark and light
/// within it, for an image with transparency; dark and light otherwise;
/// with `candidates` all, dark and light also at the thresholds each side
/// of theirs; the figure's colour, and dark and light against their
/// surroundings, where the image has them), each filled where its figure
/// filled reads better than its thin strokes (and always, when `options`
/// fill), and with `candidates` all each again with its inner edges kept
/// unless `options` keep them already or a pixel spans two cells of a row
/// (pixel art, whose steps are shading), scored at the cells of `options`
/// (ink unset), the best first; nothing when no candidate gives a mask.
/// The strokes that a filled candidate replaced go to `unfilled` when
/// given.
std::vector<InkCandidate> ScoreInks(
    const PreparedImage& image, const ImageOptions& options,
    std::vector<InkCandidate>* unfilled = nullptr,
    Candidates candidates = Candidates::kAll);

/// The ink that reads best: tone for a photo (see LooksLikePhoto), with
/// dark as the runner-up. Otherwise the plain one (the opaque area for an image
/// with transparency, else dark) unless a candidate plainly keeps more of
/// the image (where the plain one keeps under half its edges, a quarter
/// more of them; or, for an opaque image, a border left blank that the
/// plain one inks). Where the plain ink gives no mask, the best candidate
/// that keeps a quarter of the edges and stays off the border, if any.
/// Then the figure chosen gives way to its own drawing: a candidate inside
/// it that keeps most of its cells and a tenth more of the edges (the
/// silhouette with the lines or the symbol drawn inside it).
InkChoice ChooseInk(const PreparedImage& image, const ImageOptions& options,
                    Candidates candidates = Candidates::kAll);

/// The note of `choice`, "ink = dark within the opaque area (keeps 81% of
/// its edges; the opaque area alone keeps 22%)", of an image with
/// transparency or not; said of `which` ("first", "every frame") where
/// that is not empty. `apart`: a pair's choice taken to tell the two apart,
/// its runner-up the ink it had.
/// `recipe` in a note's words, of an image with transparency or not: "dark
/// within the opaque area at threshold 120, filled, with its edges".
std::string RecipeWords(const InkRecipe& recipe, bool transparent);

Message ExplainInk(const InkChoice& choice, bool transparent,
                   std::string_view which = {}, bool apart = false);

}  // namespace pictor

#endif  // PICTOR_CORE_IMAGE_INK_H_

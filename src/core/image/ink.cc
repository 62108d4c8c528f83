// Scoring candidate inks by the structure of the image that they keep; see
// Note [ink choice] in docs/notes.md.
#include "image/ink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "image/photo.h"
#include "image/planes.h"
#include "image/resample.h"

namespace pictor {
namespace {

// Candidates closer than this in score are alike: the plainer wins.
constexpr double kAlike = 0.05;

// The plain ink (the opaque area, or dark for an opaque image) gives way
// only to a candidate that plainly reads better: one that keeps this much
// more of the edges where the plain one keeps less than half of them (for
// an image with transparency), or one that stays off a border the plain one
// inks.
constexpr double kMoreEdges = 0.25;
constexpr double kFewEdges = 0.5;
constexpr double kGroundInked = 0.5;
constexpr double kLessGround = 0.3;
// The one with more edges must ink a twentieth of the cells at least: a
// few specks of dark keep many edges, but hold the program only at a width
// far beyond the one asked for.
constexpr double kLeastInk = 0.05;

// A filled figure replaces its strokes only where they were thin: where it
// inks this many times the cells they ink (see FillsBetter).
constexpr double kFilledInk = 2;
// Runs of a row this long or shorter are thin strokes; strokes of which
// this share of the cells is thin are an outline, which gives way to the
// figure filled, and a candidate thinner still reads as no figure at all
// (see Note [reading at the size drawn]).
constexpr int kThinRun = 2;
constexpr double kOutline = 0.3;
constexpr double kMostlyThin = 0.5;

// The figure chosen gives way to a drawing inside it (see BestDrawing): one
// that keeps this share of its cells, inks this little outside it and
// keeps this much more of the edges.
constexpr double kSilhouetteKept = 0.6;
constexpr double kOutside = 0.05;
constexpr double kMoreDrawn = 0.1;
// A candidate that inks this share of the plain figure's rim draws its
// outline, as a ring of shading does (see InsteadOfARing).
constexpr double kRimKept = 0.5;

// Edges kept as blank lines cut the figure they cross, so a candidate with
// them stands only where it keeps this much more of the edges than the
// same ink without.
constexpr double kEdgesWorth = 0.12;
// Where a pixel spans this many cells of a row, its steps are the shading
// of pixel art rather than lines: kept as blank lines they cut the figure
// into stripes (a pick's head). Asked for with --edges, they are kept.
constexpr int kPixelArtColumns = 2;

std::string_view InkWords(Ink ink, bool transparent) {
  if (ink == Ink::kAuto) return {};
  return transparent ? RowOf(ink).words_within : RowOf(ink).words;
}

int Percent(double share) { return static_cast<int>(std::lround(100 * share)); }

// The candidate of `ink` alone, filled or not; nothing when it gives no
// mask.
std::optional<InkCandidate> Scored(const PreparedImage& image,
                                   const ImageOptions& options,
                                   InkCandidate candidate) {
  InkRecipe recipe = candidate;
  if (!recipe.threshold) recipe.threshold = options.threshold;
  const ImageOptions one = options.Inked(recipe);
  Result<Mask> mask = ImageToMask(image, one, "");
  if (!mask) return std::nullopt;
  *mask = AsDrawn(std::move(*mask), candidate.ink);
  candidate.kept = StructureOf(image, one, *mask);
  candidate.mask = std::move(*mask);
  return candidate;
}

// A candidate yet to be scored: `ink` at `threshold`, as drawn.
InkCandidate Recipe(Ink ink, std::optional<int> threshold = std::nullopt) {
  InkCandidate recipe;
  recipe.ink = ink;
  recipe.threshold = threshold;
  return recipe;
}

// The candidate that `proposed` makes of `image`, yet to be scored;
// nothing where it makes none. A threshold other than the ink's own is
// tried with `all` candidates alone, where the options leave it open.
std::optional<InkCandidate> Proposal(const PreparedImage& image,
                                     const ImageOptions& options, bool all,
                                     const ProposalOf& proposed) {
  const InkProposal& p = proposed.proposal;
  switch (p.when) {
    case Proposed::kNever:
      return std::nullopt;
    case Proposed::kAlways:
      break;
    case Proposed::kTransparent:
      if (!image.transparent) return std::nullopt;
      break;
    case Proposed::kWithPlane:
      if (!HasPlane(image, RowOf(proposed.ink).plane)) return std::nullopt;
      break;
  }
  if (p.at == ProposedAt::kOwn) return Recipe(proposed.ink);
  const int split =
      p.at == ProposedAt::kOtsuLow ? image.otsu_low : image.otsu_high;
  if (!all || options.threshold || split <= 0) return std::nullopt;
  return Recipe(proposed.ink, split);
}

// The share of `figure`'s cells that `drawing` keeps, where it is drawn
// within it: it inks little outside it and keeps most of its cells, so
// that the figure's silhouette stays; nothing otherwise.
std::optional<double> SilhouetteKept(const InkCandidate& drawing,
                                     const InkCandidate& figure) {
  long inside = 0, outside = 0, figure_cells = 0;
  const Mask& a = drawing.mask;
  const Mask& b = figure.mask;
  for (int r = 0; r < std::max(a.Height(), b.Height()); ++r) {
    for (int c = 0; c < std::max(a.Width(), b.Width()); ++c) {
      figure_cells += b.Ink(r, c);
      if (!a.Ink(r, c)) continue;
      ++(b.Ink(r, c) ? inside : outside);
    }
  }
  if (figure_cells == 0 || inside == 0 ||
      inside < kSilhouetteKept * static_cast<double>(figure_cells) ||
      outside > kOutside * static_cast<double>(inside + outside)) {
    return std::nullopt;
  }
  return static_cast<double>(inside) / static_cast<double>(figure_cells);
}

// The candidate of `scored` that draws `figure` best: of those drawn
// within it that keep a tenth more of its edges, or of the lines inside it
// and no fewer edges, the one that keeps the most of both and of the
// silhouette; among those alike, the plainer (no edges, no threshold of its
// own), which draws the image's own parts rather than lines between them.
// `figure` itself where none does; of those without edges kept alone,
// unless `with_edges`.
std::vector<InkCandidate>::const_iterator BestDrawing(
    const std::vector<InkCandidate>& scored,
    std::vector<InkCandidate>::const_iterator figure, bool with_edges = true) {
  auto best = figure;
  double best_rank = 0;
  const auto plainness = [](const InkCandidate& c) {
    return (c.edges ? 1 : 0) + (c.threshold ? 1 : 0);
  };
  for (auto it = scored.begin(); it != scored.end(); ++it) {
    const Structure& a = it->kept;
    const Structure& f = figure->kept;
    // More of the edges, or more of the lines inside for no fewer edges.
    const bool drawn =
        a.edges >= f.edges + kMoreDrawn ||
        (a.inner >= f.inner + kMoreDrawn && a.edges >= f.edges - kAlike);
    if (!drawn || a.ground > f.ground || (it->edges && !with_edges) ||
        MostlyThin(it->kept)) {
      continue;
    }
    const std::optional<double> silhouette = SilhouetteKept(*it, *figure);
    if (!silhouette) continue;
    const double rank = a.edges + a.inner + *silhouette;
    const bool plainer = plainness(*it) < plainness(*best);
    if (best == figure || rank > best_rank + kAlike ||
        (plainer && rank > best_rank - kAlike)) {
      best = it;
      best_rank = rank;
    }
  }
  return best;
}

// The share of `figure`'s rim, its ink cells beside a blank one, that
// `mask` inks.
double RimKept(const Mask& mask, const Mask& figure) {
  long rim = 0, kept = 0;
  for (int r = 0; r < figure.Height(); ++r) {
    for (int c = 0; c < figure.Width(); ++c) {
      if (!figure.Ink(r, c)) continue;
      if (figure.Ink(r - 1, c) && figure.Ink(r + 1, c) &&
          figure.Ink(r, c - 1) && figure.Ink(r, c + 1)) {
        continue;
      }
      ++rim;
      kept += mask.Ink(r, c);
    }
  }
  return rim ? static_cast<double>(kept) / static_cast<double>(rim) : 0;
}

// `best`, or where it draws the plain figure's rim and leaves its inside
// blank (a ring of shading with the eyes inside it), a drawing within the
// whole figure that keeps as many edges, in areas and not in the blank
// lines of edges kept, which read fainter.
std::vector<InkCandidate>::const_iterator InsteadOfARing(
    const std::vector<InkCandidate>& scored,
    std::vector<InkCandidate>::const_iterator best,
    std::vector<InkCandidate>::const_iterator ordinary) {
  if (ordinary == scored.end() || best == ordinary || best->edges ||
      RimKept(best->mask, ordinary->mask) < kRimKept) {
    return best;
  }
  const auto drawing = BestDrawing(scored, ordinary, false);
  return drawing != ordinary && drawing->kept.edges >= best->kept.edges - kAlike
             ? drawing
             : best;
}

// A filled figure reads better than its strokes where it keeps more of the
// edges and the strokes were thin. Its tone is always the poorer, as it
// inks the paper inside the strokes, so it is weighed against them alone.
bool FillsBetter(const InkCandidate& filled, const InkCandidate& strokes) {
  if (filled.kept.ink < kFilledInk * strokes.kept.ink) return false;
  return filled.kept.edges >= strokes.kept.edges + kAlike ||
         strokes.kept.outline >= kOutline;
}

// The length of the run of ink through each cell of `mask`, along its
// rows or along its columns; 0 for a blank cell.
std::vector<int> RunLengths(const Mask& mask, int rows, int columns,
                            bool along_rows) {
  std::vector<int> length(static_cast<size_t>(rows) * columns, 0);
  const int lines = along_rows ? rows : columns;
  const int cells = along_rows ? columns : rows;
  const auto at = [&](int line, int cell) {
    return along_rows ? static_cast<size_t>(line) * columns + cell
                      : static_cast<size_t>(cell) * columns + line;
  };
  const auto ink = [&](int line, int cell) {
    return along_rows ? mask.Ink(line, cell) : mask.Ink(cell, line);
  };
  for (int line = 0; line < lines; ++line) {
    for (int cell = 0; cell < cells;) {
      if (!ink(line, cell)) {
        ++cell;
        continue;
      }
      int end = cell;
      while (end < cells && ink(line, end)) ++end;
      for (int k = cell; k < end; ++k) length[at(line, k)] = end - cell;
      cell = end;
    }
  }
  return length;
}

// How thin `mask`'s strokes are: its `thin` and `outline` shares.
void StrokesOf(const Mask& mask, int rows, int columns, long ink,
               Structure& kept) {
  if (ink == 0) return;
  const std::vector<int> across = RunLengths(mask, rows, columns, true);
  const std::vector<int> down = RunLengths(mask, rows, columns, false);
  long thin = 0, outline = 0;
  for (size_t i = 0; i < across.size(); ++i) {
    if (across[i] == 0) continue;
    thin += across[i] <= kThinRun;
    outline += across[i] <= kThinRun || down[i] <= 1;
  }
  kept.thin = static_cast<double>(thin) / static_cast<double>(ink);
  kept.outline = static_cast<double>(outline) / static_cast<double>(ink);
}

}  // namespace

bool MostlyThin(const Structure& kept) { return kept.thin >= kMostlyThin; }

Structure StructureOf(const PreparedImage& image, const ImageOptions& options,
                      const Mask& mask) {
  const int columns = ColumnsFor(image, options);
  const int rows = std::max(
      1, static_cast<int>(std::lround(static_cast<double>(image.height) *
                                      columns / image.width / options.aspect)));
  const std::vector<double> dark = Darkness(image, columns, rows);
  auto at = [&](int r, int c) {
    return dark[static_cast<size_t>(r) * columns + c];
  };
  // A cell more transparent than opaque is outside the figure; a step
  // between two cells inside it is a line of its drawing.
  const std::vector<std::uint64_t> opacity =
      image.transparent ? image.alpha.CellSums(columns, rows)
                        : std::vector<std::uint64_t>();
  const double half = 127.5 * static_cast<double>(image.width) *
                      static_cast<double>(image.height);
  auto inside = [&](int r, int c) {
    return opacity.empty() ||
           static_cast<double>(opacity[static_cast<size_t>(r) * columns + c]) >=
               half;
  };
  Structure kept;
  long strong = 0;
  long on_ink_edge = 0, inner_on_ink_edge = 0;
  double ink_dark = 0, blank_dark = 0;
  long ink = 0, blank = 0, border = 0, border_ink = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const bool here = mask.Ink(r, c);
      (here ? ink_dark : blank_dark) += at(r, c);
      ++(here ? ink : blank);
      if (r == 0 || c == 0 || r + 1 == rows || c + 1 == columns) {
        ++border;
        border_ink += here;
      }
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        if (r + dr >= rows || c + dc >= columns) continue;
        if (std::abs(at(r, c) - at(r + dr, c + dc)) < kStrongCellStep) continue;
        const bool kept_here = here != mask.Ink(r + dr, c + dc);
        ++strong;
        on_ink_edge += kept_here;
        if (inside(r, c) && inside(r + dr, c + dc)) {
          inner_on_ink_edge += kept_here;
        }
      }
    }
  }
  kept.edges = strong ? static_cast<double>(on_ink_edge) / strong : 0;
  kept.inner = strong ? static_cast<double>(inner_on_ink_edge) / strong : 0;
  if (ink > 0 && blank > 0) {
    kept.tone = (ink_dark / ink - blank_dark / blank) / 255;
  }
  kept.ground = border ? static_cast<double>(border_ink) / border : 0;
  kept.ink = static_cast<double>(ink) / static_cast<double>(ink + blank);
  StrokesOf(mask, rows, columns, ink, kept);
  return kept;
}

std::vector<InkCandidate> ScoreInks(const PreparedImage& image,
                                    const ImageOptions& options,
                                    std::vector<InkCandidate>* unfilled,
                                    Candidates candidates) {
  const bool all = candidates == Candidates::kAll;
  // Each ink at its own threshold; where the options leave the threshold
  // open, light also above the darkest class of three and dark below the
  // lightest: the figure less its darkest parts (a face less its eyes and
  // mouth), or less its highlights. In the table's order, which breaks
  // ties below.
  std::vector<InkCandidate> recipes;
  for (const ProposalOf& proposed : kProposals) {
    if (std::optional<InkCandidate> recipe =
            Proposal(image, options, all, proposed)) {
      recipes.push_back(std::move(*recipe));
    }
  }
  std::vector<InkCandidate> scored;
  const bool edges = options.edges;
  const bool pixel_art =
      ColumnsFor(image, options) >= kPixelArtColumns * image.width;
  for (InkCandidate recipe : recipes) {
    recipe.edges = edges;
    // Filling asked for is filling given: no candidate is drawn unfilled.
    std::optional<InkCandidate> strokes =
        options.fill ? std::nullopt : Scored(image, options, recipe);
    InkCandidate filled_recipe = recipe;
    filled_recipe.fill = true;
    std::optional<InkCandidate> filled = Scored(image, options, filled_recipe);
    std::optional<InkCandidate> kept = std::move(strokes);
    if (filled && (!kept || FillsBetter(*filled, *kept))) {
      if (kept && unfilled) unfilled->push_back(std::move(*kept));
      kept = std::move(filled);
    }
    if (!kept) continue;
    InkCandidate edged_recipe = recipe;
    edged_recipe.fill = kept->fill;
    edged_recipe.edges = true;
    const double kept_edges = kept->kept.edges;
    const double kept_inner = kept->kept.inner;
    scored.push_back(std::move(*kept));
    if (edges || !all || pixel_art) continue;
    std::optional<InkCandidate> edged = Scored(image, options, edged_recipe);
    if (edged && (edged->kept.edges >= kept_edges + kEdgesWorth ||
                  edged->kept.inner >= kept_inner + kEdgesWorth)) {
      scored.push_back(std::move(*edged));
    }
  }
  // Best first; among scores alike, the plainer, as listed; those mostly
  // thin after every other.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const InkCandidate& a, const InkCandidate& b) {
                     return a.kept.Score() > b.kept.Score() + kAlike;
                   });
  std::stable_partition(
      scored.begin(), scored.end(),
      [](const InkCandidate& c) { return !MostlyThin(c.kept); });
  return scored;
}

InkChoice ChooseInk(const PreparedImage& image, const ImageOptions& options,
                    Candidates candidates) {
  // Dark and light split a photo's ground as much as its subject; its grey
  // levels as tone keep both.
  if (LooksLikePhoto(image)) {
    if (std::optional<InkCandidate> tone =
            Scored(image, options, Recipe(Ink::kTone))) {
      return {*tone, Scored(image, options, Recipe(Ink::kDark)), {}};
    }
  }
  std::vector<InkCandidate> unfilled;
  const std::vector<InkCandidate> scored =
      ScoreInks(image, options, &unfilled, candidates);
  InkChoice choice;
  const Ink plain = PlainInk(image.transparent);
  const auto ordinary =
      std::find_if(scored.begin(), scored.end(), [&](const InkCandidate& c) {
        return c.ink == plain && c.edges == options.edges && !c.threshold;
      });
  auto best = scored.begin();
  if (ordinary == scored.end()) {
    // With no plain mask, a candidate that keeps nothing of the image (the
    // ground of line art as ink) is worse than the refusal that says why.
    best = std::find_if(scored.begin(), scored.end(), [](const auto& c) {
      return c.kept.edges >= kMoreEdges && c.kept.ground < kGroundInked;
    });
    if (best == scored.end()) return choice;
  } else if (best != ordinary) {
    const Structure& a = ordinary->kept;
    const Structure& b = best->kept;
    const bool more_edges = image.transparent && a.edges < kFewEdges &&
                            b.edges >= a.edges + kMoreEdges &&
                            b.ink >= kLeastInk && !MostlyThin(b);
    const bool off_the_ground =
        a.ground >= kGroundInked && b.ground <= a.ground - kLessGround;
    const bool reads_better = more_edges || off_the_ground;
    if (!reads_better) best = ordinary;
  }
  best = InsteadOfARing(scored, best, ordinary);
  // The silhouette gives way to its own drawing.
  best = BestDrawing(scored, best);
  choice.chosen = *best;
  // Beside a filled ink, its strokes; else the plain ink when another was
  // chosen; else the best other.
  for (const InkCandidate& strokes : unfilled) {
    if (best->fill && strokes.ink == best->ink) choice.runner_up = strokes;
  }
  auto other = best != ordinary ? ordinary : scored.end();
  for (auto it = scored.begin(); other == scored.end() && it != scored.end();
       ++it) {
    if (it != best) other = it;
  }
  if (!choice.runner_up && other != scored.end()) choice.runner_up = *other;
  choice.candidates = scored;
  return choice;
}

namespace {

// Why `choice` passed over its runner-up, where that keeps more of the
// edges as the note rounds them; nothing where it keeps no more.
std::optional<MessageId> PassedOver(const InkChoice& choice) {
  const InkCandidate& chosen = choice.chosen;
  const InkCandidate& other = *choice.runner_up;
  if (Percent(other.kept.edges) <= Percent(chosen.kept.edges)) {
    return std::nullopt;
  }
  if (chosen.ink == Ink::kTone) return MessageId::kPassedOverPhoto;
  const bool its_strokes =
      chosen.fill && !other.fill && other.ink == chosen.ink;
  if (its_strokes || MostlyThin(other.kept) ||
      other.kept.outline > chosen.kept.outline + kOutline) {
    return MessageId::kPassedOverThin;
  }
  if (other.kept.inner < chosen.kept.inner) return MessageId::kPassedOverInside;
  return MessageId::kPassedOverPlain;
}

}  // namespace

std::string RecipeWords(const InkRecipe& c, bool transparent) {
  return std::string(InkWords(c.ink, transparent)) +
         (c.threshold ? " at threshold " + std::to_string(*c.threshold)
                      : std::string()) +
         (c.fill ? ", filled" : "") + (c.edges ? ", with its edges" : "");
}

Message ExplainInk(const InkChoice& choice, bool transparent,
                   std::string_view which, bool apart) {
  const auto ink = Arg<"ink">(RecipeWords(choice.chosen, transparent));
  const auto kept = Arg<"kept">(Percent(choice.chosen.kept.edges));
  const auto of = Arg<"which">(which);
  // A runner-up said in the same words is the choice itself.
  const bool other_differs =
      choice.runner_up && RecipeWords(*choice.runner_up, transparent) !=
                              RecipeWords(choice.chosen, transparent);
  if (!other_differs) {
    return which.empty() ? Say<MessageId::kInkChosen>(ink, kept)
                         : Say<MessageId::kInkChosenFor>(of, ink, kept);
  }
  const auto other = Arg<"other">(RecipeWords(*choice.runner_up, transparent));
  const auto other_kept =
      Arg<"other_kept">(Percent(choice.runner_up->kept.edges));
  if (apart && !which.empty()) {
    return Say<MessageId::kInkChosenApart>(of, ink, kept, other, other_kept);
  }
  if (const std::optional<MessageId> why = PassedOver(choice)) {
    const auto reason = Arg<"why">(std::string(InfoOf(*why).text));
    return which.empty() ? Say<MessageId::kInkChosenOverWhy>(ink, kept, other,
                                                             other_kept, reason)
                         : Say<MessageId::kInkChosenForOverWhy>(
                               of, ink, kept, other, other_kept, reason);
  }
  if (which.empty()) {
    return Say<MessageId::kInkChosenOver>(ink, kept, other, other_kept);
  }
  return Say<MessageId::kInkChosenForOver>(of, ink, kept, other, other_kept);
}

}  // namespace pictor

// Scoring candidate inks by the structure of the image that they keep; see
// Note [ink choice] in docs/notes.md.
#include "make/ink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "make/photo.h"
#include "make/resample.h"

namespace pictor {
namespace {

// A step of darkness between two neighbouring cells that the eye reads as
// an edge: about a sixth of the range.
constexpr double kStrongStep = 40;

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

// A filled figure replaces its strokes only where they were thin: where it
// inks this many times the cells they ink (see FillsBetter).
constexpr double kFilledInk = 2;

// The figure chosen gives way to a drawing inside it (see DrawnWithin): one
// that keeps this share of its cells, inks this little outside it and
// keeps this much more of the edges.
constexpr double kSilhouetteKept = 0.6;
constexpr double kOutside = 0.05;
constexpr double kMoreDrawn = 0.1;

// Edges kept as blank lines cut the figure they cross, so a candidate with
// them stands only where it keeps this much more of the edges than the
// same ink without.
constexpr double kEdgesWorth = 0.12;

const char* InkWords(Ink ink, bool transparent) {
  switch (ink) {
    case Ink::kAlpha:
      return "the opaque area";
    case Ink::kDark:
      return transparent ? "dark within the opaque area" : "dark";
    case Ink::kLight:
      return transparent ? "light within the opaque area" : "light";
    case Ink::kColour:
      return transparent ? "its figure's colour within the opaque area"
                         : "its figure's colour";
    case Ink::kTone:
      return "tone, for a photo";
    default:
      return "";
  }
}

int Percent(double share) { return static_cast<int>(std::lround(100 * share)); }

// The candidate of `ink` alone, filled or not; nothing when it gives no
// mask.
std::optional<InkCandidate> Scored(const PreparedImage& image,
                                   const ImageOptions& options, Ink ink,
                                   bool fill, bool edges) {
  ImageOptions one = options;
  one.ink = ink;
  one.fill = fill;
  one.edges = edges;
  Result<Mask> mask = ImageToMask(image, one, "");
  if (!mask) return std::nullopt;
  const Structure kept = StructureOf(image, one, *mask);
  return InkCandidate{ink, fill, edges, std::move(*mask), kept};
}

// Whether `drawing` is drawn within `figure`: it inks little outside it
// and keeps most of its cells, so that the figure's silhouette stays.
bool DrawnWithin(const InkCandidate& drawing, const InkCandidate& figure) {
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
  return figure_cells > 0 && inside > 0 &&
         inside >= kSilhouetteKept * static_cast<double>(figure_cells) &&
         outside <= kOutside * static_cast<double>(inside + outside);
}

// A filled figure reads better than its strokes where it keeps more of the
// edges and the strokes were thin. Its tone is always the poorer, as it
// inks the paper inside the strokes, so it is weighed against them alone.
bool FillsBetter(const InkCandidate& filled, const InkCandidate& strokes) {
  return filled.kept.edges >= strokes.kept.edges + kAlike &&
         filled.kept.ink >= kFilledInk * strokes.kept.ink;
}

}  // namespace

std::vector<double> Darkness(const PreparedImage& image, int columns,
                             int rows) {
  const double pixels =
      static_cast<double>(image.width) * static_cast<double>(image.height);
  std::vector<double> dark(static_cast<size_t>(columns) * rows);
  if (image.transparent) {
    const std::vector<std::uint64_t> alpha =
        image.alpha.CellSums(columns, rows);
    const std::vector<std::uint64_t> weighted =
        image.weighted.CellSums(columns, rows);
    // Over white a cell is its luma times its opacity plus white for the
    // rest: its darkness is its opacity less its weighted luma.
    for (size_t i = 0; i < dark.size(); ++i) {
      dark[i] =
          (static_cast<double>(alpha[i]) - static_cast<double>(weighted[i])) /
          pixels;
    }
  } else {
    const std::vector<std::uint64_t> grey = image.grey.CellSums(columns, rows);
    for (size_t i = 0; i < dark.size(); ++i) {
      dark[i] = 255 - static_cast<double>(grey[i]) / pixels;
    }
  }
  return dark;
}

Structure StructureOf(const PreparedImage& image, const ImageOptions& options,
                      const Mask& mask) {
  const int columns =
      options.width > 0 ? options.width : std::min(80, image.width);
  const int rows = std::max(
      1, static_cast<int>(std::lround(static_cast<double>(image.height) *
                                      columns / image.width / options.aspect)));
  const std::vector<double> dark = Darkness(image, columns, rows);
  auto at = [&](int r, int c) {
    return dark[static_cast<size_t>(r) * columns + c];
  };
  Structure kept;
  long strong = 0;
  long on_ink_edge = 0;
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
        if (std::abs(at(r, c) - at(r + dr, c + dc)) < kStrongStep) continue;
        ++strong;
        on_ink_edge += here != mask.Ink(r + dr, c + dc);
      }
    }
  }
  kept.edges = strong ? static_cast<double>(on_ink_edge) / strong : 0;
  if (ink > 0 && blank > 0) {
    kept.tone = (ink_dark / ink - blank_dark / blank) / 255;
  }
  kept.ground = border ? static_cast<double>(border_ink) / border : 0;
  kept.ink = static_cast<double>(ink) / static_cast<double>(ink + blank);
  return kept;
}

std::vector<InkCandidate> ScoreInks(const PreparedImage& image,
                                    const ImageOptions& options,
                                    std::vector<InkCandidate>* unfilled) {
  std::vector<Ink> inks = {Ink::kDark, Ink::kLight};
  if (image.transparent) inks.insert(inks.begin(), Ink::kAlpha);
  if (image.colour.width() > 0) inks.push_back(Ink::kColour);
  std::vector<InkCandidate> scored;
  const bool edges = options.edges;
  for (Ink ink : inks) {
    // Filling asked for is filling given: no candidate is drawn unfilled.
    std::optional<InkCandidate> strokes =
        options.fill ? std::nullopt : Scored(image, options, ink, false, edges);
    std::optional<InkCandidate> filled =
        Scored(image, options, ink, true, edges);
    std::optional<InkCandidate> kept = std::move(strokes);
    if (filled && (!kept || FillsBetter(*filled, *kept))) {
      if (kept && unfilled) unfilled->push_back(std::move(*kept));
      kept = std::move(filled);
    }
    if (!kept) continue;
    const bool fill = kept->fill;
    const double kept_edges = kept->kept.edges;
    scored.push_back(std::move(*kept));
    if (edges) continue;
    std::optional<InkCandidate> edged = Scored(image, options, ink, fill, true);
    if (edged && edged->kept.edges >= kept_edges + kEdgesWorth) {
      scored.push_back(std::move(*edged));
    }
  }
  // Best first; among scores alike, the plainer, as listed.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const InkCandidate& a, const InkCandidate& b) {
                     return a.kept.Score() > b.kept.Score() + kAlike;
                   });
  return scored;
}

InkChoice ChooseInk(const PreparedImage& image, const ImageOptions& options) {
  // Dark and light split a photo's ground as much as its subject; its grey
  // levels as tone keep both.
  if (LooksLikePhoto(image)) {
    if (std::optional<InkCandidate> tone =
            Scored(image, options, Ink::kTone, false, false)) {
      return {*tone, Scored(image, options, Ink::kDark, false, false), {}};
    }
  }
  std::vector<InkCandidate> unfilled;
  const std::vector<InkCandidate> scored = ScoreInks(image, options, &unfilled);
  InkChoice choice;
  const Ink plain = image.transparent ? Ink::kAlpha : Ink::kDark;
  const auto ordinary =
      std::find_if(scored.begin(), scored.end(), [&](const InkCandidate& c) {
        return c.ink == plain && c.edges == options.edges;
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
                            b.edges >= a.edges + kMoreEdges;
    const bool off_the_ground =
        a.ground >= kGroundInked && b.ground <= a.ground - kLessGround;
    const bool reads_better = more_edges || off_the_ground;
    if (!reads_better) best = ordinary;
  }
  // The silhouette gives way to its own drawing: of those drawn within it,
  // the best, and among scores alike the one without edges, which draws
  // the image's own parts rather than lines between them.
  const auto figure = best;
  for (auto it = scored.begin(); it != scored.end(); ++it) {
    if (it->kept.edges < figure->kept.edges + kMoreDrawn ||
        it->kept.ground > figure->kept.ground || !DrawnWithin(*it, *figure)) {
      continue;
    }
    const double gain = it->kept.Score() - best->kept.Score();
    const bool plainer = best->edges && !it->edges;
    if (best == figure || gain > kAlike || (plainer && gain > -kAlike)) {
      best = it;
    }
  }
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

std::string ExplainInk(const InkChoice& choice, bool transparent) {
  const auto words = [&](const InkCandidate& c) {
    return std::string(InkWords(c.ink, transparent)) +
           (c.fill ? ", filled" : "") + (c.edges ? ", with its edges" : "");
  };
  std::string out = "ink = " + words(choice.chosen) + " (keeps " +
                    std::to_string(Percent(choice.chosen.kept.edges)) +
                    "% of its edges";
  if (choice.runner_up) {
    out += "; " + words(*choice.runner_up) + " keeps " +
           std::to_string(Percent(choice.runner_up->kept.edges)) + "%";
  }
  return out + ")";
}

}  // namespace pictor

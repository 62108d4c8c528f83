// Scoring candidate inks by the structure of the image that they keep.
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

const char* InkWords(Ink ink, bool transparent) {
  switch (ink) {
    case Ink::kAlpha:
      return "the opaque area";
    case Ink::kDark:
      return transparent ? "dark within the opaque area" : "dark";
    case Ink::kLight:
      return transparent ? "light within the opaque area" : "light";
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
                                   bool fill) {
  ImageOptions one = options;
  one.ink = ink;
  one.fill = fill;
  Result<Mask> mask = ImageToMask(image, one, "");
  if (!mask) return std::nullopt;
  return InkCandidate{ink, fill, StructureOf(image, one, *mask)};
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
  std::vector<InkCandidate> scored;
  for (Ink ink : inks) {
    std::optional<InkCandidate> strokes = Scored(image, options, ink, false);
    std::optional<InkCandidate> filled = Scored(image, options, ink, true);
    if (filled && (!strokes || FillsBetter(*filled, *strokes))) {
      scored.push_back(*filled);
      if (strokes && unfilled) unfilled->push_back(*strokes);
    } else if (strokes) {
      scored.push_back(*strokes);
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
            Scored(image, options, Ink::kTone, false)) {
      return {*tone, Scored(image, options, Ink::kDark, false)};
    }
  }
  std::vector<InkCandidate> unfilled;
  const std::vector<InkCandidate> scored = ScoreInks(image, options, &unfilled);
  InkChoice choice;
  const Ink plain = image.transparent ? Ink::kAlpha : Ink::kDark;
  const auto ordinary =
      std::find_if(scored.begin(), scored.end(),
                   [&](const InkCandidate& c) { return c.ink == plain; });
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
  return choice;
}

std::string ExplainInk(const InkChoice& choice, bool transparent) {
  const auto words = [&](const InkCandidate& c) {
    return std::string(InkWords(c.ink, transparent)) +
           (c.fill ? ", filled" : "");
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

// Scoring candidate inks by the structure of the image that they keep.
#include "make/ink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
// more of the edges where the plain one keeps less than half of them, or,
// for an opaque image, one that stays off a border the plain one inks.
constexpr double kMoreEdges = 0.25;
constexpr double kFewEdges = 0.5;
constexpr double kGroundInked = 0.5;
constexpr double kLessGround = 0.3;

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

namespace {

const char* InkWords(Ink ink, bool transparent) {
  switch (ink) {
    case Ink::kAlpha:
      return "the opaque area";
    case Ink::kDark:
      return transparent ? "dark within the opaque area" : "dark";
    case Ink::kLight:
      return transparent ? "light within the opaque area" : "light";
    default:
      return "";
  }
}

int Percent(double share) { return static_cast<int>(std::lround(100 * share)); }

}  // namespace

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
  return kept;
}

std::vector<std::pair<Ink, Structure>> ScoreInks(const PreparedImage& image,
                                                 const ImageOptions& options) {
  std::vector<Ink> candidates = {Ink::kDark, Ink::kLight};
  if (image.transparent) candidates.insert(candidates.begin(), Ink::kAlpha);
  std::vector<std::pair<Ink, Structure>> scored;
  for (Ink ink : candidates) {
    ImageOptions one = options;
    one.ink = ink;
    Result<Mask> mask = ImageToMask(image, one, "");
    if (mask) scored.push_back({ink, StructureOf(image, one, *mask)});
  }
  // Best first; among scores alike, the plainer, as listed.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) {
                     return a.second.Score() > b.second.Score() + kAlike;
                   });
  return scored;
}

InkChoice ChooseInk(const PreparedImage& image, const ImageOptions& options) {
  const std::vector<std::pair<Ink, Structure>> scored =
      ScoreInks(image, options);
  InkChoice choice;
  if (scored.empty()) return choice;
  const Ink plain = image.transparent ? Ink::kAlpha : Ink::kDark;
  const auto at = [&](Ink ink) {
    return std::find_if(scored.begin(), scored.end(),
                        [&](const auto& s) { return s.first == ink; });
  };
  auto best = scored.begin();
  if (const auto ordinary = at(plain);
      ordinary != scored.end() && best != ordinary) {
    const Structure& a = ordinary->second;
    const Structure& b = best->second;
    const bool reads_better =
        image.transparent
            ? a.edges < kFewEdges && b.edges >= a.edges + kMoreEdges
            : a.ground >= kGroundInked && b.ground <= a.ground - kLessGround;
    if (!reads_better) best = ordinary;
  }
  choice.ink = best->first;
  choice.kept = best->second;
  // Against the plain ink when another was chosen; else the best other.
  auto other = choice.ink != plain ? at(plain) : scored.end();
  for (auto it = scored.begin(); other == scored.end() && it != scored.end();
       ++it) {
    if (it->first != choice.ink) other = it;
  }
  if (other != scored.end()) {
    choice.runner_up = other->first;
    choice.runner_up_kept = other->second;
  }
  return choice;
}

std::string ExplainInk(const InkChoice& choice, bool transparent) {
  std::string out = std::string("ink = ") + InkWords(choice.ink, transparent) +
                    " (keeps " + std::to_string(Percent(choice.kept.edges)) +
                    "% of its edges";
  if (choice.runner_up != Ink::kAuto) {
    out += std::string("; ") + InkWords(choice.runner_up, transparent) +
           " keeps " + std::to_string(Percent(choice.runner_up_kept.edges)) +
           "%";
  }
  return out + ")";
}

}  // namespace pictor

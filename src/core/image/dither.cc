// The dither mask: a plate's grey levels diffused, its edges kept.
#include "image/dither.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/flood.h"

namespace pictor {
namespace {

// Unsharp masking: each cell pushed away from the mean of the cells one
// each way around it by this much of the difference.
constexpr double kSharpen = 1.0;
// The stretch: the opaque cells' lightest and darkest 2% are the range.
constexpr size_t kTailOf = 50;
// Error is not carried over a step of the levels this steep: an edge.
constexpr double kEdgeStep = 96;
// Patches of ink or blank smaller than this are specks.
constexpr size_t kLeastPatch = 3;

// The cells' grey levels (0 black, 255 white) and whether each is inside
// the opaque area.
struct Cells {
  int columns = 0;
  int rows = 0;
  std::vector<double> grey;
  std::vector<bool> inside;
  size_t At(int r, int c) const { return static_cast<size_t>(r) * columns + c; }
  bool In(int r, int c) const {
    return r >= 0 && r < rows && c >= 0 && c < columns && inside[At(r, c)];
  }
};

Cells GreyCells(const PreparedImage& image, int columns, int rows) {
  Cells cells{columns, rows, {}, {}};
  const size_t count = static_cast<size_t>(columns) * rows;
  const double pixels =
      static_cast<double>(image.width) * static_cast<double>(image.height);
  cells.grey.assign(count, 255);
  cells.inside.assign(count, true);
  if (!image.transparent) {
    const std::vector<std::uint64_t> grey = image.grey.CellSums(columns, rows);
    for (size_t i = 0; i < count; ++i) {
      cells.grey[i] = static_cast<double>(grey[i]) / pixels;
    }
    return cells;
  }
  const std::vector<std::uint64_t> alpha = image.alpha.CellSums(columns, rows);
  const std::vector<std::uint64_t> weighted =
      image.weighted.CellSums(columns, rows);
  for (size_t i = 0; i < count; ++i) {
    cells.inside[i] = 2 * static_cast<double>(alpha[i]) >= 255 * pixels;
    if (cells.inside[i]) {
      cells.grey[i] = std::min(255.0, 255 * static_cast<double>(weighted[i]) /
                                          static_cast<double>(alpha[i]));
    }
  }
  return cells;
}

// Each opaque cell pushed away from the mean of the opaque cells around it.
void Sharpen(Cells& cells) {
  std::vector<double> sharp = cells.grey;
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      if (!cells.In(r, c)) continue;
      double sum = 0;
      int count = 0;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (!cells.In(r + dr, c + dc)) continue;
          sum += cells.grey[cells.At(r + dr, c + dc)];
          ++count;
        }
      }
      const double here = cells.grey[cells.At(r, c)];
      sharp[cells.At(r, c)] = here + kSharpen * (here - sum / count);
    }
  }
  cells.grey = std::move(sharp);
}

// The opaque cells' levels spread between their own lightest and darkest
// few percent over the whole range.
void Stretch(Cells& cells) {
  std::vector<double> sorted;
  for (size_t i = 0; i < cells.grey.size(); ++i) {
    if (cells.inside[i]) sorted.push_back(cells.grey[i]);
  }
  if (sorted.empty()) return;
  std::sort(sorted.begin(), sorted.end());
  const size_t tail = sorted.size() / kTailOf;
  const double low = sorted[tail];
  const double high = sorted[sorted.size() - 1 - tail];
  for (size_t i = 0; i < cells.grey.size(); ++i) {
    if (!cells.inside[i]) continue;
    cells.grey[i] =
        high - low < 1
            ? std::clamp(cells.grey[i], 0.0, 255.0)
            : std::clamp((cells.grey[i] - low) / (high - low), 0.0, 1.0) * 255;
  }
}

// Floyd and Steinberg's error diffusion, the error of a cell carried to no
// neighbour across a strong step of the levels, nor outside the opaque
// area: an edge stays where it is.
std::vector<bool> Diffuse(const Cells& cells) {
  struct Share {
    int dr, dc;
    double weight;
  };
  constexpr std::array<Share, 4> kShares = {{{0, 1, 7.0 / 16},
                                             {1, -1, 3.0 / 16},
                                             {1, 0, 5.0 / 16},
                                             {1, 1, 1.0 / 16}}};
  std::vector<double> value = cells.grey;
  std::vector<bool> ink(value.size(), false);
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      if (!cells.In(r, c)) continue;
      const size_t at = cells.At(r, c);
      ink[at] = value[at] < 128;
      const double error = value[at] - (ink[at] ? 0 : 255);
      for (const Share& share : kShares) {
        if (!cells.In(r + share.dr, c + share.dc)) continue;
        const size_t to = cells.At(r + share.dr, c + share.dc);
        if (std::abs(cells.grey[to] - cells.grey[at]) >= kEdgeStep) continue;
        value[to] += share.weight * error;
      }
    }
  }
  return ink;
}

// Joins every patch (cells touching at a side) of ink, then of blank,
// smaller than kLeastPatch cells to what surrounds it; a patch of blank is
// of the opaque area's cells alone, so that a notch in the outline fills.
void DropSpecks(const Cells& cells, std::vector<bool>& ink) {
  for (const bool inked : {true, false}) {
    std::vector<bool> seen(ink.size(), false);
    const auto of_patch = [&](size_t i) {
      return !seen[i] && ink[i] == inked && cells.inside[i];
    };
    for (size_t start = 0; start < ink.size(); ++start) {
      if (!of_patch(start)) continue;
      std::vector<size_t> patch = {start};
      std::vector<size_t> stack = {start};
      seen[start] = true;
      Spread(stack, cells.columns, cells.rows, [&](size_t i) {
        if (!of_patch(i)) return;
        seen[i] = true;
        patch.push_back(i);
        stack.push_back(i);
      });
      if (patch.size() >= kLeastPatch) continue;
      for (size_t i : patch) ink[i] = !inked;
    }
  }
}

}  // namespace

Result<Mask> DitherMask(const PreparedImage& image, int columns, int rows,
                        const std::string& file) {
  Cells cells = GreyCells(image, columns, rows);
  Sharpen(cells);
  Stretch(cells);
  std::vector<bool> ink = Diffuse(cells);
  DropSpecks(cells, ink);
  std::vector<std::string> text(static_cast<size_t>(rows),
                                std::string(static_cast<size_t>(columns), ' '));
  bool any = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!ink[cells.At(r, c)]) continue;
      text[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
      any = true;
    }
  }
  if (!any) return Raise<MessageId::kNoInkInDither>({file});
  return Mask(std::move(text));
}

}  // namespace pictor

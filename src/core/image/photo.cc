// Telling photos from drawings, and the tone mask: a photo's grey levels
// as a screen of runs of ink. See Note [tone] in docs/notes.md.
#include "image/photo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace pictor {
namespace {

// What a photo has and a drawing lacks (see LooksLikePhoto).
constexpr int kLeastPhotoSide = 32;
constexpr int kLeastGreyLevels = 48;
constexpr double kMostGround = 0.25;
constexpr double kLeastGentle = 0.25;
constexpr double kMostSteep = 0.2;
// A step between neighbours that the edges plane counts as strong.
constexpr int kSteepStep = 24;
// Pixels looked at to tell a photo, at the most: every pixel of a reduced
// decode, a sample of a large one.
constexpr double kMostPixelsLooked = 1e6;

// The screen: bricks of kToneBlock cells, a run at the middle of each. A
// run and the gap before it cost the program two codes, so a run starts
// kFirstToneRun cells long, and none is left shorter than kShortestToneRun:
// shorter runs would cost the picture more than they hold.
constexpr int kToneBlock = 10;
constexpr int kFirstToneRun = 4;
constexpr int kShortestToneRun = 3;

// Sharpening: each cell's darkness pushed away from the mean of the cells
// around it, kSharpenColumns either side and kSharpenRows above and below
// (about square, cells being twice as tall as wide), by kSharpen times the
// difference.
constexpr double kSharpen = 1.5;
constexpr int kSharpenColumns = 3;
constexpr int kSharpenRows = 1;

// Where more than half of a photo is dark, the middle greys are
// lightened until it is not: a blurred ground of middle grey would else
// take most of the cells and bury the subject.
constexpr double kMostMedianDark = 0.5;

// Spreads the levels between the image's own lightest and darkest few
// percent over the whole range, so that a photo of middle greys still
// reaches from blank to full.
void Stretch(std::vector<double>& dark) {
  if (dark.empty()) return;
  std::vector<double> sorted = dark;
  std::sort(sorted.begin(), sorted.end());
  const size_t tail = sorted.size() / 50;
  const double low = sorted[tail];
  const double high = sorted[sorted.size() - 1 - tail];
  if (high - low < 1) return;
  for (double& d : dark) {
    d = std::clamp((d - low) / (high - low), 0.0, 1.0) * 255;
  }
}

// An unsharp mask at the scale of cells: a screen of bricks averages the
// darkness over a brick, and edges survive that only made steeper.
void Sharpen(std::vector<double>& dark, int columns, int rows) {
  std::vector<double> out(dark.size());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      double sum = 0;
      int count = 0;
      for (int y = std::max(0, r - kSharpenRows);
           y <= std::min(rows - 1, r + kSharpenRows); ++y) {
        for (int x = std::max(0, c - kSharpenColumns);
             x <= std::min(columns - 1, c + kSharpenColumns); ++x) {
          sum += dark[static_cast<size_t>(y) * columns + x];
          ++count;
        }
      }
      const size_t i = static_cast<size_t>(r) * columns + c;
      out[i] =
          std::clamp(dark[i] + kSharpen * (dark[i] - sum / count), 0.0, 255.0);
    }
  }
  dark = std::move(out);
}

// Raises the levels to the power that takes the median to
// kMostMedianDark, where the median is darker than that.
void Lighten(std::vector<double>& dark) {
  if (dark.empty()) return;
  std::vector<double> sorted = dark;
  const auto middle = sorted.begin() + static_cast<long>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  const double median = std::min(*middle / 255, 0.99);
  if (median <= kMostMedianDark) return;
  const double power = std::log(kMostMedianDark) / std::log(median);
  for (double& d : dark) d = 255 * std::pow(d / 255, power);
}

// The darkness above which the cell at row `r`, column `c` inks. The
// screen repeats every two rows, the second row's bricks shifted by half a
// brick. A brick's cells ink from its middle outwards, alternately to the
// left and to the right; the middle kFirstToneRun come in together, first
// in the first row of the two and then in the second, so that light greys
// keep whole runs; then the runs grow a cell at a time, the two rows in
// turn. Each cell's threshold is the share of the two bricks' cells that
// are ink once it comes in, less half a cell (for the first run, half
// the run).
double ScreenThreshold(int r, int c) {
  constexpr int kCells = 2 * kToneBlock;
  const int row = r % 2;
  const int k = (c + row * kToneBlock / 2) % kToneBlock;
  const int from_middle = k - kToneBlock / 2;
  const int order = from_middle >= 0 ? 2 * from_middle : -2 * from_middle - 1;
  const double rank =
      order < kFirstToneRun
          ? row * kFirstToneRun + (kFirstToneRun - 1) / 2.0
          : 2 * kFirstToneRun + 2 * (order - kFirstToneRun) + row;
  return (rank + 0.5) * 255 / kCells;
}

// Blanks the runs shorter than `shortest` cells.
void DropShortRuns(std::vector<std::string>& text, int shortest) {
  for (std::string& row : text) {
    size_t c = 0;
    while (c < row.size()) {
      const size_t first = row.find('#', c);
      if (first == std::string::npos) break;
      size_t end = row.find(' ', first);
      if (end == std::string::npos) end = row.size();
      if (end - first < static_cast<size_t>(shortest)) {
        std::fill(row.begin() + static_cast<long>(first),
                  row.begin() + static_cast<long>(end), ' ');
      }
      c = end;
    }
  }
}

}  // namespace

bool LooksLikePhoto(const PreparedImage& image) {
  if (!image.valid || image.transparent || image.width < kLeastPhotoSide ||
      image.height < kLeastPhotoSide) {
    return false;
  }
  const int w = image.width;
  const int h = image.height;
  const int step = std::max(
      1, static_cast<int>(std::ceil(
             std::sqrt(static_cast<double>(w) * h / kMostPixelsLooked))));
  std::array<long, 256> histogram{};
  long looked = 0, steps = 0, gentle = 0, steep = 0;
  for (int y = 0; y < h; y += step) {
    for (int x = 0; x < w; x += step) {
      const int grey = image.grey.At(x, y);
      ++histogram[static_cast<size_t>(grey)];
      ++looked;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (x + dx >= w || y + dy >= h) continue;
        const int change = std::abs(grey - image.grey.At(x + dx, y + dy));
        ++steps;
        gentle += change > 0 && change < kSteepStep;
        steep += change >= kSteepStep;
      }
    }
  }
  int levels = 0;
  long ground = 0;
  for (int g = 0; g < 256; ++g) {
    levels += histogram[static_cast<size_t>(g)] * 2000 >= looked &&
              histogram[static_cast<size_t>(g)] > 0;
    long near = 0;
    for (int n = std::max(0, g - 2); n <= std::min(255, g + 2); ++n) {
      near += histogram[static_cast<size_t>(n)];
    }
    ground = std::max(ground, near);
  }
  const auto share = [](long some, long whole) {
    return whole > 0 ? static_cast<double>(some) / static_cast<double>(whole)
                     : 0.0;
  };
  return levels >= kLeastGreyLevels && share(ground, looked) <= kMostGround &&
         share(gentle, steps) >= kLeastGentle &&
         share(steep, steps) <= kMostSteep;
}

Result<Mask> ToneMask(const PreparedImage& image, int columns, int rows,
                      const std::string& file) {
  std::vector<double> dark = Darkness(image, columns, rows);
  Stretch(dark);
  Sharpen(dark, columns, rows);
  Lighten(dark);
  std::vector<std::string> text(static_cast<size_t>(rows),
                                std::string(static_cast<size_t>(columns), ' '));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (dark[static_cast<size_t>(r) * columns + c] > ScreenThreshold(r, c)) {
        text[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
      }
    }
  }
  DropShortRuns(text, std::min(kShortestToneRun, columns));
  const bool any_ink =
      std::any_of(text.begin(), text.end(), [](const std::string& row) {
        return row.find('#') != std::string::npos;
      });
  if (!any_ink) {
    return Raise<MessageId::kNoInkInTone>({file});
  }
  return Mask(std::move(text));
}

}  // namespace pictor

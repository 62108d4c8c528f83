// Resampling pixels to cells and choosing the ink.
#include "image/pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "image/colour.h"
#include "image/local.h"
#include "image/planes.h"
#include "image/resample.h"
#include "image/strokes.h"

namespace pictor {
namespace {

bool PixelsMatchSize(const Image& image) {
  return image.width > 0 && image.height > 0 && image.channels >= 1 &&
         image.channels <= 4 &&
         image.pixels.size() == static_cast<size_t>(image.width) *
                                    static_cast<size_t>(image.height) *
                                    static_cast<size_t>(image.channels);
}

// Luma of a pixel by libpng's default weights, truncated as libpng
// truncates them.
unsigned Luma(const std::uint8_t* p, bool colour) {
  if (!colour || (p[0] == p[1] && p[0] == p[2])) return p[0];
  return (6968U * p[0] + 23434U * p[1] + 2366U * p[2]) >> 15;
}

// One plane of the image: each pixel's luma (not composed with anything),
// or its opacity (255 where the image has no alpha channel). A drawing
// that is translucent all over (a "disabled" or "muted" icon) would have
// no opaque area at all: its opacity is taken relative to its most opaque
// pixel.
std::vector<std::uint8_t> Plane(const Image& image, bool alpha) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  const size_t step = static_cast<size_t>(image.channels);
  const bool has_alpha = image.channels % 2 == 0;
  std::vector<std::uint8_t> plane(count);
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = image.pixels.data() + i * step;
    plane[i] = static_cast<std::uint8_t>(alpha ? (has_alpha ? p[step - 1] : 255)
                                               : Luma(p, image.channels >= 3));
  }
  if (!alpha || plane.empty()) return plane;
  const unsigned most = *std::max_element(plane.begin(), plane.end());
  if (most == 0 || most >= 128) return plane;
  for (std::uint8_t& a : plane) a = static_cast<std::uint8_t>(a * 255U / most);
  return plane;
}

// Pixels on a strong edge of the grey, within the opaque area (an edge of
// opacity is the figure's outline, not a line inside it), as 255 against
// 0, for the cell means.
std::vector<std::uint8_t> EdgePixels(const std::vector<std::uint8_t>& grey,
                                     const std::vector<std::uint8_t>& alpha,
                                     int w, int h) {
  // A step of a tenth of the grey range between neighbours: the lines
  // drawn inside icons are often that faint.
  constexpr int kStrongStep = 24;
  std::vector<std::uint8_t> edges(grey.size(), 0);
  auto opaque = [&](size_t i) { return alpha[i] >= 128; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      if (!opaque(i)) continue;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        if (x + dx >= w || y + dy >= h) continue;
        const size_t j = static_cast<size_t>(y + dy) * w + (x + dx);
        if (!opaque(j) || std::abs(grey[i] - grey[j]) < kStrongStep) continue;
        edges[i] = edges[j] = 255;
      }
    }
  }
  return edges;
}

// The cells of `blank` that lie in a line of at least kShortestEdgeLine
// of them (cells touching at a side or a corner): a shorter one is a speck
// of texture, which shreds the figure without drawing anything.
constexpr int kShortestEdgeLine = 3;
void KeepLines(int columns, int rows, std::vector<std::pair<int, int>>& blank) {
  std::vector<int> index(static_cast<size_t>(columns) * rows, -1);
  for (size_t i = 0; i < blank.size(); ++i) {
    index[static_cast<size_t>(blank[i].first) * columns + blank[i].second] =
        static_cast<int>(i);
  }
  std::vector<bool> kept(blank.size(), false);
  std::vector<bool> seen(blank.size(), false);
  for (size_t start = 0; start < blank.size(); ++start) {
    if (seen[start]) continue;
    std::vector<size_t> line = {start};
    seen[start] = true;
    for (size_t k = 0; k < line.size(); ++k) {
      const auto [r, c] = blank[line[k]];
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (r + dr < 0 || r + dr >= rows || c + dc < 0 || c + dc >= columns) {
            continue;
          }
          const int j = index[static_cast<size_t>(r + dr) * columns + c + dc];
          if (j < 0 || seen[static_cast<size_t>(j)]) continue;
          seen[static_cast<size_t>(j)] = true;
          line.push_back(static_cast<size_t>(j));
        }
      }
    }
    if (line.size() < kShortestEdgeLine) continue;
    for (size_t k : line) kept[k] = true;
  }
  std::vector<std::pair<int, int>> lines;
  for (size_t i = 0; i < blank.size(); ++i) {
    if (kept[i]) lines.push_back(blank[i]);
  }
  blank = std::move(lines);
}

// Whether the cell at `r`, `c` holds an edge. Where cells are no finer than
// the pixels, a tenth of its pixels lie on an edge of the image's own
// resolution; where they are finer, an edge marked at pixels would blank
// every cell of both pixels beside it, so the edge is found at the cells:
// a strong step of darkness to the cell before it, on the row or the
// column, leaving a line one cell thick.
bool HoldsEdge(const PreparedImage& image, int columns,
               const std::vector<std::uint64_t>& share,
               const std::vector<double>& dark, int r, int c) {
  const size_t at = static_cast<size_t>(r) * columns + c;
  if (dark.empty()) {
    // A tenth of the 0 or 255 plane's mean, in the sums' exact integers.
    const std::uint64_t least = 51ULL *
                                static_cast<std::uint64_t>(image.width) *
                                static_cast<std::uint64_t>(image.height);
    return 2 * share[at] >= least;
  }
  return (c > 0 && std::abs(dark[at] - dark[at - 1]) >= kStrongCellStep) ||
         (r > 0 && std::abs(dark[at] - dark[at - columns]) >= kStrongCellStep);
}

// Blanks the ink cells inside the figure (their four neighbours ink too)
// that a strong edge crosses, where they make lines.
void KeepEdges(const PreparedImage& image, int columns, int rows,
               std::vector<std::string>& text) {
  const bool finer = columns > image.width || rows > image.height;
  const std::vector<std::uint64_t> share =
      finer ? std::vector<std::uint64_t>()
            : image.edges.CellSums(columns, rows);
  const std::vector<double> dark =
      finer ? Darkness(image, columns, rows) : std::vector<double>();
  auto ink = [&](int r, int c) {
    return r >= 0 && r < rows && c >= 0 && c < columns &&
           text[static_cast<size_t>(r)][static_cast<size_t>(c)] != ' ';
  };
  std::vector<std::pair<int, int>> blank;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!ink(r, c) || !ink(r - 1, c) || !ink(r + 1, c) || !ink(r, c - 1) ||
          !ink(r, c + 1)) {
        continue;
      }
      if (HoldsEdge(image, columns, share, dark, r, c)) {
        blank.emplace_back(r, c);
      }
    }
  }
  KeepLines(columns, rows, blank);
  for (auto [r, c] : blank) {
    text[static_cast<size_t>(r)][static_cast<size_t>(c)] = ' ';
  }
}

}  // namespace

namespace {

// The ink that `ink` means for an image with or without transparency.
Ink ResolvedInk(Ink ink, bool transparent) {
  return ink != Ink::kAuto ? ink : PlainInk(transparent);
}

// The pixels of `ink` at `threshold`: with transparency, none more
// transparent than opaque where the plane is read within the opaque area.
std::vector<bool> InkPixels(const PreparedImage& image, const InkRow& ink,
                            int threshold) {
  const PlaneReader& reader = ReaderOf(ink.plane);
  std::vector<bool> pixels(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int opacity = image.transparent ? image.alpha.At(x, y) : 255;
      if (reader.within_opaque && opacity < 128) continue;
      pixels[static_cast<size_t>(y) * image.width + x] =
          reader.pixel_below(image, x, y, opacity, threshold) == ink.ink_below;
    }
  }
  return pixels;
}

// The figure of line art: every pixel that the ground, the pixels that are
// not ink flooded from the image's border, does not reach; 255 against 0.
std::vector<std::uint8_t> Figure(const PreparedImage& image, const InkRow& ink,
                                 int threshold) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  // Each pixel read once, since the fill asks of a pixel from each side:
  // kOpen until the fill reaches it, then kGround; kInk stops it.
  constexpr std::uint8_t kGround = 0;
  constexpr std::uint8_t kInk = 1;
  constexpr std::uint8_t kOpen = 2;
  std::vector<std::uint8_t> figure(count, kOpen);
  const std::vector<bool> is_ink = InkPixels(image, ink, threshold);
  for (size_t i = 0; i < count; ++i) {
    if (is_ink[i]) figure[i] = kInk;
  }
  const int w = image.width;
  const int h = image.height;
  // A fill by spans of a row: the ground is what the border reaches, in
  // any order, and a span costs one division where a pixel cost two.
  const auto open = [&](size_t i) { return figure[i] == kOpen; };
  std::vector<size_t> stack;
  for (int x = 0; x < w; ++x) {
    stack.push_back(static_cast<size_t>(x));
    stack.push_back(static_cast<size_t>(h - 1) * w + x);
  }
  for (int y = 0; y < h; ++y) {
    stack.push_back(static_cast<size_t>(y) * w);
    stack.push_back(static_cast<size_t>(y) * w + w - 1);
  }
  const size_t width = static_cast<size_t>(w);
  while (!stack.empty()) {
    const size_t i = stack.back();
    stack.pop_back();
    if (!open(i)) continue;
    const size_t y = i / width;
    const size_t row = y * width;
    size_t left = i;
    size_t right = i;
    while (left > row && open(left - 1)) --left;
    while (right + 1 < row + width && open(right + 1)) ++right;
    std::fill(figure.begin() + static_cast<std::ptrdiff_t>(left),
              figure.begin() + static_cast<std::ptrdiff_t>(right) + 1, kGround);
    // A seed for each open run above and below the span.
    for (const size_t next : {y - 1, y + 1}) {
      if (next >= static_cast<size_t>(h)) continue;  // above the first too
      bool run = false;
      for (size_t x = left - row; x <= right - row; ++x) {
        const bool here = open(next * width + x);
        if (here && !run) stack.push_back(next * width + x);
        run = here;
      }
    }
  }
  for (std::uint8_t& pixel : figure) pixel = pixel == kGround ? 0 : 255;
  return figure;
}

// The pixels that the cells of `ink` at `threshold` are drawn from: its
// figure where it is filled, else its own.
std::vector<bool> DrawnPixels(const PreparedImage& image, const InkRow& ink,
                              int threshold, bool fill) {
  if (!fill) return InkPixels(image, ink, threshold);
  const std::vector<std::uint8_t> figure = Figure(image, ink, threshold);
  std::vector<bool> pixels(figure.size());
  for (size_t i = 0; i < figure.size(); ++i) pixels[i] = figure[i] > 0;
  return pixels;
}

// The cells of the figure: those that it covers half of, and, for strokes
// thinner than a cell, those that it crosses with at least half a pixel
// across the cell, so that a line keeps a cell wherever it runs.
std::vector<std::string> FilledCells(const PreparedImage& image,
                                     const InkRow& ink, int threshold,
                                     int columns, int rows) {
  const std::vector<std::uint64_t> sums =
      AreaSums(Figure(image, ink, threshold), image.width, image.height)
          .CellSums(columns, rows);
  const double pixels =
      static_cast<double>(image.width) * static_cast<double>(image.height);
  const double cell_pixels =
      std::min(static_cast<double>(image.width) / columns,
               static_cast<double>(image.height) / rows);
  const double least = 255 * std::min(0.5, 0.5 / std::max(1.0, cell_pixels));
  std::vector<std::string> text(static_cast<size_t>(rows),
                                std::string(static_cast<size_t>(columns), ' '));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (static_cast<double>(sums[static_cast<size_t>(r) * columns + c]) >=
          least * pixels) {
        text[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
      }
    }
  }
  return text;
}

}  // namespace

bool HasTransparency(const Image& image) {
  if (!PixelsMatchSize(image) || image.channels % 2 != 0) return false;
  const size_t step = static_cast<size_t>(image.channels);
  for (size_t i = step - 1; i < image.pixels.size(); i += step) {
    if (image.pixels[i] < 128) return true;
  }
  return false;
}

Ink InkFor(const Image& image, Ink ink) {
  return ResolvedInk(ink, ink == Ink::kAuto && HasTransparency(image));
}

std::optional<Message> InkNote(const Image& image,
                               const ImageOptions& options) {
  // Of a threshold of grey, which is taken within the opaque area.
  const InkRow& ink = RowOf(InkFor(image, options.ink));
  if (ink.plane != InkPlane::kGrey || !HasTransparency(image)) {
    return std::nullopt;
  }
  const std::vector<std::uint8_t> grey = Plane(image, false);
  const std::vector<std::uint8_t> alpha = Plane(image, true);
  std::vector<bool> opaque(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) opaque[i] = alpha[i] >= 128;
  const int threshold = options.threshold ? *options.threshold
                        : ink.threshold   ? *ink.threshold
                                          : OtsuThresholdOf(grey, &opaque);
  long opaque_count = 0;
  long ink_count = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    if (!opaque[i]) continue;
    ++opaque_count;
    ink_count += (grey[i] < threshold) == ink.ink_below;
  }
  if (opaque_count == 0 || 2 * ink_count >= opaque_count) return std::nullopt;
  return Say<MessageId::kInkCoversLittle>(
      Arg<"ink">(ink.name), Arg<"percent">(100 * ink_count / opaque_count));
}

std::vector<std::uint8_t> GreyPixels(const Image& image) {
  if (!PixelsMatchSize(image)) return {};
  if (image.channels == 1) return image.pixels;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  const size_t step = static_cast<size_t>(image.channels);
  const bool colour = image.channels >= 3;
  const bool alpha = image.channels % 2 == 0;
  std::vector<std::uint8_t> grey(count);
  for (size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = image.pixels.data() + i * step;
    unsigned g = Luma(p, colour);
    if (alpha) {
      unsigned a = p[step - 1];
      g = (g * a + 255 * (255 - a) + 127) / 255;
    }
    grey[i] = static_cast<std::uint8_t>(g);
  }
  return grey;
}

int OtsuThreshold(const Image& image) {
  return OtsuThresholdOf(GreyPixels(image));
}

int OtsuThresholdOf(const std::vector<std::uint8_t>& grey,
                    const std::vector<bool>* opaque) {
  std::array<unsigned long long, 256> histogram{};
  double total = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    if (opaque && !(*opaque)[i]) continue;
    ++histogram[grey[i]];
    ++total;
  }
  double sum = 0;
  for (int g = 0; g < 256; ++g)
    sum += static_cast<double>(g) * static_cast<double>(histogram[g]);
  // Classes [0, t) and [t, 255]; the between-class variance times N^2 is
  // (N * s0 - n0 * S)^2 / (n0 * n1).
  double best = -1;
  int first = -1;
  int last = -1;
  double below = 0;      // n0
  double below_sum = 0;  // s0
  for (int t = 1; t < 256; ++t) {
    below += static_cast<double>(histogram[t - 1]);
    below_sum +=
        static_cast<double>(t - 1) * static_cast<double>(histogram[t - 1]);
    if (below == 0 || below == total) continue;
    double difference = total * below_sum - below * sum;
    double between = difference * difference / (below * (total - below));
    if (between > best) {
      best = between;
      first = last = t;
    } else if (between == best) {
      last = t;
    }
  }
  return first < 0 ? 128 : (first + last) / 2;
}

namespace {

// The thresholds of `grey`'s pixels (those `within` marks, when given)
// below `threshold` and of those at or above it: three classes of grey.
void SplitEachSide(const std::vector<std::uint8_t>& grey,
                   const std::vector<bool>* within, int threshold,
                   PreparedImage& prepared) {
  std::vector<bool> below(grey.size()), above(grey.size());
  for (size_t i = 0; i < grey.size(); ++i) {
    const bool in = !within || (*within)[i];
    below[i] = in && grey[i] < threshold;
    above[i] = in && grey[i] >= threshold;
  }
  // A side of fewer than two greys has no threshold of its own: 0.
  const int low = OtsuThresholdOf(grey, &below);
  const int high = OtsuThresholdOf(grey, &above);
  prepared.otsu_low = low < threshold ? low : 0;
  prepared.otsu_high = high > threshold ? high : 0;
}

}  // namespace

PreparedImage Prepare(const Image& image) {
  PreparedImage prepared;
  if (!PixelsMatchSize(image)) {
    prepared.width = image.width;
    prepared.height = image.height;
    prepared.values = image.pixels.size();
    return prepared;
  }
  prepared.width = image.width;
  prepared.height = image.height;
  prepared.values = image.pixels.size();
  prepared.valid = true;
  prepared.longer_side =
      std::max(image.width, image.height) * std::max(1, image.reduced);
  prepared.transparent = HasTransparency(image);
  const int w = image.width;
  const int h = image.height;
  // Each plane lives until its table is made, and no longer.
  std::vector<std::uint8_t> alpha = Plane(image, true);
  {
    std::vector<std::uint8_t> grey = GreyPixels(image);
    prepared.otsu = OtsuThresholdOf(grey);
    if (!prepared.transparent) {
      SplitEachSide(grey, nullptr, prepared.otsu, prepared);
    }
    prepared.edges = AreaSums(EdgePixels(grey, alpha, w, h), w, h);
    if (!prepared.transparent) {
      if (std::vector<std::uint8_t> local = LocallyDark(grey, nullptr, w, h);
          !local.empty()) {
        prepared.local = AreaSums(local, w, h);
      }
      prepared.grey = AreaSums(grey, w, h);
    }
  }
  std::vector<bool> opaque;
  if (prepared.transparent) {
    opaque.resize(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) opaque[i] = alpha[i] >= 128;
  }
  if (std::vector<std::uint8_t> colour =
          ColourFigure(image, opaque, prepared.transparent);
      !colour.empty()) {
    prepared.colour = AreaSums(colour, w, h);
  }
  if (prepared.transparent) {
    std::vector<std::uint8_t> luma = Plane(image, false);
    prepared.otsu_opaque = OtsuThresholdOf(luma, &opaque);
    SplitEachSide(luma, &opaque, prepared.otsu_opaque, prepared);
    if (std::vector<std::uint8_t> local = LocallyDark(luma, &opaque, w, h);
        !local.empty()) {
      prepared.local = AreaSums(local, w, h);
    }
    // Grey times opacity, scaled back to bytes for the means: the mean
    // of the product over the mean opacity is the opacity-weighted grey.
    for (size_t i = 0; i < luma.size(); ++i) {
      luma[i] = static_cast<std::uint8_t>((luma[i] * alpha[i] + 127) / 255);
    }
    prepared.weighted = AreaSums(luma, w, h);
    prepared.alpha = AreaSums(alpha, w, h);
  }
  return prepared;
}

Result<Mask> ImageToMask(const Image& image, const ImageOptions& options,
                         const std::string& file) {
  return ImageToMask(Prepare(image), options, file);
}

namespace {

bool AnyInk(const std::vector<std::string>& text) {
  return std::any_of(text.begin(), text.end(), [](const std::string& row) {
    return row.find('#') != std::string::npos;
  });
}

// The cells of `ink` at `threshold`, each by the means of the pixels it
// covers; with transparency, a cell more transparent than opaque is never
// ink but for the opaque area's own threshold.
std::vector<std::string> ThresholdCells(const PreparedImage& image,
                                        const InkRow& ink, int threshold,
                                        int columns, int rows) {
  const PlaneReader& reader = ReaderOf(ink.plane);
  const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) *
                               static_cast<std::uint64_t>(image.height);
  const std::vector<std::uint64_t> opacity =
      image.transparent
          ? image.alpha.CellSums(columns, rows)
          : std::vector<std::uint64_t>(static_cast<size_t>(columns) * rows,
                                       255 * pixels);
  const std::vector<bool> below =
      reader.cells_below(image, opacity, threshold, columns, rows);
  std::vector<std::string> text(static_cast<size_t>(rows),
                                std::string(static_cast<size_t>(columns), ' '));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t at = static_cast<size_t>(r) * columns + c;
      const bool opaque = 2 * opacity[at] >= 255 * pixels;
      if ((opaque || !reader.within_opaque) && below[at] == ink.ink_below) {
        text[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
      }
    }
  }
  return text;
}

// The refusal of an ink that gives no cell, with what to try instead.
Diagnostic NoInk(const PreparedImage& image, const ImageOptions& options,
                 const InkRow& ink, int threshold, int columns, int rows,
                 const std::string& file) {
  // Strokes thinner than a cell average away: filled, they stay.
  const bool fill_helps =
      !options.fill &&
      AnyInk(FilledCells(image, ink, threshold, columns, rows));
  const Location at{file};
  const auto inks = Arg<"inks">(ink.try_instead);
  if (ink.no_ink_at.empty()) {
    const auto value = Arg<"threshold">(threshold);
    return fill_helps ? Raise<MessageId::kNoInkAtThresholdThin>(at, value, inks)
                      : Raise<MessageId::kNoInkAtThreshold>(at, value, inks);
  }
  const auto where = Arg<"where">(ink.no_ink_at);
  return fill_helps ? Raise<MessageId::kNoInkWhereThin>(at, where, inks)
                    : Raise<MessageId::kNoInkWhere>(at, where, inks);
}

}  // namespace

Result<Mask> ImageToMask(const PreparedImage& image,
                         const ImageOptions& options, const std::string& file) {
  if (std::optional<Diagnostic> error = CheckImageOptions(options)) {
    error->location.file = file;
    return *error;
  }
  if (!image.valid) {
    return Raise<MessageId::kImageValues>({file}, Arg<"width">(image.width),
                                          Arg<"height">(image.height),
                                          Arg<"values">(image.values));
  }
  const int columns = ColumnsFor(image, options);
  const double exact_rows = static_cast<double>(image.height) * columns /
                            image.width / options.aspect;
  if (exact_rows >= kMaxMaskHeight + 0.5) {
    std::string rows = exact_rows < 1e9
                           ? std::to_string(std::lround(exact_rows))
                           : std::string("over a billion");
    return Raise<MessageId::kMaskTooTall>({file}, Arg<"rows">(rows),
                                          Arg<"limit">(kMaxMaskHeight));
  }
  const int rows = std::max(1, static_cast<int>(std::lround(exact_rows)));
  const InkRow& ink = RowOf(ResolvedInk(options.ink, image.transparent));
  const PlaneReader& reader = ReaderOf(ink.plane);
  if (reader.mask) return reader.mask(image, columns, rows, file);
  if (!HasPlane(image, ink.plane)) {
    return Raise({file}, FillSlots(reader.absent, {}));
  }
  const int threshold = options.threshold   ? *options.threshold
                        : ink.threshold     ? *ink.threshold
                        : image.transparent ? image.otsu_opaque
                                            : image.otsu;
  std::vector<std::string> text =
      options.fill ? FilledCells(image, ink, threshold, columns, rows)
                   : ThresholdCells(image, ink, threshold, columns, rows);
  if (KeepsStrokes(image, columns, rows)) {
    KeepStrokes(DrawnPixels(image, ink, threshold, options.fill), image.width,
                image.height, columns, rows, text);
  }
  if (!AnyInk(text)) {
    return NoInk(image, options, ink, threshold, columns, rows, file);
  }
  if (options.edges) KeepEdges(image, columns, rows, text);
  return Mask(std::move(text));
}

Mask AsDrawn(Mask mask, Ink ink) {
  return ink == Ink::kTone ? mask : mask.WithoutNarrowGaps();
}

}  // namespace pictor

// Resampling pixels to cells and choosing the ink.
#include "make/pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "make/ink.h"
#include "make/photo.h"
#include "make/resample.h"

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
// or its opacity (255 where the image has no alpha channel).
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

// Blanks the ink cells inside the figure (their four neighbours ink too)
// that a strong edge crosses: enough of their pixels lie on one.
void KeepEdges(const PreparedImage& image, int columns, int rows,
               std::vector<std::string>& text) {
  // A cell of which a tenth lies on an edge holds a line: a mean of the
  // 0 or 255 plane of at least 25.5, in the sums' exact integers.
  const std::uint64_t least = 51ULL * static_cast<std::uint64_t>(image.width) *
                              static_cast<std::uint64_t>(image.height);
  const std::vector<std::uint64_t> share = image.edges.CellSums(columns, rows);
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
      if (2 * share[static_cast<size_t>(r) * columns + c] >= least) {
        blank.emplace_back(r, c);
      }
    }
  }
  for (auto [r, c] : blank) {
    text[static_cast<size_t>(r)][static_cast<size_t>(c)] = ' ';
  }
}

}  // namespace

namespace {

// The ink that `ink` means for an image with or without transparency.
Ink ResolvedInk(Ink ink, bool transparent) {
  if (ink != Ink::kAuto) return ink;
  return transparent ? Ink::kAlpha : Ink::kDark;
}

// The figure of line art: every pixel that the ground, the pixels that are
// not ink flooded from the image's border, does not reach; 255 against 0.
std::vector<std::uint8_t> Figure(const PreparedImage& image, Ink ink,
                                 int threshold) {
  const size_t count = static_cast<size_t>(image.width) * image.height;
  std::vector<std::uint8_t> figure(count, 255);
  auto is_ink = [&](size_t i) {
    const int x = static_cast<int>(i % image.width);
    const int y = static_cast<int>(i / image.width);
    const int opacity = image.transparent ? image.alpha.At(x, y) : 255;
    if (ink == Ink::kAlpha) return opacity >= threshold;
    if (opacity < 128) return false;
    const int luma = image.transparent
                         ? image.weighted.At(x, y) * 255 / std::max(opacity, 1)
                         : image.grey.At(x, y);
    return (luma < threshold) == (ink == Ink::kDark);
  };
  std::vector<size_t> stack;
  auto flood = [&](size_t i) {
    if (figure[i] == 0 || is_ink(i)) return;
    figure[i] = 0;
    stack.push_back(i);
  };
  const int w = image.width;
  const int h = image.height;
  for (int x = 0; x < w; ++x) {
    flood(static_cast<size_t>(x));
    flood(static_cast<size_t>(h - 1) * w + x);
  }
  for (int y = 0; y < h; ++y) {
    flood(static_cast<size_t>(y) * w);
    flood(static_cast<size_t>(y) * w + w - 1);
  }
  while (!stack.empty()) {
    const size_t i = stack.back();
    stack.pop_back();
    const int x = static_cast<int>(i % w);
    const int y = static_cast<int>(i / w);
    if (x > 0) flood(i - 1);
    if (x + 1 < w) flood(i + 1);
    if (y > 0) flood(i - w);
    if (y + 1 < h) flood(i + w);
  }
  return figure;
}

// The cells of the figure: those that it covers half of, and, for strokes
// thinner than a cell, those that it crosses with at least half a pixel
// across the cell, so that a line keeps a cell wherever it runs.
std::vector<std::string> FilledCells(const PreparedImage& image, Ink ink,
                                     int threshold, int columns, int rows) {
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

std::string InkNote(const Image& image, const ImageOptions& options) {
  const Ink ink = InkFor(image, options.ink);
  if (ink == Ink::kAlpha || ink == Ink::kTone || !HasTransparency(image)) {
    return {};
  }
  const std::vector<std::uint8_t> grey = Plane(image, false);
  const std::vector<std::uint8_t> alpha = Plane(image, true);
  std::vector<bool> opaque(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) opaque[i] = alpha[i] >= 128;
  const int threshold =
      options.threshold ? *options.threshold : OtsuThresholdOf(grey, &opaque);
  long opaque_count = 0;
  long ink_count = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    if (!opaque[i]) continue;
    ++opaque_count;
    ink_count += (grey[i] < threshold) == (ink == Ink::kDark);
  }
  if (opaque_count == 0 || 2 * ink_count >= opaque_count) return {};
  const long percent = 100 * ink_count / opaque_count;
  return std::string(ink == Ink::kDark ? "dark" : "light") + " ink covers " +
         std::to_string(percent) +
         "% of the image's opaque area; {ink alpha} keeps all of it";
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
  prepared.transparent = HasTransparency(image);
  const int w = image.width;
  const int h = image.height;
  // Each plane lives until its table is made, and no longer.
  std::vector<std::uint8_t> alpha = Plane(image, true);
  {
    std::vector<std::uint8_t> grey = GreyPixels(image);
    prepared.otsu = OtsuThresholdOf(grey);
    prepared.edges = AreaSums(EdgePixels(grey, alpha, w, h), w, h);
    if (!prepared.transparent) prepared.grey = AreaSums(grey, w, h);
  }
  if (prepared.transparent) {
    std::vector<std::uint8_t> luma = Plane(image, false);
    std::vector<bool> opaque(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i) opaque[i] = alpha[i] >= 128;
    prepared.otsu_opaque = OtsuThresholdOf(luma, &opaque);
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

Result<Mask> ImageToMask(const PreparedImage& image,
                         const ImageOptions& options, const std::string& file) {
  if (std::optional<Diagnostic> error = CheckImageOptions(options)) {
    error->location.file = file;
    return *error;
  }
  if (!image.valid) {
    return InputError(Rule::kImage, {file},
                      "image of " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels has " +
                          std::to_string(image.values) + " pixel values");
  }
  const int columns = options.width > 0
                          ? options.width
                          : std::min(kDefaultColumns, image.width);
  const double exact_rows = static_cast<double>(image.height) * columns /
                            image.width / options.aspect;
  if (exact_rows >= kMaxMaskHeight + 0.5) {
    std::string rows = exact_rows < 1e9
                           ? std::to_string(std::lround(exact_rows))
                           : std::string("over a billion");
    return InputError(Rule::kImage, {file},
                      "mask would be " + rows + " rows tall; the limit is " +
                          std::to_string(kMaxMaskHeight) +
                          " (use fewer columns or a larger aspect)");
  }
  const int rows = std::max(1, static_cast<int>(std::lround(exact_rows)));
  if (options.ink == Ink::kTone) return ToneMask(image, columns, rows, file);
  const Ink ink = ResolvedInk(options.ink, image.transparent);
  const int threshold = options.threshold    ? *options.threshold
                        : ink == Ink::kAlpha ? 128
                        : image.transparent  ? image.otsu_opaque
                                             : image.otsu;
  // Cell means times the image's pixels: exact integers, so that a mean
  // on the threshold falls the same way whatever the sizes.
  const std::uint64_t pixels = static_cast<std::uint64_t>(image.width) *
                               static_cast<std::uint64_t>(image.height);
  const auto t = static_cast<std::uint64_t>(threshold);
  std::vector<std::uint64_t> grey_sums;
  std::vector<std::uint64_t> alpha_sums;
  if (image.transparent) {
    alpha_sums = image.alpha.CellSums(columns, rows);
    grey_sums = image.weighted.CellSums(columns, rows);
  } else {
    grey_sums = image.grey.CellSums(columns, rows);
  }
  std::vector<std::string> text(static_cast<size_t>(rows),
                                std::string(static_cast<size_t>(columns), ' '));
  bool any_ink = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const size_t at = static_cast<size_t>(r) * columns + c;
      const std::uint64_t opacity =
          alpha_sums.empty() ? 255 * pixels : alpha_sums[at];
      // The grey of a transparent image is its weighted grey over its
      // opacity, 255 where it has none.
      const bool dark = alpha_sums.empty() ? grey_sums[at] < t * pixels
                        : opacity > 0      ? 255 * grey_sums[at] < t * opacity
                                           : 255 < t;
      const bool is_ink = ink == Ink::kAlpha           ? !(opacity < t * pixels)
                          : 2 * opacity < 255 * pixels ? false
                          : ink == Ink::kDark          ? dark
                                                       : !dark;
      if (is_ink) {
        text[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
        any_ink = true;
      }
    }
  }
  if (options.fill) {
    text = FilledCells(image, ink, threshold, columns, rows);
    any_ink = std::any_of(text.begin(), text.end(), [](const std::string& row) {
      return row.find('#') != std::string::npos;
    });
  }
  if (any_ink && options.edges) KeepEdges(image, columns, rows, text);
  if (!any_ink) {
    const char* other = ink == Ink::kDark    ? "{ink light}"
                        : ink == Ink::kLight ? "{ink dark}"
                                             : "{ink dark} or {ink light}";
    // Strokes thinner than a cell average away: filled, they stay.
    const std::vector<std::string> filled =
        options.fill ? std::vector<std::string>()
                     : FilledCells(image, ink, threshold, columns, rows);
    const bool fill_helps =
        std::any_of(filled.begin(), filled.end(), [](const std::string& row) {
          return row.find('#') != std::string::npos;
        });
    return InputError(Rule::kImage, {file},
                      "image gives no ink at threshold " +
                          std::to_string(threshold) + "; try " +
                          (fill_helps ? "{fill} for its thin strokes, " : "") +
                          other + " or {threshold}");
  }
  return Mask(std::move(text));
}

}  // namespace pictor

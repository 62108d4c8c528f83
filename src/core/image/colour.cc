// Two-means over an image's colours in CIELAB.
#include "image/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pictor {
namespace {

using Lab = std::array<double, 3>;

// Two colours closer than this (a CIELAB distance; about 2 is the least a
// viewer tells apart side by side) are one colour with shading, not two.
constexpr double kDistinct = 20;
// Colours with less chroma than this are greys, which dark and light
// split already.
constexpr double kGrey = 12;
// Enough samples to place two centres; a large image is sampled evenly.
constexpr size_t kSamples = 40000;
constexpr int kRounds = 12;

double Linear(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double F(double t) {
  return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

// sRGB to CIELAB under D65, through a table of the 256 linear values.
Lab ToLab(const std::uint8_t* p, const std::array<double, 256>& linear) {
  const double r = linear[p[0]], g = linear[p[1]], b = linear[p[2]];
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  return {116 * F(y) - 16, 500 * (F(x) - F(y)), 200 * (F(y) - F(z))};
}

// The colours of an image converted once each: an icon's pixels share a
// few thousand colours, and each conversion takes three cube roots. A
// colour's slot is a hash of it; a colour met in a slot that holds
// another is converted again and takes the slot.
class LabCache {
 public:
  explicit LabCache(const std::array<double, 256>& linear)
      : linear_(linear), keys_(kSlots, kEmpty), labs_(kSlots) {}

  const Lab& Of(const std::uint8_t* p) {
    const std::uint32_t key = static_cast<std::uint32_t>(p[0]) << 16 |
                              static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    const size_t slot = (key * 2654435761u) >> (32 - kBits);
    if (keys_[slot] != key) {
      keys_[slot] = key;
      labs_[slot] = ToLab(p, linear_);
    }
    return labs_[slot];
  }

 private:
  static constexpr int kBits = 14;
  static constexpr size_t kSlots = size_t{1} << kBits;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // no colour's key
  const std::array<double, 256>& linear_;
  std::vector<std::uint32_t> keys_;
  std::vector<Lab> labs_;
};

double Distance2(const Lab& a, const Lab& b) {
  double d = 0;
  for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
  return d;
}

double Chroma(const Lab& c) { return std::hypot(c[1], c[2]); }

// The sample farthest from `from`.
Lab Farthest(const std::vector<Lab>& samples, const Lab& from) {
  Lab far = from;
  double most = -1;
  for (const Lab& s : samples) {
    const double d = Distance2(s, from);
    if (d > most) {
      most = d;
      far = s;
    }
  }
  return far;
}

// Two centres for `samples` by Lloyd's rounds, started from two samples
// far apart, so that the answer is the same on every run.
std::array<Lab, 2> TwoMeans(const std::vector<Lab>& samples) {
  Lab mean = {0, 0, 0};
  for (const Lab& s : samples) {
    for (int i = 0; i < 3; ++i) mean[i] += s[i] / samples.size();
  }
  std::array<Lab, 2> centre;
  centre[0] = Farthest(samples, mean);
  centre[1] = Farthest(samples, centre[0]);
  for (int round = 0; round < kRounds; ++round) {
    std::array<Lab, 2> sum = {};
    std::array<size_t, 2> count = {0, 0};
    for (const Lab& s : samples) {
      const int k = Distance2(s, centre[1]) < Distance2(s, centre[0]);
      for (int i = 0; i < 3; ++i) sum[k][i] += s[i];
      ++count[k];
    }
    for (int k = 0; k < 2; ++k) {
      if (count[k] == 0) continue;
      for (int i = 0; i < 3; ++i) centre[k][i] = sum[k][i] / count[k];
    }
  }
  return centre;
}

}  // namespace

std::vector<std::uint8_t> ColourFigure(const Image& image,
                                       const std::vector<bool>& opaque,
                                       bool transparent) {
  if (image.channels < 3 || image.width <= 0 || image.height <= 0) return {};
  const size_t count = static_cast<size_t>(image.width) * image.height;
  const size_t step = static_cast<size_t>(image.channels);
  if (image.pixels.size() != count * step) return {};
  std::array<double, 256> linear;
  for (int v = 0; v < 256; ++v) {
    linear[v] = Linear(static_cast<std::uint8_t>(v));
  }
  LabCache lab(linear);
  auto is_opaque = [&](size_t i) { return opaque.empty() || opaque[i]; };
  const size_t stride = std::max<size_t>(1, count / kSamples);
  std::vector<Lab> samples;
  for (size_t i = 0; i < count; i += stride) {
    if (is_opaque(i)) samples.push_back(lab.Of(&image.pixels[i * step]));
  }
  if (samples.size() < 2) return {};
  const std::array<Lab, 2> centre = TwoMeans(samples);
  if (Distance2(centre[0], centre[1]) < kDistinct * kDistinct ||
      std::max(Chroma(centre[0]), Chroma(centre[1])) < kGrey) {
    return {};
  }
  std::vector<std::uint8_t> side(count, 2);
  std::array<size_t, 2> pixels = {0, 0}, border = {0, 0};
  for (size_t i = 0; i < count; ++i) {
    if (!is_opaque(i)) continue;
    const Lab& c = lab.Of(&image.pixels[i * step]);
    const int k = Distance2(c, centre[1]) < Distance2(c, centre[0]);
    side[i] = static_cast<std::uint8_t>(k);
    ++pixels[k];
    const size_t x = i % image.width, y = i / image.width;
    if (x == 0 || y == 0 || x + 1 == static_cast<size_t>(image.width) ||
        y + 1 == static_cast<size_t>(image.height)) {
      ++border[k];
    }
  }
  const bool by_border = !transparent && border[0] != border[1];
  const int figure = by_border ? border[1] < border[0] : pixels[1] < pixels[0];
  std::vector<std::uint8_t> plane(count, 0);
  for (size_t i = 0; i < count; ++i) {
    if (side[i] == figure) plane[i] = 255;
  }
  return plane;
}

}  // namespace pictor

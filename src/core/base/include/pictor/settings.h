// What the options say, typed: the settings that a request takes, each
// value checked here, once, with one wording for every front end.
#ifndef PICTOR_SETTINGS_H_
#define PICTOR_SETTINGS_H_

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/diagnostic.h"
#include "pictor/frames.h"
#include "pictor/options.h"

namespace pictor {

/// Largest mask we accept, in cells; a wider or taller one is refused.
inline constexpr int kMaxMaskWidth = 1024;
inline constexpr int kMaxMaskHeight = 1024;
/// Mask columns of an image when no width is given: make draws its
/// pictures this wide where they hold the program there.
inline constexpr int kDefaultColumns = 80;
/// The widest picture of images that make takes when no width is given,
/// with --fit or without: what a wide terminal shows (Note [sizing]).
inline constexpr int kBudgetColumns = 120;

/// Which part of an image is ink; each kind but kAuto is a row of the
/// table of inks (Note [ink choice]).
enum class Ink : std::uint8_t {
  kAuto,        ///< kAlpha for an image with transparent pixels, else kDark
  kAlpha,       ///< the opaque area
  kDark,        ///< the dark part (of the opaque area)
  kLight,       ///< the light part (of the opaque area)
  kColour,      ///< the figure's colour (within the opaque area), of two
  kDarkLocal,   ///< darker than its surroundings (within the opaque area)
  kLightLocal,  ///< the rest (of the opaque area): the figure less its details
  kTone,  ///< the grey levels as ink density: short runs, longer where dark
  kDither,  ///< the grey levels diffused, keeping a light symbol's outline
};

/// `ink` as the ink option spells it ("dark"); empty for kAuto.
std::string_view NameOf(Ink ink);

/// The ink that the ink option's value `name` spells; kAuto for any other.
Ink InkNamed(std::string_view name);

/// One way to ink an image: which part of it is ink, the grey that divides
/// ink from ground, whether strong inner edges stay blank and whether the
/// figure is filled. The options give one; the ink choice proposes others
/// and takes one for each image (Note [ink choice]).
struct InkRecipe {
  /// Dark ink: a cell is ink when its grey is below this (0 to 255);
  /// light ink: when it is not; alpha ink: when its opacity is not. Unset:
  /// Otsu's threshold of the opaque pixels' grey, or 128 for alpha.
  std::optional<int> threshold;
  Ink ink = Ink::kAuto;
  /// Keeps strong edges inside the ink (a mouth, a slot, an outline within
  /// the figure) as blank cells, so that inner lines survive.
  bool edges = false;
  /// Inks everything that the ground, flooded from the image's border, does
  /// not reach, and keeps a stroke thinner than a cell a cell wide: line
  /// art and text become figures.
  bool fill = false;

  bool operator==(const InkRecipe&) const = default;

  /// This recipe where it leaves the ink to pictor, `chosen` taking its
  /// place: `chosen`'s ink, threshold where this gives none, and its
  /// edges and filling besides this one's; this recipe as it is otherwise.
  InkRecipe With(const InkRecipe& chosen) const {
    if (ink != Ink::kAuto || chosen.ink == Ink::kAuto) return *this;
    InkRecipe merged = chosen;
    if (threshold) merged.threshold = threshold;
    merged.edges = edges || chosen.edges;
    merged.fill = fill || chosen.fill;
    return merged;
  }
};

/// How an image becomes a mask.
struct ImageOptions : InkRecipe {
  /// Mask columns, 1 to kMaxMaskWidth; 0 fits kDefaultColumns, or the image's
  /// own width when it is narrower.
  int width = 0;
  /// Height of a terminal cell over its width.
  double aspect = 2.0;
  /// Each image's ink where the ink option lists more than one, in the
  /// images' order, the last standing for the rest (kAuto: left to
  /// pictor); `ink` is then theirs where they all agree, else kAuto.
  /// Empty for a single ink, which `ink` is.
  std::vector<Ink> inks;

  /// The ink of image `k`, from 0.
  Ink InkOf(size_t k) const {
    return inks.empty() ? ink : inks[std::min(k, inks.size() - 1)];
  }
  /// The options of image `k` alone: its ink in place of the list.
  ImageOptions For(size_t k) const {
    ImageOptions one = *this;
    one.ink = InkOf(k);
    one.inks.clear();
    return one;
  }
  /// The options with `recipe` in place of theirs, its ink every image's.
  ImageOptions Inked(const InkRecipe& recipe) const {
    ImageOptions inked = *this;
    static_cast<InkRecipe&>(inked) = recipe;
    inked.inks.clear();
    return inked;
  }
};

/// The ink option's value that gives `image`'s inks, as the table spells
/// them: one ink where every image's is the same ("dark"), else the list
/// ("auto,light"); empty where every image's is left to pictor.
std::string InkText(const ImageOptions& image);

/// The ink option's spelling of an ink left to pictor, in a list.
inline constexpr std::string_view kAutoInk = "auto";

/// The texts that make stores beside the program.
struct MakeOptions {
  std::string comment;    ///< leading comment's text; empty: the program's
  std::string free_text;  ///< start of the free text; empty: the default
};

/// What a command's options say, typed; each option as given, too.
struct Settings {
  ImageOptions image;
  MakeOptions make;
  bool fit = false;
  FrameChoice by = FrameChoice::kByDigit;  ///< for an animation
  int digit = 0;
  int frame = 0;     ///< of an animation, from 1; 0: as the digit chooses
  double fps = 4.0;  ///< frames a second of an animation played
  std::bitset<kOptionCount> given;
  std::array<std::string, kOptionCount> text;  ///< each value as given

  bool Given(OptionId id) const { return given[static_cast<size_t>(id)]; }
  const std::string& Text(OptionId id) const {
    return text[static_cast<size_t>(id)];
  }
  /// True when an option that only images use is given.
  bool UsesImageOnlyOptions() const;
};

/// Sets option `id` to `value`, as typed on the command line (a flag is
/// "true" or "false"). A usage error that names the option when the value
/// is not one it takes; the setting is unchanged then.
std::optional<Diagnostic> Set(Settings& settings, OptionId id,
                              std::string_view value);

/// The settings' errors that no single value shows: options that exclude
/// each other.
std::optional<Diagnostic> CheckTogether(const Settings& settings);

/// A usage error when `options` list more inks than `images` images take.
std::optional<Diagnostic> CheckInkCount(const ImageOptions& options,
                                        size_t images);

/// A usage error when `options` are out of the ranges the options take
/// (width 0 stands for the default); for callers that fill ImageOptions
/// themselves.
std::optional<Diagnostic> CheckImageOptions(const ImageOptions& options);

}  // namespace pictor

#endif  // PICTOR_SETTINGS_H_

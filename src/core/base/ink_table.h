// The table of inks: a row for each kind, all that it is but the reading
// of its plane, which image/ does (Note [ink choice]).
#ifndef PICTOR_CORE_BASE_INK_TABLE_H_
#define PICTOR_CORE_BASE_INK_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pictor/settings.h"

namespace pictor {

/// What an ink reads of an image: each plane has one reader in image/.
enum class InkPlane : std::uint8_t {
  kOpacity,  ///< the opacity, 255 all over for an image without alpha
  kGrey,     ///< the grey (of the opaque area, with transparency)
  kColour,   ///< the figure of its colour, of two (image/colour.h)
  kLocal,    ///< the details darker than their surroundings (image/local.h)
  kTone,     ///< the grey levels, drawn as runs of ink (image/photo.h)
  kDither,   ///< the grey levels, diffused up to edges (image/dither.h)
};
inline constexpr size_t kInkPlaneCount = 6;

/// When the ink choice proposes a candidate of an ink.
enum class Proposed : std::uint8_t {
  kNever,        ///< only when asked for
  kAlways,       ///< for every image
  kTransparent,  ///< for an image with transparent pixels
  kWithPlane,    ///< where the image has the plane that the ink reads
};

/// The threshold of a candidate.
enum class ProposedAt : std::uint8_t {
  kOwn,       ///< the options', or the ink's own
  kOtsuLow,   ///< Otsu's of the pixels below the own: the darkest of three
  kOtsuHigh,  ///< Otsu's of those above it: the lightest of three
};

/// A candidate that the ink choice proposes of an ink; one at a threshold
/// other than its own only where the options leave the threshold open and
/// every candidate is tried.
struct InkProposal {
  Proposed when = Proposed::kNever;
  ProposedAt at = ProposedAt::kOwn;
  /// Its place among every ink's candidates, from 0: scores alike keep
  /// that order, so a place moved changes pictures.
  int place = -1;
};

/// One kind of ink.
struct InkRow {
  Ink ink = Ink::kAuto;
  std::string_view name;  ///< as the ink option spells it
  /// Another spelling that the ink option takes: the American, where it
  /// differs.
  std::string_view also_spelled = "";
  /// In notes, of an opaque image and of one with transparency.
  std::string_view words;
  std::string_view words_within;
  InkPlane plane = InkPlane::kGrey;
  /// Ink is what falls below the threshold (the dark; of a plane of
  /// figures, what lies outside them), or else what does not.
  bool ink_below = false;
  /// The threshold where the options give none; unset: Otsu's of the grey
  /// (of the opaque pixels' luma, with transparency). A plane of figures
  /// (colour, local) takes none.
  std::optional<int> threshold;
  InkProposal proposals[2] = {};
  /// The refusal of a mask without ink: where it found none (empty: "at
  /// threshold T"), and the other inks that it suggests.
  std::string_view no_ink_at;
  std::string_view try_instead;
};

/// The other inks that most refusals suggest.
inline constexpr std::string_view kDarkOrLight = "{ink dark} or {ink light}";

/// Every ink but kAuto, in the order of Ink, which is the order the ink
/// option lists them in.
inline constexpr InkRow kInks[] = {
    {.ink = Ink::kAlpha,
     .name = "alpha",
     .words = "the opaque area",
     .words_within = "the opaque area",
     .plane = InkPlane::kOpacity,
     .ink_below = false,
     .threshold = 128,
     .proposals = {{Proposed::kTransparent, ProposedAt::kOwn, 0}, {}},
     .no_ink_at = "",
     .try_instead = kDarkOrLight},
    {.ink = Ink::kDark,
     .name = "dark",
     .words = "dark",
     .words_within = "dark within the opaque area",
     .plane = InkPlane::kGrey,
     .ink_below = true,
     .threshold = std::nullopt,
     .proposals = {{Proposed::kAlways, ProposedAt::kOwn, 1},
                   {Proposed::kAlways, ProposedAt::kOtsuHigh, 4}},
     .no_ink_at = "",
     .try_instead = "{ink light}"},
    {.ink = Ink::kLight,
     .name = "light",
     .words = "light",
     .words_within = "light within the opaque area",
     .plane = InkPlane::kGrey,
     .ink_below = false,
     .threshold = std::nullopt,
     .proposals = {{Proposed::kAlways, ProposedAt::kOwn, 2},
                   {Proposed::kAlways, ProposedAt::kOtsuLow, 3}},
     .no_ink_at = "",
     .try_instead = "{ink dark}"},
    {.ink = Ink::kColour,
     .name = "colour",
     .also_spelled = "color",
     .words = "its figure's colour",
     .words_within = "its figure's colour within the opaque area",
     .plane = InkPlane::kColour,
     .ink_below = false,
     .threshold = std::nullopt,
     .proposals = {{Proposed::kWithPlane, ProposedAt::kOwn, 5}, {}},
     .no_ink_at = "in its figure's colour",
     .try_instead = kDarkOrLight},
    {.ink = Ink::kDarkLocal,
     .name = "dark-local",
     .words = "dark against its surroundings",
     .words_within = "dark against its surroundings within the opaque area",
     .plane = InkPlane::kLocal,
     .ink_below = false,
     .threshold = std::nullopt,
     .proposals = {{Proposed::kWithPlane, ProposedAt::kOwn, 6}, {}},
     .no_ink_at = "against its surroundings",
     .try_instead = kDarkOrLight},
    {.ink = Ink::kLightLocal,
     .name = "light-local",
     .words = "all but what is darker than its surroundings",
     .words_within =
         "the opaque area less what is darker than its surroundings",
     .plane = InkPlane::kLocal,
     .ink_below = true,
     .threshold = std::nullopt,
     .proposals = {{Proposed::kWithPlane, ProposedAt::kOwn, 7}, {}},
     .no_ink_at = "against its surroundings",
     .try_instead = kDarkOrLight},
    // Proposed for a photo alone (see ChooseInk), and drawn by a mask of
    // its own, whose refusal says why it gives no ink.
    {.ink = Ink::kTone,
     .name = "tone",
     .words = "tone, for a photo",
     .words_within = "tone, for a photo",
     .plane = InkPlane::kTone,
     .ink_below = true,
     .threshold = std::nullopt,
     .proposals = {{}, {}},
     .no_ink_at = "",
     .try_instead = ""},
    // Drawn by a mask of its own, and only when asked for (Note [dither]).
    {.ink = Ink::kDither,
     .name = "dither",
     .words = "its grey levels dithered",
     .words_within = "its grey levels dithered within the opaque area",
     .plane = InkPlane::kDither,
     .ink_below = true,
     .threshold = std::nullopt,
     .proposals = {{}, {}},
     .no_ink_at = "",
     .try_instead = ""},
};
inline constexpr size_t kInkCount = std::size(kInks);

/// True when kInks holds a row for each ink but kAuto (kDither the last),
/// in enum order, each reading a plane that has a reader.
constexpr bool RowsInEnumOrder() {
  for (size_t k = 0; k < kInkCount; ++k) {
    if (static_cast<size_t>(kInks[k].ink) != k + 1) return false;
    if (static_cast<size_t>(kInks[k].plane) >= kInkPlaneCount) return false;
  }
  return static_cast<size_t>(Ink::kDither) == kInkCount;
}
static_assert(RowsInEnumOrder(),
              "kInks must hold a row for each ink but kAuto, in enum order");

/// The row of `ink`, which is not kAuto.
constexpr const InkRow& RowOf(Ink ink) {
  return kInks[static_cast<size_t>(ink) - 1];
}

/// The ink that kAuto stands for where no choice is made: the opaque area
/// of an image with transparency, else dark.
constexpr Ink PlainInk(bool transparent) {
  return transparent ? Ink::kAlpha : Ink::kDark;
}

/// A candidate of the ink choice: the ink and how it is proposed.
struct ProposalOf {
  Ink ink = Ink::kAuto;
  InkProposal proposal;
};

/// How many candidates the rows propose, each at a place of its own.
constexpr size_t ProposalCount() {
  size_t count = 0;
  for (const InkRow& row : kInks) {
    for (const InkProposal& p : row.proposals) {
      count += p.when != Proposed::kNever;
    }
  }
  return count;
}

/// True when every place from 0 to ProposalCount() - 1 is taken once.
constexpr bool EveryPlaceOnce() {
  for (int place = 0; place < static_cast<int>(ProposalCount()); ++place) {
    int taken = 0;
    for (const InkRow& row : kInks) {
      for (const InkProposal& p : row.proposals) {
        taken += p.when != Proposed::kNever && p.place == place;
      }
    }
    if (taken != 1) return false;
  }
  return true;
}
static_assert(EveryPlaceOnce(),
              "the candidates' places must run from 0, each taken once");

/// Every ink's candidates in the order of their places.
inline constexpr std::array<ProposalOf, ProposalCount()> kProposals = [] {
  std::array<ProposalOf, ProposalCount()> order{};
  for (const InkRow& row : kInks) {
    for (const InkProposal& p : row.proposals) {
      if (p.when != Proposed::kNever) {
        order[static_cast<size_t>(p.place)] = {row.ink, p};
      }
    }
  }
  return order;
}();

}  // namespace pictor

#endif  // PICTOR_CORE_BASE_INK_TABLE_H_

// The choice of ink for the images of a make: each image's, the pair's
// that tells two apart, and the animation's that every frame takes.
#include "image/choose.h"

#include <algorithm>
#include <cmath>

#include "base/ink_table.h"
#include "image/ink.h"

namespace pictor {

bool IsImage(const MaskInput& input) {
  return !input.is_text && input.prepared && input.prepared->valid;
}

namespace {

// True when image `k` of a pair, inked as its opaque area (and the other
// too, where one ink is given for both), would make the pair's pictures
// alike: advice to take it would lose what tells them apart.
bool AlphaMakesAlike(std::span<const MaskInput> inputs,
                     const ImageOptions& options, size_t k);

}  // namespace

Diagnostics InkWarnings(std::span<const MaskInput> inputs,
                        const ImageOptions& options) {
  Diagnostics warnings;
  for (size_t k = 0; k < inputs.size(); ++k) {
    const MaskInput& input = inputs[k];
    if (input.is_text) continue;
    std::optional<Message> note = InkNote(input.image, options.For(k));
    if (note && !AlphaMakesAlike(inputs, options, k)) {
      warnings.push_back(Raise({input.name}, std::move(*note)));
    }
  }
  return warnings;
}

namespace {

// Pictures alike beyond this share of cells, from images apart beyond the
// other, earn a warning: the masks lost what tells the images apart.
constexpr double kAlikeCells = 0.10;
constexpr double kApartImages = 0.08;

// How far apart two images and their masks are, compared on one small grid:
// the share of cells inked in one mask and not the other, and the mean
// difference of the images' darkness over the whole range.
struct Apart {
  double cells = 0;
  double images = 0;
  bool Alike() const { return cells <= kAlikeCells && images >= kApartImages; }
};

// `inputs` compared with the inks they have now; nothing where one is not
// an image or gives no mask.
std::optional<Apart> HowFarApart(std::span<const MaskInput, 2> inputs,
                                 const ImageOptions& options) {
  constexpr int kColumns = 24;
  constexpr int kRows = 12;
  std::vector<bool> ink[2];
  std::vector<double> dark[2];
  for (int k = 0; k < 2; ++k) {
    const MaskInput& input = inputs[k];
    if (!IsImage(input)) return std::nullopt;
    ImageOptions grid = options.For(static_cast<size_t>(k));
    grid.width = kColumns;
    grid.aspect = static_cast<double>(input.prepared->height) * kColumns /
                  input.prepared->width / kRows;
    // Edges asked for are blank lines too fine for this grid; edges chosen
    // for an image stand, as they tell candidates apart.
    grid.edges = false;
    Result<Mask> mask = MaskAt(input, grid);
    if (!mask) return std::nullopt;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) ink[k].push_back(mask->Ink(r, c));
    }
    dark[k] = Darkness(*input.prepared, kColumns, kRows);
  }
  Apart apart;
  for (size_t i = 0; i < ink[0].size(); ++i) {
    apart.cells += ink[0][i] != ink[1][i];
    apart.images += std::abs(dark[0][i] - dark[1][i]) / 255;
  }
  apart.cells /= static_cast<double>(ink[0].size());
  apart.images /= static_cast<double>(ink[0].size());
  return apart;
}

}  // namespace

namespace {}  // namespace

std::string InkThatTellsApart(std::span<const MaskInput, 2> inputs,
                              const ImageOptions& options) {
  const std::optional<Apart> now = HowFarApart(inputs, options);
  if (!now || now->images < kApartImages) return {};
  std::vector<Ink> inks;
  for (const InkRow& row : kInks) {
    if (row.ink != Ink::kTone) inks.push_back(row.ink);
  }
  const auto apart = [&](Ink a, Ink b) {
    ImageOptions tried = options.Inked({.threshold = options.threshold,
                                        .edges = options.edges,
                                        .fill = options.fill});
    tried.inks = {a, b};
    const std::optional<Apart> far = HowFarApart(inputs, tried);
    return far && !far->Alike();
  };
  for (Ink ink : inks) {
    if (apart(ink, ink)) return std::string(NameOf(ink));
  }
  for (Ink a : inks) {
    for (Ink b : inks) {
      if (a != b && apart(a, b)) {
        return std::string(NameOf(a)) + "," + std::string(NameOf(b));
      }
    }
  }
  return {};
}

namespace {

bool AlphaMakesAlike(std::span<const MaskInput> inputs,
                     const ImageOptions& options, size_t k) {
  if (inputs.size() != 2) return false;
  // One ink for both is changed for both, as the advice is followed.
  ImageOptions tried = options;
  tried.inks = {options.InkOf(0), options.InkOf(1)};
  if (options.inks.empty()) tried.inks = {Ink::kAlpha, Ink::kAlpha};
  tried.inks[k] = Ink::kAlpha;
  const std::optional<Apart> apart = HowFarApart(inputs.first<2>(), tried);
  return apart && apart->Alike();
}

}  // namespace

std::optional<Diagnostic> AlikeWarning(std::span<const MaskInput, 2> inputs,
                                       const ImageOptions& options) {
  const std::optional<Apart> apart = HowFarApart(inputs, options);
  if (!apart || !apart->Alike()) return std::nullopt;
  const Location where{inputs[0].name + ", " + inputs[1].name};
  const std::string ink = InkThatTellsApart(inputs, options);
  if (ink.empty()) return Raise<MessageId::kPicturesAlike>(where);
  return Raise<MessageId::kPicturesAlikeTry>(where, Arg<"ink">(ink));
}

namespace {

void Take(MaskInput& input, const InkCandidate& candidate) {
  input.chosen = candidate;
}

// The candidates of each of a pair's two images that the pair takes to
// tell them apart, where the inks chosen one by one give masks alike while
// the images are not: of the best few of each, the two whose masks are not
// alike with the best score together, each then the choice, its old one
// the runner-up; the choices stand where none are. An image whose ink is
// given has that one candidate alone. True when it took others.
bool TellApart(std::span<MaskInput, 2> inputs, std::span<InkChoice, 2> choices,
               const ImageOptions& options) {
  constexpr size_t kTried = 4;
  const std::optional<Apart> now = HowFarApart(inputs, options);
  if (!now || !now->Alike()) return false;
  const InkCandidate* best[2] = {nullptr, nullptr};
  double best_score = 0;
  const auto& a = choices[0].candidates;
  const auto& b = choices[1].candidates;
  for (size_t i = 0; i < std::min(kTried, a.size()); ++i) {
    for (size_t j = 0; j < std::min(kTried, b.size()); ++j) {
      Take(inputs[0], a[i]);
      Take(inputs[1], b[j]);
      const std::optional<Apart> apart = HowFarApart(inputs, options);
      const double score = a[i].kept.Score() + b[j].kept.Score();
      if (apart && !apart->Alike() && (!best[0] || score > best_score)) {
        best[0] = &a[i];
        best[1] = &b[j];
        best_score = score;
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (best[0]) {
      choices[k].runner_up = choices[k].chosen;
      choices[k].chosen = *best[k];
    }
    Take(inputs[k], choices[k].chosen);
  }
  return best[0] != nullptr;
}

// The choice of an image whose ink `options` give: that recipe, its one
// candidate.
InkChoice Given(const ImageOptions& options) {
  InkChoice choice;
  static_cast<InkRecipe&>(choice.chosen) = options;
  choice.candidates = {choice.chosen};
  return choice;
}

// Frames are told apart where, of the cells at which one frame's image
// differs strongly from the next one's, their masks differ at this share.
constexpr double kToldFrames = 0.25;

// How well the masks of `inputs`, an animation's frames with the inks they
// have now, tell them apart, compared on one grid: of the cells where a
// frame's image differs strongly from the next one's (the last's from the
// first's), the share where their masks differ too. Nothing where no two
// images differ so, or a frame is not an image or gives no mask.
std::optional<double> FramesTold(std::span<const MaskInput> inputs,
                                 const ImageOptions& options) {
  constexpr int kColumns = 48;
  std::vector<Mask> masks;
  std::vector<std::vector<double>> dark;
  for (size_t k = 0; k < inputs.size(); ++k) {
    const MaskInput& input = inputs[k];
    if (!IsImage(input)) return std::nullopt;
    ImageOptions grid = options.For(k);
    grid.width = kColumns;
    grid.edges = false;
    Result<Mask> mask = MaskAt(input, grid);
    if (!mask) return std::nullopt;
    dark.push_back(Darkness(*input.prepared, kColumns, mask->Height()));
    masks.push_back(std::move(*mask));
  }
  long changed = 0;
  long told = 0;
  for (size_t k = 0; k < masks.size(); ++k) {
    const size_t next = (k + 1) % masks.size();
    if (dark[k].size() != dark[next].size()) return std::nullopt;
    for (size_t i = 0; i < dark[k].size(); ++i) {
      if (std::abs(dark[k][i] - dark[next][i]) < kStrongCellStep) continue;
      const int r = static_cast<int>(i / kColumns);
      const int c = static_cast<int>(i % kColumns);
      ++changed;
      told += masks[k].Ink(r, c) != masks[next].Ink(r, c);
    }
  }
  if (changed == 0) return std::nullopt;
  return static_cast<double>(told) / static_cast<double>(changed);
}

// Where the ink chosen gives an animation's frames masks that do not tell
// them apart while their images differ, the best of the few next
// candidates that does, taken by every frame left to it (`take`), the
// choice then its runner-up; the choice stands where none does. True when
// it took another.
template <typename Take>
bool TellFramesApart(std::span<MaskInput> inputs, InkChoice& choice,
                     const ImageOptions& options, const Take& take) {
  constexpr size_t kTried = 6;
  const std::optional<double> now = FramesTold(inputs, options);
  if (!now || *now >= kToldFrames) return false;
  for (size_t i = 0; i < std::min(kTried, choice.candidates.size()); ++i) {
    const InkCandidate& candidate = choice.candidates[i];
    take(candidate);
    const std::optional<double> told = FramesTold(inputs, options);
    if (told && *told >= kToldFrames) {
      choice.runner_up = choice.chosen;
      choice.chosen = candidate;
      return true;
    }
  }
  take(choice.chosen);
  return false;
}

// The ink of an animation, chosen for its first image left to pictor
// among the plainer candidates and taken by every image left to it, so
// that the frames do not flicker from one ink to another; the note says
// so. A frame whose ink is given keeps it.
Diagnostics ChooseFramesInk(std::span<MaskInput> inputs,
                            const ImageOptions& reference) {
  const auto left = [&](size_t k) {
    return IsImage(inputs[k]) && reference.InkOf(k) == Ink::kAuto;
  };
  size_t first = 0;
  while (first < inputs.size() && !left(first)) ++first;
  if (first == inputs.size()) return {};
  InkChoice choice = ChooseInk(*inputs[first].prepared, reference.For(first),
                               Candidates::kPlainer);
  if (choice.chosen.ink == Ink::kAuto) return {};
  const auto take = [&](const InkRecipe& recipe) {
    for (size_t k = 0; k < inputs.size(); ++k) {
      if (left(k)) {
        inputs[k].chosen = recipe;
      } else if (IsImage(inputs[k])) {
        Take(inputs[k], Given(reference.For(k)).chosen);
      }
    }
  };
  take(choice.chosen);
  const bool apart = TellFramesApart(inputs, choice, reference, take);
  bool all = true;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (IsImage(inputs[k]) && !left(k)) all = false;
  }
  const char* which = all ? "every frame" : "every frame left to it";
  const Message said =
      ExplainInk(choice, inputs[first].prepared->transparent, which, apart);
  if (!apart) return {Raise({inputs[first].name}, said)};
  // The pair's words, of the frames.
  const Diagnostic pair = Raise({}, said);
  return {Raise<MessageId::kInkChosenFramesApart>(
      {inputs[first].name}, Arg<"which">(which),
      Arg<"ink">(pair.Slot("ink").value_or("")),
      Arg<"kept">(pair.Slot("kept").value_or("")),
      Arg<"other">(pair.Slot("other").value_or("")),
      Arg<"other_kept">(pair.Slot("other_kept").value_or("")))};
}

}  // namespace

namespace {

// True when image `input`'s mask with `own` (its ink chosen) is the same
// with `flag` of its recipe off, at the width inks are chosen at.
bool Idle(const MaskInput& input, const ImageOptions& own,
          bool InkRecipe::*flag) {
  ImageOptions with = own.Inked(own.With(input.chosen));
  with.width = kDefaultColumns;
  if (!(with.*flag)) return false;
  ImageOptions without = with;
  without.*flag = false;
  Result<Mask> a = MaskAt(input, with);
  Result<Mask> b = MaskAt(input, without);
  return a && b && a->ToText() == b->ToText();
}

}  // namespace

Diagnostics ChooseInks(std::span<MaskInput> inputs, const Settings& settings,
                       bool name_them) {
  Diagnostics notes;
  if (settings.image.ink != Ink::kAuto) return notes;
  // At one size whatever the width, so that every width draws the same
  // ink: a refusal's advice of another width holds for the ink it saw.
  ImageOptions reference = settings.image;
  reference.width = kDefaultColumns;
  if (inputs.size() > 2) return ChooseFramesInk(inputs, reference);
  std::vector<InkChoice> choices(inputs.size());
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (!IsImage(inputs[k])) continue;
    const ImageOptions own = reference.For(k);
    choices[k] = own.ink == Ink::kAuto ? ChooseInk(*inputs[k].prepared, own)
                                       : Given(own);
    Take(inputs[k], choices[k].chosen);
  }
  const auto left = [&](size_t k) {
    return IsImage(inputs[k]) && reference.InkOf(k) == Ink::kAuto;
  };
  bool apart = false;
  // Where both inks are given, there is nothing to tell apart by.
  if (inputs.size() == 2 && IsImage(inputs[0]) && IsImage(inputs[1]) &&
      (left(0) || left(1))) {
    apart =
        TellApart(inputs.first<2>(), std::span(choices).first<2>(), reference);
  }
  for (size_t k = 0; k < inputs.size(); ++k) {
    MaskInput& input = inputs[k];
    if (!left(k) || input.chosen.ink == Ink::kAuto) continue;
    // Edges or filling asked for that change nothing go unsaid here; the
    // note of IdleOptionNotes says so.
    InkChoice choice = choices[k];
    const ImageOptions own = reference.For(k);
    if (own.edges && Idle(input, own, &InkRecipe::edges)) {
      choice.chosen.edges = false;
    }
    if (own.fill && Idle(input, own, &InkRecipe::fill)) {
      choice.chosen.fill = false;
    }
    const char* which = name_them ? (k == 0 ? "first" : "second") : "";
    notes.push_back(
        Raise({input.name},
              ExplainInk(choice, input.prepared->transparent, which, apart)));
  }
  return notes;
}

Diagnostics IdleOptionNotes(std::span<const MaskInput> inputs,
                            const ImageOptions& options) {
  Diagnostics notes;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (!IsImage(inputs[k])) continue;
    const ImageOptions own = options.For(k);
    if (options.edges && Idle(inputs[k], own, &InkRecipe::edges)) {
      notes.push_back(Raise<MessageId::kEdgesIdle>({inputs[k].name}));
    }
    if (options.fill && Idle(inputs[k], own, &InkRecipe::fill)) {
      notes.push_back(Raise<MessageId::kFillIdle>({inputs[k].name}));
    }
  }
  return notes;
}

std::optional<double> EdgesKept(const MaskInput& input,
                                const ImageOptions& options, int width) {
  if (!IsImage(input)) return std::nullopt;
  ImageOptions at = options;
  at.width = width;
  Result<Mask> mask = MaskAt(input, at);
  if (!mask) return std::nullopt;
  return StructureOf(*input.prepared, at, *mask).edges;
}

}  // namespace pictor

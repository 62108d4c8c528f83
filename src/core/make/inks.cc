// The candidate inks of a make's images: the ink choice's candidates, each
// drawn small, marked where make takes it, and sized by the fit.
#include "pictor/inks.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/ink_table.h"
#include "image/choose.h"
#include "image/ink.h"
#include "image/mask_input.h"
#include "make/fit.h"
#include "make/fit_advice.h"
#include "make/other_inks.h"
#include "pictor/digit_map.h"
#include "pictor/messages.h"

namespace pictor {
namespace {

// The recipe that make takes for each input with `settings`, fitted up to
// `budget` columns: the one they give, or the one that the ink choice
// makes, for a pair as a pair, or where that holds at no width the one that
// make takes in its place (SizeWithOtherInks).
std::vector<InkRecipe> ChosenRecipes(std::vector<MaskInput> inputs,
                                     const Settings& settings,
                                     const ProgramText& program, int budget) {
  ChooseInks(inputs, settings, false);
  static const ProgramChoice kPair =
      ChooseProgram(FrameChoice::kByDigit, 2, DefaultDigitMap(2));
  Settings fitted = settings;
  fitted.fit = true;
  fitted.image.width = budget;
  const Result<Sized> sized =
      SizeFrames(program, kPair, inputs, true, fitted.image, fitted.make);
  if (!sized && RefusedForRoom(sized.error())) {
    Diagnostics notes;
    SizeWithOtherInks(program, kPair, inputs, fitted, fitted.make, notes);
  }
  std::vector<InkRecipe> chosen;
  for (size_t k = 0; k < inputs.size(); ++k) {
    const ImageOptions own = settings.image.For(k);
    chosen.push_back(own.ink != Ink::kAuto ? static_cast<const InkRecipe&>(own)
                                           : inputs[k].chosen);
  }
  return chosen;
}

// "dark,light": the ink option's value of `inks`, one ink where they
// agree.
std::string InksSpelled(std::span<const Ink> inks) {
  std::string text(NameOf(inks[0]));
  if (std::all_of(inks.begin(), inks.end(),
                  [&](Ink ink) { return ink == inks[0]; })) {
    return text;
  }
  for (Ink ink : inks.subspan(1)) text += "," + std::string(NameOf(ink));
  return text;
}

// The inks of a make with `candidate` for image `k` of `images`: of a
// pair, the other image's the one that make takes, `chosen` (its plain
// ink where that is left open); of one image, none, the candidate's being
// both.
std::vector<Ink> PairInks(std::span<const MaskInput> inputs, size_t images,
                          size_t k, const InkRecipe& candidate,
                          const std::vector<InkRecipe>& chosen) {
  if (images == 1) return {};
  const size_t other = 1 - k;
  std::vector<Ink> inks(2);
  inks[k] = candidate.ink;
  inks[other] = chosen[other].ink != Ink::kAuto
                    ? chosen[other].ink
                    : PlainInk(inputs[other].prepared->transparent);
  return inks;
}

// The scored candidates of `input`, the best first, of the settings' ink
// alone where they give one, with `chosen` among them: a photo's are its
// tone and dark, and a recipe that the settings give is scored as it is.
std::vector<InkCandidate> CandidatesOf(const MaskInput& input,
                                       const ImageOptions& reference, Ink only,
                                       const InkRecipe& chosen) {
  const InkChoice choice = ChooseInk(*input.prepared, reference);
  std::vector<InkCandidate> candidates = choice.candidates;
  if (candidates.empty()) {
    if (choice.chosen.ink != Ink::kAuto) candidates.push_back(choice.chosen);
    if (choice.runner_up) candidates.push_back(*choice.runner_up);
  }
  if (only != Ink::kAuto) {
    std::erase_if(candidates,
                  [&](const InkCandidate& c) { return c.ink != only; });
  }
  const bool listed =
      std::any_of(candidates.begin(), candidates.end(),
                  [&](const InkCandidate& c) { return c == chosen; });
  if (!listed && chosen.ink != Ink::kAuto) {
    const ImageOptions inked = reference.Inked(chosen);
    if (Result<Mask> mask = MaskAt(input, inked)) {
      InkCandidate extra;
      static_cast<InkRecipe&>(extra) = chosen;
      extra.kept = StructureOf(*input.prepared, inked, *mask);
      extra.mask = std::move(*mask);
      candidates.push_back(std::move(extra));
    }
  }
  return candidates;
}

// The least width within the budget at which the pair of `inputs`, each
// inked by `recipe`, is fitted; the settings of that make into `shown`.
void Size(const ProgramText& program, std::span<const MaskInput> inputs,
          const Settings& settings, int budget, std::span<const Ink> inks,
          CandidateInk& shown) {
  static const ProgramChoice kPair =
      ChooseProgram(FrameChoice::kByDigit, 2, DefaultDigitMap(2));
  const Settings at_budget = InkSettings(settings, shown.recipe, budget, inks);
  shown.sized = true;
  shown.width = LeastFitWidth(program, kPair, inputs, at_budget.image,
                              at_budget.make, budget);
  shown.settings = shown.width
                       ? InkSettings(settings, shown.recipe, *shown.width, inks)
                       : at_budget;
}

// `mask` as rows of '#' and ' ', each as wide as the mask.
std::string Drawn(const Mask& mask) {
  std::string text;
  for (int r = 0; r < mask.Height(); ++r) {
    for (int c = 0; c < mask.Width(); ++c) text += mask.Ink(r, c) ? '#' : ' ';
    text += '\n';
  }
  return text;
}

}  // namespace

Settings InkSettings(const Settings& given, const InkRecipe& recipe, int width,
                     std::span<const Ink> inks) {
  Settings settings = given;
  for (OptionId id :
       {OptionId::kInk, OptionId::kInvert, OptionId::kThreshold,
        OptionId::kEdges, OptionId::kFill, OptionId::kFit, OptionId::kWidth}) {
    settings.given.reset(static_cast<size_t>(id));
    settings.text[static_cast<size_t>(id)].clear();
  }
  settings.image = given.image.Inked(InkRecipe{});
  // Each value is one that the options take, so no Set refuses.
  Set(settings, OptionId::kInk,
      inks.empty() ? std::string(NameOf(recipe.ink)) : InksSpelled(inks));
  if (recipe.threshold) {
    Set(settings, OptionId::kThreshold, std::to_string(*recipe.threshold));
  }
  if (recipe.edges) Set(settings, OptionId::kEdges, "true");
  if (recipe.fill) Set(settings, OptionId::kFill, "true");
  Set(settings, OptionId::kFit, "true");
  Set(settings, OptionId::kWidth, std::to_string(width));
  return settings;
}

InksOutcome ListInks(MakeRequest request, int columns) {
  InksOutcome out;
  const Settings& settings = request.settings;
  std::vector<MaskInput>& inputs = request.inputs;
  out.budget = settings.image.width > 0 ? settings.image.width : kInksBudget;
  if (inputs.empty() || inputs.size() > 2) {
    out.diagnostics.push_back(Raise<MessageId::kInksImageCount>(
        {}, Arg<"count">(static_cast<long long>(inputs.size()))));
    return out;
  }
  for (const MaskInput& input : inputs) {
    if (!IsImage(input)) {
      out.diagnostics.push_back(Raise<MessageId::kInksOfImages>({input.name}));
      return out;
    }
  }
  const size_t images = inputs.size();
  if (std::optional<Diagnostic> bad = CheckInkCount(settings.image, images)) {
    out.diagnostics.push_back(*bad);
    return out;
  }
  if (images == 1) inputs.push_back(inputs[0]);
  out.diagnostics =
      InkWarnings(std::span(inputs).first(images), settings.image);
  const ProgramText& program =
      request.program ? *request.program : DefaultProgram();
  const std::vector<InkRecipe> chosen =
      ChosenRecipes(inputs, settings, program, out.budget);
  ImageOptions reference =
      settings.image.Inked({.threshold = settings.image.threshold,
                            .edges = settings.image.edges,
                            .fill = settings.image.fill});
  reference.width = kDefaultColumns;
  for (size_t k = 0; k < images; ++k) {
    ImageInks& shown = out.images.emplace_back();
    shown.name = inputs[k].name;
    for (const InkCandidate& candidate : CandidatesOf(
             inputs[k], reference, settings.image.InkOf(k), chosen[k])) {
      CandidateInk& ink = shown.candidates.emplace_back();
      ink.recipe = candidate;
      ink.edges_kept = candidate.kept.edges;
      ink.chosen = candidate == chosen[k];
      ImageOptions small = settings.image.Inked(candidate);
      small.width = columns;
      if (Result<Mask> mask = MaskAt(inputs[k], small)) ink.mask = Drawn(*mask);
      const std::vector<Ink> inks =
          PairInks(inputs, images, k, candidate, chosen);
      ink.settings = InkSettings(settings, candidate, out.budget, inks);
      // The best few, and the chosen one wherever it stands.
      if (shown.candidates.size() <= kInksSized || ink.chosen) {
        Size(program, inputs, settings, out.budget, inks, ink);
      }
    }
    if (shown.candidates.empty()) {
      out.diagnostics.push_back(Raise<MessageId::kInksNone>({shown.name}));
    }
  }
  return out;
}

}  // namespace pictor

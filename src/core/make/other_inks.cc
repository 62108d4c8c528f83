// Another candidate ink where the one chosen holds the program at no width
// allowed; see Note [reading at the size drawn].
#include "make/other_inks.h"

#include <algorithm>
#include <string>

#include "image/choose.h"
#include "image/ink.h"
#include "pictor/messages.h"

namespace pictor {
namespace {

// Candidates tried for each image, after the one chosen.
constexpr size_t kOthersTried = 5;

// The candidates of image `k` other than the one it has, the best first,
// none that reads as no figure; nothing where its ink is given.
std::vector<InkCandidate> OthersOf(const MaskInput& input, size_t k,
                                   const Settings& settings) {
  if (!IsImage(input) || settings.image.InkOf(k) != Ink::kAuto) return {};
  ImageOptions reference = settings.image.For(k);
  reference.width = kDefaultColumns;
  std::vector<InkCandidate> others;
  for (InkCandidate& c : ChooseInk(*input.prepared, reference).candidates) {
    if (c == input.chosen || MostlyThin(c.kept)) continue;
    others.push_back(std::move(c));
    if (others.size() == kOthersTried) break;
  }
  return others;
}

}  // namespace

std::optional<Sized> SizeWithOtherInks(
    const ProgramText& program, const ProgramChoice& choice,
    std::span<MaskInput> inputs, const Settings& settings,
    const MakeOptions& texts, Diagnostics& notes,
    const std::function<void(const std::vector<int>&)>& tried) {
  if (inputs.size() != 2) return std::nullopt;
  const std::vector<InkCandidate> others[2] = {
      OthersOf(inputs[0], 0, settings), OthersOf(inputs[1], 1, settings)};
  const InkRecipe was[2] = {inputs[0].chosen, inputs[1].chosen};
  const size_t most = std::max(others[0].size(), others[1].size());
  for (size_t i = 0; i < most; ++i) {
    // Each alone, then both together.
    for (int which : {1, 2, 3}) {
      const bool move[2] = {(which & 1) != 0, (which & 2) != 0};
      if ((move[0] && i >= others[0].size()) ||
          (move[1] && i >= others[1].size())) {
        continue;
      }
      for (int k = 0; k < 2; ++k) {
        inputs[k].chosen = move[k] ? others[k][i] : was[k];
      }
      Result<Sized> sized = SizeFrames(program, choice, inputs, settings.fit,
                                       settings.image, texts, tried);
      if (!sized) continue;
      for (int k = 0; k < 2; ++k) {
        if (!move[k]) continue;
        const bool transparent = inputs[k].prepared->transparent;
        notes.push_back(Raise<MessageId::kInkThatHolds>(
            {inputs[k].name}, Arg<"which">(k == 0 ? "first" : "second"),
            Arg<"ink">(RecipeWords(inputs[k].chosen, transparent)),
            Arg<"other">(RecipeWords(was[k], transparent))));
      }
      return std::move(*sized);
    }
  }
  for (int k = 0; k < 2; ++k) inputs[k].chosen = was[k];
  return std::nullopt;
}

}  // namespace pictor

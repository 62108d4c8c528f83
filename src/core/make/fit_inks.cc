// A refusal's advice within the budget: the candidate inks sized as
// `pictor inks` sizes them, the least width among them named. See Note
// [sizing] in docs/notes.md.
#include "make/fit_inks.h"

#include <algorithm>

#include "image/choose.h"
#include "make/fit_advice.h"
#include "pictor/inks.h"

namespace pictor {
namespace {

// The options of `settings` that a make with a candidate ink comes with,
// in the order that `pictor inks` writes them.
std::vector<Setting> AdviceOf(const Settings& settings) {
  std::vector<Setting> advice;
  for (OptionId id :
       {OptionId::kInk, OptionId::kThreshold, OptionId::kEdges, OptionId::kFill,
        OptionId::kAspect, OptionId::kFit, OptionId::kWidth}) {
    if (!settings.Given(id)) continue;
    const std::string& value = settings.Text(id);
    if (InfoOf(id).kind == ValueKind::kFlag) {
      if (value == "true") advice.push_back({id, ""});
    } else {
      advice.push_back({id, value});
    }
  }
  return advice;
}

}  // namespace

std::optional<Diagnostic> InkWithinBudget(const MakeRequest& request,
                                          const Diagnostic& refusal) {
  const Settings& settings = request.settings;
  // The candidates are sized as a pair by digit, the make that the
  // default program and digits give.
  if (!RefusedForRoom(refusal) || settings.image.width != 0 ||
      settings.Given(OptionId::kDigits) || settings.Given(OptionId::kBy) ||
      request.inputs.size() != 2 ||
      !std::all_of(request.inputs.begin(), request.inputs.end(),
                   [](const MaskInput& input) { return IsImage(input); })) {
    return std::nullopt;
  }
  const InksOutcome inks = ListInks(request, 1);
  const CandidateInk* best = nullptr;
  for (const ImageInks& image : inks.images) {
    for (const CandidateInk& candidate : image.candidates) {
      if (!candidate.width) continue;
      if (!best || *candidate.width < *best->width) best = &candidate;
    }
  }
  if (!best) return std::nullopt;
  std::vector<Setting> advice = AdviceOf(best->settings);
  std::string words;
  for (const Setting& setting : advice) {
    words += (words.empty() ? "" : " ") + Slot(setting);
  }
  Diagnostic note = Raise<MessageId::kOtherInkWorks>(
      {refusal.location.file}, Arg<"budget">(kBudgetColumns),
      Arg<"settings">(words));
  note.suggestion = std::move(advice);
  return note;
}

}  // namespace pictor

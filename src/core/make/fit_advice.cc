// The sizer's refusals, each advising a width that was made before it is
// named (Note [sizing]).
#include "make/fit_advice.h"

#include <cstdio>

#include "make/codes.h"
#include "make/generator.h"

namespace pictor {
namespace {

// The settings of `image` other than its width that differ from the
// defaults: the rest of what a suggested width must come with, or the
// width that works for these options works for no others.
std::vector<Setting> ImageSettings(const ImageOptions& image) {
  std::vector<Setting> settings;
  if (image.aspect != ImageOptions{}.aspect) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", image.aspect);
    settings.push_back({OptionId::kAspect, text});
  }
  if (image.threshold) {
    settings.push_back(
        {OptionId::kThreshold, std::to_string(*image.threshold)});
  }
  // Every image's ink, or a list where they differ.
  if (std::string inks = InkText(image); !inks.empty()) {
    settings.push_back({OptionId::kInk, std::move(inks)});
  }
  if (image.edges) settings.push_back({OptionId::kEdges, ""});
  if (image.fill) settings.push_back({OptionId::kFill, ""});
  return settings;
}

// The settings that advise `width`, with {fit} or not, and every other
// option of `image` that differs from the defaults.
std::vector<Setting> AdviceOf(bool fit, const ImageOptions& image, int width) {
  std::vector<Setting> advice;
  if (fit) advice.push_back({OptionId::kFit, ""});
  for (Setting& setting : ImageSettings(image)) {
    advice.push_back(std::move(setting));
  }
  advice.push_back({OptionId::kWidth, std::to_string(width)});
  return advice;
}

// "{fit} {width 101}": `advice` as a message names it.
std::string Works(const std::vector<Setting>& advice) {
  std::string words;
  for (const Setting& setting : advice) {
    words += (words.empty() ? "" : " ") + Slot(setting);
  }
  return words;
}

// Why mask `k` at `tried` holds too little ink, each cause after "; ":
// it is too detailed, or the masks' shapes take more codes than the ink
// beyond the text gives.
std::string CausesOfShortInk(FitMasks& masks, const Widths& tried, size_t k) {
  std::string causes;
  long codes = 0;
  for (size_t j = 0; j < masks.Count(); ++j) {
    if (Result<Mask>& mask = masks.MaskOf(j, tried[j])) codes += CodesOf(*mask);
  }
  if (Result<Mask>& mask = masks.MaskOf(k, tried[k])) {
    causes += TooDetailed(*mask);
  }
  const long ink = masks.InkOf(k, tried[k]);
  if (ink > masks.Floor() && codes > ink - masks.Floor()) {
    // More columns give more ink and as many more codes: the runs of ink
    // are short and the gaps between them long.
    causes += "; " + Say<MessageId::kShapesTakeCodes>(Arg<"codes">(codes)).text;
  }
  return causes;
}

}  // namespace

std::string Named(size_t k, size_t inputs, const char* what) {
  if (inputs == 2) {
    return std::string(k == 0 ? "the first " : "the second ") + what;
  }
  return "frame " + std::to_string(k + 1) + "'s " + what;
}

std::string Names(const std::vector<const MaskInput*>& inputs) {
  std::string names;
  for (const MaskInput* input : inputs) {
    names += (names.empty() ? "" : ", ") + input->name;
  }
  return names;
}

std::string Percent(double fraction) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * fraction);
  return text;
}

Diagnostic TooSmall(FitMasks& masks, const Widths& tried, bool fit,
                    std::optional<int> works, std::optional<int> filled,
                    int budget) {
  // The mask with the least ink is the one short of it: every picture
  // holds the same text.
  size_t k = masks.Lead();
  for (size_t j = 0; j < masks.Count(); ++j) {
    if (masks.InkOf(j, tried[j]) < masks.InkOf(k, tried[k])) k = j;
  }
  const Location at{masks.Inputs()[k]->name};
  const auto mask = Arg<"mask">(Named(k, masks.Count(), "mask"));
  const auto size =
      Arg<"at">(tried[k] == 0 ? std::string("the size it is drawn")
                              : std::to_string(tried[k]) + " columns");
  const auto ink = Arg<"ink">(masks.InkOf(k, tried[k]));
  const auto causes = Arg<"causes">(CausesOfShortInk(masks, tried, k));
  const auto most = Arg<"most">(kMaxMaskWidth);
  Diagnostic refusal;
  std::vector<Setting> suggestion;
  if (works && budget > 0) {
    suggestion = AdviceOf(fit, masks.Image(), *works);
    refusal = Raise<MessageId::kShortOfInkPastBudget>(
        at, mask, size, ink, causes, Arg<"budget">(budget),
        Arg<"settings">(Works(suggestion)));
  } else if (works) {
    suggestion = AdviceOf(fit, masks.Image(), *works);
    refusal = Raise<MessageId::kShortOfInkWorks>(
        at, mask, size, ink, causes, Arg<"settings">(Works(suggestion)));
  } else if (filled) {
    ImageOptions with_fill = masks.Image();
    with_fill.fill = true;
    suggestion = AdviceOf(fit, with_fill, *filled);
    refusal = Raise<MessageId::kShortOfInkFilled>(
        at, mask, size, ink, causes, most, Arg<"settings">(Works(suggestion)));
  } else {
    refusal = Raise<MessageId::kShortOfInk>(at, mask, size, ink, causes, most);
  }
  refusal.suggestion = std::move(suggestion);
  return refusal;
}

Diagnostic TooWide(const FitMasks& masks, size_t widest, int limit, bool fit,
                   std::optional<int> works) {
  const Location at{Names(masks.Inputs())};
  const auto past = Arg<"limit">(limit);
  const auto to = Arg<"widest">(widest);
  if (!works) {
    return Raise<MessageId::kRunPast>(at, past, to, Arg<"most">(kMaxMaskWidth));
  }
  std::vector<Setting> suggestion = AdviceOf(fit, masks.Image(), *works);
  Diagnostic refusal = Raise<MessageId::kRunPastWorks>(
      at, past, to, Arg<"settings">(Works(suggestion)));
  refusal.suggestion = std::move(suggestion);
  return refusal;
}

bool RefusedForRoom(const Diagnostic& refusal) {
  switch (refusal.id) {
    case MessageId::kRunPast:
    case MessageId::kRunPastWorks:
    case MessageId::kShapesTakeCodes:
    case MessageId::kShortOfInk:
    case MessageId::kShortOfInkFilled:
    case MessageId::kShortOfInkWorks:
    case MessageId::kShortOfInkPastBudget:
      return true;
    default:
      return false;
  }
}

}  // namespace pictor

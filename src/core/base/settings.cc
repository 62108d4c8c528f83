// Setting options from their values, as typed.
#include "pictor/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pictor {
namespace {

// Turns option values, as typed, into Settings, with the limits and choices taken from the option
// table. Set checks one value by its kind, and only then does Apply store it in its typed field,
// so a refused value leaves the settings as they were. CheckTogether looks at pairs of options and
// so belongs after the last Set. CheckImageOptions holds typed fields to the same limits. Messages
// name options as {name} slots, the form that SpellOptions replaces.
Diagnostic Bad(const OptionInfo& info, std::string_view value,
               const std::string& what) {
  return UsageError("", "{" + std::string(info.name) +
                            "}: " + std::string(value) + " is not " + what);
}

std::string WholeRange(const OptionInfo& info) {
  return "a whole number from " + std::to_string(info.least) + " to " +
         std::to_string(info.most);
}

// "alpha, dark or light".
std::string ChoiceList(const OptionInfo& info) {
  std::string out;
  for (size_t i = 0; i < info.choices.size(); ++i) {
    if (i > 0) out += i + 1 == info.choices.size() ? " or " : ", ";
    out += info.choices[i];
  }
  return out;
}

std::optional<long long> Whole(std::string_view value) {
  // The test counts as 1 after a sign and 0 without, so `digits` is where the digits start; an
  // empty text or a lone sign has none and is refused.
  size_t digits = value.size() > 0 && (value[0] == '-' || value[0] == '+');
  if (digits == value.size()) return std::nullopt;
  for (size_t i = digits; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
  }
  // The loop has refused blanks and trailing characters, which strtoll would let pass. That leaves
  // overflow, reported through errno, which has to be cleared first because a success does not
  // reset it.
  errno = 0;
  const long long n = std::strtoll(std::string(value).c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return n;
}

std::optional<double> Positive(std::string_view value) {
  // strtod needs a terminating zero, which a string_view need not have.
  const std::string text(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // `*end` catches trailing characters, as in "2x". !(v > 0) refuses NaN too, which v <= 0 would
  // let through, and isfinite refuses "inf" and overflow such as "1e999".
  if (text.empty() || *end != '\0' || !(v > 0) || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// Stores the value of `id`, already checked, in its typed field.
void Apply(Settings& settings, OptionId id, std::string_view value,
           long long whole, double number) {
  ImageOptions& image = settings.image;
  switch (id) {
    case OptionId::kDigit:
      settings.digit = static_cast<int>(whole);
      break;
    case OptionId::kFrame:
      settings.frame = static_cast<int>(whole);
      break;
    case OptionId::kFps:
      settings.fps = number;
      break;
    case OptionId::kComment:
      settings.make.comment = value;
      break;
    case OptionId::kFreeText:
      settings.make.free_text = value;
      break;
    case OptionId::kFit:
      settings.fit = value == "true";
      break;
    case OptionId::kBy:
      settings.by =
          value == "step" ? FrameChoice::kByStep : FrameChoice::kByDigit;
      break;
    case OptionId::kWidth:
      image.width = static_cast<int>(whole);
      break;
    case OptionId::kAspect:
      image.aspect = number;
      break;
    case OptionId::kThreshold:
      image.threshold = static_cast<int>(whole);
      break;
    case OptionId::kInk:
      image.ink = InkNamed(value);
      break;
    case OptionId::kInvert:
      // "false" must not touch the ink, which {ink} may have set already.
      if (value == "true") image.ink = Ink::kLight;
      break;
    case OptionId::kEdges:
      image.edges = value == "true";
      break;
    case OptionId::kFill:
      image.fill = value == "true";
      break;
    default:  // kept as text alone
      break;
  }
}

}  // namespace

bool Settings::UsesImageOnlyOptions() const {
  for (const OptionInfo& info : Options()) {
    if (!info.image_only || !Given(info.id)) continue;
    // A flag given as "false" asks for nothing and does not count; an option of another kind
    // counts whatever its value, even {threshold 0}.
    if (info.kind != ValueKind::kFlag || Text(info.id) == "true") return true;
  }
  return false;
}

std::optional<Diagnostic> Set(Settings& settings, OptionId id,
                              std::string_view value) {
  const OptionInfo& info = InfoOf(id);
  // An empty flag goes on to the switch, which refuses it as neither true nor false.
  if (value.empty() && info.kind != ValueKind::kFlag) {
    const std::string slot = "{" + std::string(info.name) + "}";
    return UsageError("", info.kind == ValueKind::kText
                              ? slot +
                                    ": the text is empty; leave the option "
                                    "out for the default"
                          : info.kind == ValueKind::kPath
                              ? slot + ": the file name is empty"
                              : slot + ": the value is empty");
  }
  long long whole = 0;
  double number = 0;
  switch (info.kind) {
    case ValueKind::kFlag:
      if (value != "true" && value != "false") {
        return Bad(info, value, "true or false");
      }
      break;
    case ValueKind::kWhole: {
      std::optional<long long> n = Whole(value);
      // Both limits are inclusive. They are compared as long long, before Apply narrows to int,
      // where 4294967297 would turn into 1.
      if (!n || *n < info.least || *n > info.most) {
        return Bad(info, value, WholeRange(info));
      }
      whole = *n;
      break;
    }
    case ValueKind::kPositive: {
      std::optional<double> v = Positive(value);
      if (!v) return Bad(info, value, "a positive number");
      number = *v;
      break;
    }
    case ValueKind::kChoice: {
      bool known = false;
      for (std::string_view choice : info.choices) known |= choice == value;
      if (!known) return Bad(info, value, ChoiceList(info));
      break;
    }
    case ValueKind::kText:
      // For a text, `most` limits the length, not a value: {comment} takes 256 characters but not
      // 257.
      if (value.size() > static_cast<size_t>(info.most)) {
        return UsageError("", "{" + std::string(info.name) + "}: the text is " +
                                  std::to_string(value.size()) +
                                  " characters long; the most is " +
                                  std::to_string(info.most));
      }
      break;
    case ValueKind::kPath:
      break;
  }
  // Past this point nothing fails, so the typed field, the given bit and the text change together.
  Apply(settings, id, value, whole, number);
  settings.given.set(static_cast<size_t>(id));
  settings.text[static_cast<size_t>(id)] = value;
  return std::nullopt;
}

std::optional<Diagnostic> CheckTogether(const Settings& settings) {
  // Both options write image.ink, so they exclude each other whatever the order and even for {ink
  // light}; {invert false} excludes nothing.
  if (settings.Given(OptionId::kInvert) &&
      settings.Text(OptionId::kInvert) == "true" &&
      settings.Given(OptionId::kInk)) {
    return UsageError("", "{ink} excludes {invert}");
  }
  if (settings.Given(OptionId::kDigits) &&
      settings.by == FrameChoice::kByStep) {
    return UsageError("",
                      "{digits} says which build digits show each frame, "
                      "and {by step} chooses by no digit: leave out one "
                      "of them");
  }
  return std::nullopt;
}

std::optional<Diagnostic> CheckImageOptions(const ImageOptions& options) {
  // A width of 0 skips the check, although the table's least is 1.
  if (options.width != 0) {
    const OptionInfo& info = InfoOf(OptionId::kWidth);
    if (options.width < info.least || options.width > info.most) {
      return Bad(info, std::to_string(options.width), WholeRange(info));
    }
  }
  // Written as a negation so that NaN is refused as well.
  if (!(options.aspect > 0) || !std::isfinite(options.aspect)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", options.aspect);
    return Bad(InfoOf(OptionId::kAspect), text, "a positive number");
  }
  if (options.threshold) {
    const OptionInfo& info = InfoOf(OptionId::kThreshold);
    if (*options.threshold < info.least || *options.threshold > info.most) {
      return Bad(info, std::to_string(*options.threshold), WholeRange(info));
    }
  }
  return std::nullopt;
}

}  // namespace pictor

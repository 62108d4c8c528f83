// Setting options from their values, as typed.
#include "pictor/settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pictor {
namespace {

Diagnostic Bad(const OptionSpec& spec, std::string_view value,
               const std::string& what) {
  return UsageError("", "{" + std::string(spec.name) +
                            "}: " + std::string(value) + " is not " + what);
}

std::string WholeRange(const OptionSpec& spec) {
  return "a whole number from " + std::to_string(spec.least) + " to " +
         std::to_string(spec.most);
}

// "alpha, dark or light".
std::string ChoiceList(const OptionSpec& spec) {
  std::string out;
  for (size_t i = 0; i < spec.choices.size(); ++i) {
    if (i > 0) out += i + 1 == spec.choices.size() ? " or " : ", ";
    out += spec.choices[i];
  }
  return out;
}

std::optional<long long> Whole(std::string_view value) {
  size_t digits = value.size() > 0 && (value[0] == '-' || value[0] == '+');
  if (digits == value.size()) return std::nullopt;
  for (size_t i = digits; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
  }
  errno = 0;
  const long long n = std::strtoll(std::string(value).c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return n;
}

std::optional<double> Positive(std::string_view value) {
  const std::string text(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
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
    case OptionId::kComment:
      settings.make.comment = value;
      break;
    case OptionId::kFreeText:
      settings.make.free_text = value;
      break;
    case OptionId::kFit:
      settings.fit = value == "true";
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
      image.ink = value == "alpha"  ? Ink::kAlpha
                  : value == "dark" ? Ink::kDark
                                    : Ink::kLight;
      break;
    case OptionId::kInvert:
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
  for (const OptionSpec& spec : Options()) {
    if (!spec.image_only || !Given(spec.id)) continue;
    if (spec.kind != ValueKind::kFlag || Text(spec.id) == "true") return true;
  }
  return false;
}

std::optional<Diagnostic> Set(Settings& settings, OptionId id,
                              std::string_view value) {
  const OptionSpec& spec = SpecOf(id);
  if (value.empty() && spec.kind != ValueKind::kFlag) {
    const std::string slot = "{" + std::string(spec.name) + "}";
    return UsageError("", spec.kind == ValueKind::kText
                              ? slot +
                                    ": the text is empty; leave the option "
                                    "out for the default"
                          : spec.kind == ValueKind::kPath
                              ? slot + ": the file name is empty"
                              : slot + ": the value is empty");
  }
  long long whole = 0;
  double number = 0;
  switch (spec.kind) {
    case ValueKind::kFlag:
      if (value != "true" && value != "false") {
        return Bad(spec, value, "true or false");
      }
      break;
    case ValueKind::kWhole: {
      std::optional<long long> n = Whole(value);
      if (!n || *n < spec.least || *n > spec.most) {
        return Bad(spec, value, WholeRange(spec));
      }
      whole = *n;
      break;
    }
    case ValueKind::kPositive: {
      std::optional<double> v = Positive(value);
      if (!v) return Bad(spec, value, "a positive number");
      number = *v;
      break;
    }
    case ValueKind::kChoice: {
      bool known = false;
      for (std::string_view choice : spec.choices) known |= choice == value;
      if (!known) return Bad(spec, value, ChoiceList(spec));
      break;
    }
    case ValueKind::kText:
      if (value.size() > static_cast<size_t>(spec.most)) {
        return UsageError("", "{" + std::string(spec.name) + "}: the text is " +
                                  std::to_string(value.size()) +
                                  " characters long; the most is " +
                                  std::to_string(spec.most));
      }
      break;
    case ValueKind::kPath:
      break;
  }
  Apply(settings, id, value, whole, number);
  settings.given.set(static_cast<size_t>(id));
  settings.text[static_cast<size_t>(id)] = value;
  return std::nullopt;
}

std::optional<Diagnostic> CheckTogether(const Settings& settings) {
  if (settings.Given(OptionId::kInvert) &&
      settings.Text(OptionId::kInvert) == "true" &&
      settings.Given(OptionId::kInk)) {
    return UsageError("", "{ink} excludes {invert}");
  }
  return std::nullopt;
}

std::optional<Diagnostic> CheckImageOptions(const ImageOptions& options) {
  if (options.width != 0) {
    const OptionSpec& spec = SpecOf(OptionId::kWidth);
    if (options.width < spec.least || options.width > spec.most) {
      return Bad(spec, std::to_string(options.width), WholeRange(spec));
    }
  }
  if (!(options.aspect > 0) || !std::isfinite(options.aspect)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", options.aspect);
    return Bad(SpecOf(OptionId::kAspect), text, "a positive number");
  }
  if (options.threshold) {
    const OptionSpec& spec = SpecOf(OptionId::kThreshold);
    if (*options.threshold < spec.least || *options.threshold > spec.most) {
      return Bad(spec, std::to_string(*options.threshold), WholeRange(spec));
    }
  }
  return std::nullopt;
}

}  // namespace pictor

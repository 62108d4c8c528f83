// The shared image options.
#include "cli/options.h"

#include <cmath>
#include <cstdlib>

#include "core/mask.h"

namespace pictor::cli {

void ImageFlags::Add(CLI::App& command, bool with_width) {
  command_ = &command;
  if (with_width) {
    command
        .add_option("--width", options.width,
                    "columns of the widest mask (default 80); with --fit, "
                    "the most it may take")
        ->check(CLI::Range(1, kMaxMaskWidth))
        ->option_text("N");
  }
  command
      .add_option("--aspect", options.aspect,
                  "height of a terminal cell over its width (default 2)")
      ->check(CLI::Validator(
          [](std::string& value) {
            char* end = nullptr;
            double v = std::strtod(value.c_str(), &end);
            return *end == '\0' && v > 0 && std::isfinite(v)
                       ? std::string()
                       : "aspect " + value + " is not a positive number";
          },
          "POSITIVE", "positive"))
      ->option_text("A");
  command
      .add_option("--threshold", threshold,
                  "grey (0 to 255) that divides ink from ground (default: "
                  "found by Otsu's method)")
      ->check(CLI::Range(0, 255))
      ->option_text("T");
  auto* ink_option =
      command
          .add_option("--ink", ink,
                      "which part of an image is ink: alpha (its opaque "
                      "area), dark or light (default: alpha for an image "
                      "with transparency, else dark)")
          ->check(CLI::IsMember({"alpha", "dark", "light"}))
          ->option_text("alpha|dark|light");
  command.add_flag("--invert", invert, "the same as --ink light")
      ->excludes(ink_option);
  command.add_flag("--edges", options.edges,
                   "keep strong edges inside the ink as blank cells, so "
                   "that inner lines survive");
}

ImageOptions ImageFlags::Resolved() const {
  ImageOptions resolved = options;
  if (command_ != nullptr && command_->count("--threshold") > 0) {
    resolved.threshold = threshold;
  }
  if (invert || ink == "light") resolved.ink = Ink::kLight;
  if (ink == "dark") resolved.ink = Ink::kDark;
  if (ink == "alpha") resolved.ink = Ink::kAlpha;
  return resolved;
}

void AddOutputOption(CLI::App& command, std::string& output) {
  command
      .add_option("-o,--output", output,
                  "write to OUT, atomically (default, or -: standard output)")
      ->option_text("OUT");
}

}  // namespace pictor::cli

// The options that several commands share, declared once for the parser.
#ifndef PICTOR_CLI_OPTIONS_H_
#define PICTOR_CLI_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <string>

#include "core/pixels.h"

namespace pictor::cli {

/// How images become masks: --width, --aspect, --threshold, --ink,
/// --invert, --edges.
struct ImageFlags {
  ImageOptions options;
  std::string ink;  ///< as given; empty for the default
  bool invert = false;
  int threshold = 128;  ///< used when --threshold is given
  /// Declares the options on `command`.
  void Add(CLI::App& command, bool with_width = true);
  /// The options as given, --ink and --invert resolved.
  ImageOptions Resolved() const;

 private:
  CLI::App* command_ = nullptr;
};

/// Declares -o,--output on `command`: where the command writes, atomically,
/// standard output when not given or "-".
void AddOutputOption(CLI::App& command, std::string& output);

}  // namespace pictor::cli

#endif  // PICTOR_CLI_OPTIONS_H_

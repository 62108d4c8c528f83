// The options of a command, declared for the parser from the core's table
// and handed to the core as typed, which checks them.
#ifndef PICTOR_CLI_OPTIONS_H_
#define PICTOR_CLI_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>

#include "pictor/settings.h"

namespace pictor::cli {

/// The options of one command, as given on its command line.
class OptionSet {
 public:
  /// Declares on `command` each option of the table that `commands` (a
  /// CommandSet bit) takes, in the table's order.
  void Add(CLI::App& command, CommandSet commands);
  /// Sets each option given into `settings`; the usage error of the first
  /// value that the core refuses, or of options that exclude each other.
  std::optional<Diagnostic> Fill(Settings& settings) const;

 private:
  std::array<std::string, kOptionCount> values_;
  std::array<bool, kOptionCount> flags_{};
  std::array<CLI::Option*, kOptionCount> declared_{};
};

}  // namespace pictor::cli

#endif  // PICTOR_CLI_OPTIONS_H_

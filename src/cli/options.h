// The options of a command, declared for the parser from the core's table
// and handed to the core as typed, which checks them.
#ifndef PICTOR_CLI_OPTIONS_H_
#define PICTOR_CLI_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>
#include <vector>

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
  /// The values of a repeated option, in the order given.
  const std::vector<std::string>& Values(OptionId id) const {
    return lists_[static_cast<size_t>(id)];
  }
  /// The parser's option for `id`, or null where the command lacks it: the
  /// command's parse order names it.
  const CLI::Option* Declared(OptionId id) const {
    return declared_[static_cast<size_t>(id)];
  }

 private:
  std::array<std::string, kOptionCount> values_;
  std::array<std::vector<std::string>, kOptionCount> lists_;
  std::array<bool, kOptionCount> flags_{};
  std::array<CLI::Option*, kOptionCount> declared_{};
};

}  // namespace pictor::cli

#endif  // PICTOR_CLI_OPTIONS_H_

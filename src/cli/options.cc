// Declaring the table's options for CLI11.
#include "cli/options.h"

namespace pictor::cli {

void OptionSet::Add(CLI::App& command, CommandSet commands) {
  for (const OptionSpec& spec : Options()) {
    if (!(spec.commands & commands)) continue;
    const size_t i = static_cast<size_t>(spec.id);
    std::string names(spec.flag);
    if (!spec.short_flag.empty())
      names = std::string(spec.short_flag) + "," + names;
    const std::string help = SpellOptions(spec.help, Spelling::kCommandLine);
    if (spec.kind == ValueKind::kFlag) {
      declared_[i] = command.add_flag(names, flags_[i], help);
    } else {
      declared_[i] = command.add_option(names, values_[i], help)
                         ->option_text(std::string(spec.placeholder));
    }
  }
}

std::optional<Diagnostic> OptionSet::Fill(Settings& settings) const {
  for (const OptionSpec& spec : Options()) {
    const size_t i = static_cast<size_t>(spec.id);
    if (declared_[i] == nullptr || declared_[i]->count() == 0) continue;
    const std::string value = spec.kind == ValueKind::kFlag
                                  ? (flags_[i] ? "true" : "false")
                                  : values_[i];
    if (std::optional<Diagnostic> bad = Set(settings, spec.id, value)) {
      return bad;
    }
  }
  return CheckTogether(settings);
}

}  // namespace pictor::cli

// Declaring the table's options for CLI11.
#include "cli/options.h"

namespace pictor::cli {

void OptionSet::Add(CLI::App& command, CommandSet commands) {
  for (const OptionInfo& info : Options()) {
    if (!(info.commands & commands)) continue;
    const size_t i = static_cast<size_t>(info.id);
    std::string names(info.flag);
    if (!info.short_flag.empty())
      names = std::string(info.short_flag) + "," + names;
    const std::string help = SpellOptions(info.help, Spelling::kCommandLine);
    if (info.kind == ValueKind::kFlag) {
      declared_[i] = command.add_flag(names, flags_[i], help);
    } else {
      declared_[i] = command.add_option(names, values_[i], help)
                         ->option_text(PlaceholderOf(info));
    }
  }
}

std::optional<Diagnostic> OptionSet::Fill(Settings& settings) const {
  for (const OptionInfo& info : Options()) {
    const size_t i = static_cast<size_t>(info.id);
    if (declared_[i] == nullptr || declared_[i]->count() == 0) continue;
    const std::string value = info.kind == ValueKind::kFlag
                                  ? (flags_[i] ? "true" : "false")
                                  : values_[i];
    if (std::optional<Diagnostic> bad = Set(settings, info.id, value)) {
      return bad;
    }
  }
  return CheckTogether(settings);
}

}  // namespace pictor::cli

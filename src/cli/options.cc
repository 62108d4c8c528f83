// Declaring the table's options for CLI11.
#include "cli/options.h"

namespace pictor::cli {
namespace {

// Checks each value of a repeated option as the core checks one; the
// settings keep the first.
std::optional<Diagnostic> SetEach(Settings& settings, const OptionInfo& info,
                                  const std::vector<std::string>& values) {
  // Each value is tried on scratch settings, so a bad later one is refused although only the first
  // is kept: of A and B, both are checked and A is stored. The list must not be empty, since
  // front() is read below; Fill ensures that by skipping options with a zero count.
  for (const std::string& value : values) {
    Settings each;
    if (std::optional<Diagnostic> bad = Set(each, info.id, value)) return bad;
  }
  return Set(settings, info.id, values.front());
}

}  // namespace

// The parser writes through references to the array slots bound here, so this object must stay in
// place until parsing ends. An option's id picks its slot in every array.
void OptionSet::Add(CLI::App& command, CommandSet commands) {
  for (const OptionInfo& info : Options()) {
    // An option skipped here keeps a null slot in declared_, which Fill tests before it asks for a
    // count.
    if (!(info.commands & commands)) continue;
    const size_t i = static_cast<size_t>(info.id);
    std::string names(info.flag);
    if (!info.short_flag.empty())
      names = std::string(info.short_flag) + "," + names;
    const std::string help = SpellOptions(info.help, Spelling::kCommandLine);
    if (info.repeated) {
      // One value each time it is given, so that the arguments after it
      // stay the command's.
      declared_[i] = command.add_option(names, lists_[i], help)
                         ->expected(1)
                         ->allow_extra_args(false)
                         ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                         ->option_text(PlaceholderOf(info));
    } else if (info.kind == ValueKind::kFlag) {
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
    if (info.repeated) {
      if (std::optional<Diagnostic> bad = SetEach(settings, info, lists_[i])) {
        return bad;
      }
      continue;
    }
    // Flags go to the core as text like any other value; make, for one, compares kQuiet with
    // "true".
    const std::string value = info.kind == ValueKind::kFlag
                                  ? (flags_[i] ? "true" : "false")
                                  : values_[i];
    if (std::optional<Diagnostic> bad = Set(settings, info.id, value)) {
      return bad;
    }
  }
  // Exclusions between options can be judged only once every given value is set.
  return CheckTogether(settings);
}

}  // namespace pictor::cli

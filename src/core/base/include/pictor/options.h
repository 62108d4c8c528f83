// The options of the commands and of the JavaScript API, declared once: how
// each is spelled, what value it takes and what it means.
#ifndef PICTOR_OPTIONS_H_
#define PICTOR_OPTIONS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pictor {

/// An option, used by id; how it is spelled is in the table of Options().
enum class OptionId : std::uint8_t {
  kDigit,
  kFrame,
  kFps,
  kMask,
  kFormat,
  kOutput,
  kComment,
  kFreeText,
  kProgram,
  kBy,
  kDigits,
  kFrames,
  kText,
  kFont,
  kFit,
  kWidth,
  kAspect,
  kThreshold,
  kInk,
  kInvert,
  kEdges,
  kFill,
  kListRules,
  kQuiet,
  kAnyway,
  kColor,
};
inline constexpr size_t kOptionCount =
    static_cast<size_t>(OptionId::kColor) + 1;

/// What an option's value is.
enum class ValueKind : std::uint8_t {
  kFlag,      ///< no value on the command line; true or false in the API
  kWhole,     ///< a whole number from `least` to `most`
  kPositive,  ///< a finite number above zero
  kChoice,    ///< one of `choices`
  kText,      ///< any text
  kPath,      ///< a file's name, "-" for standard input or output
};

/// The commands that take an option (a bit each).
enum CommandSet : std::uint8_t {
  kForCheck = 1,
  kForMake = 2,
  kForRender = 4,
  kForMask = 8,
  kForAll = 16,  ///< given before the command
  kForPlay = 32,
  kForInks = 64,
};

/// Another spelling that a choice option takes for one of its choices,
/// such as the American "color" for "colour"; the value is stored, and
/// said back, as the choice.
struct ChoiceAlias {
  std::string_view spelling;
  std::string_view choice;
};

struct OptionInfo {
  OptionId id;
  /// In messages and help: "{name}" in a text stands for the option, and
  /// "{name value}" for it set to that value (see SpellOptions).
  std::string_view name;
  std::string_view flag;        ///< on the command line: "--width"
  std::string_view short_flag;  ///< "-o", or empty
  std::string_view key;  ///< in the JavaScript API: "freeText"; empty: none
  ValueKind kind;
  int least = 0;  ///< for kWhole
  int most = 0;   ///< for kWhole; for kText, the most characters
  std::span<const std::string_view> choices;  ///< for kChoice
  /// The value in the help: "N"; empty for a choice spelled by its
  /// choices (PlaceholderOf).
  std::string_view placeholder;
  std::string_view help;
  std::uint8_t commands;  ///< CommandSet bits
  bool image_only;        ///< means something for images only
  /// For kChoice: the other spellings it takes, which no list of its
  /// choices (the help, a menu, the completion) shows.
  std::span<const ChoiceAlias> aliases = {};
  /// Given once for each of several values, each kept, in order: the
  /// command takes them as it takes its arguments, not into Settings.
  bool repeated = false;
};

/// Every option, in the order the help lists them.
std::span<const OptionInfo> Options();

/// The value of `info` as the help names it: its placeholder, or a
/// choice's choices, "text|svg".
std::string PlaceholderOf(const OptionInfo& info);

/// The row of `id`.
const OptionInfo& InfoOf(OptionId id);

/// The choice of `info` that `value` spells, as a choice or an alias;
/// empty when it is none.
std::string_view ChoiceSpelled(const OptionInfo& info, std::string_view value);

/// The choice of `info` nearest to `value`, aliases counted as their
/// choice, when it is near enough to be a slip of the fingers; empty
/// otherwise.
std::string_view NearestChoice(const OptionInfo& info, std::string_view value);

/// How many letters put in, taken out or changed take `a` to `b`: how far
/// a word typed is from a name spelled right.
size_t EditDistance(std::string_view a, std::string_view b);

/// The option named `name` (as in "{name}"), if any.
const OptionInfo* OptionNamed(std::string_view name);

/// How a front end spells an option in the texts it shows.
enum class Spelling : std::uint8_t {
  kCommandLine,  ///< "--width 89", "--fit"
  kScript,       ///< the API's keys: "width 89", "fit"
};

/// `text` with each "{name}" and "{name value}" of a known option spelled
/// as `spelling` has it; everything else as it stands.
std::string SpellOptions(std::string_view text, Spelling spelling);

/// One option and its value (empty for a flag or the option alone), as
/// named in a message or suggested to mend a refusal.
struct Setting {
  OptionId option;
  std::string value;
};

/// "{name}" or "{name value}": `setting` as a slot for SpellOptions.
std::string Slot(const Setting& setting);

}  // namespace pictor

#endif  // PICTOR_OPTIONS_H_

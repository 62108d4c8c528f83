// The rules that a diagnostic can name, declared once: the checker's rules
// and the kinds of bad input and refusal.
#ifndef PICTOR_RULES_H_
#define PICTOR_RULES_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace pictor {

/// A rule, used by id; its name and meaning are in the table of Rules().
enum class Rule : std::uint8_t {
  // What the checker verifies of a candidate source.
  kBytes,
  kLex,
  kLayout,
  kProgram,
  kTextBuffer,
  kShapeCode,
  kQuotes,
  kBackslash,
  kEscape,
  kConsumption,
  kPictureBuffer,
  kEarlyBreak,
  kLineEnd,
  kFixedPoint,
  kTokenGap,
  kSameTokens,
  kSelf,
  // What is wrong with an input or a request.
  kProgramFile,
  kMask,
  kImage,
  kMake,
  kPlay,
  kIo,
  kUsage,
};

/// What a rule is about, which decides how a failure is reported.
enum class RuleKind : std::uint8_t {
  kCheck,    ///< a violation found in a candidate source
  kInput,    ///< a mask, image or program file that cannot be used
  kRefusal,  ///< a request that cannot be met as asked
  kIo,       ///< a file that cannot be read or written
  kUsage,    ///< an option or argument out of its range
};

struct RuleInfo {
  Rule rule;
  std::string_view name;  ///< as printed: "[name]"
  RuleKind kind;
  std::string_view guards;  ///< what the rule keeps true
};

/// Every rule, in the order of the enum.
std::span<const RuleInfo> Rules();

/// The row of `rule`.
const RuleInfo& InfoOf(Rule rule);

/// The printed name of `rule`.
inline std::string_view RuleName(Rule rule) { return InfoOf(rule).name; }

}  // namespace pictor

#endif  // PICTOR_RULES_H_

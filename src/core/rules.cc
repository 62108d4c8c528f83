// The table of rules.
#include "core/rules.h"

#include <array>

namespace pictor {
namespace {

using enum RuleKind;

// Row i must describe the rule whose enum value is i, since InfoOf indexes the table directly. The
// enum names are written with `Rule::` because `using enum` brings in the kinds, and kIo and
// kUsage exist in both enums. The size is spelled out: a surplus row does not compile, and a
// missing one leaves a zeroed last row, which the checks below catch.
constexpr std::array<RuleInfo, 23> kRules = {{
    {Rule::kBytes, "bytes", kCheck,
     "a picture holds only printable ASCII and line feeds",
     "a byte that no picture holds"},
    {Rule::kLex, "lex", kCheck, "the source lexes: no unterminated item",
     "an unterminated comment or literal"},
    {Rule::kLayout, "layout", kCheck,
     "comment, directive, C( on its own line, body, ) in that order",
     "the parts of the source are not where a picture puts them"},
    {Rule::kProgram, "program", kCheck,
     "the directive and body read as the program, token for token",
     "the source reads otherwise than the program"},
    {Rule::kTextBuffer, "text-buffer", kCheck,
     "v holds the joined text and its zero, in both pictures' builds",
     "the joined text does not fit v"},
    {Rule::kShapeCode, "shape-code", kCheck,
     "the template holds two shapes of kept codes and a plain free text",
     "a code or a free-text character that a picture cannot keep"},
    {Rule::kQuotes, "quotes", kCheck,
     "the only double quotes are the literals' own",
     "a double quote that puts the in-string flag out of step"},
    {Rule::kBackslash, "backslash", kCheck,
     "the only backslashes are those of the \\0 escapes, never split",
     "a backslash that is not a whole \\0 escape"},
    {Rule::kEscape, "escape", kCheck,
     "no digit joins a \\0 escape and no trigraph is written",
     "characters that the compiler reads as another escape"},
    {Rule::kConsumption, "consumption", kCheck,
     "each shape copies exactly the text and its ')', ending on a copy",
     "a shape that takes more or less than the text"},
    {Rule::kPictureBuffer, "picture-buffer", kCheck,
     "b holds the longer picture and a zero after it",
     "a picture that does not fit b"},
    {Rule::kEarlyBreak, "early-break", kCheck,
     "no line ends inside a literal before two characters are read",
     "an in-string break that would move the cursor before v"},
    {Rule::kLineEnd, "line-end", kCheck,
     "every line ends on a copied character, never on an opening quote",
     "a line that ends on gap spaces, is empty, or opens a literal"},
    {Rule::kFixedPoint, "fixed-point", kCheck,
     "each picture squeezes back to exactly the text it was poured from",
     "a picture that does not squeeze back to the program's text"},
    {Rule::kTokenGap, "token-gap", kCheck,
     "every gap between two tokens that need one falls on a gap or break",
     "two tokens that run together"},
    {Rule::kSameTokens, "same-tokens", kCheck,
     "both pictures read as the same tokens",
     "the pictures read as different tokens"},
    {Rule::kSelf, "self", kCheck, "the file is the picture that it prints",
     "the file differs from what it prints"},
    {Rule::kProgramFile, "program-file", kInput,
     "the plain program has its comment, directive, body and markers",
     "a program file that cannot be used"},
    {Rule::kMask, "mask", kInput,
     "a text mask is printable ASCII with ink, within the size limits",
     "a text mask that cannot be used"},
    {Rule::kImage, "image", kInput,
     "an image is complete, of a known format, within the size limits",
     "an image that cannot be used"},
    {Rule::kMake, "make", kRefusal,
     "the program and its texts fit both masks at the fixed point",
     "the pictures cannot be made as asked"},
    {Rule::kIo, "io", kIo, "inputs can be read and outputs written whole",
     "a file that cannot be read or written"},
    {Rule::kUsage, "usage", kUsage,
     "options and arguments are within their documented ranges",
     "an option or argument out of its range"},
}};

// Compares each row's rule with its position at compile time. If the "bytes" and "lex" rows
// changed places, row 0 would hold a rule of value 1 and the result would be false.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kRules.size(); ++i) {
    if (static_cast<size_t>(kRules[i].rule) != i) return false;
  }
  return true;
}
// Without this check a misplaced row would still compile, and InfoOf would return another rule's
// name and texts.
static_assert(InEnumOrder(), "kRules must list the rules in enum order");
// This takes kUsage to be the last enumerator. A rule inserted before it raises the expected
// count, so the build stops until the table has its row and the array size is raised; a new last
// rule needs this line changed as well.
static_assert(kRules.size() == static_cast<size_t>(Rule::kUsage) + 1,
              "every rule needs a row");

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and lists the
// rules in enum order.
std::span<const RuleInfo> Rules() { return kRules; }

// A direct index with no range check: `rule` must be one of the enumerators. The reference is to
// static storage and never expires.
const RuleInfo& InfoOf(Rule rule) { return kRules[static_cast<size_t>(rule)]; }

// Goes through the rows in order and compares the whole name, case included: "token-gap" is found,
// "Token-Gap" and "token" are not. An unknown name gives an empty optional, which leaves it to the
// caller to report it.
std::optional<Rule> RuleNamed(std::string_view name) {
  for (const RuleInfo& info : kRules) {
    if (info.name == name) return info.rule;
  }
  return std::nullopt;
}

}  // namespace pictor

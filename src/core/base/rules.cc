// The table of rules.
#include "pictor/rules.h"

#include <array>

namespace pictor {
namespace {

using enum RuleKind;

// A row gives the rule, its name, its kind and what holds when it is kept. The checks of a picture
// come first, from kBytes to kSelf, then the rules on inputs, the refusals, and those on files and
// usage. The size is written out, so a row too many does not compile; it has to be raised along
// with the enum.
constexpr std::array<RuleInfo, 24> kRules = {{
    {Rule::kBytes, "bytes", kCheck,
     "a picture holds only printable ASCII and line feeds"},
    {Rule::kLex, "lex", kCheck, "the source lexes: no unterminated item"},
    {Rule::kLayout, "layout", kCheck,
     "comment, directive, C( on its own line, body, ) in that order"},
    {Rule::kProgram, "program", kCheck,
     "the directive and body read as the program, token for token"},
    {Rule::kTextBuffer, "text-buffer", kCheck,
     "v holds the joined text and its zero, in both pictures' builds"},
    {Rule::kShapeCode, "shape-code", kCheck,
     "the template holds two shapes of kept codes and a plain free text"},
    {Rule::kQuotes, "quotes", kCheck,
     "the only double quotes are the literals' own"},
    {Rule::kBackslash, "backslash", kCheck,
     "the only backslashes are those of the \\0 escapes, never split"},
    {Rule::kEscape, "escape", kCheck,
     "no digit joins a \\0 escape and no trigraph is written"},
    {Rule::kConsumption, "consumption", kCheck,
     "each shape copies exactly the text and its ')', ending on a copy"},
    {Rule::kPictureBuffer, "picture-buffer", kCheck,
     "b holds the longer picture and a zero after it"},
    {Rule::kEarlyBreak, "early-break", kCheck,
     "no line ends inside a literal before two characters are read"},
    {Rule::kLineEnd, "line-end", kCheck,
     "every line ends on a copied character, never on an opening quote"},
    {Rule::kFixedPoint, "fixed-point", kCheck,
     "each picture squeezes back to exactly the text it was poured from"},
    {Rule::kTokenGap, "token-gap", kCheck,
     "every gap between two tokens that need one falls on a gap or break"},
    {Rule::kSameTokens, "same-tokens", kCheck,
     "both pictures read as the same tokens"},
    {Rule::kSelf, "self", kCheck, "the file is the picture that it prints"},
    {Rule::kProgramFile, "program-file", kInput,
     "the plain program has its comment, directive, body and markers"},
    {Rule::kMask, "mask", kInput,
     "a text mask is printable ASCII with ink, within the size limits"},
    {Rule::kImage, "image", kInput,
     "an image is complete, of a known format, within the size limits"},
    {Rule::kMake, "make", kRefusal,
     "the program and its texts fit both masks at the fixed point"},
    {Rule::kPlay, "play", kRefusal,
     "an animation is played on a terminal that its frames fit"},
    {Rule::kIo, "io", kIo, "inputs can be read and outputs written whole"},
    {Rule::kUsage, "usage", kUsage,
     "options and arguments are within their documented ranges"},
}};

// InfoOf takes a rule's number as its index, so a misplaced row would report one rule under the
// name of another.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < kRules.size(); ++i) {
    if (static_cast<size_t>(kRules[i].rule) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kRules must list the rules in enum order");
// Counts the rules by the last of them: kUsage is number 23, hence 24 rows. A rule added to the
// enum goes before kUsage, or takes its place in this line.
static_assert(kRules.size() == static_cast<size_t>(Rule::kUsage) + 1,
              "every rule needs a row");

}  // namespace

// Gives the rows in enum order, as a view of a table that lasts as long as the program.
std::span<const RuleInfo> Rules() { return kRules; }

// A direct index without a check of bounds; the two assertions above are what make it land on the
// right row.
const RuleInfo& InfoOf(Rule rule) { return kRules[static_cast<size_t>(rule)]; }

}  // namespace pictor

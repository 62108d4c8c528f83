// The table of options, and how texts name them.
#include "pictor/options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/ink_table.h"
#include "pictor/settings.h"

namespace pictor {
namespace {

using enum ValueKind;

// The inks' names, in the order of their rows.
constexpr std::array<std::string_view, kInkCount> kInkNames = [] {
  // Filled in row order, so that the choices in the help and in refusals come in the order of
  // kInks. Each name is a view of the table's own literal, not a copy.
  std::array<std::string_view, kInkCount> names;
  for (size_t k = 0; k < kInkCount; ++k) names[k] = kInks[k].name;
  return names;
}();
// The inks' other spellings.
constexpr size_t kInkAliasCount = [] {
  // Counted in a pass of its own, because the array below needs its size as a constant before it
  // is filled.
  size_t count = 0;
  for (const InkRow& row : kInks) count += !row.also_spelled.empty();
  return count;
}();
constexpr std::array<ChoiceAlias, kInkAliasCount> kInkAliases = [] {
  std::array<ChoiceAlias, kInkAliasCount> aliases;
  // k moves on only for a row that has a second spelling, so the array has no gaps. With "color"
  // the one such spelling in kInks, it holds the single pair {"color", "colour"}.
  size_t k = 0;
  for (const InkRow& row : kInks) {
    if (!row.also_spelled.empty()) aliases[k++] = {row.also_spelled, row.name};
  }
  return aliases;
}();
// PlaceholderOf joins the choices in the order written here, so the help shows "text|svg".
constexpr std::string_view kFormats[] = {"text", "svg"};
constexpr std::string_view kFrameChoices[] = {"digit", "step"};
constexpr std::string_view kColors[] = {"auto", "always", "never"};

// A command is one bit, and a row's set of commands is these bits or'ed together. Adding a command
// to this set gives it every option whose row uses kForImages or kForInked.
constexpr std::uint8_t kForImages = kForMake | kForRender | kForMask;
// The options of an image's ink and size, which inks takes as make does.
constexpr std::uint8_t kForInked = kForImages | kForInks;

// In the order of the enum, which is the order the help lists them in. A
// row: id, name, flag, short flag, JavaScript key, kind of value, least and
// most, choices, the value's name in the help (empty for a choice: its
// choices), the help, the commands that take it, whether only images use
// it.
// clang-format off
constexpr std::array<OptionInfo, kOptionCount> kOptions = {{
    {OptionId::kDigit, "digit", "--digit", "", "digit", kWhole, 0, 9, {}, "N",
     "the build digit, the units of the build time's seconds: 9 prints the "
     "second picture, 0 to 8 the first (default 0)",
     kForRender, false},
    {OptionId::kFrame, "frame", "--frame", "", "frame", kWhole, 1, 10, {}, "K",
     "of an animation, print its frame K (counted from 1; by step, from the "
     "frame FILE is) in place of what the build digit chooses",
     kForRender, false},
    {OptionId::kFps, "fps", "--fps", "", "fps", kPositive, 0, 0, {}, "N",
     "frames a second of an animation played, or drawn as an animated SVG "
     "(default 4)",
     kForRender | kForPlay, false},
    {OptionId::kMask, "mask", "--mask", "", "", kPath, 0, 0, {}, "MASK",
     "mark the cells that differ from MASK: '+' ink outside it, '-' its ink "
     "left empty",
     kForRender, false},
    {OptionId::kFormat, "format", "--format", "", "", kChoice, 0, 0, kFormats,
     "",
     "text (the default), or svg: drawn as an image (of render, the "
     "picture, with {mask}'s cells marked; of inks, the sheet of candidates)",
     kForRender | kForInks, false},
    {OptionId::kOutput, "output", "--output", "-o", "fileName", kPath, 0, 0,
     {}, "OUT",
     "write to OUT, atomically; through a link, to the file it points to; a "
     "device or a pipe as it stands (default, or -: standard output)",
     kForMake | kForRender | kForMask | kForInks, false},
    {OptionId::kComment, "comment", "--comment", "", "comment", kText, 0, 256,
     {}, "TEXT",
     "text of the leading comment (default: the output's file name), where "
     "the pictures have room: every size keeps 16 characters for it",
     kForMake, false},
    {OptionId::kFreeText, "free-text", "--free-text", "", "freeText", kText, 0,
     256, {}, "TEXT", "start of the free text in the template", kForMake,
     false},
    {OptionId::kProgram, "program", "--program", "", "", kPath, 0, 0, {},
     "FILE", "the unshaped program that the pictures hold (default: built in)",
     kForCheck | kForMake, false},
    {OptionId::kBy, "by", "--by", "", "by", kChoice, 0, 0, kFrameChoices,
     "",
     "how the pictures of three or more inputs, an animation, choose the "
     "frame they print: digit (the build digit; with ten frames, one a "
     "digit) or step (each prints the next frame, the last the first, "
     "whatever the time) (default digit)",
     kForMake, false},
    {OptionId::kDigits, "digits", "--digits", "", "digits", kText, 0, 64, {},
     "GROUPS",
     "of an animation by digit, the build digits that show each frame: a "
     "group a frame, in frame order, separated by /, each of digits and "
     "ranges such as 0,5 or 1-4, every digit in one group: 0-4/5-9 shows "
     "the first of two frames at 0 to 4 (default: the last frames one digit "
     "each, the first every digit before them)",
     kForMake, false},
    {OptionId::kFrames, "frames", "--frames", "", "frames", kText, 0, 64, {},
     "LIST",
     "the frames of an animated GIF or WebP that the animation takes: all "
     "(the default: every frame; of more than ten, one in a whole step, the "
     "most up to ten, such as every second of 12) or a list such as 1,3,5 "
     "or 1-8",
     kForMake, true},
    {OptionId::kText, "text", "--text", "", "", kText, 0, 256, {}, "WORDS",
     "in place of a mask, WORDS set as an image in the font of {font}, "
     "taken in order with the masks; given again for each further picture "
     "(\\n, or a line feed, breaks a line)",
     kForMake | kForMask, false, {}, true},
    {OptionId::kFont, "font", "--font", "", "", kPath, 0, 0, {}, "FONT",
     "the font of {text}: a fontconfig pattern, such as DejaVu Serif:bold, "
     "or a TrueType or OpenType file (default sans-serif:bold)",
     kForMake | kForMask, false},
    {OptionId::kFit, "fit", "--fit", "", "fit", kFlag, 0, 0, {}, "",
     "size both masks to the least ink that holds the program within 4% of "
     "the masks' ink, up to {width} columns (120 for images when not "
     "given)",
     kForMake, false},
    {OptionId::kWidth, "width", "--width", "", "width", kWhole, 1,
     kMaxMaskWidth, {}, "N",
     "columns of the widest mask, the most a picture takes (default: 80 "
     "for images, or the least above that holds the program up to 120; "
     "text masks as drawn); with {fit}, the most it may take (default 120 "
     "for images)",
     kForInked, false},
    {OptionId::kAspect, "aspect", "--aspect", "", "aspect", kPositive, 0, 0,
     {}, "A", "height of a terminal cell over its width (default 2)",
     kForInked, false},
    {OptionId::kThreshold, "threshold", "--threshold", "", "threshold", kWhole,
     0, 255, {}, "T",
     "grey (0 to 255) that divides ink from ground (default: found by "
     "Otsu's method)",
     kForInked, true},
    {OptionId::kInk, "ink", "--ink", "", "ink", kChoice, 0, 0, kInkNames,
     "",
     "which part of an image is ink: alpha (its opaque area), dark or light, "
     "colour (the figure's colour, of the two it is split into), dark-local "
     "(what is darker than its surroundings: a shaded icon's drawing) or "
     "light-local (the rest: the figure less its drawing), tone (its grey "
     "levels as runs of ink), or dither (its grey levels diffused, its edges "
     "and a light symbol kept) (default: tone for a photo, else the "
     "one that keeps the most of the image, as make's note says); a list, "
     "such as dark,light, gives each image its own, in order, the last for "
     "the rest, auto leaving one to the default",
     kForInked, true, kInkAliases},
    {OptionId::kInvert, "invert", "--invert", "", "", kFlag, 0, 0, {}, "",
     "the same as {ink light}", kForImages, true},
    {OptionId::kEdges, "edges", "--edges", "", "edges", kFlag, 0, 0, {}, "",
     "keep strong edges inside the ink as blank cells, so that inner lines "
     "survive",
     kForInked, true},
    {OptionId::kFill, "fill", "--fill", "", "fill", kFlag, 0, 0, {}, "",
     "ink everything that the ground, flooded from the image's border, does "
     "not reach, and keep thin strokes a cell wide: for line art and text "
     "(when the ink is left to it, make fills where that keeps more of the "
     "image, as its note says)",
     kForInked, true},
    {OptionId::kListRules, "list-rules", "--list-rules", "", "", kFlag, 0, 0,
     {}, "", "list the rules that diagnostics name, and exit", kForCheck,
     false},
    {OptionId::kQuiet, "quiet", "--quiet", "-q", "", kFlag, 0, 0, {}, "",
     "print nothing on success (errors are still printed)",
     kForCheck | kForMake, false},
    {OptionId::kAnyway, "anyway", "--anyway", "", "", kFlag, 0, 0, {}, "",
     "play frames larger than the terminal all the same", kForPlay, false},
    {OptionId::kColor, "color", "--color", "", "", kChoice, 0, 0, kColors,
     "WHEN",
     "colour in diagnostics: auto (on a terminal, unless NO_COLOR is set), "
     "always or never",
     kForAll, false},
}};
// clang-format on

constexpr bool InEnumOrder() {
  // InfoOf reads a row by its id alone, so a row out of place would hand one option's range and
  // choices to another. Comparing each id with its index turns that into a build error.
  for (size_t i = 0; i < kOptions.size(); ++i) {
    if (static_cast<size_t>(kOptions[i].id) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "kOptions must list the options in enum order");

// "--width 89" or "width 89": one option and its value.
std::string Spelled(const OptionInfo& info, std::string_view value,
                    Spelling spelling) {
  // The command line takes the flag, any other spelling the JavaScript key.
  std::string out(spelling == Spelling::kCommandLine ? info.flag : info.key);
  // Some rows have no key: mask, for one, has "--mask" but an empty key, and is then said by its
  // plain name.
  if (out.empty()) out = info.name;
  // An option named without a value stands alone, with no trailing space.
  if (!value.empty()) out += " " + std::string(value);
  return out;
}

}  // namespace

// The span views a table that lives as long as the program, so callers may keep it and pointers to
// its rows.
std::span<const OptionInfo> Options() { return kOptions; }

// Only a choice without a placeholder of its own is spelled out: by gives "digit|step", while
// color keeps "WHEN". A flag gives the empty text, as its row does.
std::string PlaceholderOf(const OptionInfo& info) {
  if (!info.placeholder.empty() || info.kind != ValueKind::kChoice) {
    return std::string(info.placeholder);
  }
  std::string choices;
  for (std::string_view choice : info.choices) {
    choices += (choices.empty() ? "" : "|") + std::string(choice);
  }
  return choices;
}

// kAuto has no row: RowOf subtracts one from the ink's number, so it must be turned away before
// the lookup. Its name is the empty text, which callers have to replace if they want a word for
// it.
std::string_view NameOf(Ink ink) {
  return ink == Ink::kAuto ? std::string_view() : RowOf(ink).name;
}

// Knows the main spellings alone: "color" gives kAuto, just as "auto" and an unknown name do. A
// caller that must tell these apart passes the name through ChoiceSpelled first.
Ink InkNamed(std::string_view name) {
  for (const InkRow& row : kInks) {
    if (row.name == name) return row.ink;
  }
  return Ink::kAuto;
}

// Reads the row straight by number, with no search and no check of the bounds. It rests on
// InEnumOrder, and `id` must be one of the options the table lists.
const OptionInfo& InfoOf(OptionId id) {
  return kOptions[static_cast<size_t>(id)];
}

// Returns the table's own text rather than `value`, so the result stays valid after `value` is
// gone. The match is exact, letter case included; an empty result means that nothing spells it.
std::string_view ChoiceSpelled(const OptionInfo& info, std::string_view value) {
  for (std::string_view choice : info.choices) {
    if (choice == value) return choice;
  }
  // Another spelling answers with the main one: "color" comes back as "colour", so that later code
  // meets one name for each choice.
  for (const ChoiceAlias& alias : info.aliases) {
    if (alias.spelling == value) return alias.choice;
  }
  return {};
}

std::string_view NearestChoice(const OptionInfo& info, std::string_view value) {
  // Stays empty when no spelling is near enough, which tells the caller to suggest nothing.
  std::string_view nearest;
  // Two slips at the most, as for the options' names.
  size_t best = 3;
  // Measures against a spelling but keeps the choice it stands for. So "colr", one edit from
  // "color" and two from "colour", still leads to "colour", the name that the table lists.
  const auto consider = [&](std::string_view spelling,
                            std::string_view choice) {
    const size_t distance = EditDistance(value, spelling);
    // Strictly less, so that between spellings equally near the first tried wins. Choices are
    // tried in table order and aliases after them; reordering either can change what a refusal
    // suggests.
    if (distance < best) {
      best = distance;
      nearest = choice;
    }
  };
  for (std::string_view choice : info.choices) consider(choice, choice);
  for (const ChoiceAlias& alias : info.aliases) {
    consider(alias.spelling, alias.choice);
  }
  return nearest;
}

// Counts the least insertions, deletions and replacements that turn `a` into `b`, keeping one row
// of the usual table in place of the whole. After pass i, row[j] is the distance from the first i
// characters of `a` to the first j of `b`. Two letters swapped cost two: "drak" to "dark" is 2,
// which NearestChoice still accepts.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  // From nothing to the first j characters takes j insertions. With `a` empty the loops below do
  // not run, and the answer is the length of `b`.
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Saved before it is overwritten: the first column needs the previous pass's row[0] as its
    // diagonal. The new row[0] is i, the deletions that empty the first i characters.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // This pass is about to replace row[j], whose old value is the diagonal of the next column.
      const size_t above = row[j];
      // The three ways here: drop a character of `a` (the old row[j]), insert one of `b` (the new
      // row[j - 1]), or go along the diagonal, free when the two characters are equal and one edit
      // otherwise.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                         diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Looks for the plain name, "width", not for the flag "--width" or a JavaScript key: "freeText"
// finds nothing where "free-text" does. The pointer is to a row of the table, which the caller
// does not own; null means no such option.
const OptionInfo* OptionNamed(std::string_view name) {
  for (const OptionInfo& info : kOptions) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

// Turns each {name} or {name value} into the option as the reader would type it: "{width 89}"
// becomes "--width 89" on the command line and "width 89" elsewhere. Text between the braced parts
// is copied unchanged.
std::string SpellOptions(std::string_view text, Spelling spelling) {
  std::string out;
  size_t at = 0;
  for (size_t open; (open = text.find('{', at)) != std::string_view::npos;) {
    const size_t close = text.find('}', open);
    // A brace that is never closed ends the search; the last append copies it and all after it as
    // they stand.
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    const size_t space = inside.find(' ');
    // Without a space, `space` is npos and the whole inside is the name. With one, the value is
    // everything after the first space, so a value may hold spaces of its own.
    const OptionInfo* info = OptionNamed(inside.substr(0, space));
    out += text.substr(at, open - at);
    if (info) {
      out += Spelled(*info,
                     space == std::string_view::npos ? std::string_view()
                                                     : inside.substr(space + 1),
                     spelling);
    } else {
      // Braces around something that is no option are ordinary text, and are kept with what they
      // hold.
      out += text.substr(open, close + 1 - open);
    }
    at = close + 1;
  }
  out += text.substr(at);
  return out;
}

// Writes the form that SpellOptions reads, so that a message can carry a setting before it is
// known how to spell it. The option width with the value "89" gives "{width 89}"; an empty value
// gives "{width}".
std::string Slot(const Setting& setting) {
  std::string slot = "{" + std::string(InfoOf(setting.option).name);
  if (!setting.value.empty()) slot += " " + setting.value;
  return slot + "}";
}

}  // namespace pictor

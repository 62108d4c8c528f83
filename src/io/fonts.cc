// Fonts by file or by fontconfig pattern.
#include "io/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "io/files.h"
#include "pictor/messages.h"

namespace pictor {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  return lower;
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test comes first, as the subtraction would wrap round for a text shorter than `end`.
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

// Families that fontconfig answers with whatever it has, never by name.
bool IsGenericFamily(const std::string& family) {
  constexpr std::array<std::string_view, 9> kGeneric = {
      "sans-serif", "sans",    "serif",     "monospace", "mono",
      "cursive",    "fantasy", "system-ui", "emoji"};
  const std::string lower = Lower(family);
  // The whole name has to match, whatever its case: "Sans" is generic, "DejaVu Sans" is not.
  return std::find(kGeneric.begin(), kGeneric.end(), lower) != kGeneric.end();
}

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;
struct ConfigFree {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;

// The strings that `pattern` holds for `object`, joined with ", ".
std::string Strings(FcPattern* pattern, const char* object) {
  std::string joined;
  FcChar8* value = nullptr;
  // Fontconfig numbers an object's values from 0, and the first number without a value ends the
  // loop. `value` points into the pattern, so its text is copied into `joined`.
  for (int k = 0;
       FcPatternGetString(pattern, object, k, &value) == FcResultMatch; ++k) {
    joined += (joined.empty() ? "" : ", ") +
              std::string(reinterpret_cast<const char*>(value));
  }
  return joined;
}

// True when `match` is of the family `asked` names, or `asked` names a
// generic family or none.
bool MatchesFamily(FcPattern* asked, FcPattern* match) {
  FcChar8* family = nullptr;
  // A pattern such as ":bold" names no family, so whatever font is found will do. Where several
  // are named, the first one decides.
  if (FcPatternGetString(asked, FC_FAMILY, 0, &family) != FcResultMatch) {
    return true;
  }
  const std::string wanted(reinterpret_cast<const char*>(family));
  if (IsGenericFamily(wanted)) return true;
  FcChar8* offered = nullptr;
  // A font can carry several family names, for instance one a language, and it is enough that one
  // of them equals the name asked for, whatever the case.
  for (int k = 0;
       FcPatternGetString(match, FC_FAMILY, k, &offered) == FcResultMatch;
       ++k) {
    if (Lower(reinterpret_cast<const char*>(offered)) == Lower(wanted)) {
      return true;
    }
  }
  return false;
}

// The file fontconfig matches to `pattern_text`.
Result<std::string> MatchFile(const std::string& pattern_text) {
  const auto pattern_arg = Arg<"pattern">(pattern_text);
  Config config(FcInitLoadConfigAndFonts());
  Pattern asked(
      FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text.c_str())));
  if (!config || !asked)
    return Raise<MessageId::kFontNotFound>({}, pattern_arg);
  // What the substitutions add (the generic family's fonts) is not asked.
  Pattern substituted(FcPatternDuplicate(asked.get()));
  // FcFontMatch expects both substitutions to have been made. They change the pattern in place, so
  // they work on the copy, and `asked` keeps the family as the user wrote it for MatchesFamily.
  FcConfigSubstitute(config.get(), substituted.get(), FcMatchPattern);
  FcDefaultSubstitute(substituted.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config.get(), substituted.get(), &result));
  FcChar8* file = nullptr;
  if (!match ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return Raise<MessageId::kFontNotFound>({}, pattern_arg);
  }
  // Fontconfig answers with the nearest font it has, even one of an unrelated family, so a
  // misspelt name would otherwise quietly set the words in another font.
  if (!MatchesFamily(asked.get(), match.get())) {
    return Raise<MessageId::kFontNoMatch>(
        {}, pattern_arg,
        Arg<"offered">(Strings(match.get(), FC_FAMILY) + " (" +
                       reinterpret_cast<const char*>(file) + ")"));
  }
  // `file` points into `match`, which is freed on return, so the path is copied out.
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace

// A slash anywhere makes it a path, whatever its ending; without one, the ending decides.
// "Foo.TTF" is a file, while "sans-serif:bold" goes to fontconfig.
bool IsFontFile(const std::string& font) {
  const std::string lower = Lower(font);
  return font.find('/') != std::string::npos || EndsWith(lower, ".ttf") ||
         EndsWith(lower, ".otf") || EndsWith(lower, ".ttc");
}

Result<FontData> LoadFont(const std::string& font) {
  // The default is a pattern of a generic family, so it goes through MatchFile and the family
  // check cannot refuse it.
  const std::string asked = font.empty() ? kDefaultFont : font;
  std::string file = asked;
  if (!IsFontFile(asked)) {
    Result<std::string> matched = MatchFile(asked);
    if (!matched) return matched.error();
    file = *matched;
  }
  // A matched file is read just as a given one is, so it meets the same limits and errors. The
  // path kept beside the bytes is that of the file found, not the pattern.
  Result<std::string> bytes = ReadInput(file, "font");
  if (!bytes) return bytes.error();
  return FontData{file, std::move(*bytes)};
}

}  // namespace pictor

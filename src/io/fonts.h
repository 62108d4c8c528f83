// Finding the font that words are set in: a file as given, or the one that
// fontconfig matches to a pattern.
#ifndef PICTOR_IO_FONTS_H_
#define PICTOR_IO_FONTS_H_

#include <string>

#include "decode/text.h"
#include "pictor/result.h"

namespace pictor {

/// The font of words when none is asked for.
inline constexpr char kDefaultFont[] = "sans-serif:bold";

/// True when `font` names a file (a path, or a TrueType or OpenType file's
/// name) rather than a fontconfig pattern.
bool IsFontFile(const std::string& font);

/// The font that `font` asks for (empty: kDefaultFont), read whole: the
/// file itself, or the one fontconfig matches to the pattern. Errors: a file
/// that cannot be read (rule io); no font installed; a match of another
/// family than the pattern names, where it names one that is no generic
/// family (sans-serif, serif, monospace...).
Result<FontData> LoadFont(const std::string& font);

}  // namespace pictor

#endif  // PICTOR_IO_FONTS_H_

// Words set as images, through FreeType: each text of a make on one canvas,
// at one size and on one baseline (Note [text masks]).
#ifndef PICTOR_DECODE_TEXT_H_
#define PICTOR_DECODE_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "decode/format.h"
#include "pictor/image.h"
#include "pictor/result.h"

namespace pictor {

/// A font file's bytes, and what messages call it.
struct FontData {
  std::string file;   ///< its path, for messages
  std::string bytes;  ///< the whole file
};

/// What the words are to hold: the program within `columns` columns of
/// cells `aspect` times as tall as wide, `program` its characters besides
/// the shapes' codes (Note [text masks]). `columns` 0: the words as the
/// font draws them.
struct WordsRoom {
  int columns = 0;
  double aspect = 2.0;
  int program = 0;
  bool tallest = false;  ///< kMostStretch tall, whatever the estimate
};

/// How the words were shaped to hold a program: glyphs stretched down,
/// lines broken at spaces.
struct WordsShape {
  int stretch_tenths = 10;  ///< height over the font's, in tenths
  int lines = 0;            ///< lines broken into at spaces; 0: as given
};

/// Texts set for a make: an image each, the same size, and the pixel size
/// they were set at.
struct SetWords {
  std::vector<Image> images;
  int pixel_size = 0;
  std::string font;  ///< the face's family and style, "DejaVu Sans Bold"
  WordsShape shape;  ///< one for every text
  std::vector<std::string> texts;  ///< as set, with the lines broken
};

/// `words` with "\n" (a backslash and an n) as a line feed.
std::string BreakLines(std::string_view words);

/// The code points of `words`; an error naming the first byte that is not
/// UTF-8 (an overlong form, a surrogate or past U+10FFFF counts as not).
Result<std::vector<char32_t>> DecodeUtf8(std::string_view words);

/// Sets each of `texts` (after BreakLines) in `font`, lines centred on one
/// axis and one line height apart, each text an image of grey 0 whose
/// alpha is the glyphs' coverage, on one canvas: the union of the texts'
/// ink boxes, the same origin in each. The pixel size is the least that
/// makes the canvas at least `kLeastPixelsPerCell * columns` pixels wide.
/// With `room.columns`, the texts are shaped first so that each holds the
/// program at that width, as a count of cells and runs estimates it: set
/// taller (up to kMostStretch tenths), a text of one line broken at its
/// spaces into two or three where one line does not hold; with
/// `room.tallest`, kMostStretch tall whatever the count says. One shape for
/// all.
/// Errors name `names[k]` for text k: an empty text, one that is not
/// UTF-8, draws no ink or holds a character the font lacks; a font that
/// FreeType does not read; a canvas past the image limits.
Result<SetWords> SetTexts(const std::vector<std::string>& texts,
                          const std::vector<std::string>& names,
                          const FontData& font, int columns,
                          const WordsRoom& room = {});

/// The most that words are stretched down, in tenths: taller letters than
/// this read as bars.
inline constexpr int kMostStretch = 35;

}  // namespace pictor

#endif  // PICTOR_DECODE_TEXT_H_

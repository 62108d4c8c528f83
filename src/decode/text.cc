// Setting words with FreeType: UTF-8 decoded, glyphs laid out line by line
// and drawn as coverage on one canvas for every text (Note [text masks]).
#include "decode/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "pictor/messages.h"

namespace pictor {
namespace {

// The size that the texts are measured at before the size is chosen.
constexpr int kMeasureSize = 64;
// The most cells that one shape code copies, as the program's codes do:
// the estimate of a text's codes counts a long run as several.
constexpr size_t kCellsACode = 57;
// The most lines that a text of one line is broken into.
constexpr int kMostLines = 3;

struct LibraryFree {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryFree>;
struct FaceFree {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<FT_FaceRec_, FaceFree>;

std::string Reason(FT_Error error) {
  if (const char* text = FT_Error_String(error)) return text;
  // FreeType built without its error strings: the ones a bad file meets.
  switch (error) {
    case FT_Err_Unknown_File_Format:
      return "unknown file format";
    case FT_Err_Invalid_File_Format:
      return "broken file";
    case FT_Err_Out_Of_Memory:
      return "out of memory";
    default:
      return "FreeType error " + std::to_string(error);
  }
}

// "'é'" for a character that prints, else nothing to show but its code.
std::string Shown(char32_t c, std::string_view utf8) {
  if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) {
    return "a control character";
  }
  return "'" + std::string(utf8) + "'";
}

std::string Hex(char32_t c, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(c));
  return text;
}

// A glyph's coverage, placed: its top left corner in the text's pixels,
// the baseline of the first line at y = 0.
struct Placed {
  int x = 0;
  int y = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;
};

// One text as laid out: its glyphs, placed.
struct Laid {
  std::vector<Placed> glyphs;
};

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool Empty() const { return left >= right || top >= bottom; }
  void Add(const Placed& g) {
    if (g.width == 0 || g.rows == 0) return;
    left = std::min(left, g.x);
    top = std::min(top, g.y);
    right = std::max(right, g.x + g.width);
    bottom = std::max(bottom, g.y + g.rows);
  }
};

using Lines = std::vector<std::vector<FT_UInt>>;

// The advance of `line` in 26.6 pixels, kerning counted.
FT_Pos Advance(FT_Face face, const std::vector<FT_UInt>& line) {
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  for (FT_UInt glyph : line) {
    FT_Vector kern{0, 0};
    if (previous && FT_HAS_KERNING(face)) {
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
      pen += kern.x + face->glyph->advance.x;
    }
    previous = glyph;
  }
  return pen;
}

// `lines` drawn with each line centred on an axis `axis` (26.6) wide.
Laid Lay(FT_Face face, const Lines& lines, FT_Pos axis) {
  Laid laid;
  // One em a line, tighter than the font's own spacing: a capital and a
  // descender still do not meet (Note [text masks]).
  const int line_height = static_cast<int>(face->size->metrics.y_ppem);
  for (size_t row = 0; row < lines.size(); ++row) {
    FT_Pos pen = (axis - Advance(face, lines[row])) / 2;
    FT_UInt previous = 0;
    for (FT_UInt glyph : lines[row]) {
      FT_Vector kern{0, 0};
      if (previous && FT_HAS_KERNING(face)) {
        FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      }
      pen += kern.x;
      previous = glyph;
      if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      Placed placed{static_cast<int>((pen + 32) >> 6) + slot->bitmap_left,
                    static_cast<int>(row) * line_height - slot->bitmap_top,
                    static_cast<int>(bitmap.width),
                    static_cast<int>(bitmap.rows),
                    {}};
      placed.coverage.resize(static_cast<size_t>(placed.width) * placed.rows);
      for (int y = 0; y < placed.rows; ++y) {
        std::copy_n(
            bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch,
            placed.width,
            placed.coverage.begin() +
                static_cast<std::ptrdiff_t>(y) * placed.width);
      }
      laid.glyphs.push_back(std::move(placed));
      pen += slot->advance.x;
    }
  }
  return laid;
}

// Every text laid out at `size` on one axis, and the union of their boxes.
std::vector<Laid> LayAll(FT_Face face, const std::vector<Lines>& texts,
                         int size, int stretch_tenths, Box& box) {
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(size),
                     static_cast<FT_UInt>(
                         (static_cast<long>(size) * stretch_tenths + 5) / 10));
  FT_Pos axis = 0;
  for (const Lines& lines : texts) {
    for (const auto& line : lines) axis = std::max(axis, Advance(face, line));
  }
  std::vector<Laid> laid;
  box = Box();
  for (const Lines& lines : texts) {
    laid.push_back(Lay(face, lines, axis));
    for (const Placed& g : laid.back().glyphs) box.Add(g);
  }
  return laid;
}

// `laid` drawn on the canvas `box`: grey 0, alpha the coverage.
Image Draw(const Laid& laid, const Box& box) {
  Image image{box.right - box.left, box.bottom - box.top, {}, 2};
  image.pixels.assign(static_cast<size_t>(image.width) * image.height * 2, 0);
  for (const Placed& g : laid.glyphs) {
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const size_t at =
            (static_cast<size_t>(g.y - box.top + y) * image.width +
             (g.x - box.left + x)) *
                2 +
            1;
        image.pixels[at] = std::max(
            image.pixels[at], g.coverage[static_cast<size_t>(y) * g.width + x]);
      }
    }
  }
  return image;
}

// The glyphs of `text`'s lines; an error for a character `face` lacks.
Result<Lines> GlyphsOf(FT_Face face, const std::string& text,
                       const std::string& name, const std::string& file) {
  Result<std::vector<char32_t>> codes = DecodeUtf8(text);
  if (!codes) {
    Diagnostic error = codes.error();
    error.location.file = name;
    return error;
  }
  Lines lines(1);
  size_t byte = 0;
  for (char32_t c : *codes) {
    const size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const std::string_view utf8 = std::string_view(text).substr(byte, length);
    byte += length;
    if (c == '\n') {
      lines.emplace_back();
      continue;
    }
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    if (glyph == 0) {
      return Raise<MessageId::kWordsNoGlyph>(
          {name},
          Arg<"font">(std::string(face->family_name ? face->family_name : "?") +
                      " " + (face->style_name ? face->style_name : "")),
          Arg<"file">(file), Arg<"character">(Shown(c, utf8)),
          Arg<"code">("U+" + Hex(c, 4)), Arg<"hex">(Hex(c, 1)));
    }
    lines.back().push_back(glyph);
  }
  return lines;
}

// The texts' glyphs; an error for one that draws no ink.
Result<std::vector<Lines>> GlyphsOfAll(FT_Face face,
                                       const std::vector<std::string>& texts,
                                       const std::vector<std::string>& names,
                                       const std::string& file) {
  std::vector<Lines> glyphs;
  for (size_t k = 0; k < texts.size(); ++k) {
    Result<Lines> lines = GlyphsOf(face, texts[k], names[k], file);
    if (!lines) return lines.error();
    glyphs.push_back(std::move(*lines));
  }
  Box box;
  std::vector<Laid> laid = LayAll(face, glyphs, kMeasureSize, 10, box);
  for (size_t k = 0; k < laid.size(); ++k) {
    Box own;
    for (const Placed& g : laid[k].glyphs) own.Add(g);
    if (own.Empty()) return Raise<MessageId::kWordsNoInk>({names[k]});
  }
  return glyphs;
}

// `text`, one line of words, broken at spaces into `count` lines whose
// widest is as narrow as can be (the first such break, so the same every
// run); `text` itself when it has fewer words.
std::string BreakAtSpaces(FT_Face face, const std::string& text, int count) {
  std::vector<std::string> words;
  for (size_t at = 0; at <= text.size();) {
    const size_t space = std::min(text.find(' ', at), text.size());
    if (space > at) words.push_back(text.substr(at, space - at));
    at = space + 1;
  }
  if (static_cast<int>(words.size()) < count) return text;
  FT_Set_Pixel_Sizes(face, kMeasureSize, kMeasureSize);
  const auto advance = [&](size_t from, size_t to) {
    std::string line;
    for (size_t k = from; k < to; ++k) line += (k > from ? " " : "") + words[k];
    std::vector<FT_UInt> glyphs;
    // The words decoded before they came here: each code has its glyph.
    const Result<std::vector<char32_t>> codes = DecodeUtf8(line);
    for (char32_t c : *codes) glyphs.push_back(FT_Get_Char_Index(face, c));
    return Advance(face, glyphs);
  };
  // Every way of putting count - 1 breaks between the words: few words.
  std::vector<size_t> cut(static_cast<size_t>(count) + 1), best;
  FT_Pos narrowest = 0;
  const std::function<void(int)> place = [&](int k) {
    if (k == count) {
      FT_Pos widest = 0;
      for (int line = 0; line < count; ++line) {
        widest = std::max(widest, advance(cut[line], cut[line + 1]));
      }
      if (best.empty() || widest < narrowest) best = cut, narrowest = widest;
      return;
    }
    for (size_t at = cut[k - 1] + 1; at + (count - k) <= words.size(); ++at) {
      cut[k] = at;
      place(k + 1);
    }
  };
  cut[0] = 0;
  cut[count] = words.size();
  place(1);
  std::string broken;
  for (int line = 0; line < count; ++line) {
    for (size_t k = best[line]; k < best[line + 1]; ++k) {
      broken += (k > best[line] ? " " : "") + words[k];
    }
    if (line + 1 < count) broken += '\n';
  }
  return broken;
}

// The texts as shaped to hold `room`, their glyphs, and how.
struct Shaped {
  WordsShape shape;
  std::vector<std::string> texts;
  std::vector<Lines> glyphs;
};

// The cells of `laid` on the canvas `box` at `room.columns` columns, ink
// where its coverage is half a cell or more, a one-column blank between
// inks inked as the masks of images are (Note [reading at the size drawn]).
std::vector<std::vector<bool>> Cells(const Laid& laid, const Box& box,
                                     const WordsRoom& room) {
  const double cell = static_cast<double>(box.right - box.left) / room.columns;
  const double row = cell * room.aspect;
  const int rows = static_cast<int>(std::ceil((box.bottom - box.top) / row));
  std::vector<std::vector<double>> covered(
      static_cast<size_t>(rows),
      std::vector<double>(static_cast<size_t>(room.columns), 0.0));
  for (const Placed& g : laid.glyphs) {
    for (int y = 0; y < g.rows; ++y) {
      const int r =
          std::min(rows - 1, static_cast<int>((g.y + y - box.top) / row));
      for (int x = 0; x < g.width; ++x) {
        const int c = std::min(room.columns - 1,
                               static_cast<int>((g.x + x - box.left) / cell));
        covered[r][c] +=
            g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0;
      }
    }
  }
  std::vector<std::vector<bool>> cells;
  for (const std::vector<double>& sums : covered) {
    std::vector<bool> line;
    for (double sum : sums) line.push_back(sum >= cell * row / 2);
    for (size_t c = 1; c + 1 < line.size(); ++c) {
      if (!line[c] && line[c - 1] && line[c + 1]) line[c] = true;
    }
    cells.push_back(std::move(line));
  }
  return cells;
}

// True when every one of `laid` holds its share of `room`: ink cells for
// the program's own characters and three for each of its shape codes (a
// run's copy code, the gap's before it, a row's break): the code itself,
// the partner's about as many, and the string's quotes and breaks about
// them (Note [text masks]).
bool Holds(const std::vector<Laid>& laid, const Box& box,
           const WordsRoom& room) {
  for (const Laid& one : laid) {
    long ink = 0, codes = 0;
    for (const std::vector<bool>& line : Cells(one, box, room)) {
      ++codes;
      for (size_t c = 0, run = 0; c < line.size(); ++c) {
        ink += line[c];
        run = line[c] ? run + 1 : 0;
        if (run % kCellsACode == 1) codes += c + 1 == run ? 1 : 2;
      }
    }
    if (ink < room.program + 3 * codes) return false;
  }
  return true;
}

// The least tenths of stretch, up to kMostStretch, at which `glyphs` hold
// `room`; kMostStretch + 1 where none does.
int StretchNeeded(FT_Face face, const std::vector<Lines>& glyphs,
                  const WordsRoom& room) {
  Box box;
  LayAll(face, glyphs, kMeasureSize, 10, box);
  // Four pixels a cell at least, so that a cell's coverage is near its own.
  const int size = std::max(
      kMeasureSize, kMeasureSize * 4 * room.columns / (box.right - box.left));
  for (int tenths = 10; tenths <= kMostStretch; ++tenths) {
    const std::vector<Laid> laid = LayAll(face, glyphs, size, tenths, box);
    if (Holds(laid, box, room)) return tenths;
  }
  return kMostStretch + 1;
}

// The shape that holds `room` with the fewest lines, the least stretch
// for them (the most lines and stretch where none does); the tallest
// where `room` asks for it (Note [text masks]).
Result<Shaped> Shape(FT_Face face, const std::vector<std::string>& texts,
                     const std::vector<std::string>& names,
                     const std::string& file, const WordsRoom& room) {
  Result<std::vector<Lines>> glyphs = GlyphsOfAll(face, texts, names, file);
  if (!glyphs) return glyphs.error();
  Shaped best{{}, texts, std::move(*glyphs)};
  if (room.columns == 0) return best;
  int need = StretchNeeded(face, best.glyphs, room);
  const auto one_line = [](const std::string& text) {
    return text.find('\n') == std::string::npos &&
           text.find(' ') != std::string::npos;
  };
  for (int count = 2; count <= kMostLines && need > kMostStretch; ++count) {
    if (std::none_of(texts.begin(), texts.end(), one_line)) break;
    std::vector<std::string> broken;
    for (const std::string& text : texts) {
      broken.push_back(one_line(text) ? BreakAtSpaces(face, text, count)
                                      : text);
    }
    // Too few words for so many lines: none more to try.
    if (broken == best.texts || broken == texts) break;
    glyphs = GlyphsOfAll(face, broken, names, file);
    if (!glyphs) return glyphs.error();
    const int broken_need = StretchNeeded(face, *glyphs, room);
    // Where no break holds, the most lines: the least flat.
    if (broken_need <= need) {
      best = {{10, count}, std::move(broken), std::move(*glyphs)};
      need = broken_need;
    }
  }
  best.shape.stretch_tenths =
      room.tallest ? kMostStretch : std::clamp(need, 10, kMostStretch);
  return best;
}

}  // namespace

std::string BreakLines(std::string_view words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '\\' && i + 1 < words.size() && words[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += words[i];
    }
  }
  return out;
}

Result<std::vector<char32_t>> DecodeUtf8(std::string_view words) {
  std::vector<char32_t> codes;
  for (size_t i = 0; i < words.size();) {
    const auto byte = [&](size_t k) {
      return static_cast<unsigned char>(words[k]);
    };
    const unsigned char lead = byte(i);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    char32_t c = length == 1   ? lead
                 : length == 2 ? lead & 0x1f
                 : length == 3 ? lead & 0x0f
                               : lead & 0x07;
    bool ok = length > 0 && i + length <= words.size();
    for (int k = 1; ok && k < length; ++k) {
      ok = (byte(i + k) & 0xc0) == 0x80;
      c = (c << 6) | (byte(i + k) & 0x3f);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && c >= kLeast[length] && c <= 0x10ffff &&
         !(c >= 0xd800 && c <= 0xdfff);
    if (!ok) {
      return Raise<MessageId::kWordsNotUtf8>({}, Arg<"at">(i + 1),
                                             Arg<"byte">("0x" + Hex(lead, 2)));
    }
    codes.push_back(c);
    i += length;
  }
  return codes;
}

Result<SetWords> SetTexts(const std::vector<std::string>& texts,
                          const std::vector<std::string>& names,
                          const FontData& font, int columns,
                          const WordsRoom& room) {
  FT_Library raw_library = nullptr;
  if (FT_Error error = FT_Init_FreeType(&raw_library)) {
    return Raise<MessageId::kFontLibrary>({names.empty() ? "" : names[0]},
                                          Arg<"reason">(Reason(error)));
  }
  Library library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_Error error = FT_New_Memory_Face(
          library.get(), reinterpret_cast<const FT_Byte*>(font.bytes.data()),
          static_cast<FT_Long>(font.bytes.size()), 0, &raw_face)) {
    return Raise<MessageId::kFontUnread>({font.file}, Arg<"file">(font.file),
                                         Arg<"reason">(Reason(error)));
  }
  Face face(raw_face);
  std::vector<std::string> given;
  for (size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty()) return Raise<MessageId::kWordsEmpty>({names[k]});
    given.push_back(BreakLines(texts[k]));
  }
  Result<Shaped> shaped = Shape(face.get(), given, names, font.file, room);
  if (!shaped) return shaped.error();
  const int stretch = shaped->shape.stretch_tenths;
  Box box;
  std::vector<Laid> laid =
      LayAll(face.get(), shaped->glyphs, kMeasureSize, stretch, box);
  const long target = static_cast<long>(kLeastPixelsPerCell) * columns;
  long size = (kMeasureSize * target + (box.right - box.left) - 1) /
              (box.right - box.left);
  for (;;) {
    size = std::clamp(size, 1L, static_cast<long>(kMaxImageSide));
    laid = LayAll(face.get(), shaped->glyphs, static_cast<int>(size), stretch,
                  box);
    const long width = box.right - box.left, height = box.bottom - box.top;
    if (width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels) {
      return Raise<MessageId::kWordsTooLarge>(
          {names[0]}, Arg<"size">(size), Arg<"width">(width),
          Arg<"height">(height), Arg<"side">(kMaxImageSide),
          Arg<"most">(kMaxImagePixels));
    }
    // Hinting rounds each advance, so the width grows not quite in step.
    if (width >= target || size >= kMaxImageSide) break;
    ++size;
  }
  SetWords set;
  set.pixel_size = static_cast<int>(size);
  set.font = std::string(face->family_name ? face->family_name : "") + " " +
             (face->style_name ? face->style_name : "");
  set.shape = shaped->shape;
  set.texts = shaped->texts;
  for (const Laid& one : laid) set.images.push_back(Draw(one, box));
  return set;
}

}  // namespace pictor

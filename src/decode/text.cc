// Setting words with FreeType: UTF-8 decoded, glyphs laid out line by line
// and drawn as coverage on one canvas for every text (Note [text masks]).
#include "decode/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "pictor/messages.h"

namespace pictor {
namespace {

// The size that the texts are measured at before the size is chosen.
constexpr int kMeasureSize = 64;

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
                         int size, Box& box) {
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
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
                          const FontData& font, int columns) {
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
  std::vector<Lines> glyphs;
  for (size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty()) return Raise<MessageId::kWordsEmpty>({names[k]});
    Result<Lines> lines =
        GlyphsOf(face.get(), BreakLines(texts[k]), names[k], font.file);
    if (!lines) return lines.error();
    glyphs.push_back(std::move(*lines));
  }
  Box box;
  std::vector<Laid> laid = LayAll(face.get(), glyphs, kMeasureSize, box);
  for (size_t k = 0; k < laid.size(); ++k) {
    Box own;
    for (const Placed& g : laid[k].glyphs) own.Add(g);
    if (own.Empty()) {
      return Raise<MessageId::kWordsNoInk>({names[k]});
    }
  }
  const long target = static_cast<long>(kLeastPixelsPerCell) * columns;
  long size = (kMeasureSize * target + (box.right - box.left) - 1) /
              (box.right - box.left);
  for (;;) {
    size = std::clamp(size, 1L, static_cast<long>(kMaxImageSide));
    laid = LayAll(face.get(), glyphs, static_cast<int>(size), box);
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
  for (const Laid& one : laid) set.images.push_back(Draw(one, box));
  return set;
}

}  // namespace pictor

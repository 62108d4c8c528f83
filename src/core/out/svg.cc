// Writing a picture, or a sheet of masks, as SVG.
#include "pictor/svg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/lines.h"

namespace pictor {
namespace {

// A cell of the font: 0.6 of its size wide, as most monospace fonts are,
// and a line of 1.2 sizes; in tenths of a pixel for whole numbers.
constexpr int kFontSize = 14;
constexpr int kCellWidth = 84;    // 8.4 px
constexpr int kLineHeight = 168;  // 16.8 px
constexpr int kMargin = 80;       // 8 px

std::string Tenths(int tenths) {
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

void AppendMarks(std::string& out, const CellGrid& cells) {
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      const CellMatch match = cells.At(r, c);
      if (match == CellMatch::kSame) continue;
      out += "<rect x=\"" + Tenths(kMargin + c * kCellWidth) + "\" y=\"" +
             Tenths(kMargin + r * kLineHeight) + "\" width=\"" +
             Tenths(kCellWidth) + "\" height=\"" + Tenths(kLineHeight) +
             "\" fill=\"" +
             (match == CellMatch::kExtraInk ? "#f4b6b6" : "#b6cdf4") + "\"/>\n";
    }
  }
}

// The lines of `picture`, any final newline dropped.
std::vector<std::string> LinesOf(std::string_view picture) {
  if (!picture.empty() && picture.back() == '\n') picture.remove_suffix(1);
  return SplitLines(picture);
}

// The document's head for `columns` x `rows` cells, on a white ground.
std::string Head(int columns, int rows) {
  const int width = 2 * kMargin + columns * kCellWidth;
  const int height = 2 * kMargin + rows * kLineHeight;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Tenths(width) +
         "\" height=\"" + Tenths(height) + "\" viewBox=\"0 0 " + Tenths(width) +
         " " + Tenths(height) + "\">\n<rect width=\"100%\" height=\"100%\" " +
         "fill=\"#ffffff\"/>\n";
}

// One group of text elements for `lines`, opened with `attributes` and
// holding `inner` before the text.
void AppendText(std::string& out, const std::vector<std::string>& lines,
                const std::string& attributes = "",
                const std::string& inner = "") {
  out +=
      "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
      "font-size=\"" +
      std::to_string(kFontSize) + "\" fill=\"#1a1a1a\"" + attributes + ">\n" +
      inner;
  // Each stretch of characters between blanks is placed at its own column
  // and stretched to its cells, so that no renderer's handling of spaces
  // or of its font's widths moves a character off its cell.
  for (size_t r = 0; r < lines.size(); ++r) {
    const std::string& line = lines[r];
    // The baseline four fifths down the line.
    const std::string y = Tenths(kMargin + static_cast<int>(r) * kLineHeight +
                                 kLineHeight * 4 / 5);
    for (size_t c = line.find_first_not_of(' '); c != std::string::npos;) {
      size_t end = line.find(' ', c);
      if (end == std::string::npos) end = line.size();
      out += "<text x=\"" + Tenths(kMargin + static_cast<int>(c) * kCellWidth) +
             "\" y=\"" + y + "\" textLength=\"" +
             Tenths(static_cast<int>(end - c) * kCellWidth) +
             "\" lengthAdjust=\"spacingAndGlyphs\">";
      AppendEscaped(out, std::string_view(line).substr(c, end - c));
      out += "</text>\n";
      c = line.find_first_not_of(' ', end);
    }
  }
  out += "</g>\n";
}

int Widest(const std::vector<std::string>& lines) {
  size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  return static_cast<int>(widest);
}

// The length of the UTF-8 sequence that starts `text` (1 to 4), or 0
// where it starts with no well-formed one; ASCII control characters count
// as none, since XML takes no such character.
size_t Utf8Length(std::string_view text) {
  const auto byte = [&](size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong form
    if (lead == 0xed) high = 0x9f;  // no surrogate
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xbf) return 0;
  }
  return length;
}

// `text` as XML character data: escaped, and each byte that begins no
// well-formed character as U+FFFD, so that any name makes a document.
void AppendXmlText(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const size_t length = Utf8Length(text);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    AppendEscaped(out, text.substr(0, length));
    text.remove_prefix(length);
  }
}

// A sheet's measures, in tenths of a pixel: a mask's cell, the caption's
// font (a monospace character 0.6 of its size wide) and lines, the
// titles', and the room around and between the drawings.
constexpr int kSheetCellWidth = 80;
constexpr int kSheetCellHeight = 160;
constexpr int kCaptionFontSize = 11;
constexpr int kCaptionCharWidth = 66;
constexpr int kCaptionLine = 140;
constexpr int kTitleFontSize = 14;
constexpr int kTitleLine = 260;
constexpr int kFramePadding = 60;
constexpr int kSheetGap = 160;

// The rows of a drawing's mask.
std::vector<std::string> MaskRows(const SheetDrawing& drawing) {
  return LinesOf(drawing.mask);
}

// The mask's ink as one path: a rectangle a run of ink of each row, from
// (`x`, `y`).
std::string InkPath(const std::vector<std::string>& rows, int x, int y) {
  std::string d;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    for (size_t c = row.find('#'); c != std::string::npos;) {
      size_t end = row.find_first_not_of('#', c);
      if (end == std::string::npos) end = row.size();
      d += "M" + Tenths(x + static_cast<int>(c) * kSheetCellWidth) + " " +
           Tenths(y + static_cast<int>(r) * kSheetCellHeight) + "h" +
           Tenths(static_cast<int>(end - c) * kSheetCellWidth) + "v" +
           Tenths(kSheetCellHeight) + "h-" +
           Tenths(static_cast<int>(end - c) * kSheetCellWidth) + "z";
      c = row.find('#', end);
    }
  }
  return d;
}

// One text element at (`x`, `y`), the baseline.
void AppendSheetText(std::string& out, int x, int y, std::string_view text,
                     const std::string& attributes) {
  out += "<text x=\"" + Tenths(x) + "\" y=\"" + Tenths(y) + "\"" + attributes +
         ">";
  AppendXmlText(out, text);
  out += "</text>\n";
}

// The drawing `drawing` in a group at (`x`, `y`): its frame `width` wide and
// `frame_height` high, its mask within it, its caption under it.
void AppendDrawing(std::string& out, const SheetDrawing& drawing, int x, int y,
                   int width, int frame_height) {
  out += "<g class=\"drawing\" transform=\"translate(" + Tenths(x) + " " +
         Tenths(y) + ")\">\n";
  out += "<rect width=\"" + Tenths(width) + "\" height=\"" +
         Tenths(frame_height) + "\" fill=\"none\" stroke=\"" +
         (drawing.marked ? "#2257a8\" stroke-width=\"3" : "#c9c6bb") + "\"/>\n";
  const std::string ink =
      InkPath(MaskRows(drawing), kFramePadding, kFramePadding);
  if (!ink.empty()) out += "<path d=\"" + ink + "\"/>\n";
  for (size_t k = 0; k < drawing.caption.size(); ++k) {
    // An indent as a place, since SVG drops leading blanks.
    const std::string_view line = drawing.caption[k];
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    AppendSheetText(out, static_cast<int>(indent) * kCaptionCharWidth,
                    frame_height + static_cast<int>(k + 1) * kCaptionLine,
                    line.substr(indent),
                    drawing.marked && k == 0 ? " font-weight=\"bold\"" : "");
  }
  out += "</g>\n";
}

}  // namespace

std::string PictureSvg(std::string_view picture, const CellGrid* cells) {
  const std::vector<std::string> lines = LinesOf(picture);
  int columns = Widest(lines);
  int rows = static_cast<int>(lines.size());
  if (cells) {
    columns = std::max(columns, cells->columns);
    rows = std::max(rows, cells->rows);
  }
  std::string out = Head(columns, rows);
  if (cells) AppendMarks(out, *cells);
  AppendText(out, lines);
  out += "</svg>\n";
  return out;
}

std::string AnimationSvg(const std::vector<std::string>& frames, double fps) {
  std::vector<std::vector<std::string>> lines;
  int columns = 0, rows = 0;
  for (const std::string& frame : frames) {
    lines.push_back(LinesOf(frame));
    columns = std::max(columns, Widest(lines.back()));
    rows = std::max(rows, static_cast<int>(lines.back().size()));
  }
  std::string out = Head(columns, rows);
  // Each frame is shown for its share of the cycle and hidden otherwise: a
  // discrete animation of its display, which every frame runs in step.
  const size_t count = frames.size();
  char duration[32];
  std::snprintf(duration, sizeof duration, "%gs",
                static_cast<double>(count) / fps);
  for (size_t k = 0; k < count; ++k) {
    std::string values, times;
    for (size_t j = 0; j < count; ++j) {
      values += std::string(j == 0 ? "" : ";") + (j == k ? "inline" : "none");
      char at[32];
      std::snprintf(at, sizeof at, "%s%g", j == 0 ? "" : ";",
                    static_cast<double>(j) / static_cast<double>(count));
      times += at;
    }
    const std::string animate =
        "<animate attributeName=\"display\" calcMode=\"discrete\" dur=\"" +
        std::string(duration) + "\" repeatCount=\"indefinite\" values=\"" +
        values + "\" keyTimes=\"" + times + "\"/>\n";
    AppendText(out, lines[k],
               k == 0 ? std::string() : std::string(" display=\"none\""),
               animate);
  }
  out += "</svg>\n";
  return out;
}

std::string MaskSheetSvg(const std::vector<SheetSection>& sections,
                         int across) {
  across = std::max(across, 1);
  // Every drawing as wide as the widest mask or caption.
  int width = 0;
  for (const SheetSection& section : sections) {
    for (const SheetDrawing& drawing : section.drawings) {
      width = std::max(width, Widest(MaskRows(drawing)) * kSheetCellWidth +
                                  2 * kFramePadding);
      width = std::max(width, Widest(drawing.caption) * kCaptionCharWidth);
    }
  }
  std::string body;
  int y = kMargin, widest = 0;
  for (const SheetSection& section : sections) {
    y += kTitleLine;
    AppendSheetText(body, kMargin, y - kTitleLine / 3, section.title,
                    " font-size=\"" + std::to_string(kTitleFontSize) +
                        "\" font-weight=\"bold\"");
    const std::vector<SheetDrawing>& drawings = section.drawings;
    for (size_t from = 0; from < drawings.size(); from += across) {
      const size_t to = std::min(drawings.size(), from + across);
      int rows = 0, lines = 0;
      for (size_t k = from; k < to; ++k) {
        rows = std::max(rows, static_cast<int>(MaskRows(drawings[k]).size()));
        lines = std::max(lines, static_cast<int>(drawings[k].caption.size()));
      }
      const int frame_height = rows * kSheetCellHeight + 2 * kFramePadding;
      for (size_t k = from; k < to; ++k) {
        const int x =
            kMargin + static_cast<int>(k - from) * (width + kSheetGap);
        AppendDrawing(body, drawings[k], x, y, width, frame_height);
        widest = std::max(widest, x + width);
      }
      y += frame_height + lines * kCaptionLine + kSheetGap;
    }
  }
  const int sheet_width = std::max(widest, kMargin) + kMargin;
  const int sheet_height = y + kMargin;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         Tenths(sheet_width) + "\" height=\"" + Tenths(sheet_height) +
         "\" viewBox=\"0 0 " + Tenths(sheet_width) + " " +
         Tenths(sheet_height) +
         "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
         "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" "
         "font-size=\"" +
         std::to_string(kCaptionFontSize) + "\" fill=\"#1a1a1a\">\n" + body +
         "</g>\n</svg>\n";
}

}  // namespace pictor

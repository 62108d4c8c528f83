// Writing a picture as SVG.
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

}  // namespace pictor

// The figures of a clean source: what its build stores and what each shape
// renders.
#include <algorithm>
#include <string>
#include <vector>

#include "base/lines.h"
#include "check/checker.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {

// Gathers the report's figures from the stored texts, the literal pieces and the finished
// renderings, so it must run after RenderPictures. Entry k of shapes and of pictures must describe
// the same shape. The piece counts are added to what the report already holds, so a report is
// filled once.
void FillFigures(const SourceParts& parts, const StoredTexts& texts,
                 const std::vector<ShapeRun>& shapes,
                 const std::vector<std::string>& pictures,
                 CheckReport& report) {
  report.prefix_length = texts.prefix.size();
  report.prefix_kept = std::count_if(texts.prefix.begin(), texts.prefix.end(),
                                     [](char c) { return IsKept(c); });
  report.body_length = texts.body.size();
  // Squeezing also cancels quote pairs, so this can be less than a plain count of kept characters
  // such as prefix_kept.
  report.body_squeezed = Squeeze(texts.body).size();
  for (const LiteralSequence& literal : parts.literals) {
    const size_t pieces = literal.last - literal.first + 1;
    if (literal.name == "t") {
      report.pieces_template += pieces;
    } else if (literal.name == "v") {
      report.pieces_prefix += pieces;
    } else {
      report.pieces_other += pieces;
    }
  }
  const std::string_view tmpl = texts.shape_template;
  const std::vector<size_t> zeros =
      ZerosOf(tmpl, static_cast<int>(shapes.size()));
  report.template_length = tmpl.size();
  report.shapes.assign(shapes.size(), ShapeFigures{});
  for (size_t k = 0; k < shapes.size(); ++k) {
    ShapeFigures& f = report.shapes[k];
    // Each shape ends at its zero. With zeros at 927 and 1639, the first spans 0 to 926 and the
    // second 928 to 1638, 711 characters. When zeros run short, later shapes get an empty range.
    const size_t begin = k == 0              ? 0
                         : k <= zeros.size() ? zeros[k - 1] + 1
                                             : tmpl.size();
    const size_t end = k < zeros.size() ? zeros[k] : tmpl.size();
    const CodeCounts counts = CountCodes(tmpl.substr(begin, end - begin));
    f.codes = counts.codes;
    f.fillers = counts.fillers;
    f.breaks = counts.breaks;
    f.copy_codes = counts.copy_codes;
    f.gap_codes = counts.gap_codes;
    const RenderStats& stats = shapes[k].run.render.stats;
    f.copied = stats.copied;
    f.gap_spaces = stats.spaces;
    f.instring_breaks = stats.instring_breaks;
    const std::vector<std::string> lines = SplitLines(pictures[k]);
    f.lines = lines.size();
    for (const std::string& line : lines) {
      f.widest = std::max(f.widest, line.size());
    }
    f.last_line = lines.back().size();
    f.characters = pictures[k].size();
  }
  // Reads two entries unconditionally, so shapes must hold at least two.
  report.first_codes = report.shapes[0].codes;
  report.second_codes = report.shapes[1].codes;
  const size_t free =
      zeros.size() == shapes.size() ? zeros.back() + 1 : tmpl.size();
  // Without a further zero, find gives npos and min clamps it to the template's end, so the length
  // cannot wrap.
  report.free_text_length = std::min(tmpl.find('\0', free), tmpl.size()) - free;
}

}  // namespace pictor::checking

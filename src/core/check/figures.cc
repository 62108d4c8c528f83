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

void FillFigures(const SourceParts& parts, const StoredTexts& texts,
                 const ShapeRun (&shapes)[2], const std::string (&pictures)[2],
                 CheckReport& report) {
  report.prefix_length = texts.prefix.size();
  report.prefix_kept = std::count_if(texts.prefix.begin(), texts.prefix.end(),
                                     [](char c) { return IsKept(c); });
  report.body_length = texts.body.size();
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
  const TemplateParts split = SplitTemplate(texts.shape_template);
  report.template_length = texts.shape_template.size();
  report.first_codes = split.first.size();
  report.second_codes = split.second.size();
  report.free_text_length = split.free_text.size();
  for (int k = 0; k < 2; ++k) {
    ShapeFigures& f = report.shapes[k];
    const CodeCounts counts = CountCodes(k == 0 ? split.first : split.second);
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
}

}  // namespace pictor::checking

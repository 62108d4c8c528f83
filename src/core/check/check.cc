// The checker's public face: Check and the table of figures.
#include "pictor/check.h"

#include <algorithm>
#include <string>

#include "check/checker.h"

namespace pictor {
namespace {

using checking::kShapeNames;

std::string Number(size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

CheckReport Check(const std::string& text, const std::string& file,
                  const ProgramText& program) {
  if (std::optional<Diagnostic> unmodeled =
          UnmodeledProgram(program, "the program")) {
    CheckReport report;
    report.violations.push_back(std::move(*unmodeled));
    return report;
  }
  return checking::Checker(text, file, program).Run();
}

CheckReport Check(const std::string& text, const std::string& file) {
  return Check(text, file, DefaultProgram());
}

std::string FiguresTable(const CheckReport& r) {
  auto n = [](size_t v) { return Number(v); };
  std::string out = "| Item | Value |\n|---|---|\n";
  out += "| prefix fragment | " + n(r.prefix_length) + " characters, " +
         n(r.prefix_kept) + " of them not blank |\n";
  out += "| body fragment | " + n(r.body_length) + " characters, " +
         n(r.body_squeezed) + " of them left after squeezing |\n";
  out += "| literal pieces in the body fragment | " +
         n(r.pieces_template + r.pieces_prefix + r.pieces_other) + ": " +
         n(r.pieces_template) + " for `t`, " + n(r.pieces_prefix) +
         " for `v`, " + n(r.pieces_other) + " other |\n";
  out += "| shape template | " + n(r.template_length) +
         " characters and a zero: first shape " + n(r.first_codes) +
         " codes, zero, second shape " + n(r.second_codes) +
         " codes, zero, free text " + n(r.free_text_length) + " characters |\n";
  for (int k = 0; k < 2; ++k) {
    const ShapeFigures& f = r.shapes[k];
    out += std::string("| ") + kShapeNames[k] + " shape | " + n(f.fillers) +
           " fillers, " + n(f.breaks) + " break codes, " + n(f.copy_codes) +
           " copy codes, " + n(f.gap_codes) + " gap codes (" +
           n(f.codes - f.fillers) + " non-filler codes) |\n";
  }
  out += "| joined text / squeezed text / with closing parenthesis | " +
         n(r.joined) + " / " + n(r.squeezed) + " / " + n(r.squeezed + 1) +
         " characters |\n";
  for (int k = 0; k < 2; ++k) {
    const ShapeFigures& f = r.shapes[k];
    out += std::string("| ") + kShapeNames[k] + "-shape picture | " +
           n(f.lines) + " lines, " + n(f.characters) +
           " characters, widest line " + n(f.widest) + ", last line " +
           n(f.last_line) + "; " + n(f.instring_breaks) +
           " in-string breaks; " + n(f.copied) + " characters copied, " +
           n(f.gap_spaces) + " gap spaces |\n";
  }
  out += "| buffers | `v` " + n(r.text_size) +
         " (joined text and zero: " + n(r.joined + 1) + "), `b` " +
         n(r.picture_size) + " (longer picture and zero: " +
         n(std::max(r.shapes[0].characters, r.shapes[1].characters) + 1) +
         ") |\n";
  out += std::string("| this file | the ") +
         (r.own_shape == 1 ? "second" : "first") + "-shape picture |\n";
  return out;
}

}  // namespace pictor

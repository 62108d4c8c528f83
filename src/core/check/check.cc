// The checker's public face: Check and the table of figures.
#include "pictor/check.h"

#include <algorithm>
#include <string>

#include "check/checker.h"

namespace pictor {
namespace {

using checking::kShapeNames;

// Walks the digits from the left and puts a comma wherever the count of digits still to come is a
// multiple of three: 12345 has three left at index 2, giving "12,345". The `i > 0` test keeps 927
// from starting with a comma.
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
  // Settled before a Checker exists, since its run picks a model by the program's kind. The report
  // then holds this one violation and no figures from the text.
  if (std::optional<Diagnostic> unmodeled =
          UnmodeledProgram(program, "the program")) {
    CheckReport report;
    report.violations.push_back(std::move(*unmodeled));
    return report;
  }
  // The Checker keeps references to all three arguments, so it is used as a temporary that ends
  // within this call.
  return checking::Checker(text, file, program).Run();
}

CheckReport Check(const std::string& text, const std::string& file) {
  return Check(text, file, DefaultProgram());
}

namespace {

// "first shape 927 codes, zero, second shape 711 codes, zero" for a pair;
// "3 shapes of 420, 388 and 401 codes, each and a zero" for an animation.
std::string ShapesInTemplate(const CheckReport& r) {
  if (r.kind == ProgramKind::kPair) {
    return "first shape " + Number(r.first_codes) + " codes, zero, second " +
           "shape " + Number(r.second_codes) + " codes, zero";
  }
  std::string codes;
  for (size_t k = 0; k < r.shapes.size(); ++k) {
    // `k == 0` is tested first, so a lone shape, which is also the last, gets no " and ".
    codes += (k == 0                     ? ""
              : k + 1 == r.shapes.size() ? " and "
                                         : ", ") +
             Number(r.shapes[k].codes);
  }
  return Number(r.shapes.size()) + " shapes of " + codes +
         " codes, each and a zero";
}

}  // namespace

// Builds a Markdown table row by row from figures already in the report. Checker::Run can return
// before FillFigures, so the rows describe a source only when its run got that far. `shapes` may
// hold at most ten entries, the size of `kShapeNames`.
std::string FiguresTable(const CheckReport& r) {
  auto n = [](size_t v) { return Number(v); };
  std::string out = "| Item | Value |\n|---|---|\n";
  // A pair gets no frames row; `digit_groups` is set only for the kinds that choose by digit.
  if (r.kind != ProgramKind::kPair) {
    out += "| frames | " + n(r.frames) +
           (r.kind == ProgramKind::kByStep
                ? ", each printing the next and the last the first"
                : ", chosen by the build digit as " + r.digit_groups) +
           ", all checked |\n";
  }
  out += "| prefix fragment | " + n(r.prefix_length) + " characters, " +
         n(r.prefix_kept) + " of them not blank |\n";
  out += "| body fragment | " + n(r.body_length) + " characters, " +
         n(r.body_squeezed) + " of them left after squeezing |\n";
  out += "| literal pieces in the body fragment | " +
         n(r.pieces_template + r.pieces_prefix + r.pieces_other) + ": " +
         n(r.pieces_template) + " for `t`, " + n(r.pieces_prefix) +
         " for `v`, " + n(r.pieces_other) + " other |\n";
  out += "| shape template | " + n(r.template_length) +
         " characters and a zero: " + ShapesInTemplate(r) + ", free text " +
         n(r.free_text_length) + " characters |\n";
  for (size_t k = 0; k < r.shapes.size(); ++k) {
    const ShapeFigures& f = r.shapes[k];
    // The subtraction is unsigned, so `fillers` must not exceed `codes`.
    out += std::string("| ") + kShapeNames[k] + " shape | " + n(f.fillers) +
           " fillers, " + n(f.breaks) + " break codes, " + n(f.copy_codes) +
           " copy codes, " + n(f.gap_codes) + " gap codes (" +
           n(f.codes - f.fillers) + " non-filler codes) |\n";
  }
  // The added one is the ')' that RenderPictures also appends to the squeezed text.
  out += "| joined text / squeezed text / with closing parenthesis | " +
         n(r.joined) + " / " + n(r.squeezed) + " / " + n(r.squeezed + 1) +
         " characters |\n";
  // Gathered while the picture rows are written and read by the buffers row, which must therefore
  // come after the loop.
  size_t longest = 0;
  for (size_t k = 0; k < r.shapes.size(); ++k) {
    const ShapeFigures& f = r.shapes[k];
    longest = std::max(longest, f.characters);
    out += std::string("| ") + kShapeNames[k] + "-shape picture | " +
           n(f.lines) + " lines, " + n(f.characters) +
           " characters, widest line " + n(f.widest) + ", last line " +
           n(f.last_line) + "; " + n(f.instring_breaks) +
           " in-string breaks; " + n(f.copied) + " characters copied, " +
           n(f.gap_spaces) + " gap spaces |\n";
  }
  // Each added one is the terminating zero: a longest picture of 1,500 characters shows as 1,501.
  out += "| buffers | `v` " + n(r.text_size) +
         " (joined text and zero: " + n(r.joined + 1) + "), `b` " +
         n(r.picture_size) + " (" +
         (r.kind != ProgramKind::kPair ? "longest" : "longer") +
         " picture and zero: " + n(longest + 1) + ") |\n";
  // `own_shape` is negative until a rendered picture matches the file; index 0 then stands in,
  // keeping the cast value within the array.
  out += std::string("| this file | the ") +
         kShapeNames[r.own_shape > 0 ? static_cast<size_t>(r.own_shape) : 0] +
         "-shape picture |\n";
  return out;
}

}  // namespace pictor

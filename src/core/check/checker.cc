// The checker's run: each picture's rules in turn, the fixed point from
// both sides, repeats dropped and long rules summed up; and the figures.
#include "check/checker.h"

#include <algorithm>
#include <string>

#include "base/lines.h"
#include "pictor/check.h"
#include "program/lexer.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor {
namespace checking {

void Checker::Figures(const SourceParts& parts, const StoredTexts& texts,
                      const RunResult (&runs)[2]) {
  report_.prefix_length = texts.prefix.size();
  report_.prefix_kept = std::count_if(texts.prefix.begin(), texts.prefix.end(),
                                      [](char c) { return IsKept(c); });
  report_.body_length = texts.body.size();
  report_.body_squeezed = Squeeze(texts.body).size();
  for (const LiteralSequence& literal : parts.literals) {
    size_t pieces = literal.last - literal.first + 1;
    if (literal.name == "t") {
      report_.pieces_template += pieces;
    } else if (literal.name == "v") {
      report_.pieces_prefix += pieces;
    } else {
      report_.pieces_other += pieces;
    }
  }
  TemplateParts split = SplitTemplate(texts.shape_template);
  report_.template_length = texts.shape_template.size();
  report_.first_codes = split.first.size();
  report_.second_codes = split.second.size();
  report_.free_text_length = split.free_text.size();
  for (int k = 0; k < 2; ++k) {
    ShapeFigures& f = report_.shapes[k];
    CodeCounts counts = CountCodes(k == 0 ? split.first : split.second);
    f.codes = counts.codes;
    f.fillers = counts.fillers;
    f.breaks = counts.breaks;
    f.copy_codes = counts.copy_codes;
    f.gap_codes = counts.gap_codes;
    const RenderStats& stats = runs[k].render.stats;
    f.copied = stats.copied;
    f.gap_spaces = stats.spaces;
    f.instring_breaks = stats.instring_breaks;
    const std::vector<std::string> lines = SplitLines(pictures_[k]);
    f.lines = lines.size();
    for (const std::string& line : lines) {
      f.widest = std::max(f.widest, line.size());
    }
    f.last_line = lines.back().size();
    f.characters = pictures_[k].size();
  }
}

// The rules that hold of each picture on its own, the file's and the other
// one's alike; false when its stored texts cannot be run.
bool Checker::CheckPicture(const Subject& subject, StoredTexts& texts,
                           std::string& squeezed) {
  CheckPlainPieces(subject);
  CheckProgram(subject);
  if (!CheckSizes(subject, texts)) return false;
  squeezed = Squeeze(texts.prefix + texts.body);
  CheckCodes(subject, texts);
  CheckLiterals(subject, squeezed);
  return true;
}

void Checker::RenderPictures(const StoredTexts& texts, RunResult (&runs)[2],
                             RenderTrace (&traces)[2]) {
  for (int k = 0; k < 2; ++k) {
    runs[k] = RunProgram(texts, kDigits[k], &traces[k]);
    pictures_[k] = std::string(runs[k].Picture());
    if (text_ == pictures_[k] + "\n" && report_.own_shape < 0) {
      report_.own_shape = k;
    }
  }
}

// The other picture is a source of its own: it must keep the same rules,
// and its build must print the same two pictures, so that the pair is a
// fixed point seen from either side (Note [fixed point]).
void Checker::CheckOtherPictures() {
  for (const auto& [rule, count] : per_rule_) broken_by_file_.insert(rule);
  for (int k = 0; k < 2; ++k) {
    if (k == report_.own_shape) continue;
    Diagnostics other;
    std::optional<SourceParts> parts =
        ReadSourceParts(pictures_[k], file_, other);
    for (const Diagnostic& d : other) {
      InOtherPicture(k, {d.location.line, d.location.column}, d.message, d.rule,
                     {kNowhere, 0});
    }
    if (!parts || !parts->Literal("t") || !parts->Literal("v")) continue;
    Subject subject;
    subject.shape = k;
    subject.parts = &*parts;
    MapTemplate(subject);
    StoredTexts texts = StoredTextsOf(*parts);
    std::string squeezed;
    if (!CheckPicture(subject, texts, squeezed)) continue;
    if (report_.own_shape >= 0) CheckOtherFixedPoint(subject, texts);
  }
}

void Checker::CheckOtherFixedPoint(const Subject& subject,
                                   const StoredTexts& texts) {
  for (int k = 0; k < 2; ++k) {
    RunResult run = RunProgram(texts, kDigits[k]);
    const RenderStats& stats = run.render.stats;
    std::string_view got = run.Picture();
    const std::string& want = pictures_[k];
    if (!stats.read_outside && !stats.wrote_outside && got == want) continue;
    size_t i =
        std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
        got.begin();
    Place place = PlaceOf(want, i);
    std::string why = stats.read_outside    ? "it reads beyond v; "
                      : stats.wrote_outside ? "it writes beyond b; "
                                            : "";
    At(subject, subject.template_start,
       "built at digit " + std::string(1, kDigits[k]) +
           ", this picture does not print the " + kShapeNames[k] +
           "-shape picture (" + why + "first difference at " +
           std::to_string(place.line) + ":" + std::to_string(place.column) +
           ")",
       Rule::kFixedPoint);
  }
}

// A token glued or cut apart also breaks the program's tokens, and a size
// cut apart the layout of the sizes, at the same spot: the token gap says
// best what went wrong, and the others are dropped.
void Checker::DropRepeatsOfTokenGaps() {
  size_t kept = 0;
  for (size_t i = 0; i < report_.violations.size(); ++i) {
    const Rule rule = report_.violations[i].rule;
    if ((rule == Rule::kProgram || rule == Rule::kLayout) &&
        token_gap_spots_.count(spots_[i])) {
      --per_rule_[rule];
      continue;
    }
    if (kept != i) {
      report_.violations[kept] = std::move(report_.violations[i]);
      spots_[kept] = spots_[i];
    }
    ++kept;
  }
  report_.violations.resize(kept);
  spots_.resize(kept);
}

void Checker::SumUpLongRules() {
  for (const auto& [rule, count] : per_rule_) {
    if (count > kMaxPerRule) {
      report_.violations.push_back(
          Violation(rule, {file_},
                    std::to_string(count - kMaxPerRule) +
                        " more violations of this rule"));
    }
  }
}

CheckReport Checker::Run() {
  CheckBytes();
  Diagnostics layout;
  std::optional<SourceParts> parts = ReadSourceParts(text_, file_, layout);
  for (Diagnostic& d : layout) Push(std::move(d), {kNowhere, 0});
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    return report_;
  }
  file_subject_.parts = &*parts;
  MapTemplate(file_subject_);
  StoredTexts texts = StoredTextsOf(*parts);
  report_.text_size = texts.text_size;
  report_.picture_size = texts.picture_size;
  report_.joined = texts.prefix.size() + texts.body.size();
  std::string squeezed;
  if (!CheckPicture(file_subject_, texts, squeezed)) return report_;
  report_.squeezed = squeezed.size();

  RunResult runs[2];
  RenderTrace traces[2];
  RenderPictures(texts, runs, traces);
  CheckSelf();
  TemplateParts split = SplitTemplate(texts.shape_template);
  const std::string expected = squeezed + ")";
  for (int k = 0; k < 2; ++k) {
    CheckShape(k, k == 0 ? 0 : split.first.size() + 1, runs[k], traces[k],
               expected);
  }
  CheckOtherPictures();
  CheckTrigraphs();
  CheckTokens();
  Figures(*parts, texts, runs);
  DropRepeatsOfTokenGaps();
  SumUpLongRules();
  return report_;
}

std::string Number(size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace checking

using checking::Checker;
using checking::kShapeNames;
using checking::Number;

CheckReport Check(const std::string& text, const std::string& file,
                  const ProgramText& program) {
  return Checker(text, file, program).Run();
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

// The core's entry points for JavaScript: JS values in, core calls, JS values
// out. The JS wrapper (web/api.js) checks the options before they get here.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/check.h"
#include "core/fit.h"
#include "core/mask.h"
#include "core/mask_input.h"
#include "core/pixels.h"
#include "core/preview.h"
#include "core/program.h"
#include "core/rules.h"
#include "core/svg.h"
#include "core/version.h"

namespace pictor::web {
namespace {

using emscripten::val;

val ToJs(const Diagnostic& d) {
  val out = val::object();
  out.set("file", d.file);
  out.set("line", d.line);
  out.set("column", d.column);
  out.set("rule", std::string(RuleName(d.rule)));
  out.set("message", d.message);
  out.set("text", d.ToString());
  if (d.shape >= 0) {
    out.set("shape", d.shape);
    out.set("shapeLine", d.shape_line);
    out.set("shapeColumn", d.shape_column);
  }
  return out;
}

val ToJs(const Diagnostics& diagnostics) {
  val list = val::array();
  for (const Diagnostic& d : diagnostics) list.call<void>("push", ToJs(d));
  return list;
}

val Refused(const Diagnostics& diagnostics) {
  val out = val::object();
  out.set("ok", false);
  out.set("diagnostics", ToJs(diagnostics));
  return out;
}

// A text mask (a string) or decoded RGBA pixels ({width, height, rgba}).
Result<MaskInput> InputOf(const val& value, const std::string& name) {
  if (value.isString()) {
    Result<Mask> mask = ParseMask(value.as<std::string>(), name);
    if (!mask) return mask.error();
    return TextMaskInput(*mask, name);
  }
  Image image;
  image.width = value["width"].as<int>();
  image.height = value["height"].as<int>();
  image.channels = 4;
  image.pixels =
      emscripten::convertJSArrayToNumberVector<std::uint8_t>(value["rgba"]);
  return ImageMaskInput(std::move(image), name);
}

bool Given(const val& options, const char* key) {
  val v = options[key];
  return !v.isUndefined() && !v.isNull();
}

// The image options as the command line resolves them.
ImageOptions ImageOptionsOf(const val& options) {
  ImageOptions image;
  if (Given(options, "width")) image.width = options["width"].as<int>();
  if (Given(options, "aspect")) image.aspect = options["aspect"].as<double>();
  if (Given(options, "threshold")) {
    image.threshold = options["threshold"].as<int>();
  }
  if (Given(options, "ink")) {
    const std::string ink = options["ink"].as<std::string>();
    if (ink == "alpha") image.ink = Ink::kAlpha;
    if (ink == "dark") image.ink = Ink::kDark;
    if (ink == "light") image.ink = Ink::kLight;
  }
  image.edges = Given(options, "edges") && options["edges"].as<bool>();
  return image;
}

// One picture's figures, the picture with the cells that differ from its
// mask marked as pictor render --mask marks them, and both as SVG images.
val PictureOf(const PictureReport& r, const MaskInput& input,
              const ImageOptions& image, int width) {
  ImageOptions sized = image;
  sized.width = width;
  Result<Mask> mask = MaskAt(input, sized);
  val out = val::object();
  out.set("marked",
          mask ? val(MarkDifferences(r.picture, *mask)) : val::null());
  out.set("svg", PictureSvg(r.picture));
  out.set("svgMarked", mask ? val(PictureSvg(r.picture, &*mask)) : val::null());
  out.set("picture", r.picture);
  out.set("lines", static_cast<double>(r.lines));
  out.set("widest", static_cast<double>(r.width));
  out.set("differing", static_cast<double>(r.mismatches));
  out.set("cells", static_cast<double>(r.mask_cells));
  return out;
}

val MadeOf(const Sized& sized, const MaskInput (&inputs)[2],
           const ImageOptions& image, std::vector<std::string> notes) {
  val out = val::object();
  out.set("ok", true);
  out.set("source", sized.made.source);
  out.set("first",
          PictureOf(sized.made.first, inputs[0], image, sized.widths[0]));
  out.set("second",
          PictureOf(sized.made.second, inputs[1], image, sized.widths[1]));
  val widths = val::array();
  widths.call<void>("push", sized.widths[0]);
  widths.call<void>("push", sized.widths[1]);
  out.set("widths", widths);
  notes.insert(notes.end(), sized.notes.begin(), sized.notes.end());
  val list = val::array();
  for (const std::string& note : notes) list.call<void>("push", note);
  out.set("notes", list);
  return out;
}

/// What `pictor make` does with two masks, short of writing the file:
/// {ok, source, first, second, widths, notes} or {ok: false, diagnostics}.
val Make(val first, val second, val options) {
  const std::string names[2] = {options["firstName"].as<std::string>(),
                                options["secondName"].as<std::string>()};
  MaskInput inputs[2];
  const val values[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    Result<MaskInput> input = InputOf(values[k], names[k]);
    if (!input) return Refused({input.error()});
    inputs[k] = std::move(*input);
  }
  const ImageOptions image = ImageOptionsOf(options);
  if (std::optional<Diagnostic> misused =
          ImageOnlyOptionsOnText(inputs, image)) {
    return Refused({*misused});
  }
  std::vector<std::string> notes;
  for (const MaskInput& input : inputs) {
    if (input.is_text) continue;
    std::string note = InkNote(input.image, image);
    if (!note.empty()) notes.push_back(input.name + ": " + note);
  }
  MakeOptions make;
  make.comment = options["comment"].as<std::string>();
  make.free_text = options["freeText"].as<std::string>();
  const ProgramText& program = DefaultProgram();
  Result<Sized> sized =
      options["fit"].as<bool>()
          ? FitPictures(program, inputs[0], inputs[1], image, make)
          : MakeFromInputs(program, inputs[0], inputs[1], image, make);
  if (!sized) {
    Diagnostic d = sized.error();
    if (d.file.empty()) d.file = names[0] + ", " + names[1];
    return Refused({d});
  }
  // Nothing is handed back unless the checker accepts the result.
  CheckReport report = Check(sized->made.source, "<output>", program);
  if (!report.ok()) {
    report.violations.push_back({"<output>", 0, 0,
                                 "the generated picture fails the check",
                                 Rule::kMake});
    return Refused(report.violations);
  }
  return MadeOf(*sized, inputs, image, std::move(notes));
}

/// What `pictor check` finds: {ok, diagnostics, figures}; figures is the
/// table that the command prints for a clean source, else null.
val CheckSource(std::string source, std::string name) {
  CheckReport report = Check(source, name);
  val out = val::object();
  out.set("ok", report.ok());
  out.set("diagnostics", ToJs(report.violations));
  out.set("figures", report.ok() ? val(FiguresTable(report)) : val::null());
  return out;
}

/// What `pictor render --digit N` prints: {ok, output} or {ok: false,
/// diagnostics}.
val RenderSource(std::string source, std::string name, int digit) {
  Printed printed = PrintOf(source, name, static_cast<char>('0' + digit));
  if (!printed.ok()) return Refused(printed.problems);
  val out = val::object();
  out.set("ok", true);
  out.set("output", printed.output);
  return out;
}

std::string Version() { return kVersion; }

}  // namespace
}  // namespace pictor::web

EMSCRIPTEN_BINDINGS(pictor) {
  emscripten::function("make", &pictor::web::Make);
  emscripten::function("check", &pictor::web::CheckSource);
  emscripten::function("render", &pictor::web::RenderSource);
  emscripten::function("version", &pictor::web::Version);
}

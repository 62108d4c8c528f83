// The core's requests for JavaScript: JS values in, a core call, JS values
// out. Options arrive as the API's keys with text values (web/api.js turns
// them into text); the core checks them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "pictor/check.h"
#include "pictor/make.h"
#include "pictor/print.h"
#include "pictor/svg.h"
#include "pictor/version.h"

namespace pictor::web {
namespace {

using emscripten::val;

constexpr const char* kWithin[] = {"file", "first", "second"};

val ToJs(const Diagnostic& d) {
  val out = val::object();
  out.set("file", d.location.file);
  out.set("in", kWithin[static_cast<int>(d.location.within)]);
  out.set("line", d.location.line);
  out.set("column", d.location.column);
  out.set("rule", std::string(RuleName(d.rule)));
  out.set("severity", d.severity == Severity::kError ? "error" : "warning");
  out.set("message", MessageText(d, Spelling::kScript));
  out.set("text", d.ToString(Spelling::kScript));
  if (d.rule == Rule::kUsage && !d.mentions.empty()) {
    out.set("option", std::string(SpecOf(d.mentions[0].option).key));
  }
  val suggestion = val::object();
  for (const Setting& s : d.suggestion) {
    suggestion.set(std::string(SpecOf(s.option).key),
                   s.value.empty() ? val(true) : val(s.value));
  }
  out.set("suggestion", suggestion);
  return out;
}

val ToJs(const Diagnostics& diagnostics) {
  val list = val::array();
  for (const Diagnostic& d : diagnostics) list.call<void>("push", ToJs(d));
  return list;
}

// Sets each option of `options` that the table has a key for.
std::optional<Diagnostic> Fill(Settings& settings, const val& options) {
  for (const OptionSpec& spec : Options()) {
    const val value =
        spec.key.empty() ? val::undefined() : options[std::string(spec.key)];
    if (value.isUndefined()) continue;
    if (auto bad = Set(settings, spec.id, value.as<std::string>())) return bad;
  }
  return CheckTogether(settings);
}

// A text mask (a string) or decoded RGBA pixels ({width, height, rgba}).
Result<MaskInput> InputOf(const val& value, const std::string& name) {
  if (value.isString()) return ParseMaskInput(value.as<std::string>(), name);
  Image image;
  image.width = value["width"].as<int>();
  image.height = value["height"].as<int>();
  image.channels = 4;
  image.pixels =
      emscripten::convertJSArrayToNumberVector<std::uint8_t>(value["rgba"]);
  return ImageMaskInput(std::move(image), name);
}

val PictureOf(const MadePicture& made) {
  val out = val::object();
  out.set("picture", made.picture);
  out.set("marked", MarkDifferences(made.picture, made.cells));
  out.set("svg", PictureSvg(made.picture));
  out.set("svgMarked", PictureSvg(made.picture, &made.cells));
  out.set("lines", static_cast<double>(made.lines));
  out.set("widest", static_cast<double>(made.widest));
  out.set("differing", static_cast<double>(made.cells.differing));
  out.set("cells", static_cast<double>(made.cells.mask_cells));
  out.set("maskWidth", made.mask_width);
  return out;
}

/// What `pictor make` does with two masks, short of writing the file:
/// {ok, diagnostics} and, when made, {source, first, second, warnings}.
val Make(val first, val second, val options, val names) {
  MakeRequest request;
  val out = val::object();
  out.set("ok", false);
  if (std::optional<Diagnostic> bad = Fill(request.settings, options)) {
    out.set("diagnostics", ToJs(Diagnostics{*bad}));
    return out;
  }
  const val values[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    Result<MaskInput> input = InputOf(values[k], names[k].as<std::string>());
    if (!input) {
      out.set("diagnostics", ToJs(Diagnostics{input.error()}));
      return out;
    }
    request.inputs[k] = std::move(*input);
  }
  const MakeOutcome outcome = pictor::Make(request);
  out.set("diagnostics", ToJs(outcome.diagnostics));
  if (!outcome.made) return out;
  out.set("ok", true);
  out.set("source", outcome.made->source);
  out.set("first", PictureOf(outcome.made->pictures[0]));
  out.set("second", PictureOf(outcome.made->pictures[1]));
  out.set("warnings", ToJs(outcome.made->warnings));
  return out;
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

/// What `pictor render --digit N` prints: {ok, output, diagnostics}.
val RenderSource(std::string source, std::string name, val options) {
  Settings settings;
  Printed printed;
  if (std::optional<Diagnostic> bad = Fill(settings, options)) {
    printed.problems.push_back(*bad);
  } else {
    printed = PrintOf(source, name, static_cast<char>('0' + settings.digit));
  }
  val out = val::object();
  out.set("ok", printed.ok());
  out.set("output", printed.output);
  out.set("diagnostics", ToJs(printed.problems));
  return out;
}

/// The options that the API takes, from the core's table: {key, kind,
/// commands}, commands as CommandSet bits.
val OptionTable() {
  constexpr const char* kKinds[] = {"flag",   "whole", "positive",
                                    "choice", "text",  "path"};
  val table = val::array();
  for (const OptionSpec& spec : Options()) {
    if (spec.key.empty()) continue;
    val row = val::object();
    row.set("key", std::string(spec.key));
    row.set("kind", kKinds[static_cast<int>(spec.kind)]);
    row.set("commands", spec.commands);
    table.call<void>("push", row);
  }
  return table;
}

std::string Version() { return kVersion; }

}  // namespace
}  // namespace pictor::web

EMSCRIPTEN_BINDINGS(pictor) {
  emscripten::function("make", &pictor::web::Make);
  emscripten::function("check", &pictor::web::CheckSource);
  emscripten::function("render", &pictor::web::RenderSource);
  emscripten::function("options", &pictor::web::OptionTable);
  emscripten::function("version", &pictor::web::Version);
}

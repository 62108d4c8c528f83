// The core's requests for JavaScript: JS values in, a core call, JS values
// out. Options arrive under the API's keys with text values (web/api.js
// writes them as text); the core checks them.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <type_traits>

#include "decode/netpbm.h"
#include "pictor/check.h"
#include "pictor/frame_list.h"
#include "pictor/inks.h"
#include "pictor/make.h"
#include "pictor/print.h"
#include "pictor/svg.h"
#include "pictor/version.h"

namespace pictor::web {
namespace {

using emscripten::val;

val ToJs(const Diagnostic& d) {
  constexpr const char* kWithin[] = {"file", "first", "second"};
  val out = val::object();
  out.set("file", d.location.file);
  out.set("in", kWithin[static_cast<int>(d.location.within)]);
  out.set("line", d.location.line);
  out.set("column", d.location.column);
  out.set("frame", d.location.frame < 0 ? val::null() : val(d.location.frame));
  out.set("rule", std::string(RuleName(d.rule)));
  out.set("id", std::string(MessageName(d.id)));
  constexpr const char* kSeverity[] = {"error", "warning", "note"};
  out.set("severity", kSeverity[static_cast<int>(d.severity)]);
  out.set("message", MessageText(d, Spelling::kScript));
  out.set("text", d.ToString(Spelling::kScript));
  if (d.rule == Rule::kUsage && !d.mentions.empty()) {
    out.set("option", std::string(InfoOf(d.mentions[0].option).key));
  }
  val suggestion = val::object();
  for (const Setting& s : d.suggestion) {
    suggestion.set(std::string(InfoOf(s.option).key),
                   s.value.empty() ? val(true) : val(s.value));
  }
  out.set("suggestion", suggestion);
  return out;
}

// `items` as a JavaScript array, each taken as `As` (a std::string for a
// string_view).
template <typename As = void, typename Range>
val ArrayOf(const Range& items) {
  val list = val::array();
  for (const auto& item : items) {
    if constexpr (std::is_void_v<As>) {
      list.call<void>("push", item);
    } else {
      list.call<void>("push", As(item));
    }
  }
  return list;
}

// {ok, diagnostics}, the start of every answer.
val Answer(bool ok, const Diagnostics& diagnostics) {
  val out = val::object();
  out.set("ok", ok);
  val list = val::array();
  for (const Diagnostic& d : diagnostics) list.call<void>("push", ToJs(d));
  out.set("diagnostics", list);
  return out;
}

// Sets each option of `options` that the table has a key for.
std::optional<Diagnostic> Fill(Settings& settings, const val& options) {
  for (const OptionInfo& info : Options()) {
    if (info.key.empty()) continue;
    const val value = options[std::string(info.key)];
    if (value.isUndefined()) continue;
    if (auto bad = Set(settings, info.id, value.as<std::string>())) return bad;
  }
  return CheckTogether(settings);
}

bool IsArray(const val& value) {
  return val::global("Array").call<bool>("isArray", value);
}

// `value` for a message: a string quoted, a number or other primitive as
// JavaScript writes it, an array or object by its kind alone.
std::string TextOf(const val& value) {
  if (value.isString()) {
    return val::global("JSON").call<std::string>("stringify", value);
  }
  if (IsArray(value)) {
    return "an array of " + TextOf(value["length"]);
  }
  const std::string type = value.typeOf().as<std::string>();
  if (type == "object" && !value.isNull()) return "an object";
  if (type == "function") return "a function";
  return val::global("String")(value).as<std::string>();
}

bool IsBytes(const val& value) {
  return value.instanceof (val::global("Uint8Array")) || value.instanceof
      (val::global("Uint8ClampedArray"));
}

// A whole number of at least 0, as a JavaScript value.
bool IsCount(const val& value) {
  return value.isNumber() &&
         val::global("Number").call<bool>("isInteger", value) &&
         value.as<double>() >= 0;
}

// Decoded RGBA pixels ({width, height, rgba}): their count, once they are
// known to be pixels; the usage error otherwise.
Result<double> PixelsOf(const val& value, const std::string& name) {
  if (!value.isString() && !value.isNull() && !value.isUndefined() &&
      value["bytes"].isUndefined()) {
    const val width = value["width"], height = value["height"];
    if (IsCount(width) && IsCount(height) && IsBytes(value["rgba"])) {
      return width.as<double>() * height.as<double>();
    }
  }
  return Raise<MessageId::kNotAMask>({}, Arg<"name">(name),
                                     Arg<"value">(TextOf(value)));
}

// A text mask (a string), the bytes of a PBM or PGM file ({bytes}), which
// the browser cannot decode, or decoded RGBA pixels ({width, height, rgba}),
// within the command line's limits before anything is copied.
Result<MaskInput> InputOf(const val& value, const std::string& name) {
  if (value.isString()) {
    const std::string text = value.as<std::string>();
    if (auto large = CheckInputSize(text.size(), name)) return *large;
    return ParseMaskInput(text, name);
  }
  if (!value.isNull() && !value.isUndefined() && IsBytes(value["bytes"])) {
    const std::vector<std::uint8_t> bytes =
        emscripten::convertJSArrayToNumberVector<std::uint8_t>(value["bytes"]);
    if (auto large = CheckInputSize(bytes.size(), name)) return *large;
    if (SniffPbm(bytes) == Match::kNo && SniffPgm(bytes) == Match::kNo) {
      return Raise<MessageId::kNotNetpbm>({name});
    }
    Result<Image> image = DecodeNetpbm(bytes, name);
    if (!image) return image.error();
    return ImageMaskInput(std::move(*image), name);
  }
  if (Result<double> pixels = PixelsOf(value, name); !pixels) {
    return pixels.error();
  }
  const double width = value["width"].as<double>();
  const double height = value["height"].as<double>();
  if (auto large = CheckImageSize(name, NumberOf(width), NumberOf(height))) {
    return *large;
  }
  Image image{
      static_cast<int>(width), static_cast<int>(height),
      emscripten::convertJSArrayToNumberVector<std::uint8_t>(value["rgba"]), 4};
  return ImageMaskInput(std::move(image), name);
}

// `number`, a whole number as a double, in decimal.
std::string WholeText(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", number);
  return text;
}

// `answer()`, or a refusal when it runs out of memory or the core fails:
// no C++ exception reaches JavaScript, where it would be a bare number.
template <typename Request>
val Guarded(Request answer) {
  try {
    return answer();
  } catch (const std::bad_alloc&) {
    return Answer(false, {Raise<MessageId::kPageOutOfMemory>({})});
  } catch (const std::exception& e) {
    return Answer(false,
                  {Raise<MessageId::kPictorFailed>({}, Arg<"what">(e.what()))});
  }
}

// The mask that `picture` was made for, as `pictor mask` writes it: '#'
// for ink, each line without trailing blanks. A cell is ink where the
// picture draws it and the mask has it, and where the picture leaves the
// mask's ink blank.
std::string MaskOf(std::string_view picture, const CellGrid& cells) {
  std::string out;
  size_t start = 0;
  for (int row = 0; row < cells.rows; ++row) {
    const size_t end = std::min(picture.find('\n', start), picture.size());
    const std::string_view drawn =
        start < picture.size() ? picture.substr(start, end - start) : "";
    start = end + 1;
    std::string line(static_cast<size_t>(cells.columns), ' ');
    for (int column = 0; column < cells.columns; ++column) {
      const CellMatch match = cells.At(row, column);
      const auto at = static_cast<size_t>(column);
      const bool inked = at < drawn.size() && drawn[at] != ' ';
      if (match == CellMatch::kMissingInk ||
          (inked && match != CellMatch::kExtraInk)) {
        line[at] = '#';
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + '\n';
  }
  return out;
}

val PictureOf(const MadePicture& made) {
  val out = val::object();
  out.set("picture", made.picture);
  out.set("mask", MaskOf(made.picture, made.cells));
  out.set("marked", MarkDifferences(made.picture, made.cells));
  out.set("svg", PictureSvg(made.picture));
  out.set("svgMarked", PictureSvg(made.picture, &made.cells));
  out.set("lines", static_cast<double>(made.lines));
  out.set("widest", static_cast<double>(made.widest));
  out.set("differing", static_cast<double>(made.cells.differing));
  out.set("cells", static_cast<double>(made.cells.mask_cells));
  out.set("inkCells", static_cast<double>(made.cells.ink_cells));
  out.set("maskRows", made.cells.mask_rows);
  out.set("missing", static_cast<double>(made.cells.missing));
  out.set("extra", static_cast<double>(made.cells.extra));
  out.set("figures", CellFigures(made.cells));
  out.set("maskWidth", made.mask_width);
  out.set("edgesKept", made.edges_kept ? val(*made.edges_kept) : val::null());
  return out;
}

// The masks' names: `names`, an array of a string for each of the
// `count` masks, or "frame N" for each when not given.
Result<std::vector<std::string>> NamesOf(const val& names, size_t count) {
  std::vector<std::string> out;
  const bool given = !names.isUndefined() && !names.isNull();
  if (given && (!IsArray(names) || names["length"].as<double>() != count)) {
    return Raise<MessageId::kNamesNotArray>({}, Arg<"value">(TextOf(names)),
                                            Arg<"count">(count));
  }
  for (size_t k = 0; k < count; ++k) {
    if (!given) {
      out.push_back("frame " + std::to_string(k + 1));
    } else if (names[k].isString()) {
      out.push_back(names[k].as<std::string>());
    } else {
      return Raise<MessageId::kNotAString>(
          {}, Arg<"argument">("names[" + std::to_string(k) + "]"),
          Arg<"value">(TextOf(names[k])));
    }
  }
  return out;
}

// The refusal of `count` masks for a request, if it takes no such count.
using CountCheck = std::optional<Diagnostic> (*)(size_t count);

// The masks of `inputs` as a request's inputs: counted by `check`, each of
// a kind the binding takes and the images' pixels together within the
// limit of one image, all before any is copied.
Result<std::vector<MaskInput>> InputsOf(const val& inputs, const val& given,
                                        CountCheck check = &CheckMaskCount) {
  if (!IsArray(inputs)) {
    return Raise<MessageId::kMasksNotArray>({}, Arg<"value">(TextOf(inputs)));
  }
  const auto count = static_cast<size_t>(inputs["length"].as<double>());
  if (auto bad = check(count)) return *bad;
  Result<std::vector<std::string>> names = NamesOf(given, count);
  if (!names) return names.error();
  double pixels = 0;
  for (size_t k = 0; k < count; ++k) {
    const val input = inputs[k];
    if (input.isString() ||
        (!input.isUndefined() && !input.isNull() && IsBytes(input["bytes"]))) {
      continue;
    }
    Result<double> image = PixelsOf(input, (*names)[k]);
    if (!image) return image.error();
    if (auto large =
            CheckImageSize((*names)[k], NumberOf(input["width"].as<double>()),
                           NumberOf(input["height"].as<double>()))) {
      return *large;
    }
    pixels += *image;
  }
  if (pixels > static_cast<double>(kMaxImagePixels)) {
    std::string all;
    for (const std::string& name : *names)
      all += (all.empty() ? "" : ", ") + name;
    return Raise<MessageId::kImagesTooManyPixels>(
        {all}, Arg<"pixels">(WholeText(pixels)), Arg<"limit">(kMaxImagePixels));
  }
  std::vector<MaskInput> out;
  for (size_t k = 0; k < count; ++k) {
    Result<MaskInput> input = InputOf(inputs[k], (*names)[k]);
    if (!input) return input.error();
    out.push_back(std::move(*input));
  }
  return out;
}

val MakeFrom(const val& inputs, const val& options, const val& names) {
  MakeRequest request;
  if (auto bad = Fill(request.settings, options)) return Answer(false, {*bad});
  Result<std::vector<MaskInput>> masks = InputsOf(inputs, names);
  if (!masks) return Answer(false, {masks.error()});
  request.inputs = std::move(*masks);
  const MakeOutcome outcome = pictor::Make(std::move(request));
  val out = Answer(outcome.made.has_value(), outcome.diagnostics);
  if (!outcome.made) return out;
  out.set("source", outcome.made->source);
  val pictures = val::array();
  for (const MadePicture& made : outcome.made->pictures) {
    pictures.call<void>("push", PictureOf(made));
  }
  out.set("pictures", pictures);
  out.set("warnings", Answer(true, outcome.made->warnings)["diagnostics"]);
  return out;
}

/// What `pictor make` does with the masks `inputs` (an array, 2 to 10 of
/// them, the core counts them), named `names` ("frame N" when undefined),
/// short of writing the file: {ok, diagnostics} and, when made, {source,
/// pictures, warnings}. A mask of no kind the binding takes, a name that is
/// no string, and images of more pixels together than one image may have
/// are refused before any mask is copied.
val Make(val inputs, val options, val names) {
  return Guarded([&] { return MakeFrom(inputs, options, names); });
}

// One image or two, as inks takes them.
std::optional<Diagnostic> CheckInksCount(size_t count) {
  if (count == 1 || count == 2) return std::nullopt;
  return Raise<MessageId::kInksImageCount>(
      {}, Arg<"count">(static_cast<long long>(count)));
}

// The ink options of `settings` under their keys, as the options spell
// them: what a front end sets to make with that candidate.
val InkOptionsOf(const Settings& settings) {
  val out = val::object();
  for (OptionId id : {OptionId::kInk, OptionId::kThreshold, OptionId::kEdges,
                      OptionId::kFill}) {
    if (!settings.Given(id)) continue;
    const OptionInfo& info = InfoOf(id);
    const std::string& text = settings.Text(id);
    if (info.kind == ValueKind::kFlag) {
      out.set(std::string(info.key), text == "true");
    } else {
      out.set(std::string(info.key), text);
    }
  }
  return out;
}

val CandidateOf(const CandidateInk& ink) {
  val out = val::object();
  out.set("ink", std::string(NameOf(ink.recipe.ink)));
  out.set("threshold",
          ink.recipe.threshold ? val(*ink.recipe.threshold) : val::null());
  out.set("edges", ink.recipe.edges);
  out.set("fill", ink.recipe.fill);
  out.set("mask", ink.mask);
  out.set("edgesKept", ink.edges_kept);
  out.set("chosen", ink.chosen);
  out.set("sized", ink.sized);
  out.set("width", ink.width ? val(*ink.width) : val::null());
  out.set("options", InkOptionsOf(ink.settings));
  return out;
}

// The most columns that a candidate is drawn at: a thumbnail, not a make.
constexpr int kMostInkColumns = 200;

/// What `pictor inks` lists of the images `inputs` (an array of one or
/// two), named `names`, each candidate's mask drawn `columns` wide (1 to
/// 200): {ok, diagnostics, budget, images}, images {name, candidates} in
/// order, each candidate {ink, threshold, edges, fill, mask, edgesKept,
/// chosen, sized, width, options}, options the ink options of the make
/// with it under their keys. The count, the columns and the inputs are
/// checked before any is copied.
val InksOf(val inputs, val options, val names, val columns) {
  return Guarded([&] {
    if (!IsCount(columns) || columns.as<double>() < 1 ||
        columns.as<double>() > kMostInkColumns) {
      return Answer(false, {Raise<MessageId::kInksColumns>(
                               {}, Arg<"value">(TextOf(columns)),
                               Arg<"most">(kMostInkColumns))});
    }
    MakeRequest request;
    if (auto bad = Fill(request.settings, options)) {
      return Answer(false, {*bad});
    }
    Result<std::vector<MaskInput>> masks =
        InputsOf(inputs, names, &CheckInksCount);
    if (!masks) return Answer(false, {masks.error()});
    request.inputs = std::move(*masks);
    const InksOutcome outcome = ListInks(std::move(request), columns.as<int>());
    val out = Answer(!outcome.images.empty(), outcome.diagnostics);
    out.set("budget", outcome.budget);
    val images = val::array();
    for (const ImageInks& image : outcome.images) {
      val shown = val::object();
      shown.set("name", image.name);
      val candidates = val::array();
      for (const CandidateInk& ink : image.candidates) {
        candidates.call<void>("push", CandidateOf(ink));
      }
      shown.set("candidates", candidates);
      images.call<void>("push", shown);
    }
    out.set("images", images);
    return out;
  });
}

// The refusal of an animated image's canvas, `canvas` ({width, height} as
// its header declares them; undefined when not known), over the limits of
// one image, or of `taken` frames of it over them together.
std::optional<Diagnostic> CheckCanvas(const val& canvas, size_t taken,
                                      const std::string& name) {
  if (canvas.isUndefined() || canvas.isNull()) return std::nullopt;
  const val width = canvas["width"], height = canvas["height"];
  if (!IsCount(width) || !IsCount(height)) {
    return Raise<MessageId::kCanvasNotSize>({}, Arg<"value">(TextOf(canvas)));
  }
  const double w = width.as<double>(), h = height.as<double>();
  if (auto large = CheckImageSize(name, NumberOf(w), NumberOf(h))) {
    return large;
  }
  const double pixels = static_cast<double>(taken) * w * h;
  if (pixels <= static_cast<double>(kMaxImagePixels)) return std::nullopt;
  return Raise<MessageId::kFramesTooManyPixels>(
      {name}, Arg<"taken">(taken),
      Arg<"width">(width.call<std::string>("toString")),
      Arg<"height">(height.call<std::string>("toString")),
      Arg<"pixels">(WholeText(pixels)), Arg<"limit">(kMaxImagePixels));
}

/// Which frames of an animated image of `count` frames, named `name`, make
/// takes for the option "frames" of `options` (all when not given), as
/// for `pictor make FILE`: {ok, diagnostics, indices, notes}, indices from
/// 0 in the order to show them, notes what was taken when pictor chose.
/// With `canvas`, the image's {width, height}, the canvas and the frames
/// taken together are held to the limits of one image, before any is
/// decoded.
val SelectFramesOf(val count, val options, std::string name, val canvas) {
  return Guarded([&] {
    if (!IsCount(count) || count.as<double>() < 1 ||
        count.as<double>() > INT_MAX) {
      return Answer(
          false, {Raise<MessageId::kCountNotFrames>(
                     {}, Arg<"value">(TextOf(count)), Arg<"most">(INT_MAX))});
    }
    Settings settings;
    if (auto bad = Fill(settings, options)) return Answer(false, {*bad});
    const std::string& text = settings.Text(OptionId::kFrames);
    Result<FrameList> list = ParseFrameList(text.empty() ? "all" : text);
    if (!list) return Answer(false, {list.error()});
    Result<FrameSelection> selection =
        SelectFrames(*list, count.as<int>(), name);
    if (!selection) return Answer(false, {selection.error()});
    if (auto large = CheckCanvas(canvas, selection->indices.size(), name)) {
      return Answer(false, {*large});
    }
    Diagnostics notes;
    if (selection->note) notes.push_back(Raise({name}, *selection->note));
    val out = Answer(true, {});
    out.set("indices", ArrayOf(selection->indices));
    out.set("notes", Answer(true, notes)["diagnostics"]);
    return out;
  });
}

/// The frames of the animation that `source` is a frame of, each as a
/// build prints it: {ok, diagnostics, frames}.
val FramesOfSource(std::string source, std::string name) {
  return Guarded([&] {
    if (auto large = CheckInputSize(source.size(), name)) {
      return Answer(false, {*large});
    }
    const Animation animation = FramesOf(source, name);
    val out = Answer(animation.ok(), animation.problems);
    out.set("frames", ArrayOf(animation.frames));
    return out;
  });
}

// The frames of an animation as texts: 2 to 10 strings, all of them no
// larger than one source, checked before any is copied.
Result<std::vector<std::string>> FrameTextsOf(const val& frames) {
  if (!IsArray(frames)) {
    return Raise<MessageId::kFramesNotArray>({}, Arg<"value">(TextOf(frames)));
  }
  const double count = frames["length"].as<double>();
  if (!IsFrameCount(static_cast<long long>(count))) {
    return Raise<MessageId::kFramesNotAnimation>(
        {}, Arg<"range">(FrameCountRange()), Arg<"count">(WholeText(count)));
  }
  size_t bytes = 0;
  for (int k = 0; k < static_cast<int>(count); ++k) {
    if (!frames[k].isString()) {
      return Raise<MessageId::kNotAString>(
          {}, Arg<"argument">("frames[" + std::to_string(k) + "]"),
          Arg<"value">(TextOf(frames[k])));
    }
    bytes += frames[k]["length"].as<size_t>();
  }
  if (auto large = CheckInputSize(bytes, "frames")) return *large;
  std::vector<std::string> texts;
  for (int k = 0; k < static_cast<int>(count); ++k) {
    texts.push_back(frames[k].as<std::string>());
  }
  return texts;
}

/// `frames` (2 to 10 strings) drawn as one SVG that plays them at the
/// option "fps" of `options`: {ok, diagnostics, svg, fps}, fps the rate it
/// plays at.
val AnimationSvgOf(val frames, val options) {
  return Guarded([&] {
    Settings settings;
    if (auto bad = Fill(settings, options)) return Answer(false, {*bad});
    Result<std::vector<std::string>> texts = FrameTextsOf(frames);
    if (!texts) return Answer(false, {texts.error()});
    val out = Answer(true, {});
    out.set("svg", AnimationSvg(*texts, settings.fps));
    out.set("fps", settings.fps);
    return out;
  });
}

/// What `pictor check` finds: {ok, diagnostics, figures, frames,
/// chosenBy}; figures is the table that the command prints for a clean
/// source, else null; frames the pictures of its cycle, chosenBy digit or
/// step for an animation, else null.
val CheckSource(std::string source, std::string name) {
  return Guarded([&] {
    if (auto large = CheckInputSize(source.size(), name)) {
      return Answer(false, {*large});
    }
    const CheckReport report = Check(source, name);
    val out = Answer(report.ok(), report.violations);
    out.set("figures", report.ok() ? val(FiguresTable(report)) : val::null());
    out.set("warnings", Answer(true, report.warnings)["diagnostics"]);
    out.set("frames", static_cast<double>(report.frames));
    // The choice's name as the option "by" spells it.
    const auto& choices = InfoOf(OptionId::kBy).choices;
    const FrameChoice by = report.kind == ProgramKind::kByStep
                               ? FrameChoice::kByStep
                               : FrameChoice::kByDigit;
    out.set("chosenBy",
            report.kind == ProgramKind::kPair
                ? val::null()
                : val(std::string(choices[static_cast<size_t>(by)])));
    // By digit, the digits of each frame as the option "digits" writes them.
    out.set("digits", report.digit_groups.empty() ? val::null()
                                                  : val(report.digit_groups));
    return out;
  });
}

/// What `pictor render --digit N` prints: {ok, diagnostics, output}.
val RenderSource(std::string source, std::string name, val options) {
  return Guarded([&] {
    Settings settings;
    if (auto bad = Fill(settings, options)) return Answer(false, {*bad});
    if (auto large = CheckInputSize(source.size(), name)) {
      return Answer(false, {*large});
    }
    const Printed printed =
        PrintOf(source, name, static_cast<char>('0' + settings.digit));
    val out = Answer(printed.ok(), printed.problems);
    out.set("output", printed.output);
    return out;
  });
}

/// The options that the API takes, from the core's table: {key, kind,
/// commands, help, and choices for a choice}, commands as CommandSet bits,
/// help as the command line's help says it, with the options under their
/// keys.
val OptionTable() {
  constexpr const char* kKinds[] = {"flag",   "whole", "positive",
                                    "choice", "text",  "path"};
  val table = val::array();
  for (const OptionInfo& info : Options()) {
    if (info.key.empty()) continue;
    val row = val::object();
    row.set("key", std::string(info.key));
    row.set("kind", kKinds[static_cast<int>(info.kind)]);
    row.set("commands", info.commands);
    row.set("help", SpellOptions(info.help, Spelling::kScript));
    if (!info.choices.empty()) {
      row.set("choices", ArrayOf<std::string>(info.choices));
    }
    table.call<void>("push", row);
  }
  return table;
}

}  // namespace
}  // namespace pictor::web

EMSCRIPTEN_BINDINGS(pictor) {
  emscripten::function("make", &pictor::web::Make);
  emscripten::function("inks", &pictor::web::InksOf);
  emscripten::function("selectFrames", &pictor::web::SelectFramesOf);
  emscripten::function("framesOf", &pictor::web::FramesOfSource);
  emscripten::function("animationSvg", &pictor::web::AnimationSvgOf);
  emscripten::function("check", &pictor::web::CheckSource);
  emscripten::function("render", &pictor::web::RenderSource);
  emscripten::function("options", &pictor::web::OptionTable);
  emscripten::constant("version", std::string(pictor::kVersion));
}

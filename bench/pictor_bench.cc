// Benchmarks of the library's stages: lex, squeeze, render, check and make,
// on our padlock pair and on the same masks scaled up, make against the
// length of the program's texts, an image prepared for its masks, and a
// large PNG decoded and made into a mask.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "decode/format.h"
#include "image/choose.h"
#include "image/ink.h"
#include "image/local.h"
#include "image/mask.h"
#include "image/mask_input.h"
#include "image/pixels.h"
#include "io/files.h"
#include "io/inputs.h"
#include "large_png.h"
#include "make/fit.h"
#include "make/generator.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "program/lexer.h"
#include "program/render.h"
#include "program/run.h"
#include "program/source.h"
#include "program/squeeze.h"
#include "program/stream.h"

namespace pictor {
namespace {

std::string Path(const std::string& relative) {
  return std::string(PICTOR_SOURCE_DIR) + "/" + relative;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "pictor_bench: %s\n", what.c_str());
  std::exit(2);
}

std::string Read(const std::string& relative) {
  Result<std::string> text = ReadInput(Path(relative));
  if (!text) Die(text.error().ToString());
  return *text;
}

const ProgramText& Program() {
  static const ProgramText program = [] {
    Result<ProgramText> parsed =
        ParseProgram(Read("shapes/program.txt"), "shapes/program.txt");
    if (!parsed) Die(parsed.error().ToString());
    return *parsed;
  }();
  return program;
}

// The pair's masks, scaled `factor` times in each direction.
const Mask& PairMask(int which, int factor) {
  static std::map<std::pair<int, int>, Mask> masks;
  auto key = std::pair{which, factor};
  auto found = masks.find(key);
  if (found != masks.end()) return found->second;
  const char* file = which == 0 ? "shapes/first.txt" : "shapes/second.txt";
  Result<Mask> mask = ParseMask(Read(file), file);
  if (!mask) Die(mask.error().ToString());
  return masks[key] = factor == 1 ? *mask : mask->Scaled(factor);
}

long PairCells(int factor) {
  long cells = 0;
  for (int which = 0; which < 2; ++which) {
    const Mask& mask = PairMask(which, factor);
    cells += static_cast<long>(mask.Width()) * mask.Height();
  }
  return cells;
}

// The picture source at `factor`: the committed portrait.cpp at 1, else
// made once from the scaled masks.
const std::string& Portrait(int factor) {
  static std::map<int, std::string> sources;
  auto found = sources.find(factor);
  if (found != sources.end()) return found->second;
  if (factor == 1) return sources[1] = Read("portrait.cpp");
  Result<Frames> made =
      PictureMaker(Program(), ProgramChoice{}, {})
          .MakeAll({PairMask(0, factor), PairMask(1, factor)});
  if (!made) Die(made.error().ToString());
  return sources[factor] = made->source;
}

const StoredTexts& Texts(int factor) {
  static std::map<int, StoredTexts> texts;
  auto found = texts.find(factor);
  if (found != texts.end()) return found->second;
  Diagnostics problems;
  std::optional<SourceParts> parts =
      ReadSourceParts(Portrait(factor), "portrait", problems);
  if (!parts)
    Die("the portrait at scale " + std::to_string(factor) + " has no parts");
  return texts[factor] = StoredTextsOf(*parts);
}

// Every counter that a run may have, zero: the CSV output takes its columns
// from the first run and refuses a later run's counter that is not among
// them.
void ZeroCounters(benchmark::State& state) {
  for (const char* name : {"scale", "cells", "length", "program", "frames",
                           "columns", "pixels", "decoded"}) {
    state.counters[name] = 0;
  }
}

// The counters of a run: the scale and the cells of the masks, or the
// length of the text added to the program and the program's length with
// it.
void SetCounters(benchmark::State& state, int factor, size_t length,
                 size_t program, size_t bytes) {
  ZeroCounters(state);
  state.counters["scale"] = factor;
  state.counters["cells"] = static_cast<double>(PairCells(factor));
  state.counters["length"] = static_cast<double>(length);
  state.counters["program"] = static_cast<double>(program);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void SetSize(benchmark::State& state, int factor, size_t bytes) {
  SetCounters(state, factor, 0, 0, bytes);
}

void BM_Lex(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const std::string& source = Portrait(factor);
  for (auto _ : state) {
    Lexed lexed = Lex(source);
    benchmark::DoNotOptimize(lexed.tokens.data());
  }
  SetSize(state, factor, source.size());
}

void BM_Squeeze(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const StoredTexts& texts = Texts(factor);
  const std::string joined = texts.prefix + texts.body;
  for (auto _ : state) {
    std::string squeezed = Squeeze(joined);
    benchmark::DoNotOptimize(squeezed.data());
  }
  SetSize(state, factor, joined.size());
}

// One shape poured over the squeezed text, as the program does after its
// squeeze; each iteration starts from a fresh copy of the text buffer,
// since in-string breaks write into it.
void BM_Render(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const int shape = static_cast<int>(state.range(1));
  const StoredTexts& texts = Texts(factor);
  std::vector<char> text(texts.text_size, 0);
  std::string joined = texts.prefix + texts.body;
  std::copy(joined.begin(), joined.end(), text.begin());
  size_t length = SqueezeInPlace(text);
  text[length] = ')';
  std::string_view codes = texts.shape_template;
  if (shape == 1) codes = codes.substr(codes.find('\0') + 1);
  std::vector<char> work(text.size());
  size_t written = 0;
  for (auto _ : state) {
    std::copy(text.begin(), text.end(), work.begin());
    Rendered rendered = Render(work, codes, texts.picture_size);
    written = rendered.written.size();
    benchmark::DoNotOptimize(rendered.written.data());
  }
  SetSize(state, factor, written);
}

void BM_Check(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const std::string& source = Portrait(factor);
  for (auto _ : state) {
    CheckReport report = Check(source, "portrait.cpp");
    if (!report.ok()) state.SkipWithError("the portrait fails the check");
    benchmark::DoNotOptimize(report.violations.data());
  }
  SetSize(state, factor, source.size());
}

void BM_Make(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const Mask& first = PairMask(0, factor);
  const Mask& second = PairMask(1, factor);
  size_t bytes = 0;
  for (auto _ : state) {
    Result<Frames> made =
        PictureMaker(Program(), ProgramChoice{}, {}).MakeAll({first, second});
    if (!made) state.SkipWithError("make failed");
    bytes = made ? made->source.size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  SetSize(state, factor, bytes);
}

// The pair resampled to `width` columns, as the fit sizes it.
const Mask& PairAtWidth(int which, int width) {
  static std::map<std::pair<int, int>, Mask> masks;
  auto key = std::pair{which, width};
  auto found = masks.find(key);
  if (found != masks.end()) return found->second;
  MaskInput input = TextMaskInput(PairMask(which, 1), "pair");
  ImageOptions options;
  options.width = width;
  Result<Mask> mask = MaskAt(input, options);
  if (!mask) Die(mask.error().ToString());
  return masks[key] = *mask;
}

// One attempt of the fit: a maker kept from one attempt to the next, as the
// fit keeps it, making the pair resampled to range(0) columns.
void BM_MakeAttempt(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const Mask& first = PairAtWidth(0, width);
  const Mask& second = PairAtWidth(1, width);
  PictureMaker maker(Program(), ProgramChoice{}, {});
  size_t bytes = 0;
  for (auto _ : state) {
    Result<Frames> made = maker.MakeAll({first, second});
    if (!made) state.SkipWithError("make failed");
    bytes = made ? made->source.size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  SetCounters(state, 1, static_cast<size_t>(width), 0, bytes);
  state.counters["cells"] =
      static_cast<double>(static_cast<long>(first.Width()) * first.Height() +
                          static_cast<long>(second.Width()) * second.Height());
}

// A text of `length` characters that the comment and the free text both
// accept: letters and dashes, no "??", no slash.
std::string Filler(const std::string& start, size_t length) {
  std::string text = start;
  const std::string word = "-more-of-the-same";
  while (text.size() < length) text += word;
  text.resize(length);
  return text;
}

constexpr int kLengthScale = 4;

// Make on the pair scaled by kLengthScale, with a longer free text or a
// longer comment: range(0) is the length, range(1) 0 for the free text and
// 1 for the comment.
void BM_MakeLength(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  const bool comment = state.range(1) == 1;
  MakeOptions options;
  if (comment) {
    options.comment = Filler("portrait.cpp", length);
  } else {
    options.free_text = Filler(kDefaultFreeText, length);
  }
  const Mask& first = PairMask(0, kLengthScale);
  const Mask& second = PairMask(1, kLengthScale);
  size_t bytes = 0;
  for (auto _ : state) {
    Result<Frames> made = PictureMaker(Program(), ProgramChoice{}, options)
                              .MakeAll({first, second});
    if (!made) {
      state.SkipWithError(made.error().ToString().c_str());
      break;
    }
    bytes = made->source.size();
    benchmark::DoNotOptimize(bytes);
  }
  SetCounters(state, kLengthScale, length,
              Program().directive.size() + Program().body.size() + length,
              bytes);
}

// make --fit of an animation of range(0) frames, our pair's masks taken in
// turn, chosen by digit (range(1) 0) or by step (1): what the whole fit
// costs, and the columns that the widest frame's mask needed.
void BM_MakeFrames(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const FrameChoice by =
      state.range(1) == 0 ? FrameChoice::kByDigit : FrameChoice::kByStep;
  const int frames = static_cast<int>(count);
  const ProgramChoice choice =
      ChooseProgram(by, frames, DefaultDigitMap(frames));
  const ProgramText& program = choice.kind == ProgramKind::kPair
                                   ? Program()
                                   : BuiltInProgram(choice.kind);
  std::vector<MaskInput> inputs;
  for (size_t k = 0; k < count; ++k) {
    inputs.push_back(TextMaskInput(PairMask(static_cast<int>(k % 2), 1),
                                   k % 2 == 0 ? "first" : "second"));
  }
  int columns = 0;
  for (auto _ : state) {
    Result<Sized> sized = SizeFrames(program, choice, inputs, true, {}, {});
    if (!sized) {
      state.SkipWithError(sized.error().ToString().c_str());
      break;
    }
    columns = *std::max_element(sized->widths.begin(), sized->widths.end());
    benchmark::DoNotOptimize(columns);
  }
  SetCounters(state, 1, 0, 0, 0);
  state.counters["frames"] = static_cast<double>(count);
  state.counters["columns"] = columns;
}

// check of the first frame of an animation of range(0) frames (our pair's
// masks in turn, by step): every frame and the whole cycle.
void BM_CheckFrame(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  static std::map<size_t, std::string> sources;
  std::string& source = sources[count];
  if (source.empty()) {
    std::vector<Mask> masks;
    for (size_t k = 0; k < count; ++k) {
      masks.push_back(PairMask(static_cast<int>(k % 2), 2));
    }
    const ProgramChoice by_step{ProgramKind::kByStep, {}};
    Result<Frames> made =
        PictureMaker(BuiltInProgram(by_step.kind), by_step, {}).MakeAll(masks);
    if (!made) Die(made.error().ToString());
    source = made->source;
  }
  for (auto _ : state) {
    CheckReport report =
        Check(source, "frame.cpp", BuiltInProgram(ProgramKind::kByStep));
    if (!report.ok()) state.SkipWithError("the frame fails the check");
    benchmark::DoNotOptimize(report.violations.data());
  }
  SetSize(state, 2, source.size());
  state.counters["frames"] = static_cast<double>(count);
}

// A `side`-px square RGBA image: a disc shaded darker towards its rim,
// with two dark eyes and a mouth, on a clear ground.
Image ShadedFace(int side) {
  Image image;
  image.width = image.height = side;
  image.channels = 4;
  const size_t line = static_cast<size_t>(side) * 4;
  image.pixels.resize(line * static_cast<size_t>(side));
  for (int y = 0; y < side; ++y) {
    ShadedFaceRow(side, y, image.pixels.data() + static_cast<size_t>(y) * line);
  }
  return image;
}

// An image prepared for its masks (its planes' tables, its thresholds, its
// colour figure and its details against their surroundings), and the
// details alone, at range(0) px a side.
void BM_Prepare(benchmark::State& state) {
  const Image image = ShadedFace(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PreparedImage prepared = Prepare(image);
    benchmark::DoNotOptimize(prepared.local.Bytes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
  ZeroCounters(state);
  state.counters["pixels"] =
      static_cast<double>(state.range(0) * state.range(0));
}

void BM_LocallyDark(benchmark::State& state) {
  const Image image = ShadedFace(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> luma;
  std::vector<bool> opaque;
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    luma.push_back(image.pixels[i]);
    opaque.push_back(image.pixels[i + 3] >= 128);
  }
  for (auto _ : state) {
    std::vector<std::uint8_t> dark =
        LocallyDark(luma, &opaque, image.width, image.height);
    benchmark::DoNotOptimize(dark.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
  ZeroCounters(state);
  state.counters["pixels"] =
      static_cast<double>(state.range(0) * state.range(0));
}

// The face of ShadedFace as a PNG of `side` px a side, made once.
const std::string& FacePng(int side) {
  static std::map<int, std::string> files;
  std::string& png = files[side];
  if (png.empty()) png = ShadedFacePng(side);
  if (png.empty()) Die("libpng cannot encode the face");
  return png;
}

// A PNG of range(0) px a side decoded as make, mask and render decode it,
// for masks of at most 400 columns at a terminal's aspect (kDecodeColumns
// in src/io/inputs.cc), and made into a mask of 80 columns.
void BM_LargePng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string& png = FacePng(side);
  ImageOptions options;
  options.width = 80;
  int decoded = 0;
  for (auto _ : state) {
    Result<Image> image = DecodeImage(AsBytes(png), "face.png", {400, 2.0});
    if (!image) Die(image.error().ToString());
    decoded = image->width;
    Result<Mask> mask = ImageToMask(*image, options, "face.png");
    if (!mask) Die(mask.error().ToString());
    benchmark::DoNotOptimize(mask->InkCells());
  }
  ZeroCounters(state);
  state.counters["pixels"] = static_cast<double>(side) * side;
  state.counters["decoded"] = decoded;
}

// An input read as make reads it: a real image, not one drawn for the tool.
const MaskInput& Loaded(const std::string& path) {
  static std::map<std::string, MaskInput> inputs;
  auto found = inputs.find(path);
  if (found != inputs.end()) return found->second;
  Result<MaskInput> input = LoadMaskInput(path);
  if (!input) Die(input.error().ToString());
  return inputs[path] = *input;
}

// A 512-px colour icon with transparency from adwaita-icon-theme, as the
// campaign's pairs use them (bench/README.md).
constexpr char kIcon[] =
    "/usr/share/icons/Adwaita/512x512/devices/input-keyboard.png";

// The ink choice of one image, as make chooses it for each image of a pair
// (ChooseInks): every candidate made and scored at 80 columns.
void BM_ChooseInk(benchmark::State& state) {
  const MaskInput& icon = Loaded(kIcon);
  const Settings settings;
  for (auto _ : state) {
    MaskInput input = icon;
    Diagnostics notes = ChooseInks({&input, 1}, settings, false);
    benchmark::DoNotOptimize(notes.data());
  }
  ZeroCounters(state);
  state.counters["pixels"] =
      static_cast<double>(icon.image.width) * icon.image.height;
}

// The icon prepared for its masks: its planes' tables, its thresholds, its
// colour figure (two-means in CIELAB) and its details.
void BM_PrepareIcon(benchmark::State& state) {
  const MaskInput& icon = Loaded(kIcon);
  for (auto _ : state) {
    PreparedImage prepared = Prepare(icon.image);
    benchmark::DoNotOptimize(prepared.colour.Bytes());
  }
  ZeroCounters(state);
  state.counters["pixels"] =
      static_cast<double>(icon.image.width) * icon.image.height;
}

// make of the gallery's Tux walking, eight real frames (supertux-data's
// walk-0.png to walk-7.png, 64 x 80 px), by step, at --width 214 (the
// least near the fit's that makes them) without --fit (range(0) 0), and
// with --fit (1): the inks chosen, the masks sized, the pictures made.
void BM_MakeWalk(benchmark::State& state) {
  const bool fit = state.range(0) != 0;
  std::vector<MaskInput> frames;
  for (int k = 0; k < 8; ++k) {
    frames.push_back(Loaded(
        Path("shapes/gallery/tux-walk/walk-" + std::to_string(k) + ".png")));
  }
  const ProgramChoice choice = ChooseProgram(FrameChoice::kByStep, 8, "");
  Settings settings;
  settings.fit = fit;
  settings.image.width = fit ? 0 : 214;
  int columns = 0;
  for (auto _ : state) {
    std::vector<MaskInput> inputs = frames;
    ChooseInks(inputs, settings, false);
    Result<Sized> sized = SizeFrames(BuiltInProgram(choice.kind), choice,
                                     inputs, fit, settings.image, {});
    if (!sized) {
      state.SkipWithError(sized.error().ToString().c_str());
      break;
    }
    columns = *std::max_element(sized->widths.begin(), sized->widths.end());
  }
  ZeroCounters(state);
  state.counters["frames"] = 8;
  state.counters["columns"] = columns;
}

void Scales(benchmark::internal::Benchmark* b) {
  for (int factor : {1, 2, 4, 8}) b->Arg(factor);
}

BENCHMARK(BM_Lex)->Apply(Scales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Squeeze)->Apply(Scales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Check)->Apply(Scales)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Make)->Apply(Scales)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeAttempt)
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFrame)
    ->Arg(3)
    ->Arg(8)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeFrames)
    ->ArgsProduct({{2, 4, 8, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Prepare)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocallyDark)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePng)->Arg(7000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseInk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeLength)
    ->ArgsProduct({{1024, 2048, 4096, 8192, 16384}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pictor

BENCHMARK_MAIN();

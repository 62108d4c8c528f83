// The pictor commands: check, make, render, mask.
#include "cli/commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pictor/check.h"
#include "pictor/default_program.h"
#include "pictor/file_io.h"
#include "pictor/generator.h"
#include "pictor/image.h"
#include "pictor/layout.h"
#include "pictor/run.h"
#include "pictor/source.h"

namespace pictor::cli {
namespace {

constexpr int kOk = 0;
constexpr int kViolations = 1;
constexpr int kUsage = 2;

// Widest picture that --fit tries: a standard terminal.
constexpr int kFitColumns = 80;

constexpr char kUsageText[] =
    "usage: pictor COMMAND [ARGS]\n"
    "\n"
    "Makes and checks self-printing pictures: C++ sources laid out as a\n"
    "picture that print themselves.\n"
    "\n"
    "commands:\n"
    "  check FILE...            verify that each FILE prints itself and keeps\n"
    "                           every rule a rebuild relies on; prints its\n"
    "                           figures when clean\n"
    "      --program FILE       the program FILE must be a picture of\n"
    "                           (default: built in)\n"
    "  make FIRST SECOND        fit the program into two masks (text masks,\n"
    "                           or PNG/PBM/PGM images) and write the\n"
    "                           first-shape picture\n"
    "      -o OUT               write to OUT (atomically) instead of stdout\n"
    "      --comment TEXT       text of the leading comment\n"
    "      --free-text TEXT     start of the free text in the template\n"
    "      --program FILE       the unshaped program (default: built in)\n"
    "      --width N, --aspect A, --threshold T, --invert\n"
    "                           how images become masks\n"
    "      --fit                size both masks to the smallest width (up to\n"
    "                           --width, default 80) whose ink holds the\n"
    "                           program within 1% of the masks\n"
    "  render FILE [--digit N]  print what FILE, built with build digit N\n"
    "                           (default 0), prints\n"
    "      --mask MASK          mark the cells that differ from MASK\n"
    "  mask IMAGE [-o OUT]      write the text mask that make would use\n"
    "  help                     this text\n"
    "\n"
    "exit status: 0 ok, 1 violations found, 2 usage or I/O error\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "pictor: " << problem << "\n"
      << "run 'pictor help' for usage\n";
  return kUsage;
}

bool IsHelp(const std::string& arg) {
  return arg == "-h" || arg == "--help" || arg == "help";
}

// Options shared by the commands that read masks.
struct MaskFlags {
  ImageOptions image;
  bool Parse(std::vector<std::string>& args, size_t& i, std::string& error) {
    const std::string& flag = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    char* end = nullptr;
    if (flag == "--width") {
      const std::string* v = value();
      if (!v) return true;
      image.width = static_cast<int>(std::strtol(v->c_str(), &end, 10));
      if (*end || image.width < 1) error = "--width needs a positive number";
      return true;
    }
    if (flag == "--aspect") {
      const std::string* v = value();
      if (!v) return true;
      image.aspect = std::strtod(v->c_str(), &end);
      if (*end || !(image.aspect > 0))
        error = "--aspect needs a positive number";
      return true;
    }
    if (flag == "--threshold") {
      const std::string* v = value();
      if (!v) return true;
      long t = std::strtol(v->c_str(), &end, 10);
      if (*end || t < 0 || t > 255) error = "--threshold needs 0 to 255";
      image.threshold = static_cast<int>(t);
      return true;
    }
    if (flag == "--invert") {
      image.invert = true;
      return true;
    }
    return false;
  }
};

int Check(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  ProgramText program = DefaultProgram();
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--program") {
      if (i + 1 >= args.size()) return Usage(err, "--program needs a file");
      Result<std::string> text = ReadWholeFile(args[++i]);
      if (!text) {
        err << text.error().ToString() << "\n";
        return kUsage;
      }
      Result<ProgramText> parsed = ParseProgram(*text, args[i]);
      if (!parsed) {
        err << parsed.error().ToString() << "\n";
        return kUsage;
      }
      program = *parsed;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) return Usage(err, "check needs at least one FILE");
  int status = kOk;
  for (const std::string& file : files) {
    Result<std::string> text = ReadWholeFile(file);
    if (!text) {
      err << text.error().ToString() << "\n";
      status = kUsage;
      continue;
    }
    CheckReport report = pictor::Check(*text, file, program);
    for (const Diagnostic& d : report.violations) err << d.ToString() << "\n";
    if (!report.ok()) {
      if (status == kOk) status = kViolations;
      continue;
    }
    if (files.size() > 1) out << file << ":\n";
    out << FiguresTable(report);
  }
  return status;
}

std::string Percent(long part, long whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%",
                whole ? 100.0 * static_cast<double>(part) / whole : 0.0);
  return text;
}

int Make(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> masks;
  std::string output;
  std::string program_file;
  MakeOptions options;
  MaskFlags flags;
  bool fit = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (arg == "-o" || arg == "--output") {
      if (!value(output)) return Usage(err, arg + " needs a file");
    } else if (arg == "--comment") {
      if (!value(options.comment)) return Usage(err, "--comment needs a text");
    } else if (arg == "--free-text") {
      if (!value(options.free_text)) {
        return Usage(err, "--free-text needs a text");
      }
    } else if (arg == "--program") {
      if (!value(program_file)) return Usage(err, "--program needs a file");
    } else if (arg == "--fit") {
      fit = true;
    } else if (flags.Parse(args, i, error)) {
      if (!error.empty()) return Usage(err, error);
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Usage(err, "unknown option " + arg);
    } else {
      masks.push_back(arg);
    }
  }
  if (masks.size() != 2)
    return Usage(err, "make needs two masks: FIRST SECOND");
  for (const std::string& mask : masks) {
    if (!output.empty() && SameFile(mask, output)) {
      err << output << ": error: the output would overwrite the input mask "
          << mask << " [io]\n";
      return kUsage;
    }
  }
  std::string program_text = kDefaultProgram;
  std::string program_name = "<built-in program>";
  if (!program_file.empty()) {
    if (!output.empty() && SameFile(program_file, output)) {
      err << output << ": error: the output would overwrite the program "
          << program_file << " [io]\n";
      return kUsage;
    }
    Result<std::string> text = ReadWholeFile(program_file);
    if (!text) {
      err << text.error().ToString() << "\n";
      return kUsage;
    }
    program_text = *text;
    program_name = program_file;
  }
  Result<ProgramText> program = ParseProgram(program_text, program_name);
  if (!program) {
    err << program.error().ToString() << "\n";
    return kUsage;
  }
  MaskSource sources[2];
  for (int k = 0; k < 2; ++k) {
    Result<MaskSource> source = LoadMaskSource(masks[k]);
    if (!source) {
      err << source.error().ToString() << "\n";
      return source.error().rule == "io" ? kUsage : kViolations;
    }
    sources[k] = std::move(*source);
  }
  Mask loaded[2];
  // Both masks at `widths` columns (0: as given), and the pictures made
  // from them.
  auto attempt = [&](const int(&widths)[2]) -> Result<Made> {
    for (int k = 0; k < 2; ++k) {
      ImageOptions sized = flags.image;
      if (widths[k] > 0) sized.width = widths[k];
      Result<Mask> mask = MaskAt(sources[k], sized);
      if (!mask) return mask.error();
      loaded[k] = *mask;
    }
    return MakePictures(*program, loaded[0], loaded[1], options);
  };
  Result<Made> made = attempt({0, 0});
  if (fit) {
    // Each mask is sized for the same amount of ink, since both pictures
    // hold the same text; the amount is the least that holds the program
    // with both pictures within 1% of their masks (or as close as that
    // gets), so that the pictures are as small as they can be.
    int limit = flags.image.width > 0 ? flags.image.width : kFitColumns;
    long ink_at_limit[2];
    for (int k = 0; k < 2; ++k) {
      ImageOptions sized = flags.image;
      sized.width = limit;
      Result<Mask> mask = MaskAt(sources[k], sized);
      if (!mask) {
        err << mask.error().ToString() << "\n";
        return kViolations;
      }
      ink_at_limit[k] = std::max(1L, mask->InkCells());
    }
    auto widths_for = [&](long ink, int(&widths)[2]) {
      for (int k = 0; k < 2; ++k) {
        double scale = std::sqrt(static_cast<double>(ink) / ink_at_limit[k]);
        widths[k] =
            std::clamp(static_cast<int>(std::lround(limit * scale)), 8, limit);
      }
    };
    auto worst = [](const Made& m) {
      return std::max(
          static_cast<double>(m.first.mismatches) / m.first.mask_cells,
          static_cast<double>(m.second.mismatches) / m.second.mask_cells);
    };
    long low = 200;
    long high = std::min(ink_at_limit[0], ink_at_limit[1]);
    int widths[2];
    widths_for(high, widths);
    made = attempt(widths);
    while (made && high - low > high / 100) {
      long middle = low + (high - low) / 2;
      widths_for(middle, widths);
      if (Result<Made> smaller = attempt(widths)) {
        high = middle;
      } else {
        low = middle;
      }
    }
    if (made) {
      int best[2];
      widths_for(high, best);
      made = attempt(best);
      double best_worst = made ? worst(*made) : 1.0;
      for (int step = 1; step <= 12 && best_worst > 0.01; ++step) {
        widths_for(high + high * step / 50, widths);
        Result<Made> wider = attempt(widths);
        if (wider && worst(*wider) < best_worst) {
          best_worst = worst(*wider);
          best[0] = widths[0];
          best[1] = widths[1];
        }
      }
      made = attempt(best);
      err << "fitted to " << best[0] << " and " << best[1] << " columns\n";
    }
  }
  if (!made) {
    Diagnostic d = made.error();
    if (d.file.empty()) d.file = masks[0] + ", " + masks[1];
    err << d.ToString() << "\n";
    return kViolations;
  }
  // Nothing is written unless the checker accepts the result.
  std::string name = output.empty() ? "<output>" : output;
  CheckReport report = pictor::Check(made->source, name, *program);
  if (!report.ok()) {
    for (const Diagnostic& d : report.violations) err << d.ToString() << "\n";
    err << name << ": error: the generated picture fails the check; "
        << "nothing written [make]\n";
    return kViolations;
  }
  for (int k = 0; k < 2; ++k) {
    const PictureReport& r = k == 0 ? made->first : made->second;
    err << (k == 0 ? "first" : "second") << " picture: " << r.lines
        << " lines, widest " << r.width << ", " << r.mismatches << " of "
        << r.mask_cells << " cells differ from " << masks[k] << " ("
        << Percent(r.mismatches, r.mask_cells) << ")\n";
  }
  if (output.empty()) {
    out << made->source;
    out.flush();
    return out ? kOk : kUsage;
  }
  if (std::optional<Diagnostic> failed =
          WriteFileAtomically(output, made->source)) {
    err << failed->ToString() << "\n";
    return kUsage;
  }
  return kOk;
}

int Render(std::vector<std::string> args, std::ostream& out,
           std::ostream& err) {
  std::string file;
  std::string mask_file;
  char digit = '0';
  MaskFlags flags;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string error;
    if (arg == "--digit") {
      if (i + 1 >= args.size() || args[i + 1].size() != 1) {
        return Usage(err, "--digit needs one character, 0 to 9");
      }
      digit = args[++i][0];
    } else if (arg == "--mask") {
      if (i + 1 >= args.size()) return Usage(err, "--mask needs a mask");
      mask_file = args[++i];
    } else if (flags.Parse(args, i, error)) {
      if (!error.empty()) return Usage(err, error);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(err, "unknown option " + arg);
    } else if (file.empty()) {
      file = arg;
    } else {
      return Usage(err, "render takes one FILE");
    }
  }
  if (file.empty()) return Usage(err, "render needs a FILE");
  Result<std::string> text = ReadWholeFile(file);
  if (!text) {
    err << text.error().ToString() << "\n";
    return kUsage;
  }
  Diagnostics problems;
  std::optional<SourceParts> parts = ReadSourceParts(*text, file, problems);
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    for (const Diagnostic& d : problems) err << d.ToString() << "\n";
    return kViolations;
  }
  StoredTexts texts = StoredTextsOf(*parts);
  if (texts.text_size == 0 || texts.picture_size == 0) {
    err << file << ": error: cannot read the sizes of v and b [layout]\n";
    return kViolations;
  }
  RunResult run = RunProgram(texts, digit);
  if (run.text_overflow) {
    err << file << ": error: the joined text does not fit v [text-buffer]\n";
    return kViolations;
  }
  if (mask_file.empty()) {
    out << run.output;
    return kOk;
  }
  Result<Mask> mask = LoadMask(mask_file, flags.image);
  if (!mask) {
    err << mask.error().ToString() << "\n";
    return kUsage;
  }
  // The preview: each cell that differs from the mask is shown as '+'
  // where the picture has ink the mask lacks, '-' where it leaves ink
  // empty.
  std::vector<std::string> lines = SplitLines(run.Picture());
  size_t rows = std::max(lines.size(), static_cast<size_t>(mask->Height()));
  for (size_t r = 0; r < rows; ++r) {
    std::string line = r < lines.size() ? lines[r] : "";
    size_t cols = std::max(line.size(), static_cast<size_t>(mask->Width()));
    line.resize(cols, ' ');
    for (size_t c = 0; c < cols; ++c) {
      bool ink = mask->Ink(static_cast<int>(r), static_cast<int>(c));
      bool drawn = line[c] != ' ';
      if (drawn && !ink) line[c] = '+';
      if (!drawn && ink) line[c] = '-';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
  }
  long differ = Mismatches(lines, *mask);
  err << differ << " of " << static_cast<long>(mask->Width()) * mask->Height()
      << " cells differ from " << mask_file << " ("
      << Percent(differ, static_cast<long>(mask->Width()) * mask->Height())
      << "); '+' ink outside the mask, '-' mask left empty\n";
  return kOk;
}

int MaskCommand(std::vector<std::string> args, std::ostream& out,
                std::ostream& err) {
  std::string image;
  std::string output;
  MaskFlags flags;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) return Usage(err, "-o needs a file");
      output = args[++i];
    } else if (flags.Parse(args, i, error)) {
      if (!error.empty()) return Usage(err, error);
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else if (image.empty()) {
      image = args[i];
    } else {
      return Usage(err, "mask takes one IMAGE");
    }
  }
  if (image.empty()) return Usage(err, "mask needs an IMAGE");
  if (!output.empty() && SameFile(image, output)) {
    err << output << ": error: the output would overwrite the input [io]\n";
    return kUsage;
  }
  Result<Mask> mask = LoadMask(image, flags.image);
  if (!mask) {
    err << mask.error().ToString() << "\n";
    return mask.error().rule == "io" ? kUsage : kViolations;
  }
  if (output.empty()) {
    out << mask->ToText();
    return kOk;
  }
  if (std::optional<Diagnostic> failed =
          WriteFileAtomically(output, mask->ToText())) {
    err << failed->ToString() << "\n";
    return kUsage;
  }
  return kOk;
}

}  // namespace

int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(err, "no command given");
  std::string command = args[0];
  args.erase(args.begin());
  if (IsHelp(command)) {
    out << kUsageText;
    return kOk;
  }
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help") {
      out << kUsageText;
      return kOk;
    }
  }
  if (command == "check") return Check(args, out, err);
  if (command == "make") return Make(args, out, err);
  if (command == "render") return Render(args, out, err);
  if (command == "mask") return MaskCommand(args, out, err);
  return Usage(err, "unknown command '" + command + "'");
}

}  // namespace pictor::cli

// The pictor commands: check, make, render, mask.
#include "cli/commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/check.h"
#include "core/fit.h"
#include "core/generator.h"
#include "core/layout.h"
#include "core/preview.h"
#include "core/run.h"
#include "core/source.h"
#include "io/files.h"
#include "io/inputs.h"

namespace pictor::cli {
namespace {

// Turns a command line into one of four runs and an exit status. Main takes the first argument as
// the command and hands the rest to its function, which walks them left to right and leaves the
// mask options to MaskFlags::Parse. The first bad argument ends the run through Usage, before any
// mask is loaded or output written. After that, files are read, the core functions do the work,
// and failures come back as diagnostics that are printed to `err`. The functions share no state
// beyond the streams passed in, and each returns one of the three statuses below.
constexpr int kOk = 0;
constexpr int kViolations = 1;
constexpr int kUsage = 2;

// Main prints this to `out` when help is asked for; a usage error gets only the short hint from
// Usage. The text is kept by hand beside the parsers, so an option added to a command has to be
// added here too.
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
    "      --list-rules         list the rules that diagnostics name\n"
    "  make FIRST SECOND        fit the program into two masks (text masks,\n"
    "                           or PNG/PBM/PGM images) and write the\n"
    "                           first-shape picture\n"
    "      -o OUT               write to OUT (atomically) instead of stdout\n"
    "      --comment TEXT       text of the leading comment\n"
    "      --free-text TEXT     start of the free text in the template\n"
    "      --program FILE       the unshaped program (default: built in)\n"
    "      --width N, --aspect A, --threshold T\n"
    "                           how images become masks\n"
    "      --ink alpha|dark|light\n"
    "                           which part of an image is ink (default:\n"
    "                           its opaque area when it has transparency,\n"
    "                           else its dark part); --invert is light\n"
    "      --edges              keep strong edges inside the ink as blank\n"
    "                           cells, so that inner lines survive\n"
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

// Returns the status as well as printing, so that a parser can leave with `return Usage(...)` at
// the point where it finds the problem.
int Usage(std::ostream& err, const std::string& problem) {
  err << "pictor: " << problem << "\n"
      << "run 'pictor help' for usage\n";
  return kUsage;
}

// The status of a failure: an input or output that cannot be read or
// written is an I/O error, anything else a refusal.
int StatusOf(const Diagnostic& d) {
  // The kind comes from the rule's entry in the table, not from the message. The kinds other than
  // kIo and kUsage give 1, so a refused mask ends with 1 and an unreadable one with 2.
  RuleKind kind = InfoOf(d.rule).kind;
  return kind == RuleKind::kIo || kind == RuleKind::kUsage ? kUsage
                                                           : kViolations;
}

// Main asks this of the first argument only. The bare word "help" counts there, while among later
// arguments it stays an ordinary operand.
bool IsHelp(const std::string& arg) {
  return arg == "-h" || arg == "--help" || arg == "help";
}

// Options shared by the commands that read masks.
struct MaskFlags {
  // Filled in place as flags arrive, so a flag given twice keeps its last value; what is not given
  // keeps the default of ImageOptions.
  ImageOptions image;
  // True means that args[i] is a mask flag, even when its value is missing or bad; `error` then
  // says what is wrong, so a caller must look at it after a true. False leaves `i` and `error`
  // alone, and the caller tries the argument as something else. For a flag with a value `i` ends
  // on the value, and the caller's loop steps past it.
  bool Parse(std::vector<std::string>& args, size_t& i, std::string& error) {
    const std::string& flag = args[i];
    // Takes the next argument as the value, whatever it looks like: in "--width --edges" the value
    // is "--edges", which then fails as a number. `flag` still refers to the flag itself after `i`
    // moves on, because `args` is not changed.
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
      long long width = std::strtoll(v->c_str(), &end, 10);
      // `*end` refuses trailing text: "80x" stops at the x. A number too large for long long comes
      // back as the largest one, which the upper limit refuses.
      if (*end || v->empty() || width < 1 || width > kMaxMaskWidth) {
        error = "--width needs a number of columns, 1 to " +
                std::to_string(kMaxMaskWidth);
      }
      // The value is stored even after an error, so it is clamped before it is narrowed to int.
      // The caller drops the options when `error` is set.
      image.width =
          static_cast<int>(std::clamp<long long>(width, 0, kMaxMaskWidth));
      return true;
    }
    if (flag == "--aspect") {
      const std::string* v = value();
      if (!v) return true;
      image.aspect = std::strtod(v->c_str(), &end);
      // strtod also reads "nan" and "inf". Writing the test as !(aspect > 0) catches NaN, for
      // which every comparison is false, and isfinite catches infinity.
      if (*end || v->empty() || !(image.aspect > 0) ||
          !std::isfinite(image.aspect)) {
        error = "--aspect needs a positive number";
      }
      return true;
    }
    if (flag == "--threshold") {
      const std::string* v = value();
      if (!v) return true;
      long t = std::strtol(v->c_str(), &end, 10);
      // The test for an empty value matters here: strtol reads "" as 0 with nothing left over, and
      // 0 is a valid threshold.
      if (*end || v->empty() || t < 0 || t > 255) {
        error = "--threshold needs 0 to 255";
      }
      image.threshold = static_cast<int>(t);
      return true;
    }
    if (flag == "--invert") {
      // The same field as --ink sets, so of --invert and --ink the later one on the command line
      // wins.
      image.ink = Ink::kLight;
      return true;
    }
    if (flag == "--edges") {
      image.edges = true;
      return true;
    }
    if (flag == "--ink") {
      const std::string* v = value();
      if (!v) return true;
      if (*v == "alpha") {
        image.ink = Ink::kAlpha;
      } else if (*v == "dark") {
        image.ink = Ink::kDark;
      } else if (*v == "light") {
        image.ink = Ink::kLight;
      } else {
        error = "--ink needs alpha, dark or light";
      }
      return true;
    }
    // Not a mask flag; nothing was consumed.
    return false;
  }
};

// The rules, one a line: name, what it is about, what it keeps true.
void ListRules(std::ostream& out) {
  // Indexed by the numeric value of RuleKind, so the order here must follow the enumerators, and a
  // new kind needs a name here.
  constexpr const char* kKinds[] = {"check", "input", "refusal", "io", "usage"};
  for (const RuleInfo& info : Rules()) {
    std::string name(info.name);
    std::string kind = kKinds[static_cast<int>(info.kind)];
    // Pads to fixed columns, but also cuts: a rule name over 16 characters would lose its end, and
    // one of exactly 16 would touch the kind. The longest kind, "refusal", has 7 characters and so
    // keeps two spaces after it.
    name.resize(16, ' ');
    kind.resize(9, ' ');
    out << name << kind << info.guards << "\n";
  }
}

// The leading comment that names the output file: its name, with what a
// comment of ours cannot hold made a dash; empty (the program's own) for
// standard output or a name that would still not do.
std::string CommentFor(const std::string& output) {
  if (output.empty() || output == "-") return {};
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept. A path
  // that ends in a slash gives an empty name, which is turned down below.
  std::string name = output.substr(output.rfind('/') + 1);
  for (char& c : name) {
    // Bytes outside ASCII are replaced whether char is signed or not: they are either negative, so
    // below the space, or above '~'. "my sun.cpp" becomes "my-sun.cpp".
    if (c <= ' ' || c > '~' || c == '"' || c == '\\') c = '-';
  }
  if (name.empty() || name.find("*/") != std::string::npos ||
      name.find("/*") != std::string::npos ||
      name.find("??") != std::string::npos || name.front() == '/' ||
      name.back() == '/') {
    return {};
  }
  return name;
}

// Says so when the ink chosen for an image loses most of its figure.
void WarnAboutInk(const MaskInput& input, const ImageOptions& options,
                  std::ostream& err) {
  // A text mask spells out its cells, so no choice of ink applies to it.
  if (input.is_text) return;
  std::string note = InkNote(input.image, options);
  if (!note.empty()) err << input.name << ": warning: " << note << "\n";
}

// Prints the figures of accepted files to `out` and everything else to `err`. One bad file does
// not stop the others from being checked.
int Check(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  ProgramText program = DefaultProgram();
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--list-rules") {
      // Acts as soon as it is met: later arguments are not looked at, and files named earlier are
      // not checked.
      ListRules(out);
      return kOk;
    }
    if (args[i] == "--program") {
      if (i + 1 >= args.size()) return Usage(err, "--program needs a file");
      // The program is read while the arguments are parsed, so a bad one ends the run before any
      // FILE is opened. Given twice, the last one is used.
      Result<std::string> text = ReadInput(args[++i]);
      if (!text) {
        err << text.error().ToString() << "\n";
        return kUsage;
      }
      Result<ProgramText> parsed = ParseProgram(*text, args[i]);
      if (!parsed) {
        err << parsed.error().ToString() << "\n";
        return kUsage;
      }
      // A lone "-" is not taken for an option and goes on to the list of files.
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
    Result<std::string> text = ReadInput(file);
    if (!text) {
      err << text.error().ToString() << "\n";
      // An unreadable file outranks violations whatever the order: this overwrites a 1, while a
      // violation further down sets the status only if it is still 0. A file with violations, then
      // a missing one, then another with violations gives 2.
      status = kUsage;
      continue;
    }
    CheckReport report = pictor::Check(*text, file, program);
    for (const Diagnostic& d : report.violations) err << d.ToString() << "\n";
    if (!report.ok()) {
      if (status == kOk) status = kViolations;
      continue;
    }
    // The heading tells the tables apart, so a single file goes without it.
    if (files.size() > 1) out << file << ":\n";
    out << FiguresTable(report);
  }
  return status;
}

std::string Percent(long part, long whole) {
  char text[32];
  // A `whole` of 0 gives 0.00% and avoids a division by zero. 14 of 3600 gives 0.39%.
  std::snprintf(text, sizeof text, "%.2f%%",
                whole ? 100.0 * static_cast<double>(part) / whole : 0.0);
  return text;
}

// Goes from arguments to overwrite checks, then loading, fitting, checking and writing. The
// picture goes to `out` or the file, while notes, figures and errors go to `err`, so that standard
// output can be redirected to a source file.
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
    // Moves `i` onto the value and copies it out; false, with nothing changed, when the flag is
    // the last argument.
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
      // Reached only once the known flags, those of MaskFlags included, have had their turn;
      // tested earlier, it would refuse them.
      return Usage(err, "unknown option " + arg);
    } else {
      masks.push_back(arg);
    }
  }
  if (masks.size() != 2)
    return Usage(err, "make needs two masks: FIRST SECOND");
  // Has to wait until all arguments are read, since -o may come after --comment or before it. A
  // comment given by the user is kept as it is.
  if (options.comment.empty()) options.comment = CommentFor(output);
  for (const std::string& mask : masks) {
    // Checked before anything is loaded, so a mistaken -o costs no work and leaves the mask as it
    // was.
    if (!output.empty() && SameFile(mask, output)) {
      err << output << ": error: the output would overwrite the input mask "
          << mask << " [io]\n";
      return kUsage;
    }
  }
  ProgramText program = DefaultProgram();
  if (!program_file.empty()) {
    if (!output.empty() && SameFile(program_file, output)) {
      err << output << ": error: the output would overwrite the program "
          << program_file << " [io]\n";
      return kUsage;
    }
    Result<std::string> text = ReadInput(program_file);
    if (!text) {
      err << text.error().ToString() << "\n";
      return kUsage;
    }
    Result<ProgramText> parsed = ParseProgram(*text, program_file);
    if (!parsed) {
      err << parsed.error().ToString() << "\n";
      return kUsage;
    }
    // `parsed` is not used again, so its program is moved and not copied.
    program = std::move(*parsed);
  }
  MaskInput inputs[2];
  for (int k = 0; k < 2; ++k) {
    Result<MaskInput> input = LoadMaskInput(masks[k]);
    if (!input) {
      err << input.error().ToString() << "\n";
      return StatusOf(input.error());
    }
    // Needs the image still in `input`, so it comes before the move into `inputs`.
    WarnAboutInk(*input, flags.image, err);
    inputs[k] = std::move(*input);
  }
  // With --fit the widths are searched for, otherwise the masks are made at the size the image
  // options give. Both return the same type, so the rest does not depend on which one ran.
  Result<Sized> sized =
      fit ? FitPictures(program, inputs[0], inputs[1], flags.image, options)
          : MakeFromInputs(program, inputs[0], inputs[1], flags.image, options);
  if (!sized) {
    Diagnostic d = sized.error();
    // A failure that belongs to neither mask alone names no file; it is then reported against
    // both.
    if (d.file.empty()) d.file = masks[0] + ", " + masks[1];
    err << d.ToString() << "\n";
    return kViolations;
  }
  if (fit) {
    err << "fitted to " << sized->widths[0] << " and " << sized->widths[1]
        << " columns\n";
  }
  for (const std::string& note : sized->notes) {
    err << "warning: " << note << "\n";
  }
  const Made* made = &sized->made;
  // Nothing is written unless the checker accepts the result.
  std::string name = output.empty() ? "<output>" : output;
  CheckReport report = pictor::Check(made->source, name, program);
  if (!report.ok()) {
    for (const Diagnostic& d : report.violations) err << d.ToString() << "\n";
    err << name << ": error: the generated picture fails the check; "
        << "nothing written [make]\n";
    // Returning here, ahead of both ways of writing, leaves an existing output file untouched when
    // the check fails.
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
    // Flushed before the stream is tested, because a write that fails may show only when the
    // buffer is emptied.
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

// Without --mask it passes on what the picture prints; with it, it marks the differences on `out`
// and counts them on `err`. Differing cells do not change the status, which stays 0.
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
      // Exactly one character is accepted, so "10" and "" are refused. The digit is kept as a
      // char, '0' to '9', and not as a number.
      if (i + 1 >= args.size() || args[i + 1].size() != 1 ||
          args[i + 1][0] < '0' || args[i + 1][0] > '9') {
        return Usage(err, "--digit needs a digit, 0 to 9");
      }
      digit = args[++i][0];
    } else if (arg == "--mask") {
      if (i + 1 >= args.size()) return Usage(err, "--mask needs a mask");
      mask_file = args[++i];
    } else if (flags.Parse(args, i, error)) {
      if (!error.empty()) return Usage(err, error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(err, "unknown option " + arg);
    } else if (file.empty()) {
      file = arg;
    } else {
      return Usage(err, "render takes one FILE");
    }
  }
  if (file.empty()) return Usage(err, "render needs a FILE");
  Result<std::string> text = ReadInput(file);
  if (!text) {
    err << text.error().ToString() << "\n";
    return kUsage;
  }
  Printed printed = PrintOf(*text, file, digit);
  if (!printed.ok()) {
    for (const Diagnostic& d : printed.problems) err << d.ToString() << "\n";
    // All problems are shown, but the first decides the status.
    return StatusOf(printed.problems.front());
  }
  if (mask_file.empty()) {
    out << printed.output;
    return kOk;
  }
  // The mask flags have an effect only here; without --mask they are parsed and then left unused.
  Result<Mask> mask = LoadMask(mask_file, flags.image);
  if (!mask) {
    err << mask.error().ToString() << "\n";
    return kUsage;
  }
  // Drops the last character of the output before comparing. An empty output stays empty: size() -
  // 1 wraps round to the largest count, and substr takes only what is there.
  const std::string picture =
      printed.output.substr(0, printed.output.size() - 1);
  out << MarkDifferences(picture, *mask);
  std::vector<std::string> lines = SplitLines(picture);
  long differ = Mismatches(lines, *mask);
  // The cast comes before the multiplication so that the product is formed in long. A mask of 80
  // by 45 has 3600 cells.
  err << differ << " of " << static_cast<long>(mask->Width()) * mask->Height()
      << " cells differ from " << mask_file << " ("
      << Percent(differ, static_cast<long>(mask->Width()) * mask->Height())
      << "); '+' ink outside the mask, '-' mask left empty\n";
  return kOk;
}

// Uses the same loader and image options as Make, so the text it writes can be looked at or edited
// and then given to make as a mask.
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
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return Usage(err, "unknown option " + args[i]);
    } else if (image.empty()) {
      image = args[i];
    } else {
      return Usage(err, "mask takes one IMAGE");
    }
  }
  if (image.empty()) return Usage(err, "mask needs an IMAGE");
  // Asked before the image is opened, and only when there is a file to write.
  if (!output.empty() && SameFile(image, output)) {
    err << output << ": error: the output would overwrite the input [io]\n";
    return kUsage;
  }
  // The mask that make would use, sized by the same options.
  Result<MaskInput> input = LoadMaskInput(image);
  if (!input) {
    err << input.error().ToString() << "\n";
    return StatusOf(input.error());
  }
  // A poor choice of ink is only warned about; the mask is still written.
  WarnAboutInk(*input, flags.image, err);
  Result<Mask> mask = MaskAt(*input, flags.image);
  if (!mask) {
    err << mask.error().ToString() << "\n";
    return StatusOf(mask.error());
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

// Expects argv[0] to be the program's name and leaves it out, so argc has to be at least 1.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage(err, "no command given");
  std::string command = args[0];
  args.erase(args.begin());
  if (IsHelp(command)) {
    out << kUsageText;
    return kOk;
  }
  // Help wins wherever it stands, even as an option's value or after an unknown command: "make
  // --comment -h" prints the help and returns 0.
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

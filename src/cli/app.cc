// The command line: one subcommand per command, parsed by CLI11, with the
// conventions of the tools people know (--opt=value, -oFILE, --, - for
// standard input and output) and CLI11's errors mapped to our statuses.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/report.h"
#include "io/versions.h"
#include "pictor/options.h"
#include "pictor/version.h"

namespace pictor::cli {
namespace {

// True for an option that takes a value. Given as a word of its own, the
// next word is its value whatever it looks like (--comment -h), as getopt
// has it.
bool TakesValue(std::string_view word) {
  for (const OptionInfo& info : Options()) {
    if (info.kind == ValueKind::kFlag) continue;
    if (word == info.flag || word == info.short_flag) return true;
  }
  return false;
}

// The option that `args` give an empty value, as a word of its own or after
// '=': CLI11 would take the next word for its value.
const OptionInfo* EmptyValue(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    for (const OptionInfo& info : Options()) {
      if (info.kind == ValueKind::kFlag) continue;
      const std::string& arg = args[i];
      const bool alone = arg == info.flag || arg == info.short_flag;
      if ((alone && i + 1 < args.size() && args[i + 1].empty()) ||
          arg == std::string(info.flag) + "=") {
        return &info;
      }
    }
    if (i + 1 < args.size() && TakesValue(args[i])) ++i;
  }
  return nullptr;
}

// The long flag of the option spelled `word`.
std::string LongFlag(std::string_view word) {
  for (const OptionInfo& info : Options()) {
    if (word == info.short_flag) return std::string(info.flag);
  }
  return std::string(word);
}

std::vector<std::string> JoinValues(const std::vector<std::string>& args) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      joined.insert(joined.end(), args.begin() + static_cast<long>(i),
                    args.end());
      break;
    }
    if (TakesValue(arg) && i + 1 < args.size()) {
      joined.push_back(LongFlag(arg) + "=" + args[++i]);
    } else {
      joined.push_back(arg);
    }
  }
  return joined;
}

// The nearest of the options' names to `word`, when it is near enough to
// be a slip of the fingers; empty otherwise.
std::string NearestOption(const std::string& word) {
  std::vector<std::string> names = {"--help", "--version"};
  for (const OptionInfo& info : Options()) names.emplace_back(info.flag);
  std::string nearest;
  size_t best = 3;
  for (const std::string& name : names) {
    const size_t distance = EditDistance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

// "unknown option '-x'", with "; did you mean 'NEAREST'?" when `nearest`
// is one, else where to find the options.
std::string Unknown(const std::string& name, const std::string& nearest) {
  const std::string message = "unknown option '" + name + "'";
  if (!nearest.empty()) return message + "; did you mean '" + nearest + "'?";
  return message + "; run 'pictor help COMMAND' for a command's options";
}

bool IsShortOption(std::string_view flag) {
  if (flag == "-h" || flag == "-V") return true;
  for (const OptionInfo& info : Options()) {
    if (flag == info.short_flag) return true;
  }
  return false;
}

// The message for a word of short options, "-x" or "-qx", that holds one
// no command takes; nothing when each is known. An option that takes a
// value ends the word, the rest being its value (-oFILE).
std::optional<std::string> UnknownShort(const std::string& word) {
  for (size_t i = 1; i < word.size(); ++i) {
    const std::string flag = {'-', word[i]};
    if (TakesValue(flag)) return std::nullopt;
    if (IsShortOption(flag)) continue;
    // -width for --width, as one used to long options with one dash
    // writes it.
    const std::string dashes = "-" + word.substr(0, word.find('='));
    if (word.size() > 2 && NearestOption(dashes) == dashes) {
      return Unknown(word.substr(0, word.find('=')), dashes);
    }
    // -v for -V: the same letter in the other case.
    const char other = static_cast<char>(
        std::isupper(static_cast<unsigned char>(word[i]))
            ? std::tolower(static_cast<unsigned char>(word[i]))
            : std::toupper(static_cast<unsigned char>(word[i])));
    const std::string near = {'-', other};
    return Unknown(flag, IsShortOption(near) ? near : "");
  }
  return std::nullopt;
}

// "unknown option '--widht'; did you mean '--width'?" for the first option
// in `args` that no command takes. CLI11 would say that a subcommand is
// required, or that the word was not expected.
std::optional<std::string> UnknownOption(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string& arg = args[i];
    if (TakesValue(arg)) {
      ++i;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') continue;
    if (arg[1] != '-') {
      if (std::optional<std::string> unknown = UnknownShort(arg)) {
        return unknown;
      }
      continue;
    }
    if (arg.size() < 3) continue;
    const std::string name = arg.substr(0, arg.find('='));
    if (name == "--help" || name == "--version") continue;
    bool known = false;
    for (const OptionInfo& info : Options()) known |= name == info.flag;
    if (!known) return Unknown(name, NearestOption(name));
  }
  return std::nullopt;
}

bool IsCommand(std::string_view word) {
  if (word == "help") return true;
  for (const CommandName& command : kCommandNames) {
    if (word == command.name) return true;
  }
  return false;
}

// "unknown command 'mak'; did you mean 'make'?"
std::string UnknownCommand(const std::string& word) {
  std::string message = "unknown command '" + word + "'";
  for (const CommandName& command : kCommandNames) {
    if (EditDistance(word, std::string(command.name)) <= 2) {
      return message + "; did you mean '" + std::string(command.name) + "'?";
    }
  }
  return message + "; the commands are check, make, render and mask";
}

// The help of the tool and of each command, its lines wrapped to
// kHelpWidth; an option's description goes on under itself.
class WrappingFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    return WrapHelp(CLI::Formatter::make_help(app, std::move(name), mode),
                    get_column_width());
  }
};

struct Parser {
  CLI::App app{
      "Makes and checks self-printing pictures: C++ sources laid out as a "
      "picture that print themselves.",
      "pictor"};
  std::vector<std::unique_ptr<Command>> commands;
  std::vector<CLI::App*> subcommands;
  CLI::App* help = nullptr;
  std::string help_topic;
  OptionSet global;

  Parser() {
    // Before the subcommands, which take it from their parent.
    app.formatter(std::make_shared<WrappingFormatter>());
    // -V as gzip, xz, grep and curl have it; -v, which tools that take -q
    // keep for verbose, stays free.
    app.set_version_flag("-V,--version", std::string("pictor ") + kVersion);
    global.Add(app, kForAll);
    app.require_subcommand(1);
    for (auto make : {NewCheckCommand, NewMakeCommand, NewRenderCommand,
                      NewMaskCommand, NewPlayCommand, NewInksCommand}) {
      commands.push_back(make());
      CLI::App* sub = commands.back()->Add(app);
      LastOneCountsIn(*sub);
      // The options given before the command (--color) may follow it too.
      sub->fallthrough();
      subcommands.push_back(sub);
    }
    help = app.add_subcommand("help", "show the usage, or a command's");
    help->add_option("COMMAND", help_topic, "the command");
    // Set after the subcommands, which would inherit it.
    app.footer(std::string(kExitStatus) +
               "\nRun 'pictor help COMMAND' for a command's options.\n\n" +
               Examples({"make --fit sun.png moon.png -o sun-moon.cpp",
                         "check sun-moon.cpp", "render sun-moon.cpp --digit 9",
                         "mask --width 60 sun.png -o sun.txt"}));
  }

  static void LastOneCountsIn(CLI::App& command) {
    for (CLI::Option* option : command.get_options()) {
      // A repeated option keeps every value (OptionInfo::repeated).
      if (option->get_multi_option_policy() ==
          CLI::MultiOptionPolicy::TakeAll) {
        continue;
      }
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
};

// Parses `args` into `parser`; the status when that ends the run: help or
// the version asked for, or a command line that cannot be parsed.
std::optional<int> Parse(Parser& parser, const std::vector<std::string>& args,
                         std::ostream& out, Reporter& report) {
  if (!args.empty() && args[0][0] != '-' && !IsCommand(args[0])) {
    report.Usage(UnknownCommand(args[0]));
    return kUsage;
  }
  if (std::optional<std::string> unknown = UnknownOption(args)) {
    report.Usage(*unknown);
    return kUsage;
  }
  if (const OptionInfo* empty = EmptyValue(args)) {
    Settings unused;
    report.Show(*Set(unused, empty->id, ""));
    report.stream() << "Run 'pictor help' for usage.\n";
    return kUsage;
  }
  std::vector<std::string> joined = JoinValues(args);
  std::reverse(joined.begin(), joined.end());
  try {
    parser.app.parse(joined);
  } catch (const CLI::CallForHelp&) {
    out << parser.app.help();
    return kOk;
  } catch (const CLI::CallForAllHelp&) {
    out << parser.app.help("", CLI::AppFormatMode::All);
    return kOk;
  } catch (const CLI::CallForVersion&) {
    // Then the libraries this build uses, one a line.
    out << "pictor " << kVersion << "\n";
    for (const std::string& line : LibraryVersions()) out << line << "\n";
    return kOk;
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) {
      // --help given to a subcommand.
      for (CLI::App* sub : parser.subcommands) {
        if (sub->parsed()) {
          out << sub->help();
          return kOk;
        }
      }
      out << parser.app.help();
      return kOk;
    }
    report.Usage(e.what());
    report.stream() << "Run 'pictor help' for usage.\n";
    return kUsage;
  }
  return std::nullopt;
}

// pictor help [COMMAND].
int Help(const Parser& parser, std::ostream& out, Reporter& report) {
  if (parser.help_topic.empty()) {
    out << parser.app.help();
    return kOk;
  }
  for (CLI::App* sub : parser.subcommands) {
    if (sub->get_name() == parser.help_topic) {
      out << sub->help();
      return kOk;
    }
  }
  report.Usage(UnknownCommand(parser.help_topic));
  return kUsage;
}

// Runs `command`. Memory that runs out ends it with a message and an I/O
// error's status, as any input too large for the machine, not an abort.
int RunCommand(Command& command, Context& context) {
  try {
    return command.Run(context);
  } catch (const std::bad_alloc&) {
    return ShowAll({OutOfMemory(command.Inputs())}, context);
  }
}

}  // namespace

int Main(int argc, char** argv, std::ostream& out, std::ostream& err,
         const Terminal& terminal) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Parser parser;
  // A colour decision before parsing, for the parser's own errors.
  bool colour = terminal.err_is_terminal && !terminal.no_color;
  Reporter plain(err, colour);
  if (std::optional<int> status = Parse(parser, args, out, plain)) {
    return *status;
  }
  Settings global;
  if (std::optional<Diagnostic> bad = parser.global.Fill(global)) {
    plain.Show(*bad);
    err << "Run 'pictor help' for usage.\n";
    return kUsage;
  }
  if (global.Text(OptionId::kColor) == "always") colour = true;
  if (global.Text(OptionId::kColor) == "never") colour = false;
  Reporter report(err, colour);
  Context context{out, report, terminal};
  if (parser.help->parsed()) return Help(parser, out, report);
  for (size_t i = 0; i < parser.subcommands.size(); ++i) {
    if (parser.subcommands[i]->parsed()) {
      return RunCommand(*parser.commands[i], context);
    }
  }
  report.Usage("no command given");
  return kUsage;
}

}  // namespace pictor::cli

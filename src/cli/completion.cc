// Writing the bash completion from the table of options.
#include "cli/completion.h"

#include "cli/commands.h"
#include "pictor/options.h"

namespace pictor::cli {
namespace {

// "--width" and, for one with a short form, "-o --output".
std::string Flags(const OptionInfo& info) {
  std::string flags(info.flag);
  // The blank between the two forms suits a word list as it is; BashCompletion turns it into '|'
  // for a case pattern.
  if (!info.short_flag.empty())
    flags = std::string(info.short_flag) + " " + flags;
  return flags;
}

// The words that complete the value of `info`, or what to do instead.
std::string ValueCompletion(const OptionInfo& info) {
  std::string words;
  if (info.kind == ValueKind::kChoice) {
    for (std::string_view choice : info.choices) {
      words += (words.empty() ? "" : " ") + std::string(choice);
    }
  } else if (info.kind == ValueKind::kWhole && info.most - info.least < 16) {
    // Values are listed only for a short range: 0 to 15 gives 16 words, while 0 to 16 goes to the
    // last branch, which offers nothing.
    for (int n = info.least; n <= info.most; ++n) {
      words += (words.empty() ? "" : " ") + std::to_string(n);
    }
  } else if (info.kind == ValueKind::kPath) {
    // Like the other results, this ends with "return ;;": it closes a case branch that
    // BashCompletion opens, and the return keeps the option list further down from replacing the
    // value's words.
    return "_filedir; return ;;";
  } else {
    return "return ;;";
  }
  return "COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\")); return ;;";
}

// The options of the commands in `set`, as one list of words.
std::string OptionWords(std::uint8_t set) {
  std::string words = "-h --help";
  for (const OptionInfo& info : Options()) {
    if (info.commands & set) words += " " + Flags(info);
  }
  return words;
}

}  // namespace

std::string BashCompletion() {
  std::string names;     // "check make render mask"
  std::string patterns;  // "check|make|render|mask"
  for (const CommandName& command : kCommandNames) {
    names += (names.empty() ? "" : " ") + std::string(command.name);
    patterns += (patterns.empty() ? "" : "|") + std::string(command.name);
  }
  // The loop takes the first command name before the word at the cursor, so `command` is still
  // empty while the command itself is being typed.
  std::string out =
      "# bash completion for pictor: commands, their options, and files.\n"
      "# Written from pictor's table of options when pictor is built.\n"
      "_pictor() {\n"
      "  local cur prev words cword\n"
      "  _init_completion || return\n"
      "  local command=\"\" i\n"
      "  for ((i = 1; i < cword; i++)); do\n"
      "    case \"${words[i]}\" in\n"
      "      " +
      patterns +
      "|help) command=${words[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case \"$prev\" in\n";
  for (const OptionInfo& info : Options()) {
    // A flag takes no value, so after one the script must go on to offer options or files.
    if (info.kind == ValueKind::kFlag) continue;
    std::string flags = Flags(info);
    // "-o --output" becomes "-o|--output", so either form selects the branch.
    for (char& c : flags) c = c == ' ' ? '|' : c;
    out += "    " + flags + ") " + ValueCompletion(info) + "\n";
  }
  // With no command yet, a word without a leading dash completes to a command name and returns;
  // one with a dash goes on to the options.
  out +=
      "  esac\n"
      "  local options\n"
      "  case \"$command\" in\n"
      "    \"\") options=\"" +
      OptionWords(kForAll) +
      " -V --version\"\n"
      "        [[ $cur != -* ]] && { COMPREPLY=($(compgen -W \"" +
      names + " help\" -- \"$cur\")); return; } ;;\n";
  for (const CommandName& command : kCommandNames) {
    out += "    " + std::string(command.name) + ") options=\"" +
           OptionWords(command.set) + "\" ;;\n";
  }
  // help is not in kCommandNames, so its branch is written apart; it completes command names and
  // returns before options or files are offered.
  out += "    help) COMPREPLY=($(compgen -W \"" + names +
         "\" -- \"$cur\")); return ;;\n"
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "  else\n"
         "    _filedir\n"
         "  fi\n"
         "} && complete -F _pictor pictor\n";
  return out;
}

}  // namespace pictor::cli

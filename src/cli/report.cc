// Printing diagnostics with their source line and caret.
#include "cli/report.h"

#include <algorithm>

namespace pictor::cli {
namespace {

// Prints diagnostics in the layout compilers use, coloured through Paint when the reporter was
// built with colour. Show picks the form: one line for warnings and notes, Usage for a usage error
// without a file, and otherwise a headline followed by the source line and caret from ShowLine.
// The constants here are the parameters of terminal colour sequences, which Paint wraps round a
// text and ends with a reset.
constexpr std::string_view kBold = "1";
constexpr std::string_view kRed = "1;31";
constexpr std::string_view kMagenta = "1;35";
constexpr std::string_view kGreen = "1;32";
constexpr std::string_view kCyan = "1;36";

// Line `line` (from 1) of `text`, without its line feed; npos-safe.
std::string_view LineOf(std::string_view text, int line) {
  size_t start = 0;
  for (int l = 1; l < line; ++l) {
    size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) return {};
    start = feed + 1;
  }
  size_t end = text.find('\n', start);
  return text.substr(
      start, end == std::string_view::npos ? text.size() - start : end - start);
}

}  // namespace

std::string Reporter::Paint(std::string_view code,
                            std::string_view text) const {
  if (!colour_) return std::string(text);
  return "\x1b[" + std::string(code) + "m" + std::string(text) + "\x1b[0m";
}

void Reporter::ShowLine(std::string_view text, int line, int column) {
  std::string_view shown = LineOf(text, line);
  // An empty line with the caret in its first column would tell the reader nothing. With a later
  // column the caret is still drawn, under a blank line.
  if (shown.empty() && column <= 1) return;
  // Bytes a terminal would not show as one column are shown as '?'.
  std::string visible(shown);
  for (char& c : visible) {
    if (c < 32 || c > 126) c = '?';
  }
  err_ << visible << "\n"
       << std::string(static_cast<size_t>(std::max(column, 1) - 1), ' ')
       << Paint(kGreen, "^") << "\n";
}

void Reporter::Show(const Diagnostic& d, std::string_view text,
                    const std::vector<std::string>* pictures) {
  const Location& at = d.location;
  const std::string message = MessageText(d, Spelling::kCommandLine);
  if (d.severity != Severity::kError) {
    const bool warning = d.severity == Severity::kWarning;
    err_ << Paint(kBold, WhereText(at) + ":") << " "
         << Paint(warning ? kMagenta : kCyan, warning ? "warning:" : "note:")
         << " " << message << "\n";
    return;
  }
  if (d.rule == Rule::kUsage && at.file.empty()) {
    Usage(message);
    return;
  }
  err_ << Paint(kBold, WhereText(at) + ":") << " " << Paint(kRed, "error:")
       << " " << message << " [" << RuleName(d.rule) << "]\n";
  // Index into `pictures`: a frame number if there is one, else 0 for the first picture and 1 for
  // the second. For a place in the file itself the value goes unused.
  const size_t shape = at.frame >= 0 ? static_cast<size_t>(at.frame)
                       : at.within == Within::kFirstPicture ? 0
                                                            : 1;
  if (at.within != Within::kFile && pictures != nullptr &&
      shape < pictures->size()) {
    ShowLine((*pictures)[shape], at.line, at.column);
  } else if (at.within == Within::kFile && at.line > 0 && !text.empty()) {
    ShowLine(text, at.line, at.column);
  }
}

void Reporter::Usage(const std::string& message) {
  err_ << Paint(kBold, "pictor:") << " " << Paint(kRed, "error:") << " "
       << message << "\n";
}

}  // namespace pictor::cli

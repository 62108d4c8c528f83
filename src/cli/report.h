// Diagnostics as a compiler prints them: the location, "error:", the
// message and rule, then the source line and a caret under the column;
// in colour on a terminal.
#ifndef PICTOR_CLI_REPORT_H_
#define PICTOR_CLI_REPORT_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/diagnostic.h"

namespace pictor::cli {

/// Where diagnostics go and how they look.
class Reporter {
 public:
  Reporter(std::ostream& err, bool colour) : err_(err), colour_(colour) {}

  /// `d`: an error with the line of `text` it points at and a caret when
  /// it has a place (one placed in a picture other than the file is shown
  /// in that picture of `pictures` when given: a pair's second, or an
  /// animation's frame, by its shape); a warning as "FILE:
  /// warning: MESSAGE"; a usage error of no file as Usage does.
  void Show(const Diagnostic& d, std::string_view text = {},
            const std::vector<std::string>* pictures = nullptr);

  /// "pictor: error: MESSAGE", for a command line that cannot be run.
  void Usage(const std::string& message);

  std::ostream& stream() { return err_; }

 private:
  std::string Paint(std::string_view code, std::string_view text) const;
  void ShowLine(std::string_view text, int line, int column);

  std::ostream& err_;
  bool colour_;
};

}  // namespace pictor::cli

#endif  // PICTOR_CLI_REPORT_H_

// Fuzz target: the lexer and the checker on arbitrary source bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pictor/check.h"
#include "pictor/print.h"

namespace {

// True when line `line`, column `column` lies in `text`: on one of its
// lines, at most one column past that line's end.
bool InText(const std::string& text, int line, int column) {
  std::vector<size_t> line_starts = {0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') line_starts.push_back(i + 1);
  }
  line_starts.push_back(text.size() + 1);
  if (line < 1 || column < 1) return false;
  const size_t l = static_cast<size_t>(line);
  return l < line_starts.size() &&
         static_cast<size_t>(column) <= line_starts[l] - line_starts[l - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pictor::CheckReport report = pictor::Check(text, "fuzz.cpp");
  if (report.ok()) pictor::FiguresTable(report);
  // Every place a diagnostic gives lies in the text it names: the file, or
  // the picture that a build of it prints (an animation's, by its frame).
  for (const pictor::Diagnostic& d : report.violations) {
    d.ToString();
    const pictor::Location& at = d.location;
    if (at.line == 0 && at.column == 0) continue;
    std::string in = text;
    if (at.within != pictor::Within::kFile) {
      // PrintOf shows nothing of a source that check refuses: the picture
      // is the shape's, as the command line shows it.
      const int shape = at.frame >= 0                                ? at.frame
                        : at.within == pictor::Within::kFirstPicture ? 0
                                                                     : 1;
      pictor::Printed printed = pictor::PictureOfShape(text, "fuzz.cpp", shape);
      if (!printed.ok()) __builtin_trap();
      in = printed.output;
    }
    if (!InText(in, at.line, at.column)) __builtin_trap();
  }
  return 0;
}

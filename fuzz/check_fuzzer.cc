// Fuzz target: the lexer and the checker on arbitrary source bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pictor/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pictor::CheckReport report = pictor::Check(text, "fuzz.cpp");
  if (report.ok()) pictor::FiguresTable(report);
  // Every place a diagnostic gives lies in the file: on one of its lines,
  // at most one column past that line's end.
  std::vector<size_t> line_starts = {0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') line_starts.push_back(i + 1);
  }
  line_starts.push_back(text.size() + 1);
  for (const pictor::Diagnostic& d : report.violations) {
    d.ToString();
    if (d.location.line == 0 && d.location.column == 0) continue;
    if (d.location.line < 1 || d.location.column < 1) __builtin_trap();
    const size_t line = static_cast<size_t>(d.location.line);
    if (line >= line_starts.size() ||
        static_cast<size_t>(d.location.column) >
            line_starts[line] - line_starts[line - 1]) {
      __builtin_trap();
    }
  }
  return 0;
}

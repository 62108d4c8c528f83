// Running a source's stored texts, and marking a picture against its mask.
#include "pictor/print.h"

#include <algorithm>
#include <optional>

#include "base/lines.h"
#include "program/run.h"
#include "program/source.h"

namespace pictor {

Printed PrintOf(const std::string& text, const std::string& file, char digit) {
  Printed printed;
  if (digit < '0' || digit > '9') {
    printed.problems.push_back(
        UsageError(file, "{digit}: " + std::string(1, digit) +
                             " is not a whole number from 0 to 9"));
    return printed;
  }
  std::optional<SourceParts> parts =
      ReadSourceParts(text, file, printed.problems);
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    if (printed.problems.empty()) {
      printed.problems.push_back(Violation(
          Rule::kLayout, {file}, "cannot find the literals of t and v"));
    }
    return printed;
  }
  printed.problems.clear();
  StoredTexts texts = StoredTextsOf(*parts);
  if (texts.text_size == 0 || texts.picture_size == 0) {
    printed.problems.push_back(
        Violation(Rule::kLayout, {file}, "cannot read the sizes of v and b"));
    return printed;
  }
  RunResult run = RunProgram(texts, digit);
  if (run.text_overflow) {
    printed.problems.push_back(
        Violation(Rule::kTextBuffer, {file}, "the joined text does not fit v"));
    return printed;
  }
  printed.output = std::move(run.output);
  return printed;
}

std::string MarkDifferences(std::string_view picture, const CellGrid& cells) {
  const std::vector<std::string> lines = SplitLines(picture);
  std::string out;
  for (int r = 0; r < cells.rows; ++r) {
    std::string line =
        r < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(r)] : "";
    line.resize(static_cast<size_t>(cells.columns), ' ');
    for (int c = 0; c < cells.columns; ++c) {
      const CellMatch match = cells.At(r, c);
      if (match == CellMatch::kExtraInk) line[static_cast<size_t>(c)] = '+';
      if (match == CellMatch::kMissingInk) line[static_cast<size_t>(c)] = '-';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace pictor

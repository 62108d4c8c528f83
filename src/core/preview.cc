// Running a source's stored texts, and marking a picture against its mask.
#include "core/preview.h"

#include <algorithm>
#include <optional>

#include "core/layout.h"
#include "core/run.h"
#include "core/source.h"

namespace pictor {

// Parses a source, runs its stored texts for one build digit and returns what they print;
// separately, compares a picture with a mask cell by cell. PrintOf checks the digit, literals,
// sizes and overflow in that order, and each failure returns with a problem recorded before any
// output is assigned. RunProgram is therefore reached only with nonzero sizes.
Printed PrintOf(const std::string& text, const std::string& file, char digit) {
  Printed printed;
  if (digit < '0' || digit > '9') {
    printed.problems.push_back(
        {file, 0, 0,
         "the build digit must be 0 to 9, not '" + std::string(1, digit) + "'",
         Rule::kUsage});
    return printed;
  }
  std::optional<SourceParts> parts =
      ReadSourceParts(text, file, printed.problems);
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) {
    if (printed.problems.empty()) {
      printed.problems.push_back(
          {file, 0, 0, "cannot find the literals of t and v", Rule::kLayout});
    }
    return printed;
  }
  // Problems reported while reading don't count once both literals are found.
  printed.problems.clear();
  StoredTexts texts = StoredTextsOf(*parts);
  if (texts.text_size == 0 || texts.picture_size == 0) {
    printed.problems.push_back(
        {file, 0, 0, "cannot read the sizes of v and b", Rule::kLayout});
    return printed;
  }
  RunResult run = RunProgram(texts, digit);
  if (run.text_overflow) {
    printed.problems.push_back(
        {file, 0, 0, "the joined text does not fit v", Rule::kTextBuffer});
    return printed;
  }
  printed.output = std::move(run.output);
  return printed;
}

// With ink at columns 1 and 2 of a three-column mask, the line "ab" becomes "+b-": matching
// characters stay as drawn.
std::string MarkDifferences(std::string_view picture, const Mask& mask) {
  std::vector<std::string> lines = SplitLines(picture);
  size_t rows = std::max(lines.size(), static_cast<size_t>(mask.Height()));
  std::string out;
  for (size_t r = 0; r < rows; ++r) {
    std::string line = r < lines.size() ? lines[r] : "";
    size_t cols = std::max(line.size(), static_cast<size_t>(mask.Width()));
    line.resize(cols, ' ');
    for (size_t c = 0; c < cols; ++c) {
      bool ink = mask.Ink(static_cast<int>(r), static_cast<int>(c));
      bool drawn = line[c] != ' ';
      if (drawn && !ink) line[c] = '+';
      if (!drawn && ink) line[c] = '-';
    }
    // On a blank line the search gives npos, and adding 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace pictor

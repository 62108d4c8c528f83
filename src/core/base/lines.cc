// Splitting and joining a picture's lines.
#include "base/lines.h"

namespace pictor {

// Splits a text at '\n' and joins it back unchanged: "a\n" gives "a" and an empty line, and an
// empty text gives one empty line, not none.
std::vector<std::string> SplitLines(std::string_view picture) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= picture.size();) {
    size_t end = picture.find('\n', start);
    if (end == std::string_view::npos) end = picture.size();
    lines.emplace_back(picture.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace pictor

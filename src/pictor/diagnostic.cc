// Formatting of diagnostics.
#include "pictor/diagnostic.h"

namespace pictor {

std::string Diagnostic::ToString() const {
  std::string out = file;
  if (line > 0) {
    out += ':' + std::to_string(line) + ':' + std::to_string(column);
  }
  out += ": error: " + message;
  if (!rule.empty()) out += " [" + rule + "]";
  return out;
}

Place PlaceOf(const std::string& text, size_t offset) {
  Place place;
  // Columns count bytes; an offset past the end stops just after the text.
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

}  // namespace pictor

// Formatting of diagnostics.
#include "core/diagnostic.h"

namespace pictor {

// Renders a diagnostic as one string and turns a byte offset into the line and column it shows.
std::string Diagnostic::ToString() const {
  std::string out = file;
  if (line > 0) {
    out += ':' + std::to_string(line) + ':' + std::to_string(column);
  }
  out += ": error: " + message;
  out += " [";
  out += RuleName(rule);
  out += "]";
  return out;
}

Place PlaceOf(std::string_view text, size_t offset) {
  Place place;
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

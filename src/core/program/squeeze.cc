// The squeeze, written as the program's loop over one buffer.
#include "program/squeeze.h"

#include <vector>

namespace pictor {

size_t SqueezeInPlace(std::span<char> buffer) {
  size_t q = 0;
  for (size_t p = 0; p < buffer.size() && buffer[p] != 0;) {
    char c = buffer[q] = buffer[p++];
    if (!IsKept(c)) continue;
    if (c == '"' && q > 0 && buffer[q - 1] == '"') {
      --q;
    } else {
      ++q;
    }
  }
  return q;
}

std::string Squeeze(std::string_view text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back(0);
  size_t length = SqueezeInPlace(buffer);
  return std::string(buffer.data(), length);
}

}  // namespace pictor

// The one diagnostic of an image that cannot be read, for every decoder.
#include "decode/format.h"

namespace pictor {

Diagnostic ImageError(const std::string& file, std::string message) {
  return InputError(Rule::kImage, {file}, std::move(message));
}

}  // namespace pictor

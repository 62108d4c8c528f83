// The libraries of this build: the decoders' and fontconfig, each with its
// version as the running library reports it.
#include "io/versions.h"

#include <fontconfig/fontconfig.h>

#include "decode/versions.h"

namespace pictor {

std::vector<std::string> LibraryVersions() {
  std::vector<std::string> lines = DecoderVersions();
  // FcGetVersion gives major * 10000 + minor * 100 + revision.
  const int fc = FcGetVersion();
  lines.insert(lines.begin() + 1, "fontconfig " + std::to_string(fc / 10000) +
                                      "." + std::to_string(fc / 100 % 100) +
                                      "." + std::to_string(fc % 100));
  return lines;
}

}  // namespace pictor

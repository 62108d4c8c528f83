// The libraries that this build of pictor uses, for --version.
#ifndef PICTOR_IO_VERSIONS_H_
#define PICTOR_IO_VERSIONS_H_

#include <string>
#include <vector>

namespace pictor {

/// One line a library, "fontconfig 2.15.0": FreeType and fontconfig, which
/// set words, then the image decoders' libraries.
std::vector<std::string> LibraryVersions();

}  // namespace pictor

#endif  // PICTOR_IO_VERSIONS_H_

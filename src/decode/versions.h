// The versions of the libraries that the decoders and the setting of words
// are built with.
#ifndef PICTOR_DECODE_VERSIONS_H_
#define PICTOR_DECODE_VERSIONS_H_

#include <string>
#include <vector>

namespace pictor {

/// One line a library, "libpng 1.6.43": FreeType, then the image libraries
/// (libpng, libjpeg, libwebp, giflib), each as the running build reports it
/// where the library says, else as its headers do.
std::vector<std::string> DecoderVersions();

}  // namespace pictor

#endif  // PICTOR_DECODE_VERSIONS_H_

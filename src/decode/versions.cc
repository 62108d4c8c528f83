// The decoders' libraries and FreeType, each with its version.
#include "decode/versions.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gif_lib.h>
#include <png.h>
#include <webp/decode.h>

#include <cstdio>
// jpeglib.h wants size_t and FILE declared before it.
#include <jpeglib.h>

namespace pictor {
namespace {

std::string Dotted(int major, int minor, int patch) {
  return std::to_string(major) + "." + std::to_string(minor) + "." +
         std::to_string(patch);
}

// Asks the library itself, which takes an initialised instance, so one is opened just for the
// question and closed before the return. If FreeType will not start, the numbers from its headers
// stand in.
std::string FreeTypeVersion() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    return Dotted(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH);
  }
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library, &major, &minor, &patch);
  FT_Done_FreeType(library);
  return Dotted(major, minor, patch);
}

std::string JpegVersion() {
#ifdef LIBJPEG_TURBO_VERSION
#define PICTOR_TEXT(x) #x
// Two steps are needed because # does not expand its argument: PICTOR_TEXT alone would spell the
// macro's name, not the version it stands for.
#define PICTOR_SPELLED(x) PICTOR_TEXT(x)
  return "libjpeg-turbo " PICTOR_SPELLED(LIBJPEG_TURBO_VERSION) " (libjpeg " +
         std::to_string(JPEG_LIB_VERSION) + ")";
#undef PICTOR_SPELLED
#undef PICTOR_TEXT
#else
  return "libjpeg " + std::to_string(JPEG_LIB_VERSION);
#endif
}

}  // namespace

std::vector<std::string> DecoderVersions() {
  const png_uint_32 png = png_access_version_number();
  const int webp = WebPGetDecoderVersion();
  // libpng packs its number in decimal, so 10643 splits into 1, 6 and 43; libwebp packs a byte a
  // part, so 0x010302 gives 1.3.2.
  return {
      "FreeType " + FreeTypeVersion(),
      "libpng " + Dotted(static_cast<int>(png / 10000),
                         static_cast<int>(png / 100 % 100),
                         static_cast<int>(png % 100)),
      JpegVersion(),
      "libwebp " + Dotted(webp >> 16, (webp >> 8) & 0xff, webp & 0xff),
      "giflib " + Dotted(GIFLIB_MAJOR, GIFLIB_MINOR, GIFLIB_RELEASE),
  };
}

}  // namespace pictor

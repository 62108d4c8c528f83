// The large PNG of the benchmarks, encoded by libpng a row at a time.
#include "large_png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <vector>

namespace pictor {
namespace {

void Append(png_structp png, png_bytep data, size_t n) {
  // The io pointer is the string that Encode hands to png_set_write_fn.
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), n);
}

// A null flush callback would make libpng use its own, which takes the io pointer for a FILE.
void Flush(png_structp) {}

// libpng jumps back here on an error, so nothing between the setjmp and
// the jump holds an object with a destructor.
bool Encode(png_structp png, png_infop info, int side, std::string* out,
            std::uint8_t* row) {
  // Set before the first call that can fail. The row and the output belong to the caller, so they
  // outlive a jump.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_write_fn(png, out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side),
               static_cast<png_uint_32>(side), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; ++y) {
    ShadedFaceRow(side, y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

void ShadedFaceRow(int side, int y, std::uint8_t* out) {
  const double c = side / 2.0;
  for (int x = 0; x < side; ++x) {
    const double r = std::hypot(x - c, y - c) / c;
    // At side 100, c is 50: the eyes centre on x 35 and 65, y 35.
    const bool eye = std::abs(std::abs(x - c) - 0.3 * c) < 0.08 * c &&
                     std::abs(y - 0.7 * c) < 0.15 * c;
    const bool mouth =
        std::abs(y - 1.4 * c) < 0.06 * c && std::abs(x - c) < 0.4 * c;
    // The shade falls from 230 at r 0.7 to 150 at 0.9. In the corners r nears 1.41 and the sum
    // goes negative, so it is clamped before the cast to a byte.
    const auto grey = static_cast<std::uint8_t>(
        eye || mouth ? 40
        : r < 0.7    ? 230
                     : std::max(0.0, 230 - 400 * (r - 0.7)));
    const std::uint8_t opacity = r <= 0.9 ? 255 : 0;
    std::uint8_t* p = out + static_cast<size_t>(x) * 4;
    p[0] = p[1] = p[2] = grey;
    p[3] = opacity;
  }
}

std::string ShadedFacePng(int side) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return {};
  png_infop info = png_create_info_struct(png);
  std::string out;
  std::vector<std::uint8_t> row(static_cast<size_t>(side) * 4);
  const bool ok = info != nullptr && Encode(png, info, side, &out, row.data());
  // Reached on success and failure alike; info may be null here.
  png_destroy_write_struct(&png, &info);
  // A failed encode may leave part of a PNG in out, so that is dropped.
  return ok ? out : std::string();
}

}  // namespace pictor

// A large PNG made as it is needed, row by row, so that no big file is
// committed for the benchmarks of decoding.
#ifndef PICTOR_BENCH_LARGE_PNG_H_
#define PICTOR_BENCH_LARGE_PNG_H_

#include <cstdint>
#include <string>

namespace pictor {

/// Row `y` of a `side`-px square RGBA face, 4 * `side` bytes into `out`: a
/// disc shaded darker towards its rim, with two dark eyes and a mouth, on
/// a clear ground.
void ShadedFaceRow(int side, int y, std::uint8_t* out);

/// The face of ShadedFaceRow as an 8-bit RGBA PNG, not interlaced, encoded
/// a row at a time; empty when libpng fails.
std::string ShadedFacePng(int side);

}  // namespace pictor

#endif  // PICTOR_BENCH_LARGE_PNG_H_

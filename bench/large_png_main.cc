// Writes the benchmarks' large PNG to a file, for timing whole processes
// on it.
//
// usage: large_png SIDE OUT.png
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "large_png.h"

int main(int argc, char** argv) {
  const int side = argc == 3 ? std::atoi(argv[1]) : 0;
  if (side <= 0) {
    std::fprintf(stderr, "usage: large_png SIDE OUT.png\n");
    return 2;
  }
  const std::string png = pictor::ShadedFacePng(side);
  std::ofstream out(argv[2], std::ios::binary);
  out << png;
  if (png.empty() || !out.flush()) {
    std::fprintf(stderr, "large_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

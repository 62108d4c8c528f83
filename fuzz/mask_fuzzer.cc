// Fuzz target: the mask reader and the generator on arbitrary text masks,
// with the built-in program; what the generator makes goes to the checker.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/mask.h"
#include "make/generator.h"
#include "pictor/check.h"
#include "program/default_program.h"
#include "program/stream.h"

namespace {

// Larger masks only make each run slower, not the search wider.
constexpr size_t kMaxInput = 4096;

const pictor::ProgramText& Program() {
  static const pictor::ProgramText program = [] {
    pictor::Result<pictor::ProgramText> parsed =
        pictor::ParseProgram(pictor::kDefaultProgram, "program.txt");
    if (!parsed) __builtin_trap();
    return *parsed;
  }();
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // A form feed, which no mask may hold, parts the two masks; without one
  // the input is both.
  const size_t cut = input.find('\f');
  const std::string_view first = input.substr(0, cut);
  const std::string_view second =
      cut == std::string_view::npos ? input : input.substr(cut + 1);
  pictor::Result<pictor::Mask> a = pictor::ParseMask(first, "first.txt");
  pictor::Result<pictor::Mask> b = pictor::ParseMask(second, "second.txt");
  if (!a || !b) return 0;
  // A mask read back from its own text is the same mask.
  pictor::Result<pictor::Mask> again = pictor::ParseMask(a->ToText(), "again");
  if (!again || again->ToText() != a->ToText()) __builtin_trap();
  pictor::Result<pictor::Frames> made =
      pictor::PictureMaker(Program(), pictor::ProgramChoice{},
                           pictor::MakeOptions{})
          .MakeAll({*a, *b});
  if (!made) return 0;
  pictor::Check(made->source, "made.cpp");
  return 0;
}

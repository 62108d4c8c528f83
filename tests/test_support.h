// Helpers shared by the tests: files, child processes, real builds and
// painted images.
#ifndef PICTOR_TESTS_TEST_SUPPORT_H_
#define PICTOR_TESTS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictor/diagnostic.h"
#include "pictor/image.h"

namespace pictor::testing {

/// A `side`-px square RGBA image painted pixel by pixel by `paint`, which
/// returns the grey and the opacity of the pixel at (x, y).
Image Painted(int side,
              const std::function<std::pair<int, int>(int, int)>& paint);

/// An animated GIF of `frames` frames on a `width` x `height` screen, each
/// frame one black pixel on what the frames before it left: a file of a
/// few dozen bytes, however large its screen.
std::string GifOfDots(unsigned width, unsigned height, int frames);

/// The repository's root and the build folder.
std::string SourcePath(const std::string& relative);
std::string BinaryPath(const std::string& relative);
/// An image of tests/data/images/.
std::string ImageFixture(const std::string& name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);

/// A fresh empty folder under the build folder, unique to this process.
std::string MakeTempDir(const std::string& name);

struct CommandResult {
  int status = -1;  ///< exit status, or -1 when killed by a signal
  int signal = 0;   ///< the signal that ended it, if any
  std::string out;
  std::string err;
};

/// Runs `argv` with standard input from `input_path` (or /dev/null), standard
/// output to `output_path` (or captured), extra `env` entries ("NAME=VALUE")
/// added to the environment. Standard output is closed when `output_path`
/// is "-".
CommandResult Run(const std::vector<std::string>& argv,
                  const std::string& output_path = "",
                  const std::vector<std::string>& env = {},
                  const std::string& input_path = "");

/// `text` with every byte outside 33..126 spelled out (spaces as "_",
/// "\\n", "\\0", "\\xNN"), so that blanks, zeros and leftovers show in a
/// failure message and a picture reads on one line.
std::string Visible(std::string_view text);

/// A C++ compiler found on this machine.
struct Compiler {
  std::string name;  ///< "gcc" or "clang"
  std::string path;
};
std::vector<Compiler> Compilers();

/// Builds `source` into `binary` with `compiler` and `flags`, so that the
/// seconds of its `__TIME__` end in `digit` ('0' to '9'), or, for '?',
/// with the `__TIME__` of a compiler that does not know the time,
/// "??:??:??". Returns the compiler's diagnostics; empty with status 0 on
/// success.
CommandResult BuildProgram(const Compiler& compiler, const std::string& source,
                           const std::string& binary, char digit,
                           const std::vector<std::string>& flags = {});

/// Whether `d` says row `id` with `slots` among the values that filled its
/// slots (the others as they may be); if not, what it says instead.
::testing::AssertionResult Says(const Diagnostic& d, MessageId id,
                                const std::vector<Filled>& slots = {});

}  // namespace pictor::testing

#endif  // PICTOR_TESTS_TEST_SUPPORT_H_

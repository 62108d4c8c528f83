// portrait.cpp and its second-shape picture across compilers, language
// standards and options: what each build prints, what it links against, how
// it exits, and that the same build twice gives the same bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program/run.h"
#include "program/source.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BuildProgram;
using testing::CommandResult;
using testing::Compiler;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;
using testing::WriteFile;

// Shared by the Matrix and Sanitized builds. With -Werror a single warning fails the build, so
// Build sees it as a non-zero status.
const std::vector<std::string> kStrict = {"-Wall", "-Wextra", "-Wpedantic",
                                          "-Werror"};

// The compiler called `name` ("gcc" or "clang"). Debian's clang-14 package
// installs only clang++-14 unless the plain name is there too.
std::optional<Compiler> FindCompiler(const std::string& name) {
  // An entry from Compilers() wins; the search below runs only when the list has no such name.
  for (const Compiler& c : testing::Compilers()) {
    if (c.name == name) return c;
  }
  if (name == "clang") {
    CommandResult r = testing::Run({"sh", "-c", "command -v clang++-14"});
    // `command -v` prints the path and a newline, so the cut at the first newline leaves a path
    // that can be run. The name stays "clang", not "clang++-14".
    if (r.status == 0) return Compiler{name, r.out.substr(0, r.out.find('\n'))};
  }
  // The callers turn this into a failure, not a skip, so a machine without one of the compilers
  // cannot pass by testing less.
  return std::nullopt;
}

// The two pictures, each with the newline that puts adds: the committed
// portrait.cpp (which ends in one) and the second-shape picture it prints.
struct Pictures {
  std::string first;
  std::string second;
};

// Computed on the first call and then shared by the tests of this process, which only read it. The
// second picture comes from the model, RunProgram with '9', and not from a compiled program, so
// the builds are held against an independent result.
const Pictures& ThePictures() {
  static const Pictures pictures = [] {
    Pictures p;
    p.first = ReadFile(SourcePath("portrait.cpp"));
    Diagnostics problems;
    std::optional<SourceParts> parts =
        ReadSourceParts(p.first, "portrait.cpp", problems);
    // A source that does not parse leaves `second` empty, which WriteSources reports.
    if (parts) p.second = RunProgram(StoredTextsOf(*parts), '9').output;
    return p;
  }();
  return pictures;
}

// What a build of either picture prints with build digit `digit`.
const std::string& Expected(char digit) {
  // Only the digit decides, never which picture was compiled: second.cpp built with '0' must print
  // the first picture.
  return digit == '9' ? ThePictures().second : ThePictures().first;
}

// Writes both pictures as sources into `dir`; returns their paths.
std::vector<std::string> WriteSources(const std::string& dir) {
  const Pictures& p = ThePictures();
  // If the pictures were equal, or the second were empty, the output comparisons could not tell a
  // right digit from a wrong one.
  EXPECT_NE(p.second, p.first);
  EXPECT_FALSE(p.second.empty());
  WriteFile(dir + "/first.cpp", p.first);
  WriteFile(dir + "/second.cpp", p.second);
  return {dir + "/first.cpp", dir + "/second.cpp"};
}

// Builds `source` with `digit` and `flags` into `binary`, asserting a build
// free of diagnostics.
void Build(const Compiler& compiler, const std::string& source,
           const std::string& binary, char digit,
           const std::vector<std::string>& flags) {
  CommandResult built = BuildProgram(compiler, source, binary, digit, flags);
  // ASSERT_EQ only returns from this helper, not from the test. Callers with a loop wrap the call
  // in ASSERT_NO_FATAL_FAILURE, or they would go on to run a binary that was never made.
  ASSERT_EQ(built.status, 0) << compiler.name << " " << source << "\n"
                             << built.err;
  // A compiler can exit with 0 and still write notes or warnings, so its error output is checked
  // apart from the status.
  EXPECT_EQ(built.err, "") << compiler.name << " " << source;
}

// --- What every build prints ---------------------------------------------

struct MatrixCase {
  std::string compiler;
  // Without the "-std=" that the test puts in front, as the optimisation is without its "-"; both
  // also serve as parts of the case's name.
  std::string standard;
  std::string optimisation;
  bool unsigned_char = false;
};

std::string CaseName(const ::testing::TestParamInfo<MatrixCase>& info) {
  const MatrixCase& c = info.param;
  std::string name = c.compiler + "_" + c.standard + "_" + c.optimisation +
                     (c.unsigned_char ? "_unsigned_char" : "");
  // Test names may hold only letters, digits and underscores, so gcc, c++98, O0 becomes
  // "gcc_cxx98_O0".
  for (char& ch : name) {
    if (ch == '+' || ch == '-') ch = 'x';
  }
  return name;
}

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in place of
// a dump of its bytes.
void PrintTo(const MatrixCase& c, std::ostream* os) {
  *os << c.compiler << " -std=" << c.standard << " " << c.optimisation
      << (c.unsigned_char ? " -funsigned-char" : "");
}

// Every standard at -O0 and -O2, with plain char signed and unsigned.
std::vector<MatrixCase> MatrixCases() {
  // 2 compilers, 7 standards, 2 optimisation levels and 2 kinds of char make 56 cases, and each
  // case does 4 builds.
  std::vector<MatrixCase> cases;
  for (const char* compiler : {"gcc", "clang"}) {
    for (const char* standard :
         {"c++98", "c++03", "c++11", "c++14", "c++17", "c++20", "c++2b"}) {
      for (const char* optimisation : {"O0", "O2"}) {
        for (bool unsigned_char : {false, true}) {
          cases.push_back({compiler, standard, optimisation, unsigned_char});
        }
      }
    }
  }
  return cases;
}

class Matrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(Matrix, BothPicturesPrintThePictureOfTheirDigit) {
  const MatrixCase& c = GetParam();
  std::optional<Compiler> compiler = FindCompiler(c.compiler);
  ASSERT_TRUE(compiler) << c.compiler << " is not installed";
  // A copy, since the case's own flags are added to it.
  std::vector<std::string> flags = kStrict;
  flags.push_back("-std=" + c.standard);
  flags.push_back("-" + c.optimisation);
  if (c.unsigned_char) flags.push_back("-funsigned-char");
  std::string dir = MakeTempDir("matrix");
  std::vector<std::string> sources = WriteSources(dir);
  for (const std::string& source : sources) {
    // '9' selects the second picture and '0' stands for the other digits; portrait_test.cc goes
    // through all ten.
    for (char digit : {'0', '9'}) {
      SCOPED_TRACE(source + " digit " + digit);
      // Gives names such as first.cpp.0 and second.cpp.9, so the four binaries lie side by side in
      // one folder.
      std::string binary = source + "." + digit;
      ASSERT_NO_FATAL_FAILURE(Build(*compiler, source, binary, digit, flags));
      CommandResult ran = testing::Run({binary});
      EXPECT_EQ(ran.status, 0);
      EXPECT_EQ(ran.err, "");
      EXPECT_EQ(ran.out, Expected(digit));
    }
  }
  // After a failure the sources and binaries stay on disk to be run by hand. A failed ASSERT
  // returns before this line and keeps them too.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Builds, Matrix, ::testing::ValuesIn(MatrixCases()),
                         CaseName);

// --- Builds under the sanitizers -----------------------------------------

// The compiler's name as the case's name: "Compilers/Binary.X/gcc".
std::string CompilerName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

class Sanitized : public ::testing::TestWithParam<std::string> {};

TEST_P(Sanitized, RunCleanAndPrintTheSame) {
  std::optional<Compiler> compiler = FindCompiler(GetParam());
  ASSERT_TRUE(compiler) << GetParam() << " is not installed";
  std::vector<std::string> flags = kStrict;
  // Without -fno-sanitize-recover=all the undefined behaviour sanitizer would print its finding
  // and let the program exit with 0. The frame pointers and -g make the stack traces readable.
  flags.insert(flags.end(),
               {"-std=c++11", "-O1", "-g", "-fno-omit-frame-pointer",
                "-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
  // These are read when the binary runs, not when it is built, so they go to Run below and not
  // into the flags.
  const std::vector<std::string> env = {
      "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1",
      "UBSAN_OPTIONS=print_stacktrace=1"};
  std::string dir = MakeTempDir("sanitized");
  for (const std::string& source : WriteSources(dir)) {
    for (char digit : {'0', '9'}) {
      SCOPED_TRACE(source + " digit " + digit);
      std::string binary = source + "." + digit;
      ASSERT_NO_FATAL_FAILURE(Build(*compiler, source, binary, digit, flags));
      CommandResult ran = testing::Run({binary}, "", env);
      EXPECT_EQ(ran.status, 0);
      // Sanitizers report on standard error, and the program itself writes nothing there.
      EXPECT_EQ(ran.err, "") << "a sanitizer reported";
      EXPECT_EQ(ran.out, Expected(digit));
    }
  }
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Compilers, Sanitized,
                         ::testing::Values("gcc", "clang"), CompilerName);

// --- The binary itself ---------------------------------------------------

class Binary : public ::testing::TestWithParam<std::string> {
 protected:
  // portrait.cpp, where it is, built with `flags` and digit 0 into a
  // folder of its own.
  std::string Built(const std::vector<std::string>& flags,
                    const std::string& tag) {
    std::optional<Compiler> compiler = FindCompiler(GetParam());
    // Fatal assertions need a function that returns void. This one returns an empty path instead,
    // and the tests assert that it is not empty before they use it.
    EXPECT_TRUE(compiler) << GetParam() << " is not installed";
    if (!compiler) return "";
    std::string binary = MakeTempDir("binary_" + tag) + "/portrait";
    // Compiled where it lies and not from a copy, so repeated builds see the same source path.
    Build(*compiler, SourcePath("portrait.cpp"), binary, '0', flags);
    return binary;
  }
};

// The names the dynamic linker must find, without their versions.
std::set<std::string> UndefinedSymbols(const std::string& binary) {
  CommandResult nm = testing::Run({"nm", "-D", "--undefined-only", binary});
  EXPECT_EQ(nm.status, 0) << nm.err;
  std::set<std::string> names;
  std::istringstream lines(nm.out);
  for (std::string line; std::getline(lines, line);) {
    std::string name = line.substr(line.find_last_of(' ') + 1);
    names.insert(name.substr(0, name.find('@')));
  }
  return names;
}

TEST_P(Binary, NeedsOnlyPutsFflushAndTheStartUp) {
  // An upper bound: the start-up names may be missing, as they depend on the toolchain, but a name
  // outside this set fails. Only puts and fflush are also required below.
  const std::set<std::string> allowed = {"puts",
                                         "fflush",
                                         "__libc_start_main",
                                         "__cxa_finalize",
                                         "__gmon_start__",
                                         "_ITM_deregisterTMCloneTable",
                                         "_ITM_registerTMCloneTable"};
  for (const char* optimisation : {"-O0", "-O2"}) {
    std::string binary = Built({"-std=c++17", optimisation}, optimisation);
    ASSERT_FALSE(binary.empty());
    std::set<std::string> names = UndefinedSymbols(binary);
    EXPECT_TRUE(names.count("puts")) << optimisation;
    EXPECT_TRUE(names.count("fflush")) << optimisation;
    for (const std::string& name : names) {
      EXPECT_TRUE(allowed.count(name)) << optimisation << " needs " << name;
    }
  }
}

TEST_P(Binary, FailsWhenItsOutputCannotBeWritten) {
  std::string binary = Built({"-O2"}, "output");
  ASSERT_FALSE(binary.empty());
  // Writes to /dev/full fail for lack of space. Standard output is buffered, so such a failure may
  // show only when the buffer is flushed, after puts has returned.
  CommandResult full = testing::Run({binary}, "/dev/full");
  EXPECT_EQ(full.status, 1) << "standard output on /dev/full";
  CommandResult closed = testing::Run({binary}, "-");
  EXPECT_EQ(closed.status, 1) << "standard output closed";
  // The control: the same binary succeeds with a working output, so the two failures above come
  // from the output alone.
  EXPECT_EQ(testing::Run({binary}).status, 0);
}

TEST_P(Binary, PrintsTheSameWhateverItsArgumentsInputAndEnvironment) {
  std::string binary = Built({"-O2"}, "same");
  ASSERT_FALSE(binary.empty());
  // `argv` starts with the binary itself, `env` holds settings for the run, and `input` names a
  // file for standard input. `what` labels the failures.
  struct Variant {
    std::string what;
    std::vector<std::string> argv;
    std::vector<std::string> env;
    std::string input;
  };
  std::vector<std::string> many_args = {binary};
  for (int i = 0; i < 200; ++i) many_args.push_back(std::to_string(i));
  // The first two variants are equal on purpose and show that a plain run repeats. The 9s among
  // the arguments and in the environment must not matter, since the digit is fixed at build time.
  // The 100000-character value makes a large environment but stays below the 131072 bytes that
  // Linux allows for one string.
  const std::vector<Variant> variants = {
      {"no arguments", {binary}, {}, ""},
      {"again", {binary}, {}, ""},
      {"arguments", {binary, "-", "--help", "", "9"}, {}, ""},
      {"many arguments", many_args, {}, ""},
      {"input", {binary}, {}, SourcePath("portrait.cpp")},
      {"environment",
       {binary},
       {"TZ=Pacific/Kiritimati", "LC_ALL=C.UTF-8", "LANG=de_DE.UTF-8",
        "SOURCE_DATE_EPOCH=1700000009", "POSIXLY_CORRECT=1",
        "MALLOC_PERTURB_=165", "PICTOR=" + std::string(100000, '9')},
       ""},
  };
  for (const Variant& v : variants) {
    CommandResult ran = testing::Run(v.argv, "", v.env, v.input);
    EXPECT_EQ(ran.status, 0) << v.what;
    EXPECT_EQ(ran.err, "") << v.what;
    EXPECT_EQ(ran.out, Expected('0')) << v.what;
  }
}

TEST_P(Binary, SameBuildTwiceGivesTheSameBytes) {
  for (const char* optimisation : {"-O0", "-O2"}) {
    // The two builds get folders of their own, so the second cannot overwrite the first, while the
    // file is called portrait in both.
    std::string once =
        Built({optimisation}, std::string("once") + optimisation);
    // Builds in different seconds: the build must take its time from
    // SOURCE_DATE_EPOCH (or the -D__TIME__ given to clang), not the clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string twice =
        Built({optimisation}, std::string("twice") + optimisation);
    ASSERT_FALSE(once.empty());
    ASSERT_FALSE(twice.empty());
    // A plain comparison in EXPECT_TRUE, because EXPECT_EQ would print both binaries on a
    // mismatch. The message gives their paths, and the folders are not removed.
    EXPECT_TRUE(ReadFile(once) == ReadFile(twice))
        << optimisation << ": " << once << " and " << twice << " differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Compilers, Binary, ::testing::Values("gcc", "clang"),
                         CompilerName);

}  // namespace
}  // namespace pictor

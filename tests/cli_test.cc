// The pictor command line on bad input: each refusal is a message naming
// the file and the problem, status 1 or 2, no crash or hang, and no output
// file written or touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/progress.h"
#include "pictor/make.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::BinaryPath;
using testing::BuildProgram;
using testing::CommandResult;
using testing::Compiler;
using testing::FileExists;
using testing::MakeTempDir;
using testing::ReadFile;
using testing::SourcePath;
using testing::WriteFile;

std::string Bad(const std::string& name) {
  return SourcePath("tests/data/bad/" + name);
}

std::string Shape(const std::string& name) {
  return SourcePath("shapes/" + name + ".txt");
}

const std::string& Portrait() {
  static const std::string text = ReadFile(SourcePath("portrait.cpp"));
  return text;
}

// Runs pictor with `args` under a generous hang guard: a hang ends as
// timeout's status 124, a crash as 128 plus the signal.
CommandResult Pictor(const std::vector<std::string>& args,
                     const std::string& output_path = "",
                     const std::string& input_path = "") {
  std::vector<std::string> argv = {"timeout", "-k", "5", "60",
                                   BinaryPath("pictor")};
  argv.insert(argv.end(), args.begin(), args.end());
  return testing::Run(argv, output_path, {}, input_path);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// What a refusal must look like.
struct Refusal {
  int status = 1;
  std::string file;     ///< the file the message names
  std::string problem;  ///< words of the message
  /// Where: "" for the file as a whole or any place, "*" for some
  /// line:column, or the exact "line:column".
  std::string place = "";
};

// True when `line` is "FILE: error: ..." or "FILE:L:C: error: ..." for
// `file`, alone or among the files that make names ("FIRST, SECOND").
bool NamesFile(const std::string& line, const std::string& file) {
  size_t error = line.find(": error: ");
  if (error == std::string::npos) return false;
  std::string named = line.substr(0, error) + ", ";
  for (size_t start = 0, end;
       (end = named.find(", ", start)) != std::string::npos; start = end + 2) {
    std::string one = named.substr(start, end - start);
    if (one == file || one.rfind(file + ":", 0) == 0) return true;
  }
  return false;
}

// True when `line` starts "FILE:L:C: error: ", with `place` "L:C" or, for
// "*", any numbers.
bool PlacedAt(const std::string& line, const std::string& file,
              const std::string& place) {
  if (line.rfind(file + ":", 0) != 0) return false;
  std::string rest = line.substr(file.size() + 1);
  if (place != "*") return rest.rfind(place + ": error: ", 0) == 0;
  static const std::regex kPlace(R"(^\d+:\d+: error: )");
  return std::regex_search(rest, kPlace);
}

// Checks that `r` ended normally with `want.status`, that its standard
// error is whole lines, the last naming the file, and that a line names the
// problem in `want.file` at `want.place`.
void ExpectRefusal(const CommandResult& r, const Refusal& want) {
  ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal;
  ASSERT_NE(r.status, 124) << "hung";
  EXPECT_EQ(r.status, want.status) << r.err;
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.back(), '\n') << "the message ends mid-line";
  // The diagnostics' own lines, not the source lines and carets under
  // them.
  std::vector<std::string> lines;
  for (const std::string& line : Lines(r.err)) {
    if (line.find("error: ") != std::string::npos) lines.push_back(line);
  }
  ASSERT_FALSE(lines.empty()) << r.err;
  EXPECT_TRUE(NamesFile(lines.back(), want.file))
      << "last line: " << lines.back();
  bool found = false;
  for (const std::string& line : lines) {
    if (line.find(want.problem) == std::string::npos) continue;
    found = true;
    EXPECT_TRUE(NamesFile(line, want.file)) << line;
    if (!want.place.empty()) {
      EXPECT_TRUE(PlacedAt(line, want.file, want.place))
          << line << "\nwanted at " << want.place;
    }
  }
  EXPECT_TRUE(found) << "no line says '" << want.problem << "':\n" << r.err;
}

// --- Sources for check and render ----------------------------------------

struct SourceCase {
  std::string what;
  std::string path;
  Refusal refusal;
};

// "line:column" of byte `offset` in `text`.
std::string PlaceText(const std::string& text, size_t offset) {
  size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  start = start == std::string::npos || offset == 0 ? 0 : start + 1;
  long line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
  return std::to_string(line) + ":" + std::to_string(offset - start + 1);
}

// Variants of portrait.cpp, written into `dir`.

// Cut in half, right after the opening quote of the literal that starts the
// middle line, so that the cut always falls inside a literal; `place` is
// that quote's.
std::string Truncated(const std::string& dir, std::string* place) {
  const std::string& text = Portrait();
  size_t quote = text.find('"', text.rfind('\n', text.size() / 2) + 1);
  EXPECT_NE(quote, std::string::npos);
  *place = PlaceText(text, quote);
  WriteFile(dir + "/truncated.cpp", text.substr(0, quote + 1));
  return dir + "/truncated.cpp";
}

std::string WithCrlf(const std::string& dir) {
  std::string text;
  for (char c : Portrait()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  WriteFile(dir + "/crlf.cpp", text);
  return dir + "/crlf.cpp";
}

// portrait.cpp with its first run of eight spaces made a tab at `place`.
std::string WithTab(const std::string& dir, std::string* place) {
  std::string text = Portrait();
  size_t at = text.find("        ");
  EXPECT_NE(at, std::string::npos);
  text.replace(at, 8, "\t");
  *place = PlaceText(text, at);
  WriteFile(dir + "/tab.cpp", text);
  return dir + "/tab.cpp";
}

// portrait.cpp with an `x` after the closing parenthesis, which no
// compiler takes.
std::string WithTrailingX(const std::string& dir) {
  std::string text = Portrait();
  text.insert(text.rfind(')') + 1, "x");
  WriteFile(dir + "/trailing_x.cpp", text);
  return dir + "/trailing_x.cpp";
}

// render and play show no picture of a source that check refuses, even one
// that a compiler takes (a tab, CRLF line ends): each refuses it with
// check's own diagnostics and status, at a frame, to SVG and from
// standard input alike.
TEST(BadSource, CheckRenderAndPlayRefuseWithAMessageNamingTheFile) {
  std::string dir = MakeTempDir("cli_sources");
  std::filesystem::create_directory(dir + "/folder.cpp");
  std::string cut_place, tab_place;
  std::string truncated = Truncated(dir, &cut_place);
  std::string crlf = WithCrlf(dir);
  std::string tab = WithTab(dir, &tab_place);
  std::string trailing = WithTrailingX(dir);
  const std::string missing = dir + "/missing.cpp";
  const std::string folder = dir + "/folder.cpp";
  const std::string empty = Bad("empty.cpp");
  const std::string nul = Bad("nul_bytes.cpp");
  const std::string comment = Bad("unterminated_comment.cpp");
  const std::string literal = Bad("unterminated_literal.cpp");
  const std::string non_ascii = Bad("non_ascii.cpp");
  const std::string no_file = "cannot open: No such file or directory";
  const std::vector<SourceCase> cases = {
      {"missing", missing, {2, missing, no_file}},
      {"a directory", folder, {2, folder, "is a directory"}},
      {"empty", empty, {1, empty, "must open with a /* comment */", "1:1"}},
      {"NUL and binary bytes", nul, {1, nul, "a NUL byte", "*"}},
      {"cut in half",
       truncated,
       {1, truncated, "unterminated string literal", cut_place}},
      {"unterminated comment",
       comment,
       {1, comment, "unterminated comment", "3:25"}},
      {"unterminated literal",
       literal,
       {1, literal, "unterminated string literal", "3:10"}},
      {"non-ASCII bytes", non_ascii, {1, non_ascii, "byte 195", "3:32"}},
      {"CRLF line ends",
       crlf,
       {1, crlf, "a carriage return (CRLF line ends?)", "*"}},
      {"a tab", tab, {1, tab, "a tab", tab_place}},
      {"an x after the closing parenthesis",
       trailing,
       {1, trailing, "nothing may follow the ')' that closes", "*"}},
  };
  const std::vector<std::vector<std::string>> shows = {
      {"render"},
      {"render", "--digit", "9"},
      {"render", "--frame", "2"},
      {"render", "--format", "svg"},
      {"play"}};
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult checked = Pictor({"check", c.path});
    ExpectRefusal(checked, c.refusal);
    EXPECT_EQ(checked.out, "") << "check printed figures";
    for (std::vector<std::string> args : shows) {
      SCOPED_TRACE(args.back());
      args.push_back(c.path);
      CommandResult shown = Pictor(args);
      EXPECT_EQ(shown.status, checked.status);
      EXPECT_EQ(shown.err, checked.err);
      EXPECT_EQ(shown.out, "") << "a picture was shown";
    }
  }
  // From standard input, named "-" as check names it.
  const CommandResult checked = Pictor({"check", "-"}, "", trailing);
  ExpectRefusal(checked, {1, "-", "nothing may follow the ')'", "*"});
  for (const char* command : {"render", "play"}) {
    SCOPED_TRACE(command);
    const CommandResult shown = Pictor({command, "-"}, "", trailing);
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, checked.err);
    EXPECT_EQ(shown.out, "");
  }
}

// What render prints is what the build prints, at either shape.
TEST(BadSource, RenderAgreesWithTheBuild) {
  std::vector<Compiler> compilers = testing::Compilers();
  ASSERT_FALSE(compilers.empty());
  std::string dir = MakeTempDir("cli_build");
  const std::string source = dir + "/portrait.cpp";
  WriteFile(source, Portrait());
  for (char digit : {'0', '9'}) {
    std::string binary = source + ".bin";
    CommandResult built = BuildProgram(compilers[0], source, binary, digit);
    ASSERT_EQ(built.status, 0) << built.err;
    CommandResult ran = testing::Run({binary});
    EXPECT_EQ(ran.status, 0);
    CommandResult rendered =
        Pictor({"render", source, "--digit", std::string(1, digit)});
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    EXPECT_EQ(rendered.out, ran.out) << "digit " << digit;
  }
}

// chmod 000 stops everyone but root: there the case cannot be made.
TEST(BadSource, Unreadable) {
  std::string dir = MakeTempDir("cli_unreadable");
  std::string path = dir + "/unreadable.cpp";
  WriteFile(path, Portrait());
  chmod(path.c_str(), 0);
  int fd = open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    close(fd);
    GTEST_SKIP() << "running as root: chmod 000 does not stop reading";
  }
  for (const char* command : {"check", "render"}) {
    SCOPED_TRACE(command);
    CommandResult r = Pictor({command, path});
    ExpectRefusal(r, {2, path, "cannot open: Permission denied"});
    EXPECT_EQ(r.out, "");
  }
  std::string out = dir + "/out.cpp";
  WriteFile(out, "old\n");
  CommandResult made = Pictor({"make", path, Shape("second"), "-o", out});
  ExpectRefusal(made, {2, path, "Permission denied"});
  EXPECT_EQ(ReadFile(out), "old\n");
}

// About 50 MB: portrait.cpp over and over. Lexing and checking all of it
// must finish; the guard only catches a hang (speed and memory are the
// benchmarks' business).
TEST(BadSource, VeryLargeFileFinishes) {
  std::string dir = MakeTempDir("cli_large");
  // 50 MB are not left behind, whatever happens below.
  struct Remove {
    std::string dir;
    ~Remove() { std::filesystem::remove_all(dir); }
  } remove{dir};
  std::string path = dir + "/large.cpp";
  {
    std::string text;
    text.reserve(50'000'000 + Portrait().size());
    while (text.size() < 50'000'000) text += Portrait();
    WriteFile(path, text);
  }
  CommandResult checked = Pictor({"check", path});
  ExpectRefusal(checked,
                {1, path, "nothing may follow the ')' that closes", "*"});
  EXPECT_EQ(checked.out, "");
  // render refuses it as check does, and shows no picture.
  CommandResult rendered = Pictor({"render", path});
  ASSERT_EQ(rendered.signal, 0);
  EXPECT_EQ(rendered.status, 1);
  EXPECT_EQ(rendered.err, checked.err);
  EXPECT_EQ(rendered.out, "");
}

// --- Masks for make ------------------------------------------------------

struct MaskCase {
  std::string what;
  std::string first;
  std::string second;
  Refusal refusal;
};

TEST(BadMask, MakeRefusesAndLeavesTheOutputAsItWas) {
  std::string dir = MakeTempDir("cli_masks");
  std::filesystem::create_directory(dir + "/folder.txt");
  const std::string missing = dir + "/missing.txt";
  const std::string second = Shape("second");
  const std::vector<MaskCase> cases = {
      {"missing",
       missing,
       second,
       {2, missing, "cannot open mask: No such file or directory"}},
      {"a directory",
       dir + "/folder.txt",
       second,
       {2, dir + "/folder.txt", "is a directory"}},
      {"empty",
       Bad("empty.txt"),
       second,
       {1, Bad("empty.txt"), "mask is empty"}},
      {"no ink",
       Bad("no_ink.txt"),
       second,
       {1, Bad("no_ink.txt"), "mask has no ink"}},
      {"one row",
       Bad("one_row.txt"),
       second,
       {1, Bad("one_row.txt"),
        "the first mask holds too little ink for the program at the size it "
        "is drawn (60 ink cells); --width"}},
      {"wider than the limit",
       Bad("wide.txt"),
       second,
       {1, Bad("wide.txt"), "1025 columns wide; the limit is 1024", "2:1025"}},
      {"a tab",
       Bad("tab.txt"),
       second,
       {1, Bad("tab.txt"), "tab in mask", "2:4"}},
      {"a tab in the second",
       Shape("first"),
       Bad("tab.txt"),
       {1, Bad("tab.txt"), "tab in mask", "2:4"}},
      {"CR line ends",
       Bad("cr.txt"),
       second,
       {1, Bad("cr.txt"), "carriage return in mask", "1:5"}},
      {"non-ASCII",
       Bad("non_ascii.txt"),
       second,
       {1, Bad("non_ascii.txt"), "byte 226 in mask", "2:2"}},
      {"NUL",
       Bad("nul.txt"),
       second,
       {1, Bad("nul.txt"), "byte 0 in mask", "2:3"}},
      {"too little ink",
       Bad("small_20x5.txt"),
       second,
       {1, Bad("small_20x5.txt"),
        "the first mask holds too little ink for the program at the size it "
        "is drawn (100 ink cells); --width"}},
      {"too little ink in the second",
       Shape("first"),
       Bad("small_20x5.txt"),
       {1, Bad("small_20x5.txt"),
        "the second mask holds too little ink for the program at the size "
        "it is drawn (100 ink cells); --width"}},
      {"too detailed",
       Bad("checkerboard_80x45.txt"),
       second,
       {1, Bad("checkerboard_80x45.txt"), "it is too detailed"}},
  };
  const std::string out = dir + "/out.cpp";
  const std::string old = "// an older picture\n";
  WriteFile(out, old);
  const std::set<std::string> before = FilesIn(dir);
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult r = Pictor({"make", c.first, c.second, "-o", out});
    ExpectRefusal(r, c.refusal);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(out), old);
    EXPECT_EQ(FilesIn(dir), before) << "a file was left beside OUT";
    // Without -o nothing reaches standard output either.
    CommandResult to_stdout = Pictor({"make", c.first, c.second});
    EXPECT_EQ(to_stdout.status, c.refusal.status);
    EXPECT_EQ(to_stdout.out, "");
  }
}

// A GIF of a few dozen bytes whose frames are each within the limits: the
// frames together past the limit are refused before any is decoded, even
// under a memory limit that their decoding would pass; frames within it
// that the memory cannot hold end in a message and status 2, not an abort.
// The screens' odd side keeps the decoder from reducing them.
TEST(BadMask, AnimationsTooLargeForTheLimitOrTheMemory) {
  struct Case {
    std::string what;
    int frames;
    std::string memory;  ///< ulimit -v, in KiB; empty for none
    Refusal refusal;
  };
  const std::string dir = MakeTempDir("cli_large_animation");
  const std::string gif = dir + "/dots.gif";
  const std::string too_many =
      "animation takes 3 frames of 7001 x 7001 pixels, 147042003 in all; the "
      "limit is 100000000 pixels for the frames together: take at most 2 of "
      "them (--frames 1-2, say)";
  const std::string no_memory =
      "out of memory: free some memory (or raise the limit that ulimit -v "
      "sets), or give a smaller input (an image of fewer pixels, or fewer of "
      "its frames with --frames)";
  const std::vector<Case> cases = {
      {"past the limit", 3, "", {1, gif, too_many}},
      {"past the limit, in little memory", 3, "1000000", {1, gif, too_many}},
      {"within the limit, in little memory", 2, "1000000", {2, gif, no_memory}},
  };
  const std::string out = dir + "/out.cpp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(gif, testing::GifOfDots(7001, 7001, c.frames));
    std::vector<std::string> argv = {
        "sh",
        "-c",
        c.memory.empty() ? "exec \"$@\""
                         : "ulimit -v " + c.memory + " && exec \"$@\"",
        "sh",
        "timeout",
        "-k",
        "5",
        "60",
        BinaryPath("pictor"),
        "make",
        gif,
        "-o",
        out};
    const CommandResult r = testing::Run(argv);
    ExpectRefusal(r, c.refusal);
    EXPECT_FALSE(FileExists(out));
  }
}

// make reads its second input beside the first, yet tells of them as if it
// read them one after the other: the first input that fails is the one
// reported, alone and with its status, and once the first has failed
// nothing waits for the second (a FIFO that no one writes to).
TEST(BadMask, TheFirstInputThatFailsIsTheOneReported) {
  const std::string dir = MakeTempDir("cli_two_inputs");
  const std::string missing = dir + "/missing.webp";
  const std::string webp = dir + "/cut.webp";
  const std::string jpeg = dir + "/cut.jpg";
  const std::string png = SourcePath("tests/data/images/truncated.png");
  const std::string good = SourcePath("tests/data/images/shape_lossy.webp");
  const std::string fifo = dir + "/unwritten.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(webp, ReadFile(good).substr(0, 40));
  WriteFile(
      jpeg,
      ReadFile(SourcePath("tests/data/images/shape_rgb.jpg")).substr(0, 150));
  const std::string cannot_open = "cannot open mask: No such file";
  const std::string bad_webp = "corrupt or truncated WebP";
  const std::string bad_jpeg = "truncated JPEG";
  const std::string bad_png = "truncated PNG";
  struct Case {
    std::string what;
    std::string first;
    std::string second;
    std::string input;  ///< standard input, when not /dev/null
    Refusal refusal;
  };
  const std::vector<Case> cases = {
      {"the first missing, the second corrupt",
       missing,
       webp,
       "",
       {2, missing, cannot_open}},
      {"the first corrupt, the second missing",
       webp,
       missing,
       "",
       {1, webp, bad_webp}},
      {"both corrupt", jpeg, webp, "", {1, jpeg, bad_jpeg}},
      {"both corrupt, the other way round",
       webp,
       jpeg,
       "",
       {1, webp, bad_webp}},
      {"the second corrupt", good, jpeg, "", {1, jpeg, bad_jpeg}},
      {"the second missing",
       Shape("first"),
       missing,
       "",
       {2, missing, cannot_open}},
      {"a bad text mask, then a corrupt image",
       Bad("tab.txt"),
       webp,
       "",
       {1, Bad("tab.txt"), "tab in mask", "2:4"}},
      {"the first corrupt on standard input",
       "-",
       webp,
       png,
       {1, "-", bad_png}},
      {"the second corrupt on standard input",
       good,
       "-",
       png,
       {1, "-", bad_png}},
      {"the first corrupt, the second an unwritten FIFO",
       webp,
       fifo,
       "",
       {1, webp, bad_webp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult r = Pictor({"make", c.first, c.second}, "", c.input);
    ExpectRefusal(r, c.refusal);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  std::filesystem::remove_all(dir);
}

// --- Output for make -o ---------------------------------------------------

// A character device like /dev/full, private to this test when we may make
// one; the real /dev/full otherwise.
std::string FullDevice(const std::string& dir) {
  std::string path = dir + "/full";
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return path;
  return "/dev/full";
}

struct OutputCase {
  std::string what;
  std::string out;
  Refusal refusal;
};

TEST(BadOutput, MakeRefusesAndWritesNothing) {
  std::string dir = MakeTempDir("cli_output");
  std::string first = dir + "/first.txt";
  std::string second = dir + "/second.txt";
  WriteFile(first, ReadFile(Shape("first")));
  WriteFile(second, ReadFile(Shape("second")));
  std::string linked = dir + "/linked.txt";
  std::filesystem::create_hard_link(second, linked);
  std::filesystem::create_directory(dir + "/folder");
  std::string full = FullDevice(dir);
  const std::vector<OutputCase> cases = {
      {"under a missing folder",
       dir + "/missing/out.cpp",
       {2, dir + "/missing/out.cpp",
        "cannot create a file beside it: No such file or directory"}},
      {"in /proc",
       "/proc/pictor_out.cpp",
       {2, "/proc/pictor_out.cpp", "cannot create a file beside it"}},
      {"in /sys",
       "/sys/pictor_out.cpp",
       {2, "/sys/pictor_out.cpp", "cannot create a file beside it"}},
      {"a folder", dir + "/folder", {2, dir + "/folder", "is a directory"}},
      {"the first mask",
       first,
       {2, first, "the output would overwrite the input mask"}},
      {"the second mask by another name",
       linked,
       {2, linked, "the output would overwrite the input mask"}},
      {"a full device",
       full,
       {2, full, "cannot write: No space left on device"}},
  };
  const std::set<std::string> before = FilesIn(dir);
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult r = Pictor({"make", first, second, "-o", c.out});
    ExpectRefusal(r, c.refusal);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FilesIn(dir), before) << "a file was left behind";
    EXPECT_EQ(ReadFile(first), ReadFile(Shape("first")));
    EXPECT_EQ(ReadFile(second), ReadFile(Shape("second")));
  }
  EXPECT_FALSE(FileExists("/proc/pictor_out.cpp"));
  EXPECT_FALSE(FileExists("/sys/pictor_out.cpp"));
  struct stat device;
  ASSERT_EQ(stat(full.c_str(), &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode)) << full << " was replaced";
}

// A folder that its owner cannot write to; root writes there all the same.
TEST(BadOutput, ReadOnlyFolder) {
  std::string dir = MakeTempDir("cli_read_only");
  std::string out = dir + "/out.cpp";
  chmod(dir.c_str(), 0555);
  if (access(dir.c_str(), W_OK) == 0) {
    chmod(dir.c_str(), 0755);
    GTEST_SKIP() << "running as root: a read-only folder stays writable";
  }
  CommandResult r =
      Pictor({"make", Shape("first"), Shape("second"), "-o", out});
  chmod(dir.c_str(), 0755);
  ExpectRefusal(r,
                {2, out, "cannot create a file beside it: Permission denied"});
  EXPECT_TRUE(FilesIn(dir).empty());
}

// Standard output that cannot be written is an I/O error too.
TEST(BadOutput, StandardOutputFullOrClosed) {
  struct Command {
    std::string what;
    std::vector<std::string> args;
  };
  const std::vector<Command> commands = {
      {"check", {"check", SourcePath("portrait.cpp")}},
      {"render", {"render", SourcePath("portrait.cpp")}},
      {"make", {"make", Shape("first"), Shape("second")}},
      {"mask", {"mask", Shape("first")}},
  };
  std::string dir = MakeTempDir("cli_stdout");
  std::string full = FullDevice(dir);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    ExpectRefusal(Pictor(c.args, full),
                  {2, "<standard output>", "No space left on device"});
    ExpectRefusal(Pictor(c.args, "-"),
                  {2, "<standard output>", "cannot write"});
  }
}

// --- Inputs that can be read only once ------------------------------------

// Pipes, FIFOs and standard input are read once, from the front: the masks
// give the same picture through each of them as from their files.
TEST(OnceReadInputs, PipesFifosAndStandardInputGiveTheCommittedPicture) {
  const std::string pictor = testing::BinaryPath("pictor");
  const std::string first = Shape("first");
  const std::string second = Shape("second");
  const std::string dir = MakeTempDir("cli_once");
  const std::string fifo = dir + "/second.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string what;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"process substitution (pipes)",
       "'" + pictor + "' make <(cat '" + first + "') <(cat '" + second + "')"},
      {"standard input as -",
       "cat '" + first + "' | '" + pictor + "' make - '" + second + "'"},
      {"/dev/stdin over a pipe", "cat '" + first + "' | '" + pictor +
                                     "' make /dev/stdin '" + second + "'"},
      {"a FIFO", "cat '" + second + "' > '" + fifo + "' & '" + pictor +
                     "' make '" + first + "' '" + fifo + "'; wait"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult made =
        testing::Run({"timeout", "-k", "5", "60", "bash", "-c", c.script});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, Portrait());
  }
  // A source from standard input checks as its file does.
  CommandResult checked =
      testing::Run({"timeout", "-k", "5", "60", pictor, "check", "-"}, "", {},
                   SourcePath("portrait.cpp"));
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("| this file | the first-shape picture |"),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

// The leading comment names the file written, unless --comment says
// otherwise; written to standard output, it names the first input when
// that is an image, and the program's own comment stays for text masks.
TEST(MakeComment, NamesTheOutputFile) {
  const std::string dir = MakeTempDir("cli_comment");
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun.png");
  const std::string moon = SourcePath("shapes/gallery/sun-moon/moon.png");
  const std::string heart = SourcePath("shapes/gallery/heart-spade/heart.pgm");
  const std::string texts[] = {Shape("first"), Shape("second")};
  struct Case {
    std::vector<std::string> extra;
    std::string path;  // empty: standard output
    std::string words;
    std::vector<std::string> masks = {};  // none: the text masks
  };
  const std::vector<Case> cases = {
      {{}, dir + "/music.cpp", "music.cpp"},
      {{}, dir + "/two words.cpp", "two-words.cpp"},
      {{"--comment", "mine"}, dir + "/other.cpp", "mine"},
      {{}, "", "portrait.cpp"},
      {{"--fit"}, "", "sun.cpp", {sun, moon}},
      {{"--fit", "--invert"}, "", "heart.cpp", {heart, moon}},
      {{}, "", "portrait.cpp", {texts[0], moon}},
      {{"--fit"}, dir + "/sky.cpp", "sky.cpp", {sun, moon}},
      {{"--fit", "--comment", "mine"}, "", "mine", {sun, moon}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    std::vector<std::string> args = {"make"};
    if (c.masks.empty()) {
      args.insert(args.end(), {texts[0], texts[1]});
    } else {
      args.insert(args.end(), c.masks.begin(), c.masks.end());
    }
    if (!c.path.empty()) args.insert(args.end(), {"-o", c.path});
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CommandResult made = Pictor(args);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string picture = c.path.empty() ? made.out : ReadFile(c.path);
    const std::string squeezed = [&] {
      std::string out;
      for (char ch : picture.substr(0, picture.find("#define"))) {
        if (ch != ' ' && ch != '\n') out += ch;
      }
      return out;
    }();
    EXPECT_NE(squeezed.find("*" + c.words + "*"), std::string::npos)
        << squeezed;
  }
  std::filesystem::remove_all(dir);
}

// --- The conventions of the command line ------------------------------------

struct Invocation {
  std::string what;
  std::vector<std::string> args;
  std::string input;  ///< a file for standard input, or empty
  int status;
  std::string out;        ///< standard output, exactly; "*" for any
  std::string err_first;  ///< the start of standard error's first line
  std::vector<std::string> env = {};
};

// What --version prints: pictor's version, then the libraries of the
// build one a line, in their order, each with a version of digits.
std::string Version() {
  const std::string out = testing::Run({BinaryPath("pictor"), "--version"}).out;
  const std::vector<std::string> lines = Lines(out);
  const std::vector<std::string> libraries = {
      "FreeType", "fontconfig", "libpng", "libjpeg", "libwebp", "giflib"};
  EXPECT_EQ(lines.size(), libraries.size() + 1) << out;
  EXPECT_EQ(lines.empty() ? "" : lines[0],
            std::string("pictor ") + PICTOR_VERSION);
  const std::regex library(
      "(FreeType|fontconfig|libpng|libjpeg|libjpeg-turbo|libwebp|giflib) "
      "[0-9]+(\\.[0-9]+)*( \\(libjpeg [0-9]+\\))?");
  for (size_t k = 1; k < lines.size() && k <= libraries.size(); ++k) {
    EXPECT_TRUE(std::regex_match(lines[k], library)) << lines[k];
    EXPECT_EQ(lines[k].rfind(libraries[k - 1], 0), 0u) << lines[k];
  }
  return out;
}

TEST(Conventions, EachInvocationGivesItsStatusOutputAndFirstLine) {
  const std::string first = Shape("first");
  const std::string second = Shape("second");
  const std::string portrait = SourcePath("portrait.cpp");
  const std::string dir = MakeTempDir("cli_conventions");
  const std::string bad = dir + "/bad.cpp";
  {
    std::string text = Portrait();
    size_t at = text.find("w(b)[");
    size_t close = text.find(']', at);
    const std::string size = text.substr(at + 5, close - at - 5);
    text.replace(at + 5, close - at - 5, std::to_string(std::stoi(size) - 1));
    WriteFile(bad, text);
  }
  const std::string png = testing::ImageFixture("shape_rgba.png");
  const std::string named_png = dir + "/portrait.png";
  WriteFile(named_png, Portrait());
  const std::string jpeg = testing::ImageFixture("shape_rgb.jpg");
  const std::string second_picture =
      testing::Run({BinaryPath("pictor"), "render", portrait, "--digit", "9"})
          .out;
  const std::vector<Invocation> cases = {
      {"version", {"--version"}, "", 0, Version(), ""},
      {"version, short", {"-V"}, "", 0, Version(), ""},
      {"version after a command", {"check", "-V"}, "", 0, Version(), ""},
      {"help", {"--help"}, "", 0, "*", ""},
      {"help for a command", {"help", "make"}, "", 0, "*", ""},
      {"a command's --help", {"render", "--help"}, "", 0, "*", ""},
      {"a mistyped command",
       {"mak"},
       "",
       2,
       "",
       "pictor: error: unknown command 'mak'; did you mean 'make'?"},
      {"no command", {}, "", 2, "", "pictor: error: A subcommand is required"},
      {"an unknown option",
       {"check", "--frobnicate", portrait},
       "",
       2,
       "",
       "pictor: error: unknown option '--frobnicate'; run 'pictor help "
       "COMMAND'"},
      {"an unknown short option",
       {"check", "-x", portrait},
       "",
       2,
       "",
       "pictor: error: unknown option '-x'; run 'pictor help COMMAND' for a "
       "command's options"},
      {"an unknown one among short flags",
       {"check", "-qz", portrait},
       "",
       2,
       "",
       "pictor: error: unknown option '-z'; run 'pictor help COMMAND'"},
      {"a short option in the other case",
       {"-v"},
       "",
       2,
       "",
       "pictor: error: unknown option '-v'; did you mean '-V'?"},
      {"a long option with one dash",
       {"make", "-width=5", first, second},
       "",
       2,
       "",
       "pictor: error: unknown option '-width'; did you mean '--width'?"},
      {"a short option's joined value is not read as options",
       {"make", first, second, "-o" + dir + "/joined.cpp"},
       "",
       0,
       "",
       "first picture:"},
      {"a misspelt option before the command",
       {"--widht", "5", "make", first, second},
       "",
       2,
       "",
       "pictor: error: unknown option '--widht'; did you mean '--width'?"},
      {"a misspelt option after it, with a value",
       {"make", first, second, "--colr=never"},
       "",
       2,
       "",
       "pictor: error: unknown option '--colr'; did you mean '--color'?"},
      {"a misspelt name as the value of an option",
       {"make", first, second, "--comment", "--widht", "-o", dir + "/w.cpp"},
       "",
       0,
       "",
       "first picture:"},
      {"an option of another command",
       {"check", "--width", "5", portrait},
       "",
       2,
       "",
       "pictor: error: The following argument was not expected: --width"},
      {"check of standard input", {"check", "-"}, portrait, 0, "*", ""},
      {"an image to check",
       {"check", png},
       "",
       2,
       "",
       png +
           ": error: a PNG image, not a C++ source: pictor make takes "
           "images (pictor make " +
           png + " SECOND), and check the source it writes [usage]"},
      {"an image to render",
       {"render", jpeg},
       "",
       2,
       "",
       jpeg +
           ": error: a JPEG image, not a C++ source: pictor make takes "
           "images (pictor make " +
           jpeg + " SECOND), and render"},
      {"an image to play, from standard input",
       {"play", "-"},
       testing::ImageFixture("anim_12_greys.gif"),
       2,
       "",
       "-: error: a GIF image, not a C++ source: pictor make takes images "
       "(pictor make - SECOND), and play"},
      {"a source named as an image is read as a source",
       {"check", named_png},
       "",
       0,
       "*",
       ""},
      {"-- ends the options",
       {"check", "--", "-dash.cpp"},
       "",
       2,
       "",
       "-dash.cpp: error: cannot open: No such file or directory [io]"},
      {"-o - is standard output",
       {"make", first, second, "-o", "-"},
       "",
       0,
       Portrait(),
       "first picture:"},
      {"the digits of the built-in choice make the portrait",
       {"make", first, second, "--digits", "9/0-8", "--digits", "0-8/9"},
       "",
       0,
       Portrait(),
       "first picture:"},
      {"digits of a choice by step",
       {"make", "--by", "step", "--digits", "0-4/5-9", first, second},
       "",
       2,
       "",
       "pictor: error: --digits says which build digits show each frame, "
       "and --by step chooses by no digit: leave out one of them"},
      {"digits of fewer groups than frames",
       {"make", "--digits", "0-4/5-9", first, second, first},
       "",
       2,
       "",
       "pictor: error: --digits gives 2 groups for 3 frames: give one group "
       "of digits for each frame, in frame order, separated by /"},
      {"-o- is too",
       {"make", first, second, "-o-"},
       "",
       0,
       Portrait(),
       "first picture:"},
      {"--output=- is too",
       {"make", first, second, "--output=-"},
       "",
       0,
       Portrait(),
       "first picture:"},
      {"- is standard input",
       {"make", "-", second},
       first,
       0,
       Portrait(),
       "first picture:"},
      {"play to a pipe, whatever the terminal's size",
       {"play", portrait},
       "",
       0,
       Portrait() + "\n" + second_picture,
       "",
       {"COLUMNS=20", "LINES=5"}},
      {"render of standard input",
       {"render", "-"},
       portrait,
       0,
       Portrait(),
       ""},
      {"render at digit 9",
       {"render", portrait, "--digit=9"},
       "",
       0,
       second_picture,
       ""},
      {"a digit that is not one",
       {"render", portrait, "--digit", "x"},
       "",
       2,
       "",
       "pictor: error: --digit"},
      {"a width out of range",
       {"make", first, second, "--width", "100000"},
       "",
       2,
       "",
       "pictor: error: --width: 100000 is not a whole number from 1 to "
       "1024"},
      {"a width too large for an int",
       {"make", first, second, "--width", "99999999999"},
       "",
       2,
       "",
       "pictor: error: --width"},
      {"an infinite aspect",
       {"make", first, second, "--aspect", "inf"},
       "",
       2,
       "",
       "pictor: error: --aspect: inf is not a positive number"},
      {"an ink that is none",
       {"make", first, second, "--ink", "grey"},
       "",
       2,
       "",
       "pictor: error: --ink: grey is not alpha, dark, light, colour, "
       "dark-local, light-local, tone or dither"},
      {"an ink a slip away from one",
       {"make", first, second, "--ink", "colr"},
       "",
       2,
       "",
       "pictor: error: --ink: colr is not alpha, dark, light, colour, "
       "dark-local, light-local, tone or dither; did you mean --ink colour?"},
      {"the dithered ink, drawn by a mask of its own",
       {"mask", png, "--ink", "dither"},
       "",
       0,
       "###      ####\n#####    ####\n###########\n",
       ""},
      {"the American spelling of an ink",
       {"make", first, second, "--ink", "color"},
       "",
       2,
       "",
       "pictor: error: --frames, --threshold, --ink, --invert, --edges and "
       "--fill apply to images"},
      {"a colour choice that is none",
       {"--color=sometimes", "check", portrait},
       "",
       2,
       "",
       "pictor: error: --color: sometimes is not auto, always or never"},
      {"image options on text masks",
       {"make", first, second, "--threshold", "100"},
       "",
       2,
       "",
       "pictor: error: --frames, --threshold, --ink, --invert, --edges and "
       "--fill "
       "apply "
       "to images"},
      {"a value that looks like an option",
       {"make", first, second, "--comment", "-h", "-o", dir + "/h.cpp"},
       "",
       0,
       "",
       "first picture:"},
      {"the last of two options counts",
       {"mask", first, "--width", "90", "--width", "40"},
       "",
       0,
       "*",
       ""},
      {"violations, no colour off a terminal",
       {"check", bad},
       "",
       1,
       "",
       bad + ":7:19: error: the second-shape picture has"},
      {"colour when asked",
       {"--color=always", "check", bad},
       "",
       1,
       "",
       "\x1b[1m" + bad + ":7:19:\x1b[0m \x1b[1;31merror:\x1b[0m"},
      {"colour asked after the command",
       {"check", "--color", "always", bad},
       "",
       1,
       "",
       "\x1b[1m" + bad + ":7:19:\x1b[0m \x1b[1;31merror:\x1b[0m"},
      {"no colour asked after the command",
       {"check", portrait, "--color=never"},
       "",
       0,
       "*",
       ""},
  };
  for (const Invocation& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv = {BinaryPath("pictor")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandResult r = testing::Run(argv, "", c.env, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.out != "*") {
      EXPECT_EQ(r.out, c.out);
    } else if (c.status == 0) {
      EXPECT_FALSE(r.out.empty());
    }
    const std::string first_line = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first_line.substr(0, c.err_first.size()), c.err_first) << r.err;
  }
  // The mask of the last of two widths.
  CommandResult mask =
      Pictor({"mask", first, "--width", "90", "--width", "40"});
  for (const std::string& line : Lines(mask.out)) EXPECT_LE(line.size(), 40u);
  EXPECT_NE(ReadFile(dir + "/h.cpp").find("*-h*"), std::string::npos);
  EXPECT_NE(ReadFile(dir + "/w.cpp").find("*--widht*"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// On a terminal diagnostics are coloured, unless NO_COLOR is set; `script`
// gives the command a terminal.
TEST(Conventions, ColourOnATerminalUnlessNoColor) {
  if (testing::Run({"sh", "-c", "command -v script"}).status != 0) {
    GTEST_SKIP() << "no script(1) on this machine";
  }
  const std::string dir = MakeTempDir("cli_colour");
  const std::string bad = dir + "/bad.cpp";
  WriteFile(bad, Portrait().substr(0, Portrait().size() / 2));
  const std::string command = BinaryPath("pictor") + " check " + bad;
  for (bool no_color : {false, true}) {
    SCOPED_TRACE(no_color ? "NO_COLOR=1" : "no NO_COLOR");
    std::vector<std::string> env;
    if (no_color) env.push_back("NO_COLOR=1");
    CommandResult r =
        testing::Run({"script", "-qec", command, "/dev/null"}, "", env);
    EXPECT_NE(r.out.find("error:"), std::string::npos) << r.out;
    const bool coloured = r.out.find("\x1b[1;31merror:") != std::string::npos;
    EXPECT_EQ(coloured, !no_color) << testing::Visible(r.out);
  }
  std::filesystem::remove_all(dir);
}

// An ink's American spelling is the ink, and advice says it back as the
// table spells it.
TEST(Conventions, AnAliasIsTheChoiceAndIsSaidBackAsTheTableHasIt) {
  const std::string image = testing::ImageFixture("shape_lossy.webp");
  const CommandResult british =
      Pictor({"mask", "--ink", "colour", "--width", "30", image});
  const CommandResult american =
      Pictor({"mask", "--ink", "color", "--width", "30", image});
  ASSERT_EQ(british.status, 0) << british.err;
  EXPECT_EQ(american.status, 0) << american.err;
  EXPECT_EQ(american.out, british.out);
  // Too narrow: the refusal advises a width with the options as given.
  const CommandResult refused =
      Pictor({"make", "--ink", "color", "--width", "10", image, image, image});
  EXPECT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find(" --ink colour --width "), std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.err.find("--ink color "), std::string::npos) << refused.err;
}

// --- The progress of a long make -------------------------------------------

// What cli::Main writes to standard error for `args`, run in-process with
// `terminal`.
std::string ErrorOf(std::vector<std::string> args,
                    const cli::Terminal& terminal, int& status) {
  args.insert(args.begin(), "pictor");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out, err;
  status =
      cli::Main(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
  return err.str();
}

// On a terminal, once the make has run the delay (none here), a line says
// what it is doing, each stage rewriting it in place, and is cleared before
// make says anything else; with -q, off a terminal, or for a make quicker
// than the delay, there is none.
TEST(Progress, ALineOnATerminalRewrittenInPlaceAndClearedElseNone) {
  const std::string dir = MakeTempDir("cli_progress");
  const std::vector<std::string> make = {
      "make", "--fit", Shape("first"), Shape("second"), "-o", dir + "/p.cpp"};
  struct Case {
    std::string what;
    bool err_is_terminal;
    std::chrono::milliseconds after;
    std::vector<std::string> more;
    bool shown;
  };
  const std::chrono::hours kLong{1};
  const std::vector<Case> cases = {
      {"a terminal", true, {}, {}, true},
      {"a terminal, quiet", true, {}, {"-q"}, false},
      {"a pipe", false, {}, {}, false},
      {"a make quicker than the delay", true, kLong, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cli::Terminal terminal;
    terminal.err_is_terminal = c.err_is_terminal;
    terminal.progress_after = c.after;
    std::vector<std::string> args = make;
    args.insert(args.end(), c.more.begin(), c.more.end());
    int status = -1;
    const std::string err = ErrorOf(args, terminal, status);
    EXPECT_EQ(status, 0) << err;
    if (!c.shown) {
      EXPECT_EQ(err.find('\r'), std::string::npos) << testing::Visible(err);
      EXPECT_EQ(err.find("pictor make:"), std::string::npos);
      continue;
    }
    const std::string cleared = "\r\x1b[K";
    const size_t end = err.find(cleared);
    ASSERT_NE(end, std::string::npos) << testing::Visible(err);
    const std::string line = err.substr(0, end);
    const std::string after = err.substr(end + cleared.size());
    EXPECT_EQ(after.rfind("fitted to ", 0), 0u) << testing::Visible(after);
    EXPECT_EQ(after.find('\r'), std::string::npos);
    // Each stage in turn, each written over the last.
    size_t at = 0;
    for (const std::string stage :
         {"\rpictor make: reading the masks\x1b[K",
          "\rpictor make: choosing the ink\x1b[K",
          "\rpictor make: trying width", "(1 tried)\x1b[K",
          "\rpictor make: checking the picture\x1b[K"}) {
      at = line.find(stage, at);
      ASSERT_NE(at, std::string::npos)
          << stage << " in " << testing::Visible(line);
    }
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

// The line's words for each stage, short enough not to wrap.
TEST(Progress, TheLineSaysTheStageAndTheWidthsTried) {
  using enum MakeProgress::Stage;
  const struct {
    MakeProgress progress;
    int tried;
    std::string words;
  } cases[] = {
      {{kChoosingInk, {}}, 0, "pictor make: choosing the ink"},
      {{kTryingWidths, {97, 95}},
       14,
       "pictor make: trying widths 97 and 95 (14 tried)"},
      {{kTryingWidths, {80, 80}}, 1, "pictor make: trying width 80 (1 tried)"},
      {{kTryingWidths, {0, 0}},
       1,
       "pictor make: trying width as drawn (1 tried)"},
      {{kTryingWidths, {97, 101, 95, 99}},
       3,
       "pictor make: trying widths from 95 to 101 (3 tried)"},
      {{kChecking, {}}, 9, "pictor make: checking the picture"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::ProgressWords(c.progress, c.tried), c.words);
  }
}

// The README's copy of the usage is the tool's own.
TEST(Readme, UsageIsWhatPictorHelpPrints) {
  const std::string readme = ReadFile(SourcePath("README.md"));
  const std::string open = "<!-- pictor --help -->\n```\n";
  const std::string close = "```\n<!-- end of pictor --help -->";
  const size_t begin = readme.find(open);
  const size_t end = readme.find(close);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  CommandResult help = Pictor({"--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_EQ(readme.substr(begin + open.size(), end - begin - open.size()),
            help.out)
      << "README.md's usage is stale: paste `build/pictor --help` there";
}

// `make run` with a source, a shape and a compiler of one's own: it needs
// only the compiler, and a shape it does not know is an error.
TEST(Readme, MakeRunBuildsAnySourceAtEitherShapeWithEitherCompiler) {
  const std::string dir = MakeTempDir("make_run");
  const std::string second =
      testing::Run({BinaryPath("pictor"), "render", SourcePath("portrait.cpp"),
                    "--digit", "9"})
          .out;
  struct Case {
    std::string shape;
    std::string compiler;
    int status;
    const std::string* out;
  };
  const std::vector<Case> cases = {
      {"first", "g++", 0, &Portrait()},  {"second", "g++", 0, &second},
      {"second", "clang++", 0, &second}, {"first", "clang++", 0, &Portrait()},
      {"sideways", "g++", 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape + " with " + c.compiler);
    if (testing::Run({"sh", "-c", "command -v " + c.compiler}).status != 0) {
      continue;
    }
    CommandResult r =
        testing::Run({"make", "--no-print-directory", "-C", SourcePath(""),
                      "run", "SRC=" + SourcePath("portrait.cpp"),
                      "BUILD=" + dir, "SHAPE=" + c.shape, "CXX=" + c.compiler});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.out) {
      EXPECT_EQ(r.out, *c.out);
    } else {
      EXPECT_NE(r.err.find("SHAPE must be first, second or now"),
                std::string::npos)
          << r.err;
    }
  }
  std::filesystem::remove_all(dir);
}

// The pictures the README shows are the committed files, and the second
// picture is what portrait.cpp prints at digit 9.
TEST(Readme, ShowsTheCommittedPictures) {
  const std::string readme = ReadFile(SourcePath("README.md"));
  const std::string second =
      testing::Run({BinaryPath("pictor"), "render", SourcePath("portrait.cpp"),
                    "--digit", "9"})
          .out;
  const std::vector<std::pair<std::string, std::string>> shown = {
      {"portrait.cpp", Portrait()},
      {"its second picture", second},
      {"shapes/gallery/sun-moon/sun-moon.cpp",
       ReadFile(SourcePath("shapes/gallery/sun-moon/sun-moon.cpp"))},
      {"shapes/gallery/trash-full/trash-full.cpp",
       ReadFile(SourcePath("shapes/gallery/trash-full/trash-full.cpp"))},
      {"shapes/gallery/play-pause/play-pause.cpp",
       ReadFile(SourcePath("shapes/gallery/play-pause/play-pause.cpp"))},
  };
  for (const auto& [what, picture] : shown) {
    EXPECT_NE(readme.find("```cpp\n" + picture + "```\n"), std::string::npos)
        << "README.md does not show " << what << " as it is";
  }
}

// An image with blank margins above and beside its figure: render --mask at
// the width that make fitted it to counts the cells that make counted, and
// marks exactly those.
TEST(RenderMask, CountsWhatMakeCountedAndMarksExactlyThose) {
  const std::string dir = MakeTempDir("cli_margins");
  const std::string image = SourcePath("tests/data/images/margins.png");
  const std::string other = SourcePath("shapes/gallery/sun-moon/moon.png");
  const std::string out = dir + "/margins.cpp";
  CommandResult made =
      Pictor({"make", "--fit", "--width", "120", image, other, "-o", out});
  ASSERT_EQ(made.status, 0) << made.err;
  std::smatch fitted, figures;
  ASSERT_TRUE(std::regex_search(
      made.err, fitted, std::regex(R"(fitted to (\d+) and \d+ columns)")))
      << made.err;
  ASSERT_TRUE(std::regex_search(
      made.err, figures,
      std::regex(R"(first picture: [^;]*; against [^,]*, (\d+ cells differ: )"
                 R"(\d+ of its \d+ ink cells left blank, \d+ blank cells )"
                 R"(inked \([0-9.]+% of its ink\)))")))
      << made.err;
  std::string shown[2];
  for (int k = 0; k < 2; ++k) {
    const char* format = k == 0 ? "text" : "svg";
    SCOPED_TRACE(format);
    CommandResult marked = Pictor({"render", out, "--mask", image, "--width",
                                   fitted[1].str(), "--format", format});
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_NE(marked.err.find("against " + image + ", " + figures[1].str()),
              std::string::npos)
        << marked.err;
    shown[k] = marked.out;
  }
  // Each square of the image stands on a '+' (red) or '-' (blue) of the
  // text, and there are as many squares as cells counted.
  const std::vector<std::string> text = Lines(shown[0]);
  static const std::regex kMark(
      R"re(<rect x="([0-9.]+)" y="([0-9.]+)" width="8.4" height="16.8" fill="(#[0-9a-f]+)"/>)re");
  long marks = 0;
  for (std::sregex_iterator it(shown[1].begin(), shown[1].end(), kMark), end;
       it != end; ++it, ++marks) {
    const size_t column = std::lround((std::stod((*it)[1]) - 8) / 8.4);
    const size_t row = std::lround((std::stod((*it)[2]) - 8) / 16.8);
    ASSERT_LT(row, text.size());
    ASSERT_LT(column, text[row].size());
    EXPECT_EQ(text[row][column], (*it)[3] == "#f4b6b6" ? '+' : '-')
        << "at " << row + 1 << ":" << column + 1;
  }
  EXPECT_EQ(marks, std::stol(figures[1].str()));
  std::filesystem::remove_all(dir);
}

// What the bash completion offers, driven by bash-completion itself, for
// the words `line` with the cursor at its end.
std::set<std::string> Completions(const std::vector<std::string>& line) {
  std::string words;
  for (const std::string& word : line) words += " '" + word + "'";
  const std::string script =
      "source /usr/share/bash-completion/bash_completion; source '" +
      BinaryPath("pictor.bash") + "'; COMP_WORDS=(" + words +
      "); COMP_CWORD=" + std::to_string(line.size() - 1) +
      "; COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}; _pictor; "
      "printf '%s\\n' \"${COMPREPLY[@]}\"";
  CommandResult r = testing::Run({"bash", "-c", script});
  EXPECT_EQ(r.status, 0) << r.err;
  std::set<std::string> offered;
  for (const std::string& word : Lines(r.out)) {
    if (!word.empty()) offered.insert(word);
  }
  return offered;
}

// The options that `pictor help COMMAND` lists (`pictor --help` for none).
std::set<std::string> HelpOptions(const std::string& command) {
  CommandResult help =
      Pictor(command.empty() ? std::vector<std::string>{"--help"}
                             : std::vector<std::string>{"help", command});
  EXPECT_EQ(help.status, 0);
  std::set<std::string> options;
  static const std::regex kOption(R"(^  (-[-a-zA-Z]+(,--[-a-z]+)?))");
  for (const std::string& line : Lines(help.out)) {
    std::smatch match;
    if (!std::regex_search(line, match, kOption)) continue;
    std::string names = match[1];
    for (size_t comma; (comma = names.find(',')) != std::string::npos;) {
      options.insert(names.substr(0, comma));
      names = names.substr(comma + 1);
    }
    options.insert(names);
  }
  return options;
}

TEST(Completion, OffersWhatTheHelpLists) {
  if (!FileExists("/usr/share/bash-completion/bash_completion")) {
    GTEST_SKIP() << "bash-completion is not installed";
  }
  for (const std::string command :
       {"", "check", "make", "render", "mask", "play", "inks"}) {
    SCOPED_TRACE(command.empty() ? "no command" : command);
    std::vector<std::string> line = {"pictor"};
    if (!command.empty()) line.push_back(command);
    line.push_back("-");
    EXPECT_EQ(Completions(line), HelpOptions(command));
  }
  // Values: the choices of an option, the digits, and the commands.
  const std::set<std::string> formats = {"text", "svg"};
  EXPECT_EQ(Completions({"pictor", "render", "x.cpp", "--format", ""}),
            formats);
  const std::set<std::string> inks = {"alpha",  "dark",       "light",
                                      "colour", "dark-local", "light-local",
                                      "tone",   "dither"};
  EXPECT_EQ(Completions({"pictor", "make", "--ink", ""}), inks);
  EXPECT_EQ(Completions({"pictor", "render", "--digit", ""}).size(), 10u);
  const std::set<std::string> commands = {"check", "make", "render", "mask",
                                          "play",  "inks", "help"};
  EXPECT_EQ(Completions({"pictor", ""}), commands);
}

// A program file that differs from the built-in program in one token: the
// checker runs the built-in program as its model, so it cannot vouch for
// such a program's pictures, and check and make refuse it. Each of these
// gave pictures that check accepted and whose builds did not print
// themselves. A program that differs only in its leading comment is the
// same program.
TEST(ProgramFile, OneTokenOffTheModelIsRefused) {
  const std::string program = ReadFile(Shape("program"));
  struct Case {
    std::string find, replace, said;
  };
  const std::vector<Case> cases = {
      {"*q=41", "*q=40", "'40' where the built-in program has '41'"},
      {">32", ">33", "'33' where the built-in program has '32'"},
      {"d/57", "d/48", "'48' where the built-in program has '57'"},
      {"puts((char*)b)", "puts((char*)b+1)",
       "'+' where the built-in program has ')'"},
      {"q[-1]=34", "q[-1]=39", "'39' where the built-in program has '34'"},
      {"*q++=32", "*q++=46", "'46' where the built-in program has '32'"},
      {"*q++=10", "*q++=11", "'11' where the built-in program has '10'"},
      {"d/57", "d/58", "'58' where the built-in program has '57'"},
  };
  const std::string dir = MakeTempDir("cli_program");
  const std::string path = dir + "/program.txt";
  const std::string out = dir + "/out.cpp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replace);
    std::string text = program;
    const size_t at = text.find(c.find);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    WriteFile(path, text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "--program", path,
                                   SourcePath("portrait.cpp")},
          std::vector<std::string>{"make", "--program", path, Shape("first"),
                                   Shape("second"), "-o", out}}) {
      CommandResult r = Pictor(args);
      ExpectRefusal(r, {1, path, c.said});
      EXPECT_NE(r.err.find("[program-file]"), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(FileExists(out));
    }
  }
  // The leading comment is the program's to change.
  std::string renamed = program;
  renamed.replace(renamed.find("portrait.cpp"), 12, "mine.cpp");
  WriteFile(path, renamed);
  CommandResult made = Pictor(
      {"make", "--program", path, Shape("first"), Shape("second"), "-o", out});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(Pictor({"check", "--program", path, out}).status, 0);
  std::filesystem::remove_all(dir);
}

// Nothing is lost or put where it was not asked for: an empty value is
// refused, never taken for the next word; -o through /dev/stdout writes
// into what standard output is, and -o through a link replaces the file it
// points to and keeps the link; render, like make and mask, never writes
// over its inputs; a pair of one mask is made, with a warning.
TEST(Output, NothingIsLostThroughAnOptionOrALink) {
  const std::string dir = MakeTempDir("cli_lost");
  const std::string first = Shape("first");
  const std::string second = Shape("second");
  const std::string source = dir + "/source.cpp";
  WriteFile(source, Portrait());
  const std::string mask = dir + "/mask.txt";
  WriteFile(mask, ReadFile(first));
  const std::string real = dir + "/real.cpp";
  const std::string link = dir + "/link.cpp";
  WriteFile(real, "old\n");
  std::filesystem::create_symlink("real.cpp", link);
  const std::string captured = dir + "/captured.cpp";
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string stdout_to;  // a file for standard output, or empty
    int status;
    std::string err;  // a part of standard error
  };
  const std::vector<Case> cases = {
      {"an empty -o",
       {"make", first, second, "-o", "", "--width", "80"},
       "",
       2,
       "--output: the file name is empty"},
      {"an empty --output=",
       {"make", first, second, "--output=", "--fit"},
       "",
       2,
       "--output: the file name is empty"},
      {"an empty comment",
       {"make", first, second, "--comment", "", "-o", dir + "/x.cpp"},
       "",
       2,
       "--comment: the text is empty"},
      {"an empty free text",
       {"make", first, second, "--free-text="},
       "",
       2,
       "--free-text: the text is empty"},
      {"an empty width",
       {"mask", first, "--width", ""},
       "",
       2,
       "--width: the value is empty"},
      {"-o /dev/stdout into a file",
       {"make", first, second, "-o", "/dev/stdout"},
       captured,
       0,
       "first picture:"},
      {"-o through a link",
       {"make", first, second, "-o", link},
       "",
       0,
       "first picture:"},
      {"render onto its source",
       {"render", source, "--digit", "9", "-o", source},
       "",
       2,
       "the output would overwrite the source"},
      {"render onto its mask",
       {"render", source, "--mask", mask, "-o", mask},
       "",
       2,
       "the output would overwrite the mask"},
      {"a pair of one mask",
       {"make", first, first, "-o", dir + "/same.cpp"},
       "",
       0,
       "warning: the two pictures are the same"},
      {"its check",
       {"check", dir + "/same.cpp"},
       "",
       0,
       "warning: its partner is itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv = {"timeout", "-k", "5", "60",
                                     BinaryPath("pictor")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandResult r = testing::Run(argv, c.stdout_to);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Nothing was written under another name, nor over an input.
  EXPECT_FALSE(FileExists(dir + "/x.cpp"));
  EXPECT_FALSE(FileExists("--width=80"));
  EXPECT_FALSE(FileExists("--fit"));
  EXPECT_EQ(ReadFile(source), Portrait());
  EXPECT_EQ(ReadFile(mask), ReadFile(first));
  // What went through /dev/stdout and through the link arrived whole.
  EXPECT_EQ(Pictor({"check", captured}).status, 0) << ReadFile(captured);
  EXPECT_EQ(Pictor({"check", real}).status, 0) << ReadFile(real);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
  EXPECT_NE(ReadFile(real).find("link.cpp"), std::string::npos)
      << "the comment names the file as given";
  // Into a pipe, /dev/stdout is the pipe.
  CommandResult piped = Pictor({"make", first, second, "-o", "/dev/stdout"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_NE(piped.out.find("#define"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// What render's help says of the digits is what render does: 9 prints the
// second picture, every other digit the first.
TEST(RenderDigit, NineGivesTheSecondPictureAndTheRestTheFirst) {
  const std::string portrait = SourcePath("portrait.cpp");
  CommandResult help = Pictor({"render", "--help"});
  ASSERT_EQ(help.status, 0);
  // The help's lines are wrapped: the words, a space apart.
  const std::string words =
      std::regex_replace(help.out, std::regex(R"(\s+)"), " ");
  EXPECT_NE(words.find("9 prints the second picture, 0 to 8 the first"),
            std::string::npos)
      << help.out;
  const std::string second = Pictor({"render", portrait, "--digit", "9"}).out;
  EXPECT_NE(second, Portrait());
  for (char digit = '0'; digit <= '9'; ++digit) {
    SCOPED_TRACE(digit);
    CommandResult r = Pictor({"render", portrait, "--digit", {digit}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, digit == '9' ? second : Portrait());
  }
}

// The examples that the help shows are command lines that work, from a
// folder that holds the files they name; and no line of the help is
// wider than a terminal of 80 columns.
TEST(Help, ExamplesWorkAsShownAndLinesFitEightyColumns) {
  const std::string dir = MakeTempDir("cli_examples");
  std::filesystem::create_directory(dir + "/shapes");
  for (const std::string name : {"first", "second", "program"}) {
    WriteFile(dir + "/shapes/" + name + ".txt", ReadFile(Shape(name)));
  }
  for (const std::string name : {"sun", "moon"}) {
    WriteFile(dir + "/" + name + ".png",
              ReadFile(SourcePath("shapes/gallery/sun-moon/" + name + ".png")));
  }
  WriteFile(dir + "/portrait.cpp", Portrait());
  // The usage first: its make writes what the commands' examples use.
  size_t examples = 0;
  for (const std::string command :
       {"", "make", "check", "render", "mask", "play"}) {
    SCOPED_TRACE(command.empty() ? "pictor --help" : "pictor help " + command);
    CommandResult help =
        Pictor(command.empty() ? std::vector<std::string>{"--help"}
                               : std::vector<std::string>{"help", command});
    ASSERT_EQ(help.status, 0);
    for (const std::string& line : Lines(help.out)) {
      EXPECT_LE(line.size(), 80u) << line;
      const std::string prompt = "  $ pictor ";
      if (line.rfind(prompt, 0) != 0) continue;
      ++examples;
      const std::string words = line.substr(prompt.size());
      if (!command.empty()) {
        EXPECT_EQ(words.rfind(command + " ", 0), 0u) << line;
      }
      CommandResult ran = testing::Run(
          {"sh", "-c",
           "cd '" + dir + "' && exec '" + BinaryPath("pictor") + "' " + words});
      EXPECT_EQ(ran.status, 0) << line << "\n" << ran.err;
    }
  }
  EXPECT_GE(examples, 5u);
  EXPECT_EQ(Pictor({"check", dir + "/sun-moon.cpp"}).status, 0);
  std::filesystem::remove_all(dir);
}

// check of a good file says so on a line of its own, then prints the
// figures that the README shows; with several files, each file's line
// comes before its table.
TEST(CheckOk, SaysSoFirstThenTheFiguresTheReadmeShows) {
  const std::string portrait = SourcePath("portrait.cpp");
  const std::string ok =
      ": ok, prints itself and its partner, and keeps every rule\n";
  CommandResult one = Pictor({"check", portrait});
  ASSERT_EQ(one.status, 0) << one.err;
  ASSERT_EQ(one.out.rfind(portrait + ok, 0), 0u) << one.out;
  const std::string table = one.out.substr(portrait.size() + ok.size());
  EXPECT_EQ(table.rfind("| Item | Value |\n", 0), 0u) << table;
  const std::string readme = ReadFile(SourcePath("README.md"));
  EXPECT_NE(readme.find("`portrait.cpp" + ok.substr(0, ok.size() - 1) + "`"),
            std::string::npos)
      << "README.md does not quote check's first line";
  EXPECT_NE(readme.find("\n\n" + table + "\n"), std::string::npos)
      << "README.md does not show check's figures as they are";
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun-moon.cpp");
  CommandResult two = Pictor({"check", portrait, sun});
  ASSERT_EQ(two.status, 0) << two.err;
  const size_t second = two.out.find("\n" + sun + ok);
  ASSERT_NE(second, std::string::npos) << two.out;
  EXPECT_EQ(two.out.substr(0, second + 1), one.out);
}

// -q and --quiet: nothing on success, whatever is written; a failure still
// says why, with its notes.
TEST(Quiet, NothingOnSuccessAndEveryErrorStill) {
  const std::string dir = MakeTempDir("cli_quiet");
  const std::string first = Shape("first");
  const std::string second = Shape("second");
  const std::string portrait = SourcePath("portrait.cpp");
  const std::string bad = dir + "/bad.cpp";
  WriteFile(bad, Portrait().substr(0, Portrait().size() / 2));
  const std::string out = dir + "/out.cpp";
  struct Case {
    std::string what;
    std::vector<std::string> args;
    int status;
    std::string out;  ///< standard output, exactly
    std::string err;  ///< a part of standard error; empty: nothing
  };
  const std::vector<Case> cases = {
      {"check -q", {"check", "-q", portrait}, 0, "", ""},
      {"check --quiet of two",
       {"check", portrait, portrait, "--quiet"},
       0,
       "",
       ""},
      {"make -q -o", {"make", "-q", first, second, "-o", out}, 0, "", ""},
      {"make -q to standard output",
       {"make", "--quiet", first, second},
       0,
       Portrait(),
       ""},
      {"check -q of violations", {"check", "-q", bad}, 1, "", "error:"},
      {"make -q of a missing mask",
       {"make", "-q", dir + "/missing.txt", second},
       2,
       "",
       "cannot open mask"},
      {"make -q of a mask too small",
       {"make", "-q", Bad("small_20x5.txt"), second},
       1,
       "",
       "--width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandResult r = Pictor(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(Pictor({"check", "-q", out}).status, 0)
      << "make -q wrote no picture";
  // Only make and check take it.
  EXPECT_EQ(Pictor({"render", "-q", portrait}).status, 2);
  std::filesystem::remove_all(dir);
}

// The ```sh blocks of the README's section under `heading`, joined.
std::string ShBlocks(const std::string& heading) {
  const std::string readme = ReadFile(SourcePath("README.md"));
  const size_t section = readme.find("## " + heading + "\n");
  EXPECT_NE(section, std::string::npos) << "README.md has no " << heading;
  const size_t section_end = readme.find("\n## ", section + 1);
  std::string blocks;
  for (size_t begin = readme.find("```sh\n", section); begin < section_end;
       begin = readme.find("```sh\n", begin + 1)) {
    const size_t end = readme.find("```\n", begin + 6);
    EXPECT_NE(end, std::string::npos);
    blocks += readme.substr(begin + 6, end - begin - 6);
  }
  return blocks;
}

// A clone to follow the README in: a git repository of the repository's
// .gitignore, Makefile and shapes, committed, with the tool as build/pictor.
std::string ReadmeClone(const std::string& name) {
  const std::string dir = MakeTempDir(name);
  std::filesystem::create_directory(dir + "/build");
  std::filesystem::create_symlink(BinaryPath("pictor"), dir + "/build/pictor");
  std::filesystem::create_symlink(SourcePath("shapes"), dir + "/shapes");
  std::filesystem::create_symlink(SourcePath("Makefile"), dir + "/Makefile");
  std::filesystem::copy_file(SourcePath(".gitignore"), dir + "/.gitignore");
  const CommandResult made = testing::Run(
      {"sh", "-c",
       "cd '" + dir +
           "' && git init -q && git add -A && git -c user.name=pictor "
           "-c user.email=pictor@example.org commit -qm clone"});
  EXPECT_EQ(made.status, 0) << made.err;
  return dir;
}

// What following the README left in the clone that git does not ignore.
std::string Untracked(const std::string& clone) {
  return testing::Run({"git", "-C", clone, "status", "--porcelain"}).out;
}

// The README's "Make your own picture" runs as written in a clone, with
// the tool already built in place of `make pictor` (the fresh install test
// follows that), and leaves nothing there that git does not ignore.
TEST(Readme, MakeYourOwnPictureRunsAsWritten) {
  const bool clang =
      testing::Run({"sh", "-c", "command -v clang++"}).status == 0;
  std::string script;
  int kept = 0;
  for (const std::string& line : Lines(ShBlocks("Make your own picture"))) {
    if (line.rfind("make pictor", 0) == 0) continue;
    if (!clang && line.find("CXX=clang++") != std::string::npos) continue;
    script += line + "\n";
    ++kept;
  }
  EXPECT_GE(kept, 3) << script;
  const std::string clone = ReadmeClone("cli_readme_own");
  const CommandResult ran =
      testing::Run({"bash", "-e", "-c", "cd '" + clone + "'\n" + script});
  EXPECT_EQ(ran.status, 0) << script << ran.err;
  EXPECT_NE(ran.out.find(": ok, prints itself"), std::string::npos) << ran.out;
  EXPECT_EQ(Untracked(clone), "");
  std::filesystem::remove_all(clone);
}

// The ink is chosen at one size whatever the width, so the width that a
// make takes draws the ink that 80 columns saw: the gallery's line art,
// which 80 columns do not hold, is drawn at the width its note names, and
// --width with that width makes the same picture with the same ink; asked
// for 80 columns, it is refused, and the width that refusal names is
// that one.
TEST(Advice, TheWidthAMakeTakesIsTheOneNamed) {
  const std::string dir = SourcePath("shapes/gallery/chicken-frog/");
  // The output's name is the comment's: each make writes pair.cpp.
  const std::string tmp = MakeTempDir("advice");
  for (const char* folder : {"/drawn", "/asked", "/refused"}) {
    std::filesystem::create_directory(tmp + folder);
  }
  const CommandResult drawn =
      Pictor({"make", dir + "chicken.png", dir + "frog.png", "-o",
              tmp + "/drawn/pair.cpp"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  std::smatch width;
  static const std::regex kDrawn(
      "note: drawn at ([0-9]+) columns: 80 did not hold the program");
  ASSERT_TRUE(std::regex_search(drawn.err, width, kDrawn)) << drawn.err;
  EXPECT_GT(std::stoi(width[1].str()), 80);
  EXPECT_LE(std::stoi(width[1].str()), 120);
  const CommandResult asked =
      Pictor({"make", "--width", width[1].str(), dir + "chicken.png",
              dir + "frog.png", "-o", tmp + "/asked/pair.cpp"});
  EXPECT_EQ(asked.status, 0) << asked.err;
  EXPECT_EQ(ReadFile(tmp + "/asked/pair.cpp"),
            ReadFile(tmp + "/drawn/pair.cpp"));
  const CommandResult refused =
      Pictor({"make", "--width", "80", dir + "chicken.png", dir + "frog.png",
              "-o", tmp + "/refused/pair.cpp"});
  ASSERT_EQ(refused.status, 1) << refused.err;
  EXPECT_NE(refused.err.find("--width " + width[1].str() + " works"),
            std::string::npos)
      << refused.err;
  auto inks = [](const std::string& err) {
    std::string kept;
    for (const std::string& line : Lines(err)) {
      if (line.find("ink = ") != std::string::npos) kept += line + "\n";
    }
    return kept;
  };
  EXPECT_NE(inks(drawn.err), "");
  EXPECT_EQ(inks(asked.err), inks(drawn.err));
  EXPECT_EQ(inks(refused.err), inks(drawn.err));
}

// An ink for each image: a colour image and a grey one, which has no
// colour to ink, are made with colour ink for the one and dark for the
// other, though colour for both is refused; a refusal's advice spells the
// list where the inks differ and one ink where they agree, and the width
// it advises makes the pair. A list longer than the images is a usage
// error, for mask's one image too.
TEST(Advice, AnInkForEachImageIsSpelledAsAList) {
  const std::string colour = testing::ImageFixture("shape_lossy.webp");
  const std::string grey = testing::ImageFixture("shape_raw.pgm");
  const std::string out = MakeTempDir("ink_list") + "/pair.cpp";
  const CommandResult both =
      Pictor({"make", colour, grey, "--ink", "colour", "-o", out});
  EXPECT_EQ(both.status, 1) << both.err;
  EXPECT_NE(both.err.find(grey + ": error: image has no two colours"),
            std::string::npos)
      << both.err;
  struct Case {
    const char* inks;
    const char* advised;
  };
  const Case cases[] = {{"colour,dark", "--ink colour,dark --width "},
                        {"color,dark", "--ink colour,dark --width "},
                        {"auto,light", "--ink auto,light --width "},
                        {"dark,dark", "--ink dark --width "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inks);
    // At the width asked for, which holds none of them.
    const CommandResult refused = Pictor(
        {"make", colour, grey, "--ink", c.inks, "--width", "80", "-o", out});
    ASSERT_EQ(refused.status, 1) << refused.err;
    std::smatch works;
    const std::regex advice(std::string(c.advised) + "([0-9]+) works");
    ASSERT_TRUE(std::regex_search(refused.err, works, advice)) << refused.err;
    const CommandResult made = Pictor({"make", colour, grey, "--ink", c.inks,
                                       "--width", works[1].str(), "-o", out});
    EXPECT_EQ(made.status, 0) << made.err;
  }
  struct Usage {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Usage> usages = {
      {{"make", colour, grey, "--ink", "dark,light,alpha"},
       "pictor: error: --ink: dark,light,alpha gives 3 inks for 2 images; "
       "give one ink an image, the last standing for the rest"},
      {{"mask", "--ink", "dark,light", grey},
       "pictor: error: --ink: dark,light gives 2 inks for one image"},
      {{"mask", "--ink", "dark,dark", grey},
       "pictor: error: --ink: dark,dark gives 2 inks for one image"},
      {{"make", colour, grey, "--ink", "dark,lihgt"},
       "pictor: error: --ink: lihgt is not alpha, dark, light, colour, "
       "dark-local, light-local, tone or dither; did you mean --ink "
       "dark,light?"},
  };
  for (const Usage& usage : usages) {
    SCOPED_TRACE(usage.says);
    const CommandResult r = Pictor(usage.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.rfind(usage.says, 0), 0u) << r.err;
  }
}

// An animation of three frames by step, from the committed masks: check
// names its frames, render draws any of them and all of them as one
// animated SVG, and play shows them in turn: once to a pipe, and on a
// terminal on a screen of its own, given back on Ctrl-C.
// A terminal that the frames of the tests fit, whatever the size of the
// one the tests run in.
const std::vector<std::string> kLargeTerminal = {"COLUMNS=200", "LINES=100"};

TEST(Animation, CheckRenderAndPlayShowItsFrames) {
  const std::string dir = MakeTempDir("animation");
  const std::string f = dir + "/turns.cpp";
  const CommandResult made = Pictor({"make", "--by", "step", Shape("first"),
                                     Shape("second"), Shape("first"), "-o", f});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("frame 3: "), std::string::npos) << made.err;
  const CommandResult checked = Pictor({"check", f});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("ok, prints the next of its 3 frames"),
            std::string::npos)
      << checked.out;

  std::vector<std::string> frames;
  for (int k = 1; k <= 3; ++k) {
    const CommandResult frame =
        Pictor({"render", f, "--frame", std::to_string(k)});
    ASSERT_EQ(frame.status, 0) << frame.err;
    frames.push_back(frame.out);
  }
  EXPECT_EQ(frames[0], ReadFile(f));
  EXPECT_EQ(Pictor({"render", f}).out, frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  const CommandResult past = Pictor({"render", f, "--frame", "4"});
  EXPECT_EQ(past.status, 2);
  EXPECT_NE(past.err.find("--frame: 4 is past the last of its 3 frames"),
            std::string::npos)
      << past.err;

  const std::string svg = Pictor({"render", f, "--format", "svg"}).out;
  size_t animations = 0;
  for (size_t at = svg.find("<animate"); at != std::string::npos;
       at = svg.find("<animate", at + 1)) {
    ++animations;
  }
  EXPECT_EQ(animations, 3u);
  EXPECT_EQ(Pictor({"render", SourcePath("portrait.cpp"), "--format", "svg"})
                .out.find("<animate"),
            std::string::npos);

  EXPECT_EQ(Pictor({"play", f}).out,
            frames[0] + "\n" + frames[1] + "\n" + frames[2]);
  if (!testing::Run({"sh", "-c", "command -v script"}).out.empty()) {
    // A terminal of its own, and Ctrl-C after a few frames.
    const CommandResult played =
        testing::Run({"script", "-qec",
                      "timeout -s INT 1 '" + BinaryPath("pictor") +
                          "' play --fps 20 '" + f + "'",
                      "/dev/null"},
                     "", kLargeTerminal);
    EXPECT_EQ(played.out.rfind("\x1b[?1049h\x1b[?25l", 0), 0u)
        << testing::Visible(played.out.substr(0, 40));
    const std::string given_back = "\x1b[?25h\x1b[?1049l";
    ASSERT_GE(played.out.size(), given_back.size());
    EXPECT_EQ(played.out.substr(played.out.size() - given_back.size()),
              given_back);
  }
}

// play on a terminal of its own gives the terminal back, its own screen and
// the cursor shown, whichever of the signals that stop it ends it: Ctrl-C,
// a kill, a hang-up or Ctrl-\.
TEST(Animation, PlayGivesTheTerminalBackOnEachSignal) {
  if (testing::Run({"sh", "-c", "command -v script"}).out.empty()) {
    GTEST_SKIP() << "no script(1) on this machine";
  }
  const std::string given_back = "\x1b[?25h\x1b[?1049l";
  for (const std::string signal : {"INT", "TERM", "HUP", "QUIT"}) {
    SCOPED_TRACE(signal);
    const CommandResult played = testing::Run(
        {"script", "-qec",
         "timeout -s " + signal + " 1 '" + BinaryPath("pictor") +
             "' play --fps 20 '" + SourcePath("portrait.cpp") + "'",
         "/dev/null"},
        "", kLargeTerminal);
    EXPECT_EQ(played.out.rfind("\x1b[?1049h\x1b[?25l", 0), 0u)
        << testing::Visible(played.out.substr(0, 40));
    ASSERT_GE(played.out.size(), given_back.size());
    EXPECT_EQ(played.out.substr(played.out.size() - given_back.size()),
              given_back)
        << testing::Visible(
               played.out.substr(played.out.size() - given_back.size()));
  }
}

// make warns of an animation that shows one picture in several frames,
// naming them, as it warns of a pair of one picture; frames each of their
// own draw no warning.
// Frames larger than the terminal (COLUMNS and LINES, as curses reads
// them) are refused before playing, with their size against the
// terminal's and a width that would fit; --anyway plays them all the same.
TEST(Animation, PlayRefusesFramesLargerThanTheTerminal) {
  if (testing::Run({"sh", "-c", "command -v script"}).out.empty()) {
    GTEST_SKIP() << "no script(1) on this machine";
  }
  struct Case {
    std::string what;
    std::vector<std::string> env;
    std::string anyway;
    std::string refusal;  ///< words of it; empty: played
  };
  // The portrait's frames are 80 columns by 45 lines; the cursor takes a
  // row after them.
  const std::vector<Case> cases = {
      {"80 by 24",
       {"COLUMNS=80", "LINES=24"},
       "",
       "the frames are 80 columns by 45 lines, and the terminal 80 by 24, too "
       "small to show them whole: make them again with a smaller --width "
       "(--width 40 makes them about 40 by 22"},
      {"too narrow",
       {"COLUMNS=60", "LINES=100"},
       "",
       "the terminal 60 by 100, too small to show them whole: make them "
       "again with a smaller --width (--width 60 makes them about 60 by 33"},
      {"a row short", {"COLUMNS=80", "LINES=45"}, "", "--width 78 makes"},
      {"just large enough", {"COLUMNS=80", "LINES=46"}, "", ""},
      {"too small, anyway", {"COLUMNS=80", "LINES=24"}, " --anyway", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandResult r = testing::Run(
        {"script", "-qec",
         "timeout -s INT 1 '" + BinaryPath("pictor") + "' play" + c.anyway +
             " --color never '" + SourcePath("portrait.cpp") + "'",
         "/dev/null"},
        "", c.env);
    const bool played = r.out.rfind("\x1b[?1049h", 0) == 0;
    if (c.refusal.empty()) {
      EXPECT_TRUE(played) << testing::Visible(r.out.substr(0, 200));
      continue;
    }
    EXPECT_FALSE(played);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.rfind(SourcePath("portrait.cpp") + ": error: ", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("or play them --anyway [play]"), std::string::npos)
        << r.out;
  }
}

TEST(Animation, OnePictureInSeveralFramesIsWarnedOf) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::vector<std::string> warnings;  ///< each after "NAMES: warning: "
  };
  const std::string first = Shape("first");
  const std::string second = Shape("second");
  const std::string third = SourcePath("tests/data/masks/diamond.txt");
  const std::string same = ": the animation shows one picture in each of them";
  const std::vector<Case> cases = {
      {"one mask three times",
       {first, first, first},
       {first + ", " + first + ", " + first +
        ": warning: the pictures of frames 1, 2 and 3 are the same" + same}},
      {"by step, the first again",
       {"--by", "step", first, second, first},
       {first + ", " + first +
        ": warning: the pictures of frames 1 and 3 are the same" + same}},
      {"two pictures twice each",
       {first, second, second, first},
       {first + ", " + first +
            ": warning: the pictures of frames 1 and 4 are the same" + same,
        second + ", " + second +
            ": warning: the pictures of frames 2 and 3 are the same" + same}},
      {"each its own", {"--fit", first, second, third}, {}},
  };
  const std::string dir = MakeTempDir("cli_same_frames");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"make"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", dir + "/out.cpp"});
    const CommandResult made = Pictor(args);
    ASSERT_EQ(made.status, 0) << made.err;
    std::vector<std::string> warnings;
    for (const std::string& line : Lines(made.err)) {
      if (line.find("are the same") != std::string::npos) {
        warnings.push_back(line);
      }
    }
    EXPECT_EQ(warnings, c.warnings) << made.err;
  }
}

// An animation of three frames whose digits the user chose: check accepts
// it and says which digits show each frame, and render prints at each
// digit the frame of that digit's group.
TEST(Animation, DigitsChooseTheFramesAsGrouped) {
  const std::string dir = MakeTempDir("animation_digits");
  const std::string f = dir + "/phases.cpp";
  const std::string block = dir + "/block.txt";
  std::string rows;
  for (int r = 0; r < 36; ++r) rows += std::string(76, '#') + "\n";
  WriteFile(block, rows);
  const CommandResult made =
      Pictor({"make", Shape("first"), Shape("second"), block, "--digits",
              "7-9/0,5/1-4,6", "-o", f});
  ASSERT_EQ(made.status, 0) << made.err;
  const CommandResult checked = Pictor({"check", f});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("ok, prints at each build digit the frame it "
                             "chooses, of 3 (digits 7-9/0,5/1-4,6)"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("chosen by the build digit as 7-9/0,5/1-4,6"),
            std::string::npos)
      << checked.out;
  const std::string groups = "1222212000";  // the frame of each digit
  std::vector<std::string> frames;
  for (int k = 1; k <= 3; ++k) {
    frames.push_back(Pictor({"render", f, "--frame", std::to_string(k)}).out);
  }
  EXPECT_EQ(frames[0], ReadFile(f));
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  EXPECT_NE(frames[0], frames[2]);
  for (char digit = '0'; digit <= '9'; ++digit) {
    EXPECT_EQ(Pictor({"render", f, "--digit", std::string(1, digit)}).out,
              frames[static_cast<size_t>(groups[digit - '0'] - '0')])
        << "digit " << digit;
  }
}

// The README's animations run as written in a clone: made, rebuilt three
// times round its own cycle, checked, played to a pipe, a frame drawn; and
// made of the digits' groups and checked; nothing is left there that git
// does not ignore.
TEST(Readme, AnimationRunsAsWritten) {
  const std::string script = ShBlocks("Animations");
  const std::string clone = ReadmeClone("cli_readme_animation");
  const CommandResult ran =
      testing::Run({"bash", "-e", "-c", "cd '" + clone + "'\n" + script});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("ok, prints the next of its 8 frames"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("of 2 (digits 0-4/5-9)"), std::string::npos)
      << ran.out;
  EXPECT_NE(ReadFile(clone + "/build/three.svg").find("<svg"),
            std::string::npos);
  EXPECT_EQ(Untracked(clone), "");
  std::filesystem::remove_all(clone);
}

}  // namespace
}  // namespace pictor

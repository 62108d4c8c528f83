// Helpers shared by the tests.
#include "test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts child processes and collects their exit and output, builds programs with a chosen clock,
// and makes images and readable text for checks. Run is the centre: Compilers looks for compilers
// through it and BuildProgram starts one with it. By default its child writes to files in a
// MakeTempDir folder, which ReadFile loads once the child has ended. That folder's name depends
// only on the given name and the process id, so two uses of one name in a process must not
// overlap.
extern char** environ;

namespace pictor::testing {

Image Painted(int side,
              const std::function<std::pair<int, int>(int, int)>& paint) {
  Image image;
  image.width = image.height = side;
  image.channels = 4;
  image.pixels.resize(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto [grey, alpha] = paint(x, y);
      std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * side + x) * 4];
      // The cast keeps the low eight bits, so paint must return values in 0..255; 256 would turn
      // into 0.
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(grey);
      p[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return image;
}

std::string GifOfDots(unsigned width, unsigned height, int frames) {
  std::string gif = "GIF89a";
  // GIF stores words low byte first: 300 is written as 0x2c, 0x01.
  auto add_word = [&gif](unsigned v) {
    gif += static_cast<char>(v & 0xff);
    gif += static_cast<char>((v >> 8) & 0xff);
  };
  add_word(width);
  add_word(height);
  // A table of two colours, black and white.
  gif += std::string("\x80\0\0\0\0\0\xff\xff\xff", 9);
  // The pixel's code bytes 0x44 0x01 are read from the lowest bit in groups of three: 4 (clear), 0
  // (the black entry), 5 (end).
  for (int k = 0; k < frames; ++k) {
    gif += ',';
    // Left, top, width and height of the frame. The dot wraps along the top row: at width 3,
    // frames 0 to 3 stand at 0, 1, 2, 0. The width must not be zero.
    for (unsigned v : {static_cast<unsigned>(k) % width, 0u, 1u, 1u}) {
      add_word(v);
    }
    // No local table; LZW of code size 2: clear, colour 0, end.
    gif += std::string("\0\x02\x02\x44\x01\0", 6);
  }
  return gif + ";";
}

std::string SourcePath(const std::string& relative) {
  return std::string(PICTOR_SOURCE_DIR) + "/" + relative;
}

std::string ImageFixture(const std::string& name) {
  return SourcePath("tests/data/images/" + name);
}

std::string BinaryPath(const std::string& relative) {
  return std::string(PICTOR_BINARY_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  // An empty file inserts nothing and sets only the stream's fail bit, so the result is an empty
  // string, not an error.
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

std::string MakeTempDir(const std::string& name) {
  std::string dir = BinaryPath("tmp/" + name + "." + std::to_string(getpid()));
  // A second call with the same name deletes what the first one left.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

CommandResult Run(const std::vector<std::string>& argv,
                  const std::string& output_path,
                  const std::vector<std::string>& env,
                  const std::string& input_path) {
  std::string dir = MakeTempDir("run");
  std::string out_file = output_path.empty() ? dir + "/out" : output_path;
  std::string err_file = dir + "/err";
  pid_t pid = fork();
  if (pid == 0) {
    int in =
        open(input_path.empty() ? "/dev/null" : input_path.c_str(), O_RDONLY);
    dup2(in, 0);
    // Standard error first: opened after a close(1), it would take
    // descriptor 1 and become standard output again.
    int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    if (out_file == "-") {
      close(1);
    } else {
      int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
    }
    // putenv keeps the pointer it is given, hence the copy. This runs in the child, so the
    // parent's environment stays as it was.
    for (const std::string& entry : env) putenv(strdup(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, which would otherwise run or flush twice.
    _exit(127);
  }
  CommandResult result;
  int status = 0;
  // Waiting before reading cannot deadlock on a full pipe, since the output goes to files.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  if (output_path.empty()) result.out = ReadFile(out_file);
  result.err = ReadFile(err_file);
  std::filesystem::remove_all(dir);
  return result;
}

std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A plain char may be signed: byte 0xff would be -1 and print as ffffffff instead of ff.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == ' ') {
      out += "_";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\0') {
      out += "\\0";
    } else if (u < 32 || u > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<Compiler> Compilers() {
  std::vector<Compiler> found;
  for (const char* name : {"g++", "clang++"}) {
    CommandResult r = Run({"sh", "-c", std::string("command -v ") + name});
    if (r.status == 0) {
      std::string path = r.out.substr(0, r.out.find('\n'));
      found.push_back({name[0] == 'g' ? "gcc" : "clang", path});
    }
  }
  return found;
}

CommandResult BuildProgram(const Compiler& compiler, const std::string& source,
                           const std::string& binary, char digit,
                           const std::vector<std::string>& flags) {
  std::vector<std::string> argv = {compiler.path};
  std::vector<std::string> env;
  if (digit == '?') {
    // Without this flag, redefining __TIME__ draws a warning, which -Werror among the flags would
    // make fatal.
    argv.push_back("-Wno-builtin-macro-redefined");
    argv.push_back("-D__TIME__=\"??:??:??\"");
  } else if (compiler.name == "gcc") {
    // 1700000000 is 22:13:20 UTC, so the seconds end in the added digit.
    env.push_back("SOURCE_DATE_EPOCH=" +
                  std::to_string(1700000000 + (digit - '0')));
  } else {
    argv.push_back("-Wno-builtin-macro-redefined");
    argv.push_back(std::string("-D__TIME__=\"12:00:0") + digit + "\"");
  }
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.insert(argv.end(), {"-o", binary, source});
  return Run(argv, "", env);
}

::testing::AssertionResult Says(const Diagnostic& d, MessageId id,
                                const std::vector<Filled>& slots) {
  std::string wrong;
  if (d.id != id) wrong = "it is " + std::string(MessageName(d.id));
  for (const Filled& want : slots) {
    const std::optional<std::string> got = d.Slot(want.slot);
    // An unfilled slot compares unequal to any wanted value, so it is reported as well.
    if (got == want.value) continue;
    wrong += (wrong.empty() ? "" : ", ") + want.slot + " is " +
             (got ? "'" + *got + "'" : "not filled") + ", not '" + want.value +
             "'";
  }
  if (wrong.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << MessageName(id) << ", but " << wrong << ": "
         << d.ToString();
}

}  // namespace pictor::testing

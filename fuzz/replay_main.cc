// A main for fuzz targets without libFuzzer: runs the target once on each
// stored input, so that the ordinary test run replays the whole corpus.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The input being run, for the crash handler to name.
const char* current_input = nullptr;

void OnCrash(int signal_number) {
  constexpr char kPrefix[] = "replay: crashed on ";
  if (current_input != nullptr) {
    // Only async-signal-safe calls here; a failed write cannot be helped.
    [[maybe_unused]] ssize_t n = write(2, kPrefix, sizeof kPrefix - 1);
    n = write(2, current_input, std::strlen(current_input));
    n = write(2, "\n", 1);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void CatchCrashes() {
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) {
    std::signal(s, OnCrash);
  }
}

// The regular files named by `arg`: itself, or those anywhere under it, in
// name order so that runs repeat. Empty, with a message, when there are none.
std::vector<fs::path> InputsOf(const fs::path& arg) {
  std::error_code error;
  if (fs::is_regular_file(arg, error)) return {arg};
  if (!fs::is_directory(arg, error)) {
    std::fprintf(stderr, "replay: %s: no such file or directory\n",
                 arg.c_str());
    return {};
  }
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(arg, error)) {
    if (entry.is_regular_file(error)) inputs.push_back(entry.path());
  }
  if (error) {
    std::fprintf(stderr, "replay: %s: %s\n", arg.c_str(),
                 error.message().c_str());
    return {};
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: %s: no inputs in the directory\n",
                 arg.c_str());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Runs the target on the whole of `path`; false when it cannot be read.
bool Replay(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "replay: %s: cannot read\n", path.c_str());
    return false;
  }
  // An exactly sized buffer of its own, as libFuzzer passes, so that a read
  // past the end is past the allocation too.
  auto data = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data.get());
  current_input = path.c_str();
  LLVMFuzzerTestOneInput(data.get(), bytes.size());
  current_input = nullptr;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s INPUT_OR_DIRECTORY...\n", argv[0]);
    return 2;
  }
  CatchCrashes();
  int status = 0;
  size_t runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<fs::path> inputs = InputsOf(argv[i]);
    if (inputs.empty()) status = 1;
    for (const fs::path& input : inputs) {
      if (Replay(input)) {
        ++runs;
      } else {
        status = 1;
      }
    }
  }
  std::printf("replay: %zu inputs run\n", runs);
  return status;
}

// Times whole processes: runs one or two commands many times, interleaved,
// with their output thrown away, and prints the medians and the ratio.
//
// usage: process_timer RUNS COMMAND [ARGS...] [--vs COMMAND [ARGS...]]
//
// Each run is spawned directly (no shell), standard input and output on
// /dev/null, and timed from the spawn to the end of its wait. With two
// commands the runs alternate A B, B A, ... so that drift hits both alike,
// and the ratio A / B is taken pair by pair. A few untimed runs come first.
// Output lines, times in microseconds:
//   a MEDIAN Q1 Q3 MIN
//   b MEDIAN Q1 Q3 MIN
//   ratio MEDIAN Q1 Q3
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace pictor {
namespace {

constexpr int kWarmupRuns = 5;

// Microseconds that one run of `argv` took; exits on a failed run.
double TimeOnce(const std::vector<char*>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  int status = 0;
  if (failed == 0) waitpid(pid, &status, 0);
  auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0 || !WIFEXITED(status)) {
    std::fprintf(stderr, "process_timer: %s did not run to its end\n", argv[0]);
    std::exit(2);
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

// The value at fraction `f` of the sorted `values`, interpolated.
double Quantile(std::vector<double> values, double f) {
  std::sort(values.begin(), values.end());
  double at = f * static_cast<double>(values.size() - 1);
  size_t low = static_cast<size_t>(at);
  size_t high = std::min(low + 1, values.size() - 1);
  double part = at - static_cast<double>(low);
  return values[low] * (1 - part) + values[high] * part;
}

void Print(const char* name, const std::vector<double>& values) {
  std::printf("%s %.3f %.3f %.3f %.3f\n", name, Quantile(values, 0.5),
              Quantile(values, 0.25), Quantile(values, 0.75),
              *std::min_element(values.begin(), values.end()));
}

}  // namespace
}  // namespace pictor

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: process_timer RUNS COMMAND [ARGS...] [--vs COMMAND "
                 "[ARGS...]]\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  if (runs < 1) {
    std::fprintf(stderr, "process_timer: RUNS must be positive\n");
    return 2;
  }
  std::vector<char*> commands[2];
  int which = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--vs") == 0 && which == 0) {
      which = 1;
      continue;
    }
    commands[which].push_back(argv[i]);
  }
  const int count = commands[1].empty() ? 1 : 2;
  for (int k = 0; k < count; ++k) {
    if (commands[k].empty()) {
      std::fprintf(stderr, "process_timer: empty command\n");
      return 2;
    }
    commands[k].push_back(nullptr);
    for (int i = 0; i < pictor::kWarmupRuns; ++i) {
      pictor::TimeOnce(commands[k]);
    }
  }
  std::vector<double> times[2];
  std::vector<double> ratios;
  for (int run = 0; run < runs; ++run) {
    double took[2] = {0, 0};
    for (int n = 0; n < count; ++n) {
      int k = run % 2 == 0 ? n : count - 1 - n;
      took[k] = pictor::TimeOnce(commands[k]);
    }
    for (int k = 0; k < count; ++k) times[k].push_back(took[k]);
    if (count == 2) ratios.push_back(took[0] / took[1]);
  }
  pictor::Print("a", times[0]);
  if (count == 2) {
    pictor::Print("b", times[1]);
    std::printf("ratio %.4f %.4f %.4f\n", pictor::Quantile(ratios, 0.5),
                pictor::Quantile(ratios, 0.25), pictor::Quantile(ratios, 0.75));
  }
  return 0;
}

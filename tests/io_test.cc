// The I/O layer: inputs read once and bounded, outputs written whole or not
// at all, even when a signal ends the process mid-write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/files.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::MakeTempDir;

std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReadInput, RefusesInputsOverTheLimitWithoutReadingOn) {
  const std::string dir = MakeTempDir("io_limit");
  const std::string at_limit = dir + "/at_limit.cpp";
  const std::string over = dir + "/over.cpp";
  // Sparse files: the sizes cost no disk.
  for (auto [path, size] : {std::pair{at_limit, kMaxInputBytes},
                            std::pair{over, kMaxInputBytes + 1}}) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    close(fd);
  }
  Result<std::string> read = ReadInput(at_limit);
  ASSERT_TRUE(read) << read.error().ToString();
  EXPECT_EQ(read->size(), kMaxInputBytes);
  for (const std::string& path : {over, std::string("/dev/zero")}) {
    Result<std::string> refused = ReadInput(path, "mask");
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().rule, Rule::kIo);
    EXPECT_EQ(refused.error().location.file, path);
    EXPECT_TRUE(testing::Says(refused.error(), MessageId::kInputTooLarge,
                              {{"mib", "64"}}));
  }
  std::filesystem::remove_all(dir);
}

// An endless input under a memory limit far below what reading it whole
// would take: one line and status 2, no crash.
TEST(ReadInput, EndlessInputUnderAMemoryLimitIsOneLineAndStatusTwo) {
  const std::string pictor = testing::BinaryPath("pictor");
  for (const char* command : {"check", "render"}) {
    SCOPED_TRACE(command);
    testing::CommandResult r = testing::Run(
        {"bash", "-c",
         "ulimit -v 600000; exec '" + pictor + "' " + command + " /dev/zero"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err,
              "/dev/zero: error: is larger than 64 MiB, the most pictor reads; "
              "a picture is a few KB [io]\n");
  }
}

// A child writes a large file; as soon as its temporary file shows, the
// signal arrives. The child must die of that signal and leave nothing.
TEST(WriteFileAtomically, SignalDuringTheWriteLeavesNoTemporaryFile) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    const std::string dir = MakeTempDir("io_signal");
    const std::string path = dir + "/out.cpp";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string contents(size_t{256} << 20, 'x');
      WriteFileAtomically(path, contents);
      _exit(0);
    }
    bool seen = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen && std::chrono::steady_clock::now() < deadline) {
      for (const std::string& name : NamesIn(dir)) {
        seen = seen || name.rfind(".out.cpp.pictor-", 0) == 0;
      }
      if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(seen) << "the temporary file never showed";
    kill(child, signal_number);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{});
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace pictor

// File access with errors that name the file.
#include "io/files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace pictor {
namespace {

std::string Reason() { return std::strerror(errno); }

// The file that `path` names once every link on the way is followed: `path`
// itself when it is no link, the end of the chain for a link to a file yet
// to be made, nothing when the chain names nothing that can be replaced
// (`exists` says whether the file opens: a link of /proc/self/fd to a file
// that is gone opens, but its chain ends in a name that is not there).
std::optional<std::string> LinkTarget(const std::string& path, bool exists) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT || exists) return std::nullopt;
      return at;
    }
    if (!S_ISLNK(info.st_mode)) return at;
    char buffer[PATH_MAX];
    const ssize_t size = readlink(at.c_str(), buffer, sizeof buffer - 1);
    if (size < 0) return std::nullopt;
    std::string next(buffer, static_cast<size_t>(size));
    const size_t slash = at.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) {
      next = at.substr(0, slash + 1) + next;
    }
    at = next;
  }
  return std::nullopt;
}

std::optional<Diagnostic> ReplaceFile(const std::string& target,
                                      const std::string& path,
                                      const std::string& contents);

// Writes `contents` into the existing device or pipe `path` as it stands.
std::optional<Diagnostic> WriteInPlace(const std::string& path,
                                       const std::string& contents) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return Raise<MessageId::kCannotOpen>({path}, Arg<"reason">(Reason()));
  for (size_t done = 0; done < contents.size();) {
    ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      std::string reason = Reason();
      close(fd);
      return Raise<MessageId::kCannotWrite>({path}, Arg<"reason">(reason));
    }
    done += static_cast<size_t>(wrote);
  }
  if (close(fd) != 0) {
    return Raise<MessageId::kCannotWrite>({path}, Arg<"reason">(Reason()));
  }
  return std::nullopt;
}

// The temporary file that WriteFileAtomically is writing, removed when
// SIGINT, SIGTERM or SIGHUP ends the process before the rename. Only
// async-signal-safe calls may touch it in the handler: a fixed buffer, a
// flag, unlink and raise.
char temp_path[PATH_MAX];
volatile sig_atomic_t temp_pending = 0;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTempAndDie(int signal_number) {
  if (temp_pending) unlink(temp_path);
  temp_pending = 0;
  // Die of the same signal, so that the caller sees what happened.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal_number, &plain, nullptr);
  raise(signal_number);
}

// Installs RemoveTempAndDie for the guard's lifetime, and holds the
// signals back while the temporary file is created or renamed, so that
// the file and the flag change together.
class TempFileGuard {
 public:
  TempFileGuard() {
    sigemptyset(&signals_);
    for (int s : kCleanupSignals) sigaddset(&signals_, s);
    struct sigaction action {};
    action.sa_handler = RemoveTempAndDie;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      sigaction(kCleanupSignals[i], &action, &old_[i]);
    }
  }
  ~TempFileGuard() {
    temp_pending = 0;
    for (size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      sigaction(kCleanupSignals[i], &old_[i], nullptr);
    }
  }
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

  // mkstemp of `pattern`, registered for removal; -1 on failure.
  int Create(const std::string& pattern) {
    if (pattern.size() >= sizeof temp_path) {
      errno = ENAMETOOLONG;
      return -1;
    }
    Hold hold(signals_);
    pattern.copy(temp_path, pattern.size());
    temp_path[pattern.size()] = '\0';
    int fd = mkstemp(temp_path);
    temp_pending = fd >= 0;
    return fd;
  }
  const char* path() const { return temp_path; }

  // Renames the file to `path`, after which it is no longer removed.
  bool RenameTo(const std::string& path) {
    Hold hold(signals_);
    bool ok = rename(temp_path, path.c_str()) == 0;
    temp_pending = !ok;
    return ok;
  }
  void Remove() {
    Hold hold(signals_);
    unlink(temp_path);
    temp_pending = 0;
  }

 private:
  struct Hold {
    explicit Hold(const sigset_t& signals) {
      sigprocmask(SIG_BLOCK, &signals, &old);
    }
    ~Hold() { sigprocmask(SIG_SETMASK, &old, nullptr); }
    sigset_t old;
  };

  sigset_t signals_;
  struct sigaction old_[std::size(kCleanupSignals)];
};

}  // namespace

Result<std::string> ReadInput(const std::string& path, std::string_view noun) {
  const bool standard_input = path == "-";
  int fd = standard_input ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return noun.empty()
               ? Raise<MessageId::kCannotOpen>({path}, Arg<"reason">(Reason()))
               : Raise<MessageId::kCannotOpenThe>({path}, Arg<"noun">(noun),
                                                  Arg<"reason">(Reason()));
  }
  auto fail = [&](Diagnostic d) {
    if (!standard_input) close(fd);
    return d;
  };
  auto cannot_read = [&] {
    return fail(
        noun.empty()
            ? Raise<MessageId::kCannotRead>({path}, Arg<"reason">(Reason()))
            : Raise<MessageId::kCannotReadThe>({path}, Arg<"noun">(noun),
                                               Arg<"reason">(Reason())));
  };
  struct stat info;
  if (fstat(fd, &info) != 0) return cannot_read();
  if (S_ISDIR(info.st_mode)) {
    return fail(Raise<MessageId::kIsDirectory>(
        {path}, Arg<"what">(noun.empty() ? std::string("a file")
                                         : (noun[0] == 'i' ? "an " : "a ") +
                                               std::string(noun))));
  }
  std::string contents;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    contents.reserve(
        std::min(static_cast<size_t>(info.st_size), kMaxInputBytes + 1));
  }
  char buffer[1 << 16];
  for (;;) {
    // One byte past the limit tells a file at the limit from a longer one.
    size_t room = kMaxInputBytes + 1 - contents.size();
    ssize_t got = read(fd, buffer, std::min(sizeof buffer, room));
    if (got < 0) {
      if (errno == EINTR) continue;
      return cannot_read();
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
    if (std::optional<Diagnostic> large =
            CheckInputSize(contents.size(), path)) {
      return fail(std::move(*large));
    }
  }
  if (!standard_input) close(fd);
  return contents;
}

std::optional<Diagnostic> WriteFileAtomically(const std::string& path,
                                              const std::string& contents) {
  // A device, a pipe or a socket is written as it stands, whether `path`
  // names it or a link to it: renaming a file over it would replace
  // /dev/full, or the link /dev/stdout, itself when run as root.
  struct stat existing;
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      return Raise<MessageId::kIsDirectory>({path}, Arg<"what">("a file"));
    }
    return WriteInPlace(path, contents);
  }
  // Through a link, the file that it points to is replaced and the link
  // kept; a link that names no file we can rename over (a file of another
  // process's, say, that is gone) is written as it stands.
  std::optional<std::string> target = LinkTarget(path, exists);
  if (!target) return WriteInPlace(path, contents);
  return ReplaceFile(*target, path, contents);
}

namespace {

std::optional<Diagnostic> ReplaceFile(const std::string& target,
                                      const std::string& path,
                                      const std::string& contents) {
  size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
  if (dir.empty()) dir = "/";
  std::string base =
      slash == std::string::npos ? target : target.substr(slash + 1);
  // Named so that one left by a crash is recognisable.
  TempFileGuard temp;
  int fd = temp.Create(dir + "/." + base + ".pictor-XXXXXX");
  if (fd < 0) {
    return Raise<MessageId::kCannotCreateBeside>(
        {path}, Arg<"target">(target == path ? "it" : target),
        Arg<"reason">(Reason()));
  }
  // `message` is said, with the error's reason, before the file is closed.
  auto fail = [&](Message message) {
    close(fd);
    temp.Remove();
    return Raise({path}, std::move(message));
  };
  for (size_t done = 0; done < contents.size();) {
    ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(Say<MessageId::kCannotWrite>(Arg<"reason">(Reason())));
    }
    done += static_cast<size_t>(wrote);
  }
  if (fsync(fd) != 0) {
    return fail(Say<MessageId::kCannotWrite>(Arg<"reason">(Reason())));
  }
  // A new file gets the usual permissions, not mkstemp's private ones.
  mode_t mask = umask(0);
  umask(mask);
  struct stat old;
  mode_t mode =
      stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  if (fchmod(fd, mode) != 0) {
    return fail(Say<MessageId::kCannotSetPermissions>(Arg<"reason">(Reason())));
  }
  if (close(fd) != 0) {
    std::string reason = Reason();
    temp.Remove();
    return Raise<MessageId::kCannotWrite>({path}, Arg<"reason">(reason));
  }
  if (!temp.RenameTo(target)) {
    std::string reason = Reason();
    temp.Remove();
    return Raise<MessageId::kCannotReplace>({path}, Arg<"reason">(reason));
  }
  return std::nullopt;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace pictor

// File access with errors that name the file.
#include "io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pictor {
namespace {

Diagnostic IoError(const std::string& path, const std::string& what) {
  return Diagnostic{path, 0, 0, what, Rule::kIo};
}

std::string Reason() { return std::strerror(errno); }

// Writes `contents` into the existing device or pipe `path` as it stands.
std::optional<Diagnostic> WriteInPlace(const std::string& path,
                                       const std::string& contents) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return IoError(path, "cannot open: " + Reason());
  for (size_t done = 0; done < contents.size();) {
    ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      std::string reason = Reason();
      close(fd);
      return IoError(path, "cannot write: " + reason);
    }
    done += static_cast<size_t>(wrote);
  }
  if (close(fd) != 0) return IoError(path, "cannot write: " + Reason());
  return std::nullopt;
}

}  // namespace

Result<std::string> ReadInput(const std::string& path, std::string_view noun) {
  const std::string what = noun.empty() ? "" : " " + std::string(noun);
  const bool standard_input = path == "-";
  int fd = standard_input ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return IoError(path, "cannot open" + what + ": " + Reason());
  auto fail = [&](const std::string& message) {
    if (!standard_input) close(fd);
    return IoError(path, message);
  };
  struct stat info;
  if (fstat(fd, &info) != 0)
    return fail("cannot read" + what + ": " + Reason());
  if (S_ISDIR(info.st_mode)) {
    return fail("is a directory, not " +
                (noun.empty()
                     ? std::string("a file")
                     : (noun[0] == 'i' ? "an " : "a ") + std::string(noun)));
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
      return fail("cannot read" + what + ": " + Reason());
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<size_t>(got));
    if (contents.size() > kMaxInputBytes) {
      return fail("is larger than " + std::to_string(kMaxInputBytes >> 20) +
                  " MiB, the most pictor reads; a picture is a few KB");
    }
  }
  if (!standard_input) close(fd);
  return contents;
}

std::optional<Diagnostic> WriteFileAtomically(const std::string& path,
                                              const std::string& contents) {
  // A device or a pipe is written as it stands: renaming a file over it
  // would replace /dev/full or /dev/null itself when run as root.
  struct stat existing;
  if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      return IoError(path, "is a directory, not a file");
    }
    return WriteInPlace(path, contents);
  }
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0)
    return IoError(path, "cannot create a file beside it: " + Reason());
  auto fail = [&](const std::string& what) {
    std::string reason = Reason();
    close(fd);
    unlink(temp.c_str());
    return IoError(path, what + ": " + reason);
  };
  for (size_t done = 0; done < contents.size();) {
    ssize_t wrote = write(fd, contents.data() + done, contents.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<size_t>(wrote);
  }
  if (fsync(fd) != 0) return fail("cannot write");
  // A new file gets the usual permissions, not mkstemp's private ones.
  mode_t mask = umask(0);
  umask(mask);
  struct stat old;
  mode_t mode =
      stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  if (fchmod(fd, mode) != 0) return fail("cannot set permissions");
  if (close(fd) != 0) {
    std::string reason = Reason();
    unlink(temp.c_str());
    return IoError(path, "cannot write: " + reason);
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    std::string reason = Reason();
    unlink(temp.c_str());
    return IoError(path, "cannot replace: " + reason);
  }
  return std::nullopt;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace pictor

// Reading inputs whole and writing outputs atomically.
#ifndef PICTOR_FILE_IO_H_
#define PICTOR_FILE_IO_H_

#include <string>

#include "pictor/result.h"

namespace pictor {

/// The contents of `path`; a diagnostic (rule "io") naming the file when it
/// is missing, a directory or unreadable.
Result<std::string> ReadWholeFile(const std::string& path);

/// Writes `contents` to `path` through a temporary file in the same folder,
/// flushed and renamed over `path`, so that `path` holds either its old
/// contents or all of the new ones. An existing device or pipe (such as
/// /dev/null) is written as it stands instead; a directory is refused.
/// Returns an "io" diagnostic on failure, after removing the temporary file.
std::optional<Diagnostic> WriteFileAtomically(const std::string& path,
                                              const std::string& contents);

/// True when `a` and `b` name the same existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace pictor

#endif  // PICTOR_FILE_IO_H_

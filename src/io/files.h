// Reading inputs once and whole, and writing outputs atomically.
#ifndef PICTOR_IO_FILES_H_
#define PICTOR_IO_FILES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pictor/input.h"
#include "pictor/result.h"

namespace pictor {

/// The whole contents of `path`, read once from the front, so that pipes,
/// FIFOs and devices work as files do; "-" is standard input. `noun`
/// ("mask", "image"; empty for a file) goes into the messages. Diagnostics
/// (rule "io") naming the file when it is missing, a directory, unreadable
/// or longer than kMaxInputBytes.
Result<std::string> ReadInput(const std::string& path,
                              std::string_view noun = "");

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

#endif  // PICTOR_IO_FILES_H_

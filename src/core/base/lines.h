// A picture's lines, split at its line feeds and joined again.
#ifndef PICTOR_CORE_BASE_LINES_H_
#define PICTOR_CORE_BASE_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace pictor {

/// A picture's lines, split at its line feeds (the picture's last line has
/// none of its own), and the same lines joined again.
std::vector<std::string> SplitLines(std::string_view picture);
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace pictor

#endif  // PICTOR_CORE_BASE_LINES_H_

// Lists as options spell them and messages say them: items split at a
// separator and trimmed, and words joined with commas and "and".
#ifndef PICTOR_CORE_BASE_LISTS_H_
#define PICTOR_CORE_BASE_LISTS_H_

#include <string>
#include <string_view>
#include <vector>

namespace pictor {

/// `text` without the characters of `blanks` at either end.
std::string_view Trimmed(std::string_view text,
                         std::string_view blanks = " \t");

/// The parts of `text` between the separators `at`, as they stand (one
/// part for a text without any; empty parts kept).
std::vector<std::string_view> Split(std::string_view text, char at);

/// "1", "1 and 5", "1, 5 and 9".
std::string AndList(const std::vector<std::string>& items);

}  // namespace pictor

#endif  // PICTOR_CORE_BASE_LISTS_H_

// Reading the groups of build digits that choose an animation's frames,
// and writing a map as such groups.
#include "pictor/digit_map.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/lists.h"
#include "pictor/diagnostic.h"

namespace pictor {
namespace {

// The groups' blanks: spaces.
constexpr std::string_view kBlanks = " ";

// Blanks around the digit are allowed, so " 7 " gives 7, while "12" and an empty text give
// nothing.
std::optional<int> DigitOf(std::string_view text) {
  text = Trimmed(text, kBlanks);
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') return std::nullopt;
  return text[0] - '0';
}

// The digits of no group: "7", "7 and 8", "1, 2 and 3".
Diagnostic InNoGroup(const std::vector<int>& digits) {
  if (digits.size() == 1) {
    return Raise<MessageId::kDigitInNoGroup>({}, Arg<"digit">(digits[0]));
  }
  std::vector<std::string> names;
  for (int d : digits) names.push_back(std::to_string(d));
  return Raise<MessageId::kDigitsInNoGroup>({}, Arg<"digits">(AndList(names)));
}

// Puts the digits of `item` ("5" or "1-4", either way round) in frame
// `frame` of `map`, where '?' stands for a digit not yet placed.
std::optional<Diagnostic> AddItem(std::string_view item, int frame,
                                  std::string& map) {
  // Without a dash the whole item is the first digit, and the last is the same. "-5" fails on its
  // empty first part, and "1-2-3" on "2-3".
  const size_t dash = item.find('-');
  const std::optional<int> first = DigitOf(item.substr(0, dash));
  const std::optional<int> last =
      dash == std::string_view::npos ? first : DigitOf(item.substr(dash + 1));
  if (!first || !last) {
    return Raise<MessageId::kDigitsItem>({}, Arg<"item">(item));
  }
  for (int d = std::min(*first, *last); d <= std::max(*first, *last); ++d) {
    // A reference into the map, so the assignment below fills the digit's place for the caller.
    char& at = map[static_cast<size_t>(d)];
    // A digit may be placed once, even within one group: "5,5" is refused as well. Groups are
    // named from 1, so a digit held by frame '0' and claimed again by frame 2 is reported for
    // groups 1 and 3.
    if (at != '?') {
      return Raise<MessageId::kDigitInTwoGroups>({}, Arg<"digit">(d),
                                                 Arg<"first">(at - '0' + 1),
                                                 Arg<"second">(frame + 1));
    }
    at = static_cast<char>('0' + frame);
  }
  return std::nullopt;
}

}  // namespace

std::string DefaultDigitMap(int frames) {
  std::string map(kDigitMapSize, '0');
  for (int d = 0; d < static_cast<int>(kDigitMapSize); ++d) {
    // The last digits each get a later frame and the rest share the first. With 3 frames, digits 0
    // to 7 give frame 0, 8 gives 1 and 9 gives 2.
    map[static_cast<size_t>(d)] =
        static_cast<char>('0' + std::max(0, d - (10 - frames)));
  }
  return map;
}

Result<std::string> ParseDigitGroups(std::string_view text, int frames) {
  const std::vector<std::string_view> groups = Split(text, '/');
  if (groups.size() != static_cast<size_t>(frames)) {
    return Raise<MessageId::kDigitsGroupCount>(
        {},
        Arg<"groups">(std::to_string(groups.size()) +
                      (groups.size() == 1 ? " group" : " groups")),
        Arg<"frames">(frames));
  }
  std::string map(kDigitMapSize, '?');
  for (size_t k = 0; k < groups.size(); ++k) {
    // Caught here so that a blank group is reported by its number, rather than as a malformed
    // item.
    if (Trimmed(groups[k], kBlanks).empty()) {
      return Raise<MessageId::kDigitsEmptyGroup>({}, Arg<"group">(k + 1));
    }
    for (std::string_view item : Split(groups[k], ',')) {
      if (std::optional<Diagnostic> bad =
              AddItem(item, static_cast<int>(k), map)) {
        return *bad;
      }
    }
  }
  // Each digit must choose a frame: "0-4/5-8" for two frames leaves 9 unplaced and is refused.
  std::vector<int> missing;
  for (size_t d = 0; d < map.size(); ++d) {
    if (map[d] == '?') missing.push_back(static_cast<int>(d));
  }
  if (!missing.empty()) return InNoGroup(missing);
  return map;
}

std::string DigitGroupsText(std::string_view map) {
  std::string out;
  const char last =
      map.empty() ? '0' : *std::max_element(map.begin(), map.end());
  // A frame that no digit chooses still gets its slash, which keeps the later groups in their
  // positions.
  for (char frame = '0'; frame <= last; ++frame) {
    if (frame > '0') out += '/';
    std::string group;
    for (size_t d = 0; d < map.size(); ++d) {
      // Each run of equal frames becomes one item: "0000011122" gives "0-4/5-7/8-9", and
      // "0110000000" gives "0,3-9/1-2".
      if (map[d] != frame) continue;
      size_t end = d;
      while (end + 1 < map.size() && map[end + 1] == frame) ++end;
      if (!group.empty()) group += ',';
      group += static_cast<char>('0' + d);
      if (end > d) group += "-" + std::string(1, static_cast<char>('0' + end));
      // The loop's own step then moves past the run, so its digits are not written twice.
      d = end;
    }
    out += group;
  }
  return out;
}

}  // namespace pictor

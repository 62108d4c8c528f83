// Which frame of an animation each build digit shows: the groups of digits
// that make's option "digits" gives, and the map that the program holds.
#ifndef PICTOR_DIGIT_MAP_H_
#define PICTOR_DIGIT_MAP_H_

#include <string>
#include <string_view>

#include "pictor/result.h"

namespace pictor {

/// A digit map is ten characters, the one at i '0' + the frame (from 0)
/// that build digit i shows (Note [frames]).
inline constexpr size_t kDigitMapSize = 10;

/// The map of the built-in choice by digit for `frames` frames (2 to 10):
/// digits 0 to 10 - frames show the first frame, each later digit the next
/// one ("0000000001" for two frames).
std::string DefaultDigitMap(int frames);

/// Reads the option "digits" for an animation of `frames` frames: one
/// group a frame, in frame order, separated by '/', each group digits and
/// ranges of them separated by ',' ("0-4/5-9", "0,5/1-4/6-9"). Every digit
/// 0 to 9 stands in exactly one group, and each group holds one at least.
/// A usage error that says what to write otherwise.
Result<std::string> ParseDigitGroups(std::string_view text, int frames);

/// `map` written as ParseDigitGroups reads it, runs as ranges: "0-4/5/6-9".
std::string DigitGroupsText(std::string_view map);

}  // namespace pictor

#endif  // PICTOR_DIGIT_MAP_H_

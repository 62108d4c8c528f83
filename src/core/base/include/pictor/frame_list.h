// Which frames of an animated image to take: a --frames value parsed, and
// the frames it picks of a file of so many; no file is read here.
#ifndef PICTOR_FRAME_LIST_H_
#define PICTOR_FRAME_LIST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/frames.h"
#include "pictor/result.h"

namespace pictor {

/// A --frames value: every frame, or the frames listed.
struct FrameList {
  bool all = true;
  /// The frames listed, counted from 1 as a user counts, in the order
  /// written (repeats allowed); empty when `all`.
  std::vector<int> numbers;
};

/// Parses a --frames value: "all", or items separated by commas, each a
/// frame number from 1 or a range "A-B" of them (B below A runs
/// backwards), such as "1,3,5", "1-8" or "1-3,7". A list holds
/// kMinFrames to kMaxFrames frames. Errors (rule
/// "usage", naming no file): an empty or malformed item, frame 0, a list
/// too short or too long.
Result<FrameList> ParseFrameList(std::string_view text);

/// The frames that a list picks of a file holding `count` of them.
struct FrameSelection {
  /// Indices from 0, in the order to show them.
  std::vector<int> indices;
  /// When the list left the choice to us and the file holds more than
  /// kMaxFrames frames, what was taken (a note to raise); nothing
  /// otherwise.
  std::optional<Message> note;
};

/// The frames of `list` in a file `file` of `count` frames: when
/// `list.all`, all of them up to kMaxFrames, and of more, every step-th
/// from the first, the step whole, as many as make the most up to
/// kMaxFrames (12 frames: every second, 6 of them), or kMaxFrames spaced
/// round the cycle as evenly as whole frames go where no whole step takes
/// three or more (Note [frames]); else those listed. Error (rule "usage",
/// naming `file`): a listed frame past the last.
Result<FrameSelection> SelectFrames(const FrameList& list, int count,
                                    const std::string& file);

}  // namespace pictor

#endif  // PICTOR_FRAME_LIST_H_

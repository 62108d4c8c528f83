// One problem found in an input or a request: its rule, its place, and a
// message that leaves the place, and the spelling of options, to whoever
// shows it.
#ifndef PICTOR_DIAGNOSTIC_H_
#define PICTOR_DIAGNOSTIC_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pictor/messages.h"
#include "pictor/options.h"
#include "pictor/rules.h"

namespace pictor {

/// Which text a place is in: the file itself, or one of the two pictures
/// that a build of the file prints, where that picture is not the file.
enum class Within : std::uint8_t {
  kFile,
  kFirstPicture,
  kSecondPicture,
};

/// The picture of shape `k` (0 or 1).
constexpr Within PictureOf(int k) {
  return k == 0 ? Within::kFirstPicture : Within::kSecondPicture;
}

/// Where a problem stands. `line` and `column` count from 1 in the text
/// that `within` names; 0 means the text, or the file, as a whole.
struct Location {
  std::string file;  ///< the file, the inputs' names, or empty
  Within within = Within::kFile;
  int line = 0;
  int column = 0;
  /// For a place in a picture of an animation, its frame from 0 (`within`
  /// then tells only that it is not the file); -1 in a pair's pictures.
  int frame = -1;
};

struct Diagnostic {
  Location location;
  /// Without the place. Where `mentions` is not empty, "{name}" and
  /// "{name value}" in it stand for options (see SpellOptions).
  std::string message;
  /// The row that `message` is the text of.
  MessageId id = MessageId::kNoId;
  /// The values that filled the row's slots.
  std::vector<Filled> slots;
  Rule rule = Rule::kIo;
  Severity severity = Severity::kError;
  /// The options that the message names, in its order.
  std::vector<Setting> mentions;
  /// Settings that would mend a refusal, all together; empty when none is
  /// known.
  std::vector<Setting> suggestion;

  /// "file:line:col: error: message [rule]" (without ":line:col" when the
  /// problem has no place; "file:1:1: error: in the second-shape picture at
  /// L:C: message [rule]" for one in the other picture), "file: warning:
  /// message" for a warning, options spelled as `spelling` has them.
  std::string ToString(Spelling spelling = Spelling::kCommandLine) const;

  /// The value that filled slot `slot`; nothing when the message has none.
  std::optional<std::string> Slot(std::string_view slot) const;
};

using Diagnostics = std::vector<Diagnostic>;

/// "file:line:col", "file" for a problem without a place, and "file:1:1"
/// for one in the other picture (the message says where there).
std::string WhereText(const Location& location);

/// `d`'s message with its options spelled; for a place in the other
/// picture, prefixed "in the second-shape picture at L:C: " (for an
/// animation's frame 2, "in the third-shape picture at L:C: ").
std::string MessageText(const Diagnostic& d, Spelling spelling);

/// Line and column (from 1) of byte `offset` in `text`; a tab counts as one
/// column, like every other byte.
struct Place {
  int line = 1;
  int column = 1;
};
Place PlaceOf(std::string_view text, size_t offset);

/// The diagnostic of `message` at `location`, under its row's rule and
/// severity. The options that it names are its mentions, but for a
/// checker's rule: a violation's message quotes sources.
Diagnostic Raise(Location location, Message message);

/// Row `kId` raised at `location` with `args`, the values of its slots
/// (see Say).
template <MessageId kId, SlotName... kNames>
Diagnostic Raise(Location location, SlotArg<kNames>... args) {
  return Raise(std::move(location), Say<kId>(std::move(args)...));
}

/// What `d` says, to be raised again at another place.
Message Said(const Diagnostic& d);

}  // namespace pictor

#endif  // PICTOR_DIAGNOSTIC_H_

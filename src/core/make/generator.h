// The generator: fits the program into two masks and brings its texts to
// the fixed point, where the printed picture is the source again.
#ifndef PICTOR_CORE_MAKE_GENERATOR_H_
#define PICTOR_CORE_MAKE_GENERATOR_H_

#include <optional>
#include <string>
#include <vector>

#include "image/mask.h"
#include "make/compare.h"
#include "pictor/program.h"
#include "pictor/result.h"
#include "pictor/settings.h"
#include "program/stream.h"

namespace pictor {

inline constexpr char kDefaultFreeText[] = "Drawn-with-its-own-source.";

/// How one picture turned out.
struct PictureReport {
  std::string picture;  ///< without the newline that the program adds
  /// The picture against the mask it was poured into, which is the mask
  /// given without its blank rows above and below the ink (above, by the
  /// origin of MakeAll).
  CellGrid cells;
  size_t lines = 0;  ///< lines of the picture
  size_t width = 0;  ///< length of its widest line
};

/// The pictures of an animation, one per frame (Note [frames]).
struct Frames {
  std::string source;  ///< the first frame's picture and its newline
  std::vector<PictureReport> frames;
};

/// Where each picture of a set starts: at its own mask's ink, or at the
/// first row inked in any of them, so that frames of one scale keep where
/// each stands in the box around them all (Note [frames]).
enum class Origin { kEach, kShared };

/// Makes pictures of one program with one set of options for one set of
/// masks after another (as the fit tries sizes), keeping what does not
/// depend on the masks from one set to the next.
class PictureMaker {
 public:
  /// `program` is the text of `choice`: BuiltInProgram(choice.kind), or of
  /// a pair one that reads as it (UnmodeledProgram); it must outlive the
  /// maker.
  PictureMaker(const ProgramText& program, ProgramChoice choice,
               const MakeOptions& options);

  /// One picture for each of `masks` (2 to 10), in a program whose template
  /// holds as many shapes; where the program keeps its frame in its code,
  /// each picture holds its own. Fails, with figures, when a mask cannot
  /// hold the program or the options' texts cannot be stored. The result is
  /// the same on every run. It is not yet checked: see Check. The blank
  /// rows below each mask's ink are dropped, and those above it by
  /// `origin`: each mask's own, or only those above every mask's ink.
  Result<Frames> MakeAll(const std::vector<Mask>& masks,
                         Origin origin = Origin::kEach);

  /// After a Make refused for want of room: the characters that the mask
  /// short of it had to hold, and how many found room (both 0 otherwise).
  struct Shortfall {
    size_t needed = 0;
    size_t placed = 0;
    /// The masks whose pictures ended above their last rows while another
    /// filled its own: the text that would fill them is too long for it.
    std::vector<size_t> early;
  };
  const Shortfall& shortfall() const { return shortfall_; }

 private:
  // The stream of the prefix with the comment padded by `pad` stars, made
  // once for every Make; null when it does not build.
  const Stream* PrefixStream(const std::string& comment, size_t pad);
  // The stars that pad `comment` best for `masks`.
  size_t CommentPad(const std::vector<const Mask*>& masks,
                    const std::string& comment);

  const ProgramText& program_;
  ProgramChoice choice_;
  MakeOptions options_;
  Shortfall shortfall_;
  bool keep_words_ = true;      // the comment's words stay on one line
  std::string prefix_comment_;  // the comment that prefix_streams_ are of
  bool prefix_keeps_words_ = true;
  std::vector<std::optional<Stream>> prefix_streams_;  // by pad
};

/// "; it is too detailed: ...", the clause kTooDetailed for a refusal's
/// causes, when the runs of ink of `mask` are under three cells long on
/// average (each takes a code of its own, so such a mask holds little text
/// for its ink); empty otherwise.
std::string TooDetailed(const Mask& mask);

}  // namespace pictor

#endif  // PICTOR_CORE_MAKE_GENERATOR_H_

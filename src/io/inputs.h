// Mask and image inputs from files: each read once, its format told by its
// first bytes, then handed to the decoders or the text mask parser.
#ifndef PICTOR_IO_INPUTS_H_
#define PICTOR_IO_INPUTS_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/frame_list.h"
#include "pictor/input.h"
#include "pictor/result.h"
#include "pictor/settings.h"

namespace pictor {

/// Reads the mask input in `path` ("-": standard input): an image when its
/// first bytes surely say so (the magic number of a format we decode, a
/// Netpbm one followed by white space, or the start of an SVG, XPM or
/// other image we can name) or its name ends in an image's extension, else
/// a text mask (see ParseMask).
Result<MaskInput> LoadMaskInput(const std::string& path);

/// The same, for masks made with `sizes` at the most: at most its width
/// (kDefaultColumns when 0) and of its aspect. A JPEG or WebP image much
/// larger than such masks need is decoded at a reduced scale that leaves
/// each cell at least two pixels each way.
Result<MaskInput> LoadMaskInput(const std::string& path,
                                const ImageOptions& sizes);

/// The inputs `first` and `second`, each read as LoadMaskInput(path, sizes)
/// reads it, or the error that reading them one after the other would meet
/// first: the first input's, else the second's. The second is read and
/// decoded on a thread of its own, beside the first, when it is a regular
/// file; standard input, pipes, FIFOs and devices are read on the calling
/// thread, and not at all once the first has failed.
Result<std::array<MaskInput, 2>> LoadMaskInputs(const std::string& first,
                                                const std::string& second,
                                                const ImageOptions& sizes);

/// The frames of an animation input, and how they were chosen.
struct AnimationInput {
  std::vector<MaskInput> frames;
  /// What was taken where `list` left the choice to pictor and the file
  /// holds too many frames (see SelectFrames); nothing otherwise.
  std::optional<Message> note;
};

/// Reads the input in `path` as LoadMaskInput(path, sizes) does, and of an
/// animated GIF or WebP the frames that `list` picks (see SelectFrames),
/// each decoded with the same reduction as LoadMaskInput's and named
/// "PATH#N" (N from 1). A still image or a text mask is one frame named
/// `path`, read as LoadMaskInput reads it (a list on it can name only
/// frame 1). Errors: those of LoadMaskInput, of SelectFrames and of
/// DecodeFrames.
Result<AnimationInput> LoadAnimationInput(const std::string& path,
                                          const FrameList& list,
                                          const ImageOptions& sizes);

/// The name that messages and figures give words set as a mask:
/// `text "HELLO"`, a line break shown as \n.
std::string TextInputName(const std::string& words);

/// Each of `texts` set in `font` (a fontconfig pattern or a file; empty:
/// the default) as one image input named by TextInputName, wide enough
/// for masks of `sizes.width` columns or of the widest a decode keeps
/// pixels for: with `together` (the frames of an animation), all at one
/// size on one canvas (see SetTexts); else each alone, on its own canvas.
/// The words are shaped to hold the program within kWordsColumns (see
/// SetTexts), text k the tallest they are set where `tallest[k]` (with
/// `together`, all as the first); `notes` gets a note for each shaping
/// done. Errors: those of LoadFont and of SetTexts.
Result<std::vector<MaskInput>> LoadTextInputs(
    const std::vector<std::string>& texts, const std::string& font,
    const ImageOptions& sizes, bool together, const std::vector<bool>& tallest,
    Diagnostics& notes);

/// The columns that words are shaped to hold the program within, whatever
/// the width asked (Note [text masks]).
inline constexpr int kWordsColumns = 120;

/// The name of the image format ("PNG") that `bytes` surely start as, of
/// those we decode; empty when they do not. A Netpbm magic number counts
/// only with the white space that must follow it.
std::string_view SureImageFormat(std::string_view bytes);

}  // namespace pictor

#endif  // PICTOR_IO_INPUTS_H_

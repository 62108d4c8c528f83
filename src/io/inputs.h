// Mask and image inputs from files: each read once, its format told by its
// first bytes, then handed to the decoders or the text mask parser.
#ifndef PICTOR_IO_INPUTS_H_
#define PICTOR_IO_INPUTS_H_

#include <string>

#include "core/mask.h"
#include "core/mask_input.h"
#include "core/pixels.h"
#include "core/result.h"

namespace pictor {

/// Reads the image in `path` ("-": standard input), telling its format by
/// its first bytes, never by its name (see DecodeImage). Errors: those of
/// ReadInput (rule "io") and of the decoders (rule "image").
Result<Image> ReadImage(const std::string& path);

/// Reads the mask input in `path` ("-": standard input): an image when its
/// first bytes surely say so (the magic number of a format we decode, a
/// Netpbm one followed by white space, or the start of an SVG, XPM or
/// other image we can name) or its name ends in an image's extension, else
/// a text mask (see ParseMask).
Result<MaskInput> LoadMaskInput(const std::string& path);

/// The mask in `path` as `pictor mask` shows it: an image through
/// ImageToMask with `options`; a text mask as drawn, `options` unused.
Result<Mask> LoadMask(const std::string& path, const ImageOptions& options);

}  // namespace pictor

#endif  // PICTOR_IO_INPUTS_H_

// Reading mask inputs: bytes once, then sniffed, decoded or parsed.
#include "io/inputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <system_error>

#include "decode/animation.h"
#include "decode/format.h"
#include "decode/text.h"
#include "decode/webp.h"
#include "io/files.h"
#include "io/fonts.h"

namespace pictor {

namespace {

// True when the input is read as an image, not as a text mask.
bool IsImage(Bytes data, const std::string& path) {
  return SniffFormat(data, Match::kStrong) || LooksLikeOtherImage(data) ||
         HasImageName(path);
}

Result<MaskInput> FromBytes(const std::string& bytes, const std::string& path,
                            const DecodeHint& hint) {
  const Bytes data = AsBytes(bytes);
  if (IsImage(data, path)) {
    Result<Image> image = DecodeImage(data, path, hint);
    if (!image) return image.error();
    return ImageMaskInput(std::move(*image), path);
  }
  return ParseMaskInput(bytes, path);
}

Result<MaskInput> Load(const std::string& path, const DecodeHint& hint) {
  Result<std::string> bytes = ReadInput(path, "mask");
  if (!bytes) return bytes.error();
  return FromBytes(*bytes, path, hint);
}

// The columns that a decode keeps kLeastPixelsPerCell pixels a cell for,
// whatever the width asked: wider than a terminal shows, so that a large
// photo is read at a quarter or an eighth of its size, not at half.
constexpr int kDecodeColumns = 400;

DecodeHint HintFor(const ImageOptions& sizes) {
  // One reduction whatever the width asked for, so that every width reads
  // the same pixels: the ink chosen for an image, and a size that a
  // refusal advises, then hold at every width.
  return {kDecodeColumns, sizes.aspect};
}

// A file that opens and reads at once and gives the same bytes whenever it
// is read: reading it early neither waits on another process nor takes
// bytes that are not ours yet, as a FIFO, a pipe or a terminal would.
bool IsRegularFile(const std::string& path) {
  struct stat info;
  return path != "-" && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The second input loading beside the first, when it may be read early and
// a thread is to be had; nothing (not valid) otherwise.
std::future<Result<MaskInput>> StartLoading(const std::string& path,
                                            const DecodeHint& hint) {
  if (!IsRegularFile(path)) return {};
  try {
    return std::async(std::launch::async, Load, std::cref(path),
                      std::cref(hint));
  } catch (const std::system_error&) {
    return {};
  }
}

// The frames of an animation that `selection` picks, named by their
// numbers.
Result<AnimationInput> FramesOf(Bytes data, const std::string& path,
                                const FrameSelection& selection,
                                const DecodeHint& hint) {
  Result<std::vector<Image>> images =
      DecodeFrames(data, path, selection.indices, hint);
  if (!images) return images.error();
  AnimationInput animation{{}, selection.note};
  for (size_t i = 0; i < images->size(); ++i) {
    animation.frames.push_back(
        ImageMaskInput(std::move((*images)[i]),
                       path + "#" + std::to_string(selection.indices[i] + 1)));
  }
  return animation;
}

}  // namespace

Result<MaskInput> LoadMaskInput(const std::string& path) {
  return Load(path, {});
}

Result<MaskInput> LoadMaskInput(const std::string& path,
                                const ImageOptions& sizes) {
  return Load(path, HintFor(sizes));
}

Result<std::array<MaskInput, 2>> LoadMaskInputs(const std::string& first,
                                                const std::string& second,
                                                const ImageOptions& sizes) {
  const DecodeHint hint = HintFor(sizes);
  // Standard input, as the first, is read here before anything else.
  Result<std::string> first_bytes = ReadInput(first, "mask");
  if (!first_bytes) return first_bytes.error();
  // On a failure of the first, the future's destructor waits for the
  // second and its result goes unseen, as if it had never been read.
  std::future<Result<MaskInput>> loading = StartLoading(second, hint);
  Result<MaskInput> first_input = FromBytes(*first_bytes, first, hint);
  // Let go of the bytes before the second is read here, as one by one.
  first_bytes = std::string();
  if (!first_input) return first_input.error();
  Result<MaskInput> second_input =
      loading.valid() ? loading.get() : Load(second, hint);
  if (!second_input) return second_input.error();
  return std::array<MaskInput, 2>{std::move(*first_input),
                                  std::move(*second_input)};
}

std::string TextInputName(const std::string& words) {
  const std::string text = BreakLines(words);
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    // A character as itself; a line break, a control or a byte that is no
    // UTF-8 spelled out, so that a message shows what was given.
    size_t length = 1;
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : 2;
      if (!DecodeUtf8(std::string_view(text).substr(i, length))) length = 0;
    }
    if (byte == '\n') {
      shown += "\\n";
    } else if (length == 0 || byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
      length = 1;
    } else {
      shown.append(text, i, length);
    }
    i += length;
  }
  return "text \"" + shown + "\"";
}

namespace {

// The characters of the program that a picture holds besides the shapes'
// codes, with room for where its lines end (Note [text masks]).
constexpr int kWordsProgram = 900;

// What `shape` did to the texts `names`, said as notes.
void NoteShape(const WordsShape& shape, const std::vector<std::string>& names,
               Diagnostics& notes) {
  std::string where;
  for (const std::string& name : names) {
    where += (where.empty() ? "" : ", ") + name;
  }
  const auto columns = Arg<"columns">(kWordsColumns);
  const std::string times = std::to_string(shape.stretch_tenths / 10) + "." +
                            std::to_string(shape.stretch_tenths % 10);
  if (shape.lines > 0) {
    notes.push_back(Raise<MessageId::kWordsBrokenAtSpaces>(
        {where}, Arg<"lines">(shape.lines), columns));
  }
  if (shape.stretch_tenths > 10) {
    notes.push_back(
        Raise<MessageId::kWordsTaller>({where}, Arg<"times">(times), columns));
  }
}

}  // namespace

Result<std::vector<MaskInput>> LoadTextInputs(
    const std::vector<std::string>& texts, const std::string& font,
    const ImageOptions& sizes, bool together, const std::vector<bool>& tallest,
    Diagnostics& notes) {
  Result<FontData> data = LoadFont(font);
  if (!data) {
    // A font that cannot be had is the texts' failure: named after them.
    Diagnostic error = data.error();
    if (error.location.file.empty()) {
      for (const std::string& text : texts) {
        error.location.file +=
            (error.location.file.empty() ? "" : ", ") + TextInputName(text);
      }
    }
    return error;
  }
  const int columns = std::max(sizes.width, kDecodeColumns);
  std::vector<MaskInput> inputs;
  // A pair's two pictures are sized each by its ink (Note [sizing]), which
  // a shared canvas would only pad with blank.
  const size_t group = together ? texts.size() : 1;
  for (size_t k = 0; k < texts.size(); k += group) {
    const std::vector<std::string> some(texts.begin() + k,
                                        texts.begin() + k + group);
    std::vector<std::string> names;
    for (const std::string& text : some) names.push_back(TextInputName(text));
    const WordsRoom room{kWordsColumns, sizes.aspect, kWordsProgram,
                         k < tallest.size() && tallest[k]};
    Result<SetWords> set = SetTexts(some, names, *data, columns, room);
    if (!set) return set.error();
    NoteShape(set->shape, names, notes);
    for (size_t j = 0; j < some.size(); ++j) {
      inputs.push_back(ImageMaskInput(std::move(set->images[j]), names[j]));
    }
  }
  return inputs;
}

std::string_view SureImageFormat(std::string_view bytes) {
  const ImageFormat* format = SniffFormat(AsBytes(bytes), Match::kStrong);
  return format ? format->name : std::string_view();
}

Result<AnimationInput> LoadAnimationInput(const std::string& path,
                                          const FrameList& list,
                                          const ImageOptions& sizes) {
  Result<std::string> bytes = ReadInput(path, "mask");
  if (!bytes) return bytes.error();
  const Bytes data = AsBytes(*bytes);
  const DecodeHint hint = HintFor(sizes);
  int count = 1;
  if (IsImage(data, path)) {
    Result<int> counted = CountFrames(data, path);
    if (!counted) return counted.error();
    count = *counted;
  }
  Result<FrameSelection> selection = SelectFrames(list, count, path);
  if (!selection) return selection.error();
  if (count > 1 || IsAnimatedWebp(data)) {
    return FramesOf(data, path, *selection, hint);
  }
  Result<MaskInput> still = FromBytes(*bytes, path, hint);
  if (!still) return still.error();
  // A list on a still image can only repeat its one frame.
  return AnimationInput{
      std::vector<MaskInput>(selection->indices.size(), std::move(*still)),
      selection->note};
}

}  // namespace pictor

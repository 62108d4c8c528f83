// Reading mask inputs: bytes once, then sniffed, decoded or parsed.
#include "io/inputs.h"

#include <sys/stat.h>

#include <future>
#include <system_error>

#include "decode/format.h"
#include "io/files.h"

namespace pictor {

namespace {

Result<MaskInput> FromBytes(const std::string& bytes, const std::string& path,
                            const DecodeHint& hint) {
  const Bytes data = AsBytes(bytes);
  if (SniffFormat(data, Match::kStrong) || LooksLikeOtherImage(data) ||
      HasImageName(path)) {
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

DecodeHint HintFor(const ImageOptions& sizes) {
  return {sizes.width > 0 ? sizes.width : kDefaultColumns, sizes.aspect};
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

}  // namespace pictor

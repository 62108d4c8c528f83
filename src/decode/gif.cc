// Decoding the first frame of a GIF from its bytes with giflib.
#include "decode/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace pictor {
namespace {

struct Reader {
  Bytes bytes;
  size_t pos = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  size_t count =
      std::min(static_cast<size_t>(n), reader->bytes.size() - reader->pos);
  std::memcpy(out, reader->bytes.data() + reader->pos, count);
  reader->pos += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

class GifDecoder {
 public:
  GifDecoder(GifFileType* gif, const std::string& file)
      : gif_(gif), file_(file) {}

  Result<Image> Run() {
    HeaderNumber width = NumberOf(static_cast<unsigned>(gif_->SWidth));
    HeaderNumber height = NumberOf(static_cast<unsigned>(gif_->SHeight));
    if (auto error = CheckImageSize(file_, width, height)) return *error;
    for (;;) {
      GifRecordType type;
      if (DGifGetRecordType(gif_, &type) != GIF_OK) return Failed();
      if (type == TERMINATE_RECORD_TYPE) {
        return ImageError(file_, "the GIF holds no image");
      }
      if (type == EXTENSION_RECORD_TYPE && !ReadExtension()) return Failed();
      if (type == IMAGE_DESC_RECORD_TYPE) return ReadFrame();
    }
  }

 private:
  Diagnostic Failed() const {
    if (gif_->Error == D_GIF_ERR_READ_FAILED) {
      return ImageError(file_,
                        "truncated GIF: the file ends before the image does");
    }
    const char* why = GifErrorString(gif_->Error);
    return ImageError(
        file_, std::string("corrupt GIF: ") + (why ? why : "unknown error"));
  }

  // Keeps the transparent colour of a graphic control extension.
  bool ReadExtension() {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(gif_, &code, &data) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK) {
        transparent_ = control.TransparentColor;
      }
    }
    while (data != nullptr) {
      if (DGifGetExtensionNext(gif_, &data) != GIF_OK) return false;
    }
    return true;
  }

  Result<Image> ReadFrame() {
    if (DGifGetImageDesc(gif_) != GIF_OK) return Failed();
    const GifImageDesc& desc = gif_->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    if (map == nullptr) return ImageError(file_, "the GIF has no colours");
    Image image;
    image.width = gif_->SWidth;
    image.height = gif_->SHeight;
    image.channels = 4;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    std::vector<GifPixelType> line(
        static_cast<size_t>(std::max(desc.Width, 1)));
    // Interlaced frames come in four passes of rows.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = desc.Interlace ? kStart[pass] : 0;
      const int step = desc.Interlace ? kStep[pass] : 1;
      for (int y = start; y < desc.Height; y += step) {
        if (DGifGetLine(gif_, line.data(), desc.Width) != GIF_OK) {
          return Failed();
        }
        Paint(image, *map, line, desc.Left, desc.Top + y, desc.Width);
      }
    }
    return image;
  }

  // Row `y` of the screen from `line`, clipped to the screen.
  void Paint(Image& image, const ColorMapObject& map,
             const std::vector<GifPixelType>& line, int left, int y,
             int count) const {
    if (y < 0 || y >= image.height) return;
    for (int i = 0; i < count; ++i) {
      const int x = left + i;
      const int index = line[static_cast<size_t>(i)];
      if (x < 0 || x >= image.width || index == transparent_ ||
          index >= map.ColorCount) {
        continue;
      }
      const GifColorType& colour = map.Colors[index];
      std::uint8_t* p =
          image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 4;
      p[0] = colour.Red;
      p[1] = colour.Green;
      p[2] = colour.Blue;
      p[3] = 255;
    }
  }

  GifFileType* gif_;
  const std::string& file_;
  int transparent_ = NO_TRANSPARENT_COLOR;
};

}  // namespace

Match SniffGif(Bytes head) {
  if (head.size() < 6) return Match::kNo;
  std::string_view magic(reinterpret_cast<const char*>(head.data()), 6);
  return magic == "GIF87a" || magic == "GIF89a" ? Match::kStrong : Match::kNo;
}

Result<Image> DecodeGif(Bytes bytes, const std::string& file,
                        const DecodeHint& /*hint*/) {
  Reader reader{bytes};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(
      DGifOpen(&reader, ReadBytes, &error));
  if (gif == nullptr) {
    if (error == D_GIF_ERR_READ_FAILED) {
      return ImageError(file, "truncated GIF: the file ends in its header");
    }
    const char* why = GifErrorString(error);
    return ImageError(
        file, std::string("corrupt GIF: ") + (why ? why : "unknown error"));
  }
  return GifDecoder(gif.get(), file).Run();
}

}  // namespace pictor

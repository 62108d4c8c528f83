// Decoding GIFs from their bytes with giflib: the first frame, or the
// frames of an animation drawn one over another.
#include "decode/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "decode/animation.h"

namespace pictor {
namespace {

// Reads GIF data from memory by handing giflib a callback that copies from a cursor over the
// caller's bytes. Each entry point opens a handle over its own cursor, then makes one forward pass
// with a decoder: check the screen size, step to the next image record, read its descriptor, then
// read or skip its pixels. Stepping to an image also leaves the transparent colour and disposal
// that apply to it, which drawing and the animation loop then use. Nothing rewinds, so each record
// must be consumed to its end before the next is asked for.
struct Reader {
  Bytes bytes;
  size_t pos = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  // The cursor never passes the end, so the subtraction cannot wrap. Near the end fewer than `n`
  // bytes are copied, and giflib takes the short count as a failed read, which Failed() and Open()
  // report as truncation.
  size_t count =
      std::min(static_cast<size_t>(n), reader->bytes.size() - reader->pos);
  std::memcpy(out, reader->bytes.data() + reader->pos, count);
  reader->pos += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// The error of a corrupt GIF, by giflib's error code.
Diagnostic Corrupt(const std::string& file, int code) {
  // GifErrorString gives null for a code it does not know.
  const char* why = GifErrorString(code);
  return Raise<MessageId::kGifCorrupt>({file},
                                       Arg<"why">(why ? why : "unknown error"));
}

// A frame's rectangle, clipped to the screen.
struct Rect {
  // Half-open: `right` and `bottom` are one past the last column and row, so an empty rectangle
  // has equal edges.
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Borrows the handle and the file name, and both must outlive it. Run, Count and Frames each
// consume records from the handle, so one decoder serves one call.
class GifDecoder {
 public:
  GifDecoder(GifFileType* gif, const std::string& file)
      : gif_(gif), file_(file) {}

  // The first frame.
  Result<Image> Run() {
    // The size is checked before Screen() allocates four bytes for each pixel of it.
    if (auto error = CheckSize()) return *error;
    bool found = false;
    if (auto error = ToNextImage(found)) return *error;
    if (!found) return Raise<MessageId::kGifNoImage>({file_});
    // ToNextImage stops right after the record type. The descriptor must be read next: it fills
    // gif_->Image, which ReadFrame relies on, and leaves the stream at the pixel data.
    if (DGifGetImageDesc(gif_) != GIF_OK) return Failed();
    Image image = Screen();
    if (auto error = ReadFrame(image)) return *error;
    return image;
  }

  // The frames, read past without decoding their pixels.
  Result<int> Count() {
    if (auto error = CheckSize()) return *error;
    int count = 0;
    // The increment runs only after an image's blocks have been read to their end, so an image cut
    // short gives an error and is not counted.
    for (bool found = false;; ++count) {
      if (auto error = ToNextImage(found)) return *error;
      if (!found) break;
      if (DGifGetImageDesc(gif_) != GIF_OK) return Failed();
      int code_size = 0;
      GifByteType* block = nullptr;
      // The compressed blocks are fetched and dropped until giflib gives null at the terminator.
      // Stopping sooner would make the next record type be read from the middle of pixel data.
      if (DGifGetCode(gif_, &code_size, &block) != GIF_OK) return Failed();
      while (block != nullptr) {
        if (DGifGetCodeNext(gif_, &block) != GIF_OK) return Failed();
      }
    }
    if (count == 0) return Raise<MessageId::kGifNoImage>({file_});
    return count;
  }

  // The screen after each frame of `wanted` (rising, unique), reduced as
  // `hint` allows; no frame after the last of them is read.
  Result<std::vector<Image>> Frames(std::span<const int> wanted,
                                    const DecodeHint& hint) {
    if (auto error = CheckSize()) return *error;
    if (auto error = CheckAnimationSize(file_, gif_->SWidth, gif_->SHeight,
                                        wanted.size())) {
      return *error;
    }
    const int reduction = ReductionFor(gif_->SWidth, gif_->SHeight, hint);
    // One canvas is carried through all the frames, since each may leave parts of the ones before
    // it showing.
    Image screen = Screen();
    std::vector<Image> frames;
    std::vector<std::uint8_t> before;
    // `index` counts the file's frames and frames.size() is the position in `wanted` still to be
    // met. For {0, 3}, frames 1 and 2 are drawn but not stored, and the loop ends after frame 3.
    // An index out of order would never match, and the loop would run on to the end of the file.
    // An empty `wanted` reads no frame.
    for (int index = 0; frames.size() < wanted.size(); ++index) {
      bool found = false;
      if (auto error = ToNextImage(found)) return *error;
      // At the end of the file `index` equals the number of frames it held.
      if (!found) return NoSuchFrame(file_, wanted[frames.size()], index);
      if (DGifGetImageDesc(gif_) != GIF_OK) return Failed();
      const Rect rect = Clipped(gif_->Image, screen);
      const int disposal = disposal_;
      // The copy has to be taken before ReadFrame draws over these pixels.
      if (disposal == DISPOSE_PREVIOUS) before = CopyRect(screen, rect);
      if (auto error = ReadFrame(screen)) return *error;
      // The frame is stored before its disposal is applied, because disposal only prepares the
      // canvas for the frame that follows.
      if (index == wanted[frames.size()]) {
        frames.push_back(
            CanvasFrame(screen.pixels.data(), screen.width, screen.height,
                        static_cast<size_t>(screen.width) * 4, reduction));
      }
      // Viewers clear to transparent, not to the background colour.
      if (disposal == DISPOSE_BACKGROUND) FillRect(screen, rect, nullptr);
      if (disposal == DISPOSE_PREVIOUS) FillRect(screen, rect, &before);
    }
    return frames;
  }

 private:
  std::optional<Diagnostic> CheckSize() const {
    return CheckImageSize(file_, NumberOf(static_cast<unsigned>(gif_->SWidth)),
                          NumberOf(static_cast<unsigned>(gif_->SHeight)));
  }

  // The logical screen, all transparent.
  Image Screen() const {
    Image image;
    image.width = gif_->SWidth;
    image.height = gif_->SHeight;
    image.channels = 4;
    // The cast comes first so that the product is computed in size_t and not in int. Zero in the
    // fourth byte is what makes a pixel transparent.
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    return image;
  }

  // Turns the error code held in the handle into a diagnostic, so it is to be called straight
  // after a giflib call fails.
  Diagnostic Failed() const {
    if (gif_->Error == D_GIF_ERR_READ_FAILED) {
      return Raise<MessageId::kGifTruncated>({file_});
    }
    return Corrupt(file_, gif_->Error);
  }

  // Reads the records before the next image, keeping what their graphic
  // control extensions say of it; `found` is false at the end of the file.
  std::optional<Diagnostic> ToNextImage(bool& found) {
    // A graphic control extension applies only to the image after it. Without this reset, a frame
    // that has none would inherit the previous frame's settings.
    transparent_ = NO_TRANSPARENT_COLOR;
    disposal_ = DISPOSAL_UNSPECIFIED;
    for (;;) {
      GifRecordType type;
      if (DGifGetRecordType(gif_, &type) != GIF_OK) return Failed();
      found = type == IMAGE_DESC_RECORD_TYPE;
      if (found || type == TERMINATE_RECORD_TYPE) return std::nullopt;
      if (type == EXTENSION_RECORD_TYPE && !ReadExtension()) return Failed();
    }
  }

  // Keeps the transparent colour and the disposal of a graphic control
  // extension.
  bool ReadExtension() {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(gif_, &code, &data) != GIF_OK) return false;
    // data[0] is the block's length and its contents start at data + 1. If several such extensions
    // come before one image, the last that parses wins.
    if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK) {
        transparent_ = control.TransparentColor;
        disposal_ = control.DisposalMode;
      }
    }
    // The remaining sub-blocks are read to the terminator for any kind of extension, so that the
    // next record type is found where it should be.
    while (data != nullptr) {
      if (DGifGetExtensionNext(gif_, &data) != GIF_OK) return false;
    }
    return true;
  }

  // Draws the image whose descriptor was just read over `image`.
  std::optional<Diagnostic> ReadFrame(Image& image) {
    const GifImageDesc& desc = gif_->Image;
    // A frame's own colour map takes precedence over the one shared by the file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
    if (map == nullptr) return Raise<MessageId::kGifNoColours>({file_});
    // At least one element, so that the buffer has storage even for a frame of no width.
    std::vector<GifPixelType> line(
        static_cast<size_t>(std::max(desc.Width, 1)));
    // Interlaced frames come in four passes of rows.
    constexpr int kStart[] = {0, 4, 2, 1};
    // For a height of 10 the passes give rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and
    // 9. A pass that starts past the last row does nothing.
    constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int start = desc.Interlace ? kStart[pass] : 0;
      const int step = desc.Interlace ? kStep[pass] : 1;
      for (int y = start; y < desc.Height; y += step) {
        if (DGifGetLine(gif_, line.data(), desc.Width) != GIF_OK) {
          return Failed();
        }
        // Rows off the screen are still decoded, since the compressed stream cannot be skipped by
        // row; Paint then drops them.
        Paint(image, *map, line, desc.Left, desc.Top + y, desc.Width);
      }
    }
    return std::nullopt;
  }

  // Row `y` of the screen from `line`, clipped to the screen.
  void Paint(Image& image, const ColorMapObject& map,
             const std::vector<GifPixelType>& line, int left, int y,
             int count) const {
    if (y < 0 || y >= image.height) return;
    for (int i = 0; i < count; ++i) {
      const int x = left + i;
      const int index = line[static_cast<size_t>(i)];
      // A skipped pixel keeps what the canvas already showed, which is how earlier frames stay
      // visible through transparent ones. With no transparent colour set, `transparent_` is
      // negative and matches no index.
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

  static Rect Clipped(const GifImageDesc& desc, const Image& screen) {
    auto clip = [](long v, int limit) {
      return static_cast<int>(std::clamp<long>(v, 0, limit));
    };
    // The far edges are added up in long and then clamped. On a screen 100 wide, a frame at 90
    // with width 20 gets left 90 and right 100; one wholly outside gets an empty rectangle.
    Rect rect{clip(desc.Left, screen.width), clip(desc.Top, screen.height),
              clip(long{desc.Left} + desc.Width, screen.width),
              clip(long{desc.Top} + desc.Height, screen.height)};
    return rect;
  }

  // Packs the rows without gaps, so row n of the copy starts at n times the row's bytes. FillRect
  // counts on that layout and must be given the same rectangle.
  static std::vector<std::uint8_t> CopyRect(const Image& screen,
                                            const Rect& rect) {
    std::vector<std::uint8_t> copy;
    const size_t row = static_cast<size_t>(rect.right - rect.left) * 4;
    for (int y = rect.top; y < rect.bottom; ++y) {
      const auto* from =
          screen.pixels.data() +
          (static_cast<size_t>(y) * screen.width + rect.left) * 4;
      copy.insert(copy.end(), from, from + row);
    }
    return copy;
  }

  // Sets `rect` of the screen to `copy` (from CopyRect), or transparent.
  static void FillRect(Image& screen, const Rect& rect,
                       const std::vector<std::uint8_t>* copy) {
    const size_t row = static_cast<size_t>(rect.right - rect.left) * 4;
    // A frame of no width has no pixels to put back, and its copy no data.
    if (row == 0) return;
    for (int y = rect.top; y < rect.bottom; ++y) {
      auto* to = screen.pixels.data() +
                 (static_cast<size_t>(y) * screen.width + rect.left) * 4;
      if (copy == nullptr) {
        std::memset(to, 0, row);
      } else {
        std::memcpy(to, copy->data() + (y - rect.top) * row, row);
      }
    }
  }

  GifFileType* gif_;
  const std::string& file_;
  // Both are set by ToNextImage and describe the image it stopped at, until its next call.
  int transparent_ = NO_TRANSPARENT_COLOR;
  int disposal_ = DISPOSAL_UNSPECIFIED;
};

// The GIF in `bytes` opened, or the error that its header gives.
std::unique_ptr<GifFileType, GifCloser> Open(Reader& reader,
                                             const std::string& file,
                                             std::optional<Diagnostic>& error) {
  int code = 0;
  // giflib keeps the pointer to `reader` and passes it back through UserData, so the reader must
  // stay in place while the handle is open. `error` is set exactly when the returned handle is
  // null.
  std::unique_ptr<GifFileType, GifCloser> gif(
      DGifOpen(&reader, ReadBytes, &code));
  if (gif == nullptr) {
    if (code == D_GIF_ERR_READ_FAILED) {
      error = Raise<MessageId::kGifTruncatedHeader>({file});
    } else {
      error = Corrupt(file, code);
    }
  }
  return gif;
}

}  // namespace

Match SniffGif(Bytes head) {
  if (head.size() < 6) return Match::kNo;
  std::string_view magic(reinterpret_cast<const char*>(head.data()), 6);
  return magic == "GIF87a" || magic == "GIF89a" ? Match::kStrong : Match::kNo;
}

// The hint is ignored, so the first frame comes back at full size.
Result<Image> DecodeGif(Bytes bytes, const std::string& file,
                        const DecodeHint& /*hint*/) {
  Reader reader{bytes};
  std::optional<Diagnostic> error;
  // `reader` is declared before `gif`, so the handle is closed while the reader still exists.
  auto gif = Open(reader, file, error);
  if (error) return *error;
  return GifDecoder(gif.get(), file).Run();
}

Result<int> CountGifFrames(Bytes bytes, const std::string& file) {
  Reader reader{bytes};
  std::optional<Diagnostic> error;
  auto gif = Open(reader, file, error);
  if (error) return *error;
  return GifDecoder(gif.get(), file).Count();
}

Result<std::vector<Image>> DecodeGifFrames(Bytes bytes, const std::string& file,
                                           std::span<const int> wanted,
                                           const DecodeHint& hint) {
  Reader reader{bytes};
  std::optional<Diagnostic> error;
  auto gif = Open(reader, file, error);
  if (error) return *error;
  return GifDecoder(gif.get(), file).Frames(wanted, hint);
}

}  // namespace pictor

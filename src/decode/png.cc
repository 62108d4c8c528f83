// Decoding PNG images from their bytes with libpng.
#include "decode/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace pictor {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// libpng reports errors by longjmp; the function that calls setjmp
// (RunDecoder) and the ones that libpng may jump out of (DecodeRows) hold
// no objects with destructors: everything lives in PngState.
struct PngState {
  Bytes bytes;
  size_t pos = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool truncated = false;
  bool too_large = false;
  bool out_of_memory = false;
  char message[256] = {};
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int channels = 0;  // 1 grey, 2 grey and alpha, 3 colour, 4 with alpha
  size_t row_bytes = 0;
  std::vector<unsigned char> raw;  // rows of `row_bytes` bytes
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  if (state->message[0] == '\0') {
    std::snprintf(state->message, sizeof state->message, "%s", message);
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep out, size_t n) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (state->bytes.size() - state->pos < n) {
    state->truncated = true;
    png_error(png, "unexpected end of file");
  }
  std::memcpy(out, state->bytes.data() + state->pos, n);
  state->pos += n;
}

bool GrowRows(PngState* state, size_t rows) noexcept {
  if (GrowPixels(state->raw, rows * state->row_bytes)) return true;
  state->out_of_memory = true;
  return false;
}

bool DecodeRows(PngState* state) {
  png_structp png = state->png;
  png_infop info = state->info;
  png_set_read_fn(png, state, ReadData);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr,
               nullptr);
  state->width = width;
  state->height = height;
  if (width == 0 || height == 0 || width > kMaxImageSide ||
      height > kMaxImageSide ||
      static_cast<unsigned long long>(width) * height >
          static_cast<unsigned long long>(kMaxImagePixels)) {
    state->too_large = true;
    return false;
  }
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  state->channels = png_get_channels(png, info);
  state->row_bytes = png_get_rowbytes(png, info);
  if (state->channels < 1 || state->channels > 4 ||
      png_get_bit_depth(png, info) != 8 ||
      state->row_bytes != static_cast<size_t>(width) * state->channels) {
    std::snprintf(state->message, sizeof state->message,
                  "unexpected pixel layout");
    return false;
  }
  // The rows are set aside as they come (in the first pass of an
  // interlaced image), so that a file that ends early stops the growth.
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (pass == 0 && !GrowRows(state, y + 1)) return false;
      png_read_row(png, state->raw.data() + y * state->row_bytes, nullptr);
    }
  }
  return true;
}

bool RunDecoder(PngState* state) {
  state->png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, state, OnError, OnWarning);
  if (state->png == nullptr) {
    state->out_of_memory = true;
    return false;
  }
  state->info = png_create_info_struct(state->png);
  if (state->info == nullptr) {
    png_destroy_read_struct(&state->png, nullptr, nullptr);
    state->out_of_memory = true;
    return false;
  }
  bool ok = false;
  if (setjmp(png_jmpbuf(state->png)) == 0) ok = DecodeRows(state);
  png_destroy_read_struct(&state->png, &state->info, nullptr);
  return ok;
}

unsigned long ReadBigEndian32(Bytes bytes) {
  unsigned long value = 0;
  for (std::uint8_t c : bytes) value = (value << 8) | c;
  return value;
}

std::string_view Text(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Match SniffPng(Bytes head) {
  return head.size() >= 4 && Text(head.first(4)) == kPngSignature.substr(0, 4)
             ? Match::kStrong
             : Match::kNo;
}

Result<Image> DecodePng(Bytes bytes, const std::string& file,
                        const DecodeHint& /*hint*/) {
  // Signature and IHDR chunk: 8 bytes, then length, type, width, height.
  std::string_view head = Text(bytes.first(std::min<size_t>(bytes.size(), 32)));
  if (head.size() < 8 || head.substr(0, 8) != kPngSignature) {
    if (kPngSignature.substr(0, head.size()) == head) {
      return Raise<MessageId::kPngSignatureCut>({file});
    }
    return Raise<MessageId::kPngBadSignature>({file});
  }
  if (head.size() < 24) {
    return Raise<MessageId::kPngHeaderCut>({file});
  }
  if (head.substr(12, 4) == "IHDR") {
    HeaderNumber width = NumberOf(ReadBigEndian32(bytes.subspan(16, 4)));
    HeaderNumber height = NumberOf(ReadBigEndian32(bytes.subspan(20, 4)));
    if (auto error = CheckImageSize(file, width, height)) return *error;
  }
  PngState state;
  state.bytes = bytes;
  if (!RunDecoder(&state)) {
    if (state.out_of_memory) {
      return Raise<MessageId::kImageOutOfMemory>({file});
    }
    if (state.too_large) {
      return *CheckImageSize(file, NumberOf(state.width),
                             NumberOf(state.height));
    }
    if (state.truncated) {
      return Raise<MessageId::kPngTruncated>({file});
    }
    return Raise<MessageId::kPngCorrupt>({file}, Arg<"why">(state.message));
  }
  Image image;
  image.width = static_cast<int>(state.width);
  image.height = static_cast<int>(state.height);
  image.channels = state.channels;
  image.pixels = std::move(state.raw);
  return image;
}

}  // namespace pictor

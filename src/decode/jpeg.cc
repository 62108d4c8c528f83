// Decoding JPEG images from their bytes with libjpeg-turbo.
#include "decode/jpeg.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <new>
#include <vector>

namespace pictor {
namespace {

// libjpeg reports errors through error_exit, which must not return: it
// jumps back to RunDecoder. As with libpng, the functions between the
// setjmp and the jump hold no objects with destructors.
struct JpegState {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
  int first_warning = -1;  // libjpeg's message code
  bool too_large = false;
  bool cmyk = false;
  bool out_of_memory = false;
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  DecodeHint hint;
  int reduced = 1;  // the scaled inverse DCT's divisor
  std::vector<std::uint8_t> pixels;
};

JpegState* StateOf(j_common_ptr info) {
  return reinterpret_cast<JpegState*>(info->client_data);
}

extern "C" void OnError(j_common_ptr info) {
  JpegState* state = StateOf(info);
  (*info->err->format_message)(info, state->message);
  std::longjmp(state->jump, 1);
}

// Warnings (level -1) are remembered. A file that ends early is only a
// warning to libjpeg, which would go on to fill every row the header
// promises with grey; it stops the decode here instead, so that a few bytes
// that claim a large image cost no more than they hold. Trace messages are
// dropped.
extern "C" void OnMessage(j_common_ptr info, int level) {
  JpegState* state = StateOf(info);
  if (level < 0 && state->first_warning < 0) {
    state->first_warning = info->err->msg_code;
  }
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    std::longjmp(state->jump, 1);
  }
}

bool GrowRows(JpegState* state, size_t rows) noexcept {
  if (GrowPixels(state->pixels, rows * state->width)) return true;
  state->out_of_memory = true;
  return false;
}

bool DecodeRows(JpegState* state, Bytes bytes) {
  jpeg_decompress_struct* info = &state->info;
  jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(info, TRUE);
  state->width = info->image_width;
  state->height = info->image_height;
  if (state->width == 0 || state->height == 0 ||
      state->width > static_cast<JDIMENSION>(kMaxImageSide) ||
      state->height > static_cast<JDIMENSION>(kMaxImageSide) ||
      static_cast<unsigned long long>(state->width) * state->height >
          static_cast<unsigned long long>(kMaxImagePixels)) {
    state->too_large = true;
    return false;
  }
  if (info->jpeg_color_space == JCS_CMYK ||
      info->jpeg_color_space == JCS_YCCK) {
    state->cmyk = true;
    return false;
  }
  info->out_color_space = JCS_GRAYSCALE;
  // The scaled inverse DCT: a block of d x d pixels for the price of one.
  info->scale_num = 1;
  state->reduced = ReductionFor(static_cast<int>(state->width),
                                static_cast<int>(state->height), state->hint);
  info->scale_denom = static_cast<unsigned>(state->reduced);
  jpeg_start_decompress(info);
  state->width = info->output_width;
  state->height = info->output_height;
  // The rows are set aside as they come, so that a file that ends early
  // stops the growth.
  while (info->output_scanline < info->output_height) {
    if (!GrowRows(state, info->output_scanline + 1)) return false;
    JSAMPROW row = state->pixels.data() +
                   static_cast<size_t>(info->output_scanline) * state->width;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

bool RunDecoder(JpegState* state, Bytes bytes) {
  state->info.err = jpeg_std_error(&state->errors);
  state->errors.error_exit = OnError;
  state->errors.emit_message = OnMessage;
  state->info.client_data = state;
  bool ok = false;
  if (setjmp(state->jump) == 0) {
    jpeg_create_decompress(&state->info);
    ok = DecodeRows(state, bytes);
  }
  jpeg_destroy_decompress(&state->info);
  return ok;
}

}  // namespace

Match SniffJpeg(Bytes head) {
  return head.size() >= 3 && head[0] == 0xff && head[1] == 0xd8 &&
                 head[2] == 0xff
             ? Match::kStrong
             : Match::kNo;
}

Result<Image> DecodeJpeg(Bytes bytes, const std::string& file,
                         const DecodeHint& hint) {
  if (SniffJpeg(bytes) == Match::kNo) {
    return Raise<MessageId::kNotJpeg>({file});
  }
  JpegState state;
  state.hint = hint;
  bool ok = RunDecoder(&state, bytes);
  if (state.too_large) {
    return *CheckImageSize(file, NumberOf(state.width), NumberOf(state.height));
  }
  if (state.cmyk) {
    return Raise<MessageId::kCmykJpeg>({file});
  }
  if (state.out_of_memory) return Raise<MessageId::kImageOutOfMemory>({file});
  if (state.first_warning == JWRN_JPEG_EOF) {
    return Raise<MessageId::kJpegTruncated>({file});
  }
  if (!ok) {
    return Raise<MessageId::kJpegCorrupt>({file}, Arg<"why">(state.message));
  }
  Image image;
  image.width = static_cast<int>(state.width);
  image.height = static_cast<int>(state.height);
  image.channels = 1;
  image.pixels = std::move(state.pixels);
  image.reduced = state.reduced;
  return image;
}

}  // namespace pictor

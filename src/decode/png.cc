// Decoding PNG images from their bytes with libpng.
#include "decode/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace pictor {
namespace {

// Turns PNG bytes held in memory into packed 8-bit pixel rows through libpng. DecodePng checks the
// signature and the header's size itself, then passes a PngState to RunDecoder, which owns the
// libpng structs and the setjmp point, while DecodeRows does the reading. The callbacks and the
// decoding steps share that PngState: a failure leaves a flag or a message in it, and DecodePng
// turns that into the error to return. On success the pixel buffer moves from the state into the
// image.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// The sums of one row of blocks of `reduction` x `reduction` pixels, as
// the rows of the file come: for each block, each channel's sum and, with
// alpha, each colour channel's sum weighted by the alpha.
struct BlockSums {
  int channels = 0;
  int reduction = 1;
  size_t blocks = 0;
  std::vector<std::uint32_t> plain;     // blocks x channels
  std::vector<std::uint32_t> weighted;  // blocks x (channels - 1), with alpha
};

constexpr bool HasAlpha(int channels) { return channels == 2 || channels == 4; }

bool StartSums(BlockSums& sums, int channels, int reduction,
               size_t blocks) noexcept {
  sums.channels = channels;
  sums.reduction = reduction;
  sums.blocks = blocks;
  try {
    sums.plain.assign(blocks * channels, 0);
    sums.weighted.assign(HasAlpha(channels) ? blocks * (channels - 1) : 0, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Adds a row of the file, `blocks * reduction` pixels of `kChannels`
// bytes, into the sums: each block's in registers, then into its sums.
template <int kChannels>
void AddRowOf(BlockSums& sums, const unsigned char* row) {
  constexpr bool kAlpha = HasAlpha(kChannels);
  constexpr int kColours = kAlpha ? kChannels - 1 : kChannels;
  const int f = sums.reduction;
  for (size_t b = 0; b < sums.blocks; ++b) {
    std::uint32_t plain[kChannels] = {};
    std::uint32_t weighted[kColours] = {};
    for (int dx = 0; dx < f; ++dx, row += kChannels) {
      for (int c = 0; c < kChannels; ++c) plain[c] += row[c];
      if constexpr (kAlpha) {
        for (int c = 0; c < kColours; ++c) {
          weighted[c] += std::uint32_t{row[c]} * row[kColours];
        }
      }
    }
    std::uint32_t* block = sums.plain.data() + b * kChannels;
    for (int c = 0; c < kChannels; ++c) block[c] += plain[c];
    if constexpr (kAlpha) {
      std::uint32_t* colour = sums.weighted.data() + b * kColours;
      for (int c = 0; c < kColours; ++c) colour[c] += weighted[c];
    }
  }
}

void AddRow(BlockSums& sums, const unsigned char* row) {
  switch (sums.channels) {
    case 1:
      return AddRowOf<1>(sums, row);
    case 2:
      return AddRowOf<2>(sums, row);
    case 3:
      return AddRowOf<3>(sums, row);
    default:
      return AddRowOf<4>(sums, row);
  }
}

// The mean of each block into `out`, rounded to nearest, and the sums
// cleared for the next row of blocks. With alpha the colour is the mean
// weighted by alpha, as libwebp's scaled decode gives it: a mask reads a
// cell's grey times its opacity, and that product's mean is then the
// reduced pixel's, where transparent pixels' colour, often black, would
// darken every edge of a figure in a plain mean. Fully transparent blocks,
// which have no weighted colour, keep the plain mean.
void TakeMeans(BlockSums& sums, unsigned char* out) {
  const int channels = sums.channels;
  const bool alpha = HasAlpha(channels);
  const int colours = alpha ? channels - 1 : channels;
  const auto pixels =
      static_cast<std::uint32_t>(sums.reduction) * sums.reduction;
  auto mean = [](std::uint32_t sum, std::uint32_t n) {
    return static_cast<unsigned char>((sum + n / 2) / n);
  };
  for (size_t b = 0; b < sums.blocks; ++b) {
    const std::uint32_t* plain = sums.plain.data() + b * channels;
    const std::uint32_t opacity = alpha ? plain[colours] : 0;
    unsigned char* pixel = out + b * channels;
    for (int c = 0; c < colours; ++c) {
      pixel[c] = opacity > 0 ? mean(sums.weighted[b * colours + c], opacity)
                             : mean(plain[c], pixels);
    }
    if (alpha) pixel[colours] = mean(opacity, pixels);
  }
  std::fill(sums.plain.begin(), sums.plain.end(), 0);
  std::fill(sums.weighted.begin(), sums.weighted.end(), 0);
}

// libpng reports errors by longjmp; the function that calls setjmp
// (RunDecoder) and the ones that libpng may jump out of (DecodeRows and
// the readers it calls) hold no objects with destructors: everything
// lives in PngState.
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
  DecodeHint hint;
  int reduction = 1;               // each side divided by it (see ReductionFor)
  std::vector<unsigned char> raw;  // the rows handed over
  std::vector<unsigned char> row;  // one row of the file, when reduced
  BlockSums sums;
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  // Keeps the first message only. A short read gets here too, through png_error, but DecodePng
  // looks at `truncated` before it uses the message.
  if (state->message[0] == '\0') {
    std::snprintf(state->message, sizeof state->message, "%s", message);
  }
  // libpng requires an error handler not to return; this lands at the setjmp in RunDecoder.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep out, size_t n) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding n to pos, which could wrap. With 100 bytes, pos
  // 90 and n 12, 10 < 12 marks the file truncated, and png_error leaves before the memcpy.
  if (state->bytes.size() - state->pos < n) {
    state->truncated = true;
    png_error(png, "unexpected end of file");
  }
  std::memcpy(out, state->bytes.data() + state->pos, n);
  state->pos += n;
}

// Grows the rows handed over to `rows` of `row_bytes` bytes each.
bool GrowRows(PngState* state, size_t rows, size_t row_bytes) noexcept {
  if (GrowPixels(state->raw, rows * row_bytes)) return true;
  state->out_of_memory = true;
  return false;
}

// The block sums, and the row buffer when the rows are read one by one.
bool StartReduction(PngState* state, bool row_by_row) noexcept {
  const size_t blocks = state->width / static_cast<unsigned>(state->reduction);
  if ((!row_by_row || GrowPixels(state->row, state->row_bytes)) &&
      StartSums(state->sums, state->channels, state->reduction, blocks)) {
    return true;
  }
  state->out_of_memory = true;
  return false;
}

// Every row at full size. The rows are set aside as they come (in the first
// pass of an interlaced image), so that a file that ends early stops the
// growth.
bool ReadWhole(PngState* state, int passes) {
  png_structp png = state->png;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < state->height; ++y) {
      if (pass == 0 && !GrowRows(state, y + 1, state->row_bytes)) return false;
      png_read_row(png, state->raw.data() + y * state->row_bytes, nullptr);
    }
  }
  return true;
}

// Each row of the file into one row buffer and the block sums, so that
// only the reduced image is held; it grows by a row of blocks as the first
// row of each comes, which a file that ends early stops.
bool ReadReduced(PngState* state) {
  if (!StartReduction(state, true)) return false;
  const auto f = static_cast<png_uint_32>(state->reduction);
  const size_t out_bytes = state->row_bytes / f;
  for (png_uint_32 y = 0; y < state->height; ++y) {
    if (y % f == 0 && !GrowRows(state, y / f + 1, out_bytes)) return false;
    png_read_row(state->png, state->row.data(), nullptr);
    AddRow(state->sums, state->row.data());
    if (y % f == f - 1) {
      TakeMeans(state->sums, state->raw.data() + (y / f) * out_bytes);
    }
  }
  return true;
}

// The image read whole, reduced in place: each row of blocks is written
// over rows already added into the sums.
bool ReduceWhole(PngState* state) {
  if (!StartReduction(state, false)) return false;
  const auto f = static_cast<png_uint_32>(state->reduction);
  const size_t out_bytes = state->row_bytes / f;
  for (png_uint_32 y = 0; y < state->height; ++y) {
    AddRow(state->sums, state->raw.data() + y * state->row_bytes);
    if (y % f == f - 1) {
      TakeMeans(state->sums, state->raw.data() + (y / f) * out_bytes);
    }
  }
  state->raw.resize((state->height / f) * out_bytes);
  state->raw.shrink_to_fit();
  return true;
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
  state->reduction = ReductionFor(static_cast<int>(width),
                                  static_cast<int>(height), state->hint);
  if (state->reduction == 1) return ReadWhole(state, passes);
  // A pass of an interlaced image fills in pixels of rows that earlier
  // passes began, so its rows are complete only once the whole image is
  // held: it is read whole and reduced afterwards.
  if (passes > 1) return ReadWhole(state, passes) && ReduceWhole(state);
  return ReadReduced(state);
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
  // Changes only when DecodeRows returns, so after a longjmp it is still false, and the destroy
  // call below runs either way.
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
                        const DecodeHint& hint) {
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
  state.hint = hint;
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
  image.width = static_cast<int>(state.width) / state.reduction;
  image.height = static_cast<int>(state.height) / state.reduction;
  image.channels = state.channels;
  image.pixels = std::move(state.raw);
  image.reduced = state.reduction;
  return image;
}

}  // namespace pictor

// Reading PNG, PBM and PGM images, and turning images into masks.
#include "pictor/image.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace pictor {
namespace {

// Line and column are 0, as an image has no text position, so the message names only the file.
Diagnostic ImageError(const std::string& file, std::string message) {
  return Diagnostic{file, 0, 0, std::move(message), "image"};
}

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// ---------------------------------------------------------------------------
// Input files

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

struct Input {
  // Owns the open file; a Source only borrows it, so the Input must outlive any Source made from
  // it.
  FilePtr file;
  long long size = -1;  // in bytes for a regular file, else -1
};

// Opens `path` for reading; `noun` ("image", "mask") and `rule` go into the
// diagnostics.
Result<Input> OpenInput(const std::string& path, const std::string& noun,
                        const std::string& rule) {
  auto fail = [&](std::string message) {
    return Diagnostic{path, 0, 0, std::move(message), rule};
  };
  // Cleared so that an fopen failure that leaves errno alone is reported as EIO, not with a stale
  // code.
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    return fail("cannot open " + noun + ": " + ErrnoText(errno ? errno : EIO));
  }
  struct stat st {};
  // Asks about the open file, not the path, so the size and type belong to what will be read.
  if (fstat(fileno(file.get()), &st) != 0) {
    return fail("cannot read " + noun + ": " + ErrnoText(errno));
  }
  // Opening a directory for reading can succeed, with only the reads failing, so it is refused
  // here with a clearer message.
  if (S_ISDIR(st.st_mode)) {
    return fail("is a directory, not " +
                std::string(noun == "image" ? "an " : "a ") + noun);
  }
  Input input;
  input.file = std::move(file);
  // Only a regular file has a size that can be trusted to bound the data; a pipe or device gets
  // -1, and the checks made ahead of reading are skipped.
  input.size = S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
  return input;
}

// A file read from the front, with its first bytes read ahead so that the
// format can be told without seeking (pipes work too).
class Source {
 public:
  // Enough for the 24 bytes of a PNG's signature and IHDR size that ReadPng looks at before
  // decoding.
  static constexpr size_t kHeadSize = 32;

  Source(std::FILE* file, long long size) : file_(file), size_(size) {
    head_size_ = std::fread(head_.data(), 1, head_.size(), file_);
    NoteError();
  }

  // The view covers the bytes read ahead, whatever has been consumed since, and is shorter than
  // kHeadSize for a short file. It points into this object.
  std::string_view Head() const {
    return {reinterpret_cast<const char*>(head_.data()), head_size_};
  }

  // Reads up to `n` bytes into `out`; fewer at the end of the file.
  size_t Read(unsigned char* out, size_t n) {
    // The bytes read ahead are handed out first, then the file itself, so the caller sees one
    // stream from byte 0.
    size_t done = 0;
    while (done < n && head_pos_ < head_size_) out[done++] = head_[head_pos_++];
    if (done < n) {
      done += std::fread(out + done, 1, n - done, file_);
      NoteError();
    }
    // Counts what was handed out, not what was read ahead: right after construction nothing is
    // consumed and Remaining() is the whole size.
    consumed_ += static_cast<long long>(done);
    return done;
  }

  // The next byte, or EOF.
  int Get() {
    if (head_pos_ < head_size_) {
      ++consumed_;
      return head_[head_pos_++];
    }
    int c = std::getc(file_);
    if (c == EOF) {
      NoteError();
    } else {
      ++consumed_;
    }
    return c;
  }

  // Bytes not yet read from a regular file; -1 when unknown.
  long long Remaining() const {
    // Held at 0 because a file that grows while being read can yield more bytes than its size at
    // opening.
    return size_ < 0 ? -1 : std::max(0LL, size_ - consumed_);
  }

  // The errno of a failed read, or 0.
  int error() const { return error_; }

 private:
  void NoteError() {
    // The first error is kept, since errno may have changed by a later call while the stream's
    // error flag still stands.
    if (error_ == 0 && std::ferror(file_)) error_ = errno ? errno : EIO;
  }

  std::FILE* file_;
  long long size_;
  std::array<unsigned char, kHeadSize> head_{};
  size_t head_size_ = 0;
  size_t head_pos_ = 0;
  long long consumed_ = 0;
  int error_ = 0;
};

// ---------------------------------------------------------------------------
// Formats

enum class Kind {
  kUnknown,
  kPng,
  kPbmPlain,
  kPgmPlain,
  kPbmRaw,
  kPgmRaw,
  // PPM and PAM are recognised only so that ReadImageFrom can refuse them by name.
  kOtherNetpbm
};

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Takes an int so that EOF can be passed, which is no space; unlike std::isspace it does not
// depend on the locale.
bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The format `head` starts with. A Netpbm magic number must be followed by
// white space or a comment when `strict`, as a text mask might start with
// "P1" too.
Kind DetectKind(std::string_view head, bool strict) {
  // The first four bytes suffice: the rest of the signature catches files
  // damaged in transfer, which ReadPng reports.
  if (head.substr(0, 4) == kPngSignature.substr(0, 4)) return Kind::kPng;
  // The length is checked before head[0] and head[1] are read, so an empty or one-byte file is
  // unknown.
  if (head.size() < 2 || head[0] != 'P') return Kind::kUnknown;
  // "P1" alone or "P1x" is thus unknown when strict, but a plain PBM when not, which lets
  // NetpbmReader report the bad header.
  if (strict && (head.size() < 3 || !(IsSpace(head[2]) || head[2] == '#'))) {
    return Kind::kUnknown;
  }
  switch (head[1]) {
    case '1':
      return Kind::kPbmPlain;
    case '2':
      return Kind::kPgmPlain;
    case '4':
      return Kind::kPbmRaw;
    case '5':
      return Kind::kPgmRaw;
    case '3':
    case '6':
    case '7':
      return Kind::kOtherNetpbm;
    default:
      return Kind::kUnknown;
  }
}

std::string UnknownFormat(std::string_view head) {
  std::string what = "not a PNG, PBM or PGM image";
  if (head.empty()) return "file is empty; " + what;
  if (head.substr(0, 3) == "\xff\xd8\xff") return "looks like a JPEG; " + what;
  if (head.substr(0, 4) == "GIF8") return "looks like a GIF; " + what;
  if (head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP") {
    return "looks like a WebP; " + what;
  }
  return what;
}

// A header number, with its digits as written for messages.
struct Number {
  unsigned long long value = 0;  // saturates above 10^15
  std::string text;
};

// Refuses empty and oversized images, before anything is allocated.
std::optional<Diagnostic> CheckSize(const std::string& file, const Number& w,
                                    const Number& h) {
  // Uses the digits as written, so a width too long for Number::value still shows as the file has
  // it.
  std::string size = w.text + " x " + h.text + " pixels";
  if (w.value == 0 || h.value == 0) {
    std::string zero = w.value == 0 && h.value == 0 ? "zero width and height"
                       : w.value == 0               ? "zero width"
                                                    : "zero height";
    return ImageError(file, "image has " + zero + " (" + size + ")");
  }
  // Must come before the product below: the values may be as large as about 10^16, and two of
  // those multiplied would overflow.
  if (w.value > static_cast<unsigned long long>(kMaxImageSide) ||
      h.value > static_cast<unsigned long long>(kMaxImageSide)) {
    return ImageError(file, "image is " + size + "; the limit is " +
                                std::to_string(kMaxImageSide) +
                                " pixels in either direction");
  }
  unsigned long long pixels = w.value * h.value;
  if (pixels > static_cast<unsigned long long>(kMaxImagePixels)) {
    return ImageError(file, "image is " + size + ", " + std::to_string(pixels) +
                                " in all; the limit is " +
                                std::to_string(kMaxImagePixels) + " pixels");
  }
  return std::nullopt;
}

Number NumberOf(unsigned long long value) {
  return Number{value, std::to_string(value)};
}

// ---------------------------------------------------------------------------
// Netpbm: PBM and PGM

class NetpbmReader {
 public:
  // Keeps references to `source` and `file`, which must both outlive the reader. The source must
  // still be at its first byte, as Read() begins with the magic number.
  NetpbmReader(Source& source, const std::string& file, Kind kind)
      : source_(source),
        file_(file),
        bitmap_(kind == Kind::kPbmPlain || kind == Kind::kPbmRaw),
        raw_(kind == Kind::kPbmRaw || kind == Kind::kPgmRaw),
        format_(bitmap_ ? "PBM" : "PGM") {}

  Result<GreyImage> Read() {
    // DetectKind only looked at the head without consuming it, so the magic number is still to be
    // read.
    Get();  // 'P'
    int digit = Get();
    int after = Get();
    if (after == EOF) return Ended("truncated " + format_ + " header");
    if (!IsSpace(after) && after != '#') {
      return ImageError(file_, "bad " + format_ + " header: no white space " +
                                   "after the magic number P" +
                                   static_cast<char>(digit));
    }
    // Put back because it may be the '#' of a comment, which SkipBlanks has to see to skip the
    // rest of that line.
    Unget(after);
    // A bitmap has no maxval in its header; 1 stands in and also makes ReadRaw take one byte per
    // sample.
    Number width, height, maxval = NumberOf(1);
    int end = 0;
    if (auto error = ReadNumber("width", &width, &end)) return *error;
    // The byte that ended the width goes back for the same reason: in "12#note" it starts a
    // comment.
    Unget(end);
    if (auto error = ReadNumber("height", &height, &end)) return *error;
    // Checked before the maxval is read and before any pixel memory is reserved; the casts to int
    // further down rely on it.
    if (auto error = CheckSize(file_, width, height)) return *error;
    if (!bitmap_) {
      Unget(end);
      if (auto error = ReadNumber("maxval", &maxval, &end)) return *error;
      if (maxval.value < 1 || maxval.value > 65535) {
        return ImageError(file_, "bad PGM header: maxval " + maxval.text +
                                     " is out of range 1 to 65535");
      }
    }
    // ReadRaw takes its rows straight from the source, so nothing may be left in back_ here.
    // Exactly one byte is dropped, because a second one that looks like white space is already
    // pixel data.
    if (raw_) {
      // The pixel data follows a single white space byte.
      if (end == EOF) return Ended("truncated " + format_ + " header");
      if (!IsSpace(end)) {
        return ImageError(file_, "bad " + format_ + " header: expected " +
                                     "white space after the " +
                                     (bitmap_ ? "height" : "maxval") +
                                     ", found " + Describe(end));
      }
    } else {
      // In the plain formats this byte may already be a pixel or start a comment, so it goes back;
      // ReadPlain counts it as available.
      Unget(end);
    }
    GreyImage image;
    image.width = static_cast<int>(width.value);
    image.height = static_cast<int>(height.value);
    maxval_ = static_cast<int>(maxval.value);
    std::optional<Diagnostic> error =
        raw_ ? ReadRaw(&image) : ReadPlain(&image);
    if (error) return *error;
    return image;
  }

 private:
  // Differs from every byte value and from EOF, because EOF can be put back too.
  static constexpr int kNothing = -2;

  int Get() {
    if (back_ != kNothing) {
      int c = back_;
      back_ = kNothing;
      return c;
    }
    return source_.Get();
  }
  // There is room for one byte only: a second Unget before a Get would lose the first.
  void Unget(int c) { back_ = c; }

  // The next byte that is neither white space nor part of a comment.
  int SkipBlanks() {
    for (;;) {
      int c = Get();
      // A comment runs to the end of its line. As ReadPlain fetches its pixels through here,
      // comments are skipped between pixels too.
      if (c == '#') {
        do c = Get();
        while (c != '\n' && c != '\r' && c != EOF);
        continue;
      }
      if (!IsSpace(c)) return c;
    }
  }

  static std::string Describe(int c) {
    // Printable bytes are quoted, the others given by number: 65 becomes 'A', a newline "byte 10".
    if (c > 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + std::to_string(c);
  }

  // An error at the end of the data: a read error if there was one.
  Diagnostic Ended(const std::string& message) const {
    // A failed read looks like the end of the data to Get() and Read(), so the source's error is
    // asked for first; otherwise a disk fault would be reported as a truncated file.
    if (source_.error() != 0) {
      return ImageError(file_,
                        "cannot read image: " + ErrnoText(source_.error()));
    }
    return ImageError(file_, message);
  }

  // Reads the header value `what` into `out`; `end` gets the byte after it.
  std::optional<Diagnostic> ReadNumber(const std::string& what, Number* out,
                                       int* end) {
    int c = SkipBlanks();
    if (c == EOF) {
      return Ended("truncated " + format_ + " header: the file ends before " +
                   "the " + what);
    }
    if (!IsDigit(c)) {
      return ImageError(file_, "bad " + format_ + " header: expected the " +
                                   what + ", found " + Describe(c));
    }
    *out = Number{};
    for (; IsDigit(c); c = Get()) {
      // Once above 10^15 the value stops growing, at 10^16 + 9 at most. That cannot overflow and
      // is still far beyond what the header checks allow.
      if (out->value <= 1'000'000'000'000'000ULL) {
        out->value = out->value * 10 + static_cast<unsigned>(c - '0');
      }
      // Long numbers are cut for messages: the 25th digit turns into "...", which makes the text
      // 27 long, so neither branch is taken again.
      if (out->text.size() < 24) {
        out->text += static_cast<char>(c);
      } else if (out->text.size() == 24) {
        out->text += "...";
      }
    }
    *end = c;
    return std::nullopt;
  }

  // Turns a pixel index from 0 into a place from 1: with a width of 10, index 23 is row 3, column
  // 4.
  std::string Where(long index, int width) const {
    return "row " + std::to_string(index / width + 1) + ", column " +
           std::to_string(index % width + 1);
  }

  // Scales a sample from 0..maxval_ to 0..255, rounding to nearest: 50 of 100 gives (12750 + 50) /
  // 100 = 128. The largest product, 65535 * 255, fits in 32 bits. Callers must have checked that
  // the value does not exceed maxval_, or the cast would wrap.
  uint8_t Grey(unsigned value) const {
    return static_cast<uint8_t>(
        (value * 255U + static_cast<unsigned>(maxval_) / 2) /
        static_cast<unsigned>(maxval_));
  }

  std::optional<Diagnostic> ReadPlain(GreyImage* image) {
    long pixels = static_cast<long>(image->width) * image->height;
    // Every pixel takes at least one byte, so a file too short to hold
    // them is refused before memory is set aside for them.
    long long available = source_.Remaining();
    if (available >= 0) {
      // The byte held in back_ was already counted as consumed by the source, but is still to be
      // parsed. EOF held there is no byte.
      available += back_ != kNothing && back_ != EOF ? 1 : 0;
      if (available < pixels) {
        return ImageError(file_, "truncated " + format_ + ": " +
                                     std::to_string(pixels) +
                                     " pixels need at least as many bytes; " +
                                     std::to_string(available) + " are left");
      }
      // Reserved only when the file is known to be long enough; from a pipe the vector grows with
      // the data that really arrives.
      image->pixels.reserve(static_cast<size_t>(pixels));
    }
    // Pixels are counted in one run, as line breaks in the plain formats are mere white space and
    // need not match the rows.
    for (long i = 0; i < pixels; ++i) {
      int c = SkipBlanks();
      if (c == EOF) {
        return Ended("truncated " + format_ + ": the file ends after " +
                     std::to_string(i) + " of " + std::to_string(pixels) +
                     " pixels");
      }
      // Each digit of a plain bitmap is a pixel by itself, so "101" is three pixels, unlike the
      // numbers of a PGM. In PBM 1 is black, hence grey 0.
      if (bitmap_) {
        if (c != '0' && c != '1') {
          return ImageError(file_, "bad PBM data: expected 0 or 1 at " +
                                       Where(i, image->width) + ", found " +
                                       Describe(c));
        }
        image->pixels.push_back(c == '1' ? 0 : 255);
        continue;
      }
      if (!IsDigit(c)) {
        return ImageError(file_, "bad PGM data: expected a number at " +
                                     Where(i, image->width) + ", found " +
                                     Describe(c));
      }
      unsigned long value = 0;
      for (; IsDigit(c); c = Get()) {
        // Stops growing above 65535, at 655359 at most. As maxval_ never exceeds 65535, such a
        // sample fails the check below.
        if (value <= 65535) value = value * 10 + static_cast<unsigned>(c - '0');
      }
      // The byte after the number may start a comment, so the next SkipBlanks must see it.
      Unget(c);
      if (value > static_cast<unsigned long>(maxval_)) {
        return ImageError(file_, "bad PGM data: sample " +
                                     (value > 65535 ? std::string("above 65535")
                                                    : std::to_string(value)) +
                                     " at " + Where(i, image->width) +
                                     " exceeds the maxval " +
                                     std::to_string(maxval_));
      }
      image->pixels.push_back(Grey(static_cast<unsigned>(value)));
    }
    return std::nullopt;
  }

  std::optional<Diagnostic> ReadRaw(GreyImage* image) {
    const int width = image->width;
    const int height = image->height;
    // Samples take two bytes, high byte first, as soon as the maxval does not fit in one.
    const size_t sample_bytes = maxval_ > 255 ? 2 : 1;
    // Bitmap rows are padded to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes, and the 6
    // spare bits are ignored.
    const size_t row_bytes = bitmap_
                                 ? (static_cast<size_t>(width) + 7) / 8
                                 : static_cast<size_t>(width) * sample_bytes;
    const long long needed = static_cast<long long>(row_bytes) * height;
    long long available = source_.Remaining();
    if (available >= 0) {
      // Only too little data is an error; bytes beyond the image are left unread.
      if (available < needed) {
        return ImageError(file_, "truncated " + format_ + ": " +
                                     std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels need " +
                                     std::to_string(needed) +
                                     " bytes of data; the file has " +
                                     std::to_string(available));
      }
      image->pixels.reserve(static_cast<size_t>(width) * height);
    }
    std::vector<unsigned char> row(row_bytes);
    for (int y = 0; y < height; ++y) {
      // A short row is refused whole. This is where truncation shows for pipes, whose length could
      // not be checked above.
      if (source_.Read(row.data(), row_bytes) != row_bytes) {
        return Ended("truncated " + format_ + ": the data ends in row " +
                     std::to_string(y + 1) + " of " + std::to_string(height));
      }
      for (int x = 0; x < width; ++x) {
        if (bitmap_) {
          // The leftmost pixel is the highest bit: pixel 9 is bit 7 - 1 = 6 of byte 1.
          bool black = (row[x / 8] >> (7 - x % 8)) & 1;
          image->pixels.push_back(black ? 0 : 255);
          continue;
        }
        unsigned value =
            sample_bytes == 1
                ? row[x]
                : (static_cast<unsigned>(row[2 * static_cast<size_t>(x)])
                   << 8) |
                      row[2 * static_cast<size_t>(x) + 1];
        // A byte can exceed a maxval below 255, and Grey() needs it in range.
        if (value > static_cast<unsigned>(maxval_)) {
          return ImageError(
              file_, "bad PGM data: sample " + std::to_string(value) +
                         " at row " + std::to_string(y + 1) + ", column " +
                         std::to_string(x + 1) + " exceeds the maxval " +
                         std::to_string(maxval_));
        }
        image->pixels.push_back(Grey(value));
      }
    }
    return std::nullopt;
  }

  Source& source_;
  const std::string& file_;
  // format_ is initialised from bitmap_, so bitmap_ must stay declared before it.
  const bool bitmap_;
  const bool raw_;
  const std::string format_;
  int maxval_ = 1;
  int back_ = kNothing;
};

// ---------------------------------------------------------------------------
// PNG, through libpng. libpng reports errors by longjmp; the function that
// calls setjmp (DecodePng) and the ones that libpng may jump out of
// (DecodeRows) hold no objects with destructors, everything lives in
// PngState.

struct PngState {
  Source* source = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // These flags tell ReadPng why decoding failed, where libpng's own message would be less clear.
  bool truncated = false;
  bool too_large = false;
  bool out_of_memory = false;
  // Empty until the first error; holds a fixed buffer so that writing it in the error callback
  // allocates nothing.
  char message[256] = {};
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int channels = 0;  // 1 grey, 2 grey and alpha
  size_t row_bytes = 0;
  std::vector<unsigned char> raw;  // rows of `row_bytes` bytes
};

void PngOnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  // Keeps the first message, which is nearest to the cause.
  if (state->message[0] == '\0') {
    std::snprintf(state->message, sizeof state->message, "%s", message);
  }
  // libpng requires that its error handler does not return; this lands at the setjmp in DecodePng.
  png_longjmp(png, 1);
}

// Without a handler of our own libpng would print its warnings to stderr.
void PngOnWarning(png_structp, png_const_charp) {}

void PngReadData(png_structp png, png_bytep out, size_t n) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (state->source->Read(out, n) != n) {
    // Set before png_error, which does not come back.
    state->truncated = true;
    png_error(png, "unexpected end of file");
  }
}

// Keeps the vector's std::bad_alloc out of DecodeRows: the failure becomes a flag and a plain
// return.
bool GrowRows(PngState* state, size_t rows) noexcept {
  try {
    state->raw.resize(rows * state->row_bytes);
    return true;
  } catch (const std::bad_alloc&) {
    state->out_of_memory = true;
    return false;
  }
}

bool DecodeRows(PngState* state) {
  png_structp png = state->png;
  png_infop info = state->info;
  // The source still hands out the file from its first byte, signature included, as libpng
  // expects.
  png_set_read_fn(png, state, PngReadData);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr,
               nullptr);
  state->width = width;
  state->height = height;
  // ReadPng checks the size too, but only when IHDR sits in its usual place in the head; this
  // check covers whatever libpng itself has parsed, before rows are allocated.
  if (width == 0 || height == 0 || width > kMaxImageSide ||
      height > kMaxImageSide ||
      static_cast<unsigned long long>(width) * height >
          static_cast<unsigned long long>(kMaxImagePixels)) {
    state->too_large = true;
    return false;
  }
  // From here to the interlace call, every colour type and depth is turned into 8-bit grey, with
  // or without alpha. Palettes become RGB first, and RGB becomes grey below.
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  // Transparency given by a tRNS chunk becomes an alpha channel, so ReadPng has a single case to
  // compose over white.
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  // The colour bit is set for palette images as well, so they are made grey here after their
  // expansion. The two -1 ask for libpng's default weights.
  if (colour & PNG_COLOR_MASK_COLOR) {
    png_set_rgb_to_gray_fixed(png, PNG_ERROR_ACTION_NONE, -1, -1);
  }
  // Has to be called before png_read_update_info. It gives 1 for a plain image and 7 for an
  // interlaced one.
  int passes = png_set_interlace_handling(png);
  // Only after this do the channel count, depth and row size describe the transformed rows and not
  // those in the file.
  png_read_update_info(png, info);
  state->channels = png_get_channels(png, info);
  state->row_bytes = png_get_rowbytes(png, info);
  // Makes sure of the layout that ReadPng indexes: one byte per channel and no padding between
  // rows.
  if ((state->channels != 1 && state->channels != 2) ||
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
      // The address is taken anew for each row, since GrowRows may have moved the buffer. Later
      // passes fill in pixels of the same rows, so what earlier passes wrote must stay.
      png_read_row(png, state->raw.data() + y * state->row_bytes, nullptr);
    }
  }
  return true;
}

bool DecodePng(PngState* state) {
  state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, PngOnError,
                                      PngOnWarning);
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
  // Changed only when DecodeRows returns normally; after a jump it is therefore still false, with
  // no need for volatile.
  bool ok = false;
  // The setjmp must be in this function, whose frame stays alive throughout the decoding;
  // png_longjmp into a function that had returned would be undefined.
  if (setjmp(png_jmpbuf(state->png)) == 0) ok = DecodeRows(state);
  // Reached after success, a plain failure and a jump alike, so the libpng structs are freed on
  // each path. The rows live on in `state`.
  png_destroy_read_struct(&state->png, &state->info, nullptr);
  return ok;
}

unsigned long ReadBigEndian32(std::string_view bytes) {
  unsigned long value = 0;
  // The cast keeps bytes above 127 from being sign-extended. 00 00 01 2C gives 1 * 256 + 44 = 300.
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

Result<GreyImage> ReadPng(Source& source, const std::string& file) {
  // Signature and IHDR chunk: 8 bytes, then length, type, width, height.
  std::string_view head = source.Head();
  if (head.size() < 8 || head.substr(0, 8) != kPngSignature) {
    // A head of fewer than 8 bytes that agrees with the signature so far was cut short; any other
    // mismatch means changed bytes, as when line ends were converted.
    if (kPngSignature.substr(0, head.size()) == head) {
      return ImageError(file, "truncated PNG: the file ends in its signature");
    }
    return ImageError(file, "bad PNG signature; was the file copied as text?");
  }
  if (head.size() < 24) {
    return ImageError(file, "truncated PNG: the file ends in its header");
  }
  // Checks the size before libpng sees the file, so that a zero or huge size gets the same message
  // as in a Netpbm image. If another chunk comes first, libpng is left to judge it.
  if (head.substr(12, 4) == "IHDR") {
    Number width = NumberOf(ReadBigEndian32(head.substr(16, 4)));
    Number height = NumberOf(ReadBigEndian32(head.substr(20, 4)));
    if (auto error = CheckSize(file, width, height)) return *error;
  }
  PngState state;
  state.source = &source;
  if (!DecodePng(&state)) {
    // The order matters: a failed read also sets `truncated`, and so has to be ruled out before
    // the file is called too short.
    if (source.error() != 0) {
      return ImageError(file,
                        "cannot read image: " + ErrnoText(source.error()));
    }
    if (state.out_of_memory) return ImageError(file, "out of memory");
    if (state.too_large) {
      // The dereference holds because DecodeRows sets too_large on the same conditions under which
      // CheckSize returns an error, zero sides included.
      return *CheckSize(file, NumberOf(state.width), NumberOf(state.height));
    }
    if (state.truncated) {
      return ImageError(file,
                        "truncated PNG: the file ends before the image "
                        "data does");
    }
    return ImageError(file, std::string("corrupt PNG: ") + state.message);
  }
  GreyImage image;
  image.width = static_cast<int>(state.width);
  image.height = static_cast<int>(state.height);
  size_t pixels = static_cast<size_t>(image.width) * image.height;
  // Without alpha the rows already are the pixels, so the buffer is moved and not copied.
  if (state.channels == 1) {
    image.pixels = std::move(state.raw);
    return image;
  }
  // Grey and alpha: composed over a white ground.
  image.pixels.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    unsigned grey = state.raw[2 * i];
    unsigned alpha = state.raw[2 * i + 1];
    // The 127 rounds to nearest. Grey 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177;
    // alpha 0 gives white, and alpha 255 the grey unchanged.
    image.pixels[i] =
        static_cast<uint8_t>((grey * alpha + 255 * (255 - alpha) + 127) / 255);
  }
  return image;
}

Result<GreyImage> ReadImageFrom(Source& source, const std::string& file) {
  // Asked first because a failed first read leaves an empty head, which would otherwise be
  // reported as an empty file.
  if (source.error() != 0) {
    return ImageError(file, "cannot read image: " + ErrnoText(source.error()));
  }
  // The caller has already settled that this is to be an image, so a bare "P1" is given to
  // NetpbmReader for a precise header error.
  Kind kind = DetectKind(source.Head(), /*strict=*/false);
  switch (kind) {
    case Kind::kPng:
      return ReadPng(source, file);
    case Kind::kPbmPlain:
    case Kind::kPbmRaw:
    case Kind::kPgmPlain:
    case Kind::kPgmRaw:
      return NetpbmReader(source, file, kind).Read();
    case Kind::kOtherNetpbm:
      return ImageError(file,
                        "a PPM or PAM image; not a PNG, PBM or PGM "
                        "image (convert it to PGM or PNG)");
    case Kind::kUnknown:
      break;
  }
  return ImageError(file, UnknownFormat(source.Head()));
}

// ---------------------------------------------------------------------------
// Image to mask

// The stretch [from, to) of pixels that one cell covers.
struct Span {
  double from = 0;
  double to = 0;
  int first = 0;  // first and last pixel touched
  int last = 0;
};

std::vector<Span> Spans(int pixels, int cells) {
  std::vector<Span> spans(static_cast<size_t>(cells));
  for (int c = 0; c < cells; ++c) {
    Span& s = spans[static_cast<size_t>(c)];
    // Both ends come from the cell's number and not from adding up steps, so each cell starts
    // exactly where the one before ended. With 10 pixels in 4 cells, cell 1 is [2.5, 5) and
    // touches pixels 2 to 4.
    s.from = static_cast<double>(c) * pixels / cells;
    s.to = static_cast<double>(c + 1) * pixels / cells;
    // The clamps keep the indices inside the image whatever the rounding. With more cells than
    // pixels, several cells share one pixel.
    s.first = std::clamp(static_cast<int>(std::floor(s.from)), 0, pixels - 1);
    s.last =
        std::clamp(static_cast<int>(std::ceil(s.to)) - 1, s.first, pixels - 1);
  }
  return spans;
}

// How much of pixel `p` the span covers.
double Cover(const Span& s, int p) {
  // The overlap of the span with [p, p + 1): for [2.5, 5), pixel 2 counts 0.5 and pixels 3 and 4
  // count 1 each, 2.5 in all. It is 0 when they do not meet.
  return std::max(
      0.0, std::min(s.to, p + 1.0) - std::max(s.from, static_cast<double>(p)));
}

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Show(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

Result<GreyImage> ReadImage(const std::string& path) {
  Result<Input> input = OpenInput(path, "image", "io");
  if (!input) return input.error();
  // Borrows the file that `input` owns, so `input` has to stay alive until the image is read.
  Source source(input->file.get(), input->size);
  return ReadImageFrom(source, path);
}

int OtsuThreshold(const GreyImage& image) {
  std::array<unsigned long long, 256> histogram{};
  for (uint8_t p : image.pixels) ++histogram[p];
  const double total = static_cast<double>(image.pixels.size());
  double sum = 0;
  for (int g = 0; g < 256; ++g)
    sum += static_cast<double>(g) * static_cast<double>(histogram[g]);
  // Classes [0, t) and [t, 255]; the between-class variance times N^2 is
  // (N * s0 - n0 * S)^2 / (n0 * n1).
  double best = -1;
  int first = -1;
  int last = -1;
  double below = 0;      // n0
  double below_sum = 0;  // s0
  for (int t = 1; t < 256; ++t) {
    below += static_cast<double>(histogram[t - 1]);
    below_sum +=
        static_cast<double>(t - 1) * static_cast<double>(histogram[t - 1]);
    // With one class empty there is no split to judge, and the division below would be by zero.
    if (below == 0 || below == total) continue;
    double difference = total * below_sum - below * sum;
    double between = difference * difference / (below * (total - below));
    if (between > best) {
      best = between;
      first = last = t;
    } else if (between == best) {
      last = t;
    }
  }
  // The middle of the best stretch: an image of only 0 and 255 ties from 1 to 255 and gives 128.
  // An image of a single grey has no split and gets 128 too.
  return first < 0 ? 128 : (first + last) / 2;
}

Result<Mask> ImageToMask(const GreyImage& image, const ImageOptions& options,
                         const std::string& file) {
  if (options.width < 0 || options.width > kMaxMaskWidth) {
    return ImageError(file, "mask width " + std::to_string(options.width) +
                                " is out of range 1 to " +
                                std::to_string(kMaxMaskWidth) +
                                " (0 fits the image in 80 columns)");
  }
  // Written as a negation so that NaN, which fails every comparison, is refused as well.
  if (!(options.aspect > 0) || !std::isfinite(options.aspect)) {
    return ImageError(
        file, "aspect " + Show(options.aspect) + " is not a positive number");
  }
  if (options.threshold &&
      (*options.threshold < 0 || *options.threshold > 255)) {
    return ImageError(file, "threshold " + std::to_string(*options.threshold) +
                                " is out of range 0 to 255");
  }
  // The loops below index the pixels by width and height without further checks, so the sizes must
  // agree.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) *
                                 static_cast<size_t>(image.height)) {
    return ImageError(file, "image of " + std::to_string(image.width) + " x " +
                                std::to_string(image.height) + " pixels has " +
                                std::to_string(image.pixels.size()) +
                                " pixel values");
  }
  const int columns =
      options.width > 0 ? options.width : std::min(80, image.width);
  // The aspect is how many times taller than wide a cell is: 200 x 100 pixels in 80 columns at
  // aspect 2 give 100 * 80 / 200 / 2 = 20 rows.
  const double exact_rows = static_cast<double>(image.height) * columns /
                            image.width / options.aspect;
  // Compared as a double, before rounding, because a tiny aspect can give a number too large for
  // lround. The 0.5 is where rounding would step over the limit.
  if (exact_rows >= kMaxMaskHeight + 0.5) {
    std::string rows = exact_rows < 1e9
                           ? std::to_string(std::lround(exact_rows))
                           : std::string("over a billion");
    return ImageError(file, "mask would be " + rows +
                                " rows tall; the limit "
                                "is " +
                                std::to_string(kMaxMaskHeight) +
                                " (use fewer columns or a larger aspect)");
  }
  // A very flat image would round to no rows at all; it gets one.
  const int rows = std::max(1, static_cast<int>(std::lround(exact_rows)));
  const int threshold =
      options.threshold ? *options.threshold : OtsuThreshold(image);

  const std::vector<Span> xs = Spans(image.width, columns);
  const std::vector<Span> ys = Spans(image.height, rows);
  std::vector<std::string> text(static_cast<size_t>(rows));
  // One running sum per column, reused for each row of cells, so that pixels are visited line by
  // line as they lie in memory.
  std::vector<double> sums(static_cast<size_t>(columns));
  bool any_ink = false;
  for (int r = 0; r < rows; ++r) {
    const Span& ry = ys[static_cast<size_t>(r)];
    std::fill(sums.begin(), sums.end(), 0.0);
    for (int y = ry.first; y <= ry.last; ++y) {
      double wy = Cover(ry, y);
      if (wy <= 0) continue;
      const uint8_t* line =
          image.pixels.data() + static_cast<size_t>(y) * image.width;
      for (int c = 0; c < columns; ++c) {
        const Span& cx = xs[static_cast<size_t>(c)];
        double row_sum = 0;
        for (int x = cx.first; x <= cx.last; ++x) {
          // Each pixel counts by the area of it that lies in the cell: its share across here,
          // times its share down (wy) below.
          row_sum += Cover(cx, x) * line[x];
        }
        sums[static_cast<size_t>(c)] += wy * row_sum;
      }
    }
    std::string& out = text[static_cast<size_t>(r)];
    out.assign(static_cast<size_t>(columns), ' ');
    for (int c = 0; c < columns; ++c) {
      const Span& cx = xs[static_cast<size_t>(c)];
      // The weights of a cell add up to its area, so dividing by that area gives its mean grey
      // from 0 to 255.
      double mean = sums[static_cast<size_t>(c)] /
                    ((ry.to - ry.from) * (cx.to - cx.from));
      // A mean equal to the threshold is no ink, and inverting gives the exact opposite. Threshold
      // 0 thus leaves everything blank unless inverted.
      bool ink = options.invert ? !(mean < threshold) : mean < threshold;
      if (ink) {
        out[static_cast<size_t>(c)] = '#';
        any_ink = true;
      }
    }
  }
  if (!any_ink) {
    return ImageError(file, "image gives no ink at threshold " +
                                std::to_string(threshold) +
                                "; try --invert or --threshold");
  }
  return Mask(std::move(text));
}

// A name that says image: such a file is read as one even when its first
// bytes say otherwise, so that a damaged image gets an image's error.
bool HasImageName(const std::string& path) {
  size_t dot = path.rfind('.');
  // A slash after the last dot means that the dot belongs to a folder, as in "a.png/mask".
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
    return false;
  }
  std::string ext = path.substr(dot + 1);
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char. "PNG"
  // and "png" count alike.
  for (char& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Lists formats that are not decoded here too, so that a JPEG gets a message about images and is
  // not parsed as text.
  return ext == "png" || ext == "pbm" || ext == "pgm" || ext == "ppm" ||
         ext == "pnm" || ext == "jpg" || ext == "jpeg" || ext == "gif" ||
         ext == "webp" || ext == "bmp";
}

Result<Mask> LoadMask(const std::string& path, const ImageOptions& options) {
  Result<Input> input = OpenInput(path, "mask", "io");
  if (!input) return input.error();
  Source source(input->file.get(), input->size);
  // Strict here, because a text mask may begin with the letters of a magic number.
  if (DetectKind(source.Head(), /*strict=*/true) != Kind::kUnknown ||
      HasImageName(path)) {
    Result<GreyImage> image = ReadImageFrom(source, path);
    if (!image) return image.error();
    return ImageToMask(*image, options, path);
  }
  // A text mask. ParseMask refuses more than kMaxMaskHeight rows of at most
  // kMaxMaskWidth bytes, so one byte beyond that much always shows it an
  // error; reading no further keeps endless inputs from hanging us.
  const size_t limit = static_cast<size_t>(kMaxMaskHeight) *
                           (static_cast<size_t>(kMaxMaskWidth) + 1) +
                       1;
  std::string text;
  std::array<unsigned char, 65536> buffer{};
  while (text.size() < limit) {
    size_t want = std::min(buffer.size(), limit - text.size());
    size_t got = source.Read(buffer.data(), want);
    text.append(reinterpret_cast<const char*>(buffer.data()), got);
    // Source::Read gives less than asked only at the end of the data or on an error; the check
    // below tells the two apart.
    if (got < want) break;
  }
  // Must come before parsing, or the part read before the failure would pass for the whole mask.
  if (source.error() != 0) {
    return Diagnostic{path, 0, 0,
                      "cannot read mask: " + ErrnoText(source.error()), "mask"};
  }
  return ParseMask(text, path);
}

Result<MaskSource> LoadMaskSource(const std::string& path) {
  MaskSource source;
  source.path = path;
  {
    Result<Input> input = OpenInput(path, "mask", "io");
    if (!input) return input.error();
    Source head(input->file.get(), input->size);
    if (DetectKind(head.Head(), /*strict=*/true) != Kind::kUnknown ||
        HasImageName(path)) {
      Result<GreyImage> image = ReadImageFrom(head, path);
      if (!image) return image.error();
      // Kept at full size and not yet turned into a mask, so that MaskAt can make masks of
      // different options from a single decoding.
      source.image = std::move(*image);
      return source;
    }
  }
  Result<Mask> mask = LoadMask(path, ImageOptions{});
  if (!mask) return mask.error();
  source.is_text = true;
  source.text = *mask;
  // At least 1, as ImageToMask refuses an image without width.
  source.image.width = std::max(1, mask->Width());
  source.image.height = mask->Height();
  source.image.pixels.assign(
      static_cast<size_t>(source.image.width) * source.image.height, 255);
  for (int r = 0; r < mask->Height(); ++r) {
    for (int c = 0; c < mask->Width(); ++c) {
      // Each character of the text becomes one pixel, black for ink on a white ground, so that
      // text can be resized by the same code as images.
      if (mask->Ink(r, c)) {
        source.image.pixels[static_cast<size_t>(r) * source.image.width + c] =
            0;
      }
    }
  }
  return source;
}

Result<Mask> MaskAt(const MaskSource& source, const ImageOptions& options) {
  if (!source.is_text) return ImageToMask(source.image, options, source.path);
  // With no width asked for, the text mask is returned as it was written, without resampling.
  if (options.width == 0) return source.text;
  ImageOptions square = options;
  // Text is already in character cells, so its proportions are kept as they are: 40 x 10 at width
  // 20 gives 10 * 20 / 40 = 5 rows.
  square.aspect = 1.0;
  // With pixels of 0 and 255 only, a cell half covered by ink has a mean of 127.5 and still
  // becomes ink. The caller's aspect, threshold and invert have no effect on text.
  square.threshold = 128;
  square.invert = false;
  return ImageToMask(source.image, square, source.path);
}

}  // namespace pictor

// Decoding PBM and PGM images from their bytes.
#include "decode/netpbm.h"

#include <cstdio>

namespace pictor {
namespace {

// Parses PBM and PGM data held in memory, in both plain and raw forms, into one grey byte per
// pixel. The entry point checks the magic number, then a reader built for one image moves a single
// cursor through the header and on into the samples. The header settles the size and maxval, which
// the plain or raw sample loop then uses for its limits and for scaling. Reading is byte by byte
// with one step of pushback, except for raw rows, which are indexed directly once their total
// length has been checked.
constexpr int kEnd = -1;

// False for kEnd, which lets the scanning loops stop at the end of the data without a separate
// test.
bool IsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

Match SniffMagic(Bytes head, char first, char second) {
  if (head.size() < 2 || head[0] != 'P' ||
      (head[1] != first && head[1] != second)) {
    return Match::kNo;
  }
  // Two bytes alone, or a magic followed by something else, could begin other data, so they match
  // only weakly.
  if (head.size() >= 3 && (IsSpace(head[2]) || head[2] == '#')) {
    return Match::kStrong;
  }
  return Match::kWeak;
}

class NetpbmReader {
 public:
  // Reads bytes[1] unchecked, so the magic must have been sniffed first. `format_` is built from
  // `bitmap_`, which must therefore stay declared before it.
  NetpbmReader(Bytes bytes, const std::string& file)
      : bytes_(bytes),
        file_(file),
        bitmap_(bytes[1] == '1' || bytes[1] == '4'),
        raw_(bytes[1] == '4' || bytes[1] == '5'),
        format_(bitmap_ ? "PBM" : "PGM") {}

  Result<Image> Read() {
    pos_ = 2;  // past the magic number
    int after = Get();
    if (after == kEnd) return Error(Say<MessageId::kNetpbmHeaderCut>(Format()));
    if (!IsSpace(after) && after != '#') {
      return Error(Say<MessageId::kNetpbmAfterMagic>(
          Format(), Arg<"magic">(static_cast<char>(bytes_[1]))));
    }
    // Steps back onto the byte after the magic, so that a '#' there opens a comment when
    // SkipBlanks reads it.
    --pos_;
    HeaderNumber width, height, maxval = NumberOf(1);
    int end = 0;
    if (auto error = ReadNumber("width", &width, &end)) return *error;
    // ReadNumber has consumed the byte after the digits. It is put back because it may be a '#'
    // that begins a comment.
    Unget(end);
    if (auto error = ReadNumber("height", &height, &end)) return *error;
    // Runs before the sizes are narrowed to int and before any pixel memory is reserved.
    if (auto error = CheckImageSize(file_, width, height)) return *error;
    if (!bitmap_) {
      Unget(end);
      if (auto error = ReadNumber("maxval", &maxval, &end)) return *error;
      if (maxval.value < 1 || maxval.value > 65535) {
        return Error(Say<MessageId::kPgmMaxval>(Arg<"maxval">(maxval.text)));
      }
    }
    // In a raw file the byte in `end` stays consumed, which leaves the cursor on the first pixel
    // byte. Further white space or a '#' would already be pixel data, so nothing more is skipped.
    if (raw_) {
      // The pixel data follows a single white space byte.
      if (end == kEnd) {
        return Error(Say<MessageId::kNetpbmHeaderCut>(Format()));
      }
      if (!IsSpace(end)) {
        return Error(Say<MessageId::kNetpbmExpectedSpace>(
            Format(), Arg<"field">(bitmap_ ? "height" : "maxval"),
            Arg<"found">(Describe(end))));
      }
    } else {
      Unget(end);
    }
    Image image;
    image.width = static_cast<int>(width.value);
    image.height = static_cast<int>(height.value);
    image.channels = 1;
    maxval_ = static_cast<int>(maxval.value);
    std::optional<Diagnostic> error =
        raw_ ? ReadRaw(&image) : ReadPlain(&image);
    if (error) return *error;
    return image;
  }

 private:
  Diagnostic Error(Message message) const {
    return Raise({file_}, std::move(message));
  }
  SlotArg<"format"> Format() const { return Arg<"format">(format_); }

  // The cursor advances even at the end, so that one Unget undoes one Get in every case. It can
  // thus stand past the data, which Remaining() allows for.
  int Get() { return pos_ < bytes_.size() ? bytes_[pos_++] : (++pos_, kEnd); }
  void Unget(int) { --pos_; }
  size_t Remaining() const {
    return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0;
  }

  // The next byte that is neither white space nor part of a comment.
  int SkipBlanks() {
    for (;;) {
      int c = Get();
      if (c == '#') {
        // A comment that runs into the end of the data leaves the loop too, and the next Get
        // returns kEnd again for the caller.
        do c = Get();
        while (c != '\n' && c != '\r' && c != kEnd);
        continue;
      }
      if (!IsSpace(c)) return c;
    }
  }

  static std::string Describe(int c) {
    // Visible ASCII is quoted and the rest is given by number, so a line feed reads "byte 10".
    if (c > 32 && c < 127) return std::string("'") + static_cast<char>(c) + "'";
    return "byte " + std::to_string(c);
  }

  // Reads the header value `what` into `out`; `end` gets the byte after it.
  std::optional<Diagnostic> ReadNumber(const std::string& what,
                                       HeaderNumber* out, int* end) {
    int c = SkipBlanks();
    if (c == kEnd) {
      return Error(
          Say<MessageId::kNetpbmHeaderEnds>(Format(), Arg<"field">(what)));
    }
    if (!IsDigit(c)) {
      return Error(Say<MessageId::kNetpbmExpectedField>(
          Format(), Arg<"field">(what), Arg<"found">(Describe(c))));
    }
    *out = HeaderNumber{};
    for (; IsDigit(c); c = Get()) {
      // Digits stop being added once the value passes 10^15, so it cannot overflow 64 bits yet
      // stays far too large for the checks that follow. All the digits are still consumed.
      if (out->value <= 1'000'000'000'000'000ULL) {
        out->value = out->value * 10 + static_cast<unsigned>(c - '0');
      }
      // Keeps the first 24 digits for messages. The appended dots bring the length to 27, so
      // neither branch runs again.
      if (out->text.size() < 24) {
        out->text += static_cast<char>(c);
      } else if (out->text.size() == 24) {
        out->text += "...";
      }
    }
    *end = c;
    return std::nullopt;
  }

  // `index` counts pixels from 0 and the result counts from 1: index 6 at width 4 is row 2, column
  // 3.
  static std::string Where(long index, int width) {
    return "row " + std::to_string(index / width + 1) + ", column " +
           std::to_string(index % width + 1);
  }

  // Scales 0..maxval to 0..255, rounding to nearest: 1 of 4 gives (255 + 2) / 4 = 64. The largest
  // product, 65535 * 255, fits in 32 bits.
  uint8_t Grey(unsigned value) const {
    return static_cast<uint8_t>(
        (value * 255U + static_cast<unsigned>(maxval_) / 2) /
        static_cast<unsigned>(maxval_));
  }

  std::optional<Diagnostic> ReadPlain(Image* image) {
    long pixels = static_cast<long>(image->width) * image->height;
    // Every pixel takes at least one byte, so a file too short to hold
    // them is refused before memory is set aside for them.
    size_t available = Remaining();
    if (available < static_cast<size_t>(pixels)) {
      return Error(Say<MessageId::kNetpbmTooFewBytes>(
          Format(), Arg<"pixels">(pixels), Arg<"left">(available)));
    }
    image->pixels.reserve(static_cast<size_t>(pixels));
    for (long i = 0; i < pixels; ++i) {
      // In a PBM each digit is a pixel of its own, so "0110" is four pixels; in a PGM a run of
      // digits is one sample.
      int c = SkipBlanks();
      if (c == kEnd) {
        return Error(Say<MessageId::kNetpbmEndsAfter>(Format(), Arg<"done">(i),
                                                      Arg<"pixels">(pixels)));
      }
      if (bitmap_) {
        if (c != '0' && c != '1') {
          return Error(Say<MessageId::kPbmBadData>(
              Arg<"at">(Where(i, image->width)), Arg<"found">(Describe(c))));
        }
        image->pixels.push_back(c == '1' ? 0 : 255);
        continue;
      }
      if (!IsDigit(c)) {
        return Error(Say<MessageId::kPgmBadData>(
            Arg<"at">(Where(i, image->width)), Arg<"found">(Describe(c))));
      }
      unsigned long value = 0;
      for (; IsDigit(c); c = Get()) {
        // Stops adding digits once past 65535, so a long run cannot overflow and still exceeds
        // every maxval.
        if (value <= 65535) value = value * 10 + static_cast<unsigned>(c - '0');
      }
      // The byte that ended the sample may be a '#', which SkipBlanks has to see.
      Unget(c);
      if (value > static_cast<unsigned long>(maxval_)) {
        return Error(Say<MessageId::kPgmOverMaxval>(
            Arg<"sample">(value > 65535 ? std::string("above 65535")
                                        : std::to_string(value)),
            Arg<"at">(Where(i, image->width)), Arg<"maxval">(maxval_)));
      }
      image->pixels.push_back(Grey(static_cast<unsigned>(value)));
    }
    return std::nullopt;
  }

  std::optional<Diagnostic> ReadRaw(Image* image) {
    const int width = image->width;
    const int height = image->height;
    const size_t sample_bytes = maxval_ > 255 ? 2 : 1;
    // Bitmap rows are padded to whole bytes: a width of 10 takes 2 bytes, and the last 6 bits are
    // ignored.
    const size_t row_bytes = bitmap_
                                 ? (static_cast<size_t>(width) + 7) / 8
                                 : static_cast<size_t>(width) * sample_bytes;
    const size_t needed = row_bytes * static_cast<size_t>(height);
    // This one check covers every row, so the loops below index without testing bounds. Bytes
    // beyond the last row are ignored.
    if (Remaining() < needed) {
      return Error(Say<MessageId::kNetpbmRawCut>(
          Format(), Arg<"width">(width), Arg<"height">(height),
          Arg<"need">(needed), Arg<"has">(Remaining())));
    }
    image->pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = bytes_.data() + pos_;
      pos_ += row_bytes;
      for (int x = 0; x < width; ++x) {
        if (bitmap_) {
          // The leftmost pixel is the highest bit: x = 10 is bit 5 of row[1].
          bool black = (row[x / 8] >> (7 - x % 8)) & 1;
          image->pixels.push_back(black ? 0 : 255);
          continue;
        }
        const size_t at = static_cast<size_t>(x) * sample_bytes;
        // Two-byte samples have the high byte first: 1 then 44 gives 300.
        unsigned value =
            sample_bytes == 1
                ? row[at]
                : (static_cast<unsigned>(row[at]) << 8) | row[at + 1];
        if (value > static_cast<unsigned>(maxval_)) {
          return Error(Say<MessageId::kPgmOverMaxval>(
              Arg<"sample">(value),
              Arg<"at">(Where(static_cast<long>(y) * width + x, width)),
              Arg<"maxval">(maxval_)));
        }
        image->pixels.push_back(Grey(value));
      }
    }
    return std::nullopt;
  }

  Bytes bytes_;
  size_t pos_ = 0;
  const std::string& file_;
  const bool bitmap_;
  const bool raw_;
  const std::string format_;
  // Read() sets this before either sample loop runs. Grey() divides by it, so it must be at least
  // 1.
  int maxval_ = 1;
};

}  // namespace

Match SniffPbm(Bytes head) { return SniffMagic(head, '1', '4'); }
Match SniffPgm(Bytes head) { return SniffMagic(head, '2', '5'); }

Result<Image> DecodeNetpbm(Bytes bytes, const std::string& file,
                           const DecodeHint& /*hint*/) {
  // A weak match is enough to go on; Read() then reports what is wrong after the magic.
  if (SniffPbm(bytes) == Match::kNo && SniffPgm(bytes) == Match::kNo) {
    return Raise<MessageId::kNotNetpbm>({file});
  }
  return NetpbmReader(bytes, file).Read();
}

}  // namespace pictor

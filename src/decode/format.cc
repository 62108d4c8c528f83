// The table of image formats, and what is said of files of other formats.
#include "decode/format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <new>

#include "decode/gif.h"
#include "decode/jpeg.h"
#include "decode/netpbm.h"
#include "decode/png.h"
#include "decode/webp.h"

namespace pictor {
namespace {

// Chooses a decoder by an image's leading bytes and builds the error when there is none. One table
// holds the formats that can be decoded, the other those that can just be recognised, and both are
// searched in order with the first match winning. DecodeImage passes the bytes to the matching
// decoder or else reports what the second table makes of them, with advice on converting. File
// names count in HasImageName alone, which looks through the extensions of both tables.
constexpr std::string_view kPngExtensions[] = {"png"};
constexpr std::string_view kJpegExtensions[] = {"jpg", "jpeg", "jpe", "jfif"};
constexpr std::string_view kGifExtensions[] = {"gif"};
constexpr std::string_view kWebpExtensions[] = {"webp"};
constexpr std::string_view kPbmExtensions[] = {"pbm"};
constexpr std::string_view kPgmExtensions[] = {"pgm"};

// The order shows in two places: SniffFormat returns the first row that matches well enough, and
// OurFormats lists the names in this sequence.
constexpr std::array<ImageFormat, 6> kFormats = {{
    {"PNG", SniffPng, DecodePng, kPngExtensions},
    {"JPEG", SniffJpeg, DecodeJpeg, kJpegExtensions},
    {"GIF", SniffGif, DecodeGif, kGifExtensions},
    {"WebP", SniffWebp, DecodeWebp, kWebpExtensions},
    {"PBM", SniffPbm, DecodeNetpbm, kPbmExtensions},
    {"PGM", SniffPgm, DecodeNetpbm, kPgmExtensions},
}};

// Formats we can name but not read, and what to do about them.
struct OtherFormat {
  std::string_view name;
  bool (*looks_like)(std::string_view head);
  std::string_view advice;  // appended after "; ", may be empty
  std::span<const std::string_view> extensions;
};

// The text after leading blanks (and a UTF-8 byte order mark).
std::string_view AfterBlanks(std::string_view head) {
  if (head.substr(0, 3) == "\xef\xbb\xbf") head.remove_prefix(3);
  size_t start = head.find_first_not_of(" \t\r\n");
  // An all-blank head gives an empty view; passing npos to substr would throw instead.
  return start == std::string_view::npos ? std::string_view()
                                         : head.substr(start);
}

constexpr std::string_view kPpmExtensions[] = {"ppm", "pnm", "pam"};
constexpr std::string_view kSvgExtensions[] = {"svg", "svgz"};
constexpr std::string_view kXpmExtensions[] = {"xpm"};
constexpr std::string_view kBmpExtensions[] = {"bmp"};
constexpr std::string_view kTiffExtensions[] = {"tif", "tiff"};
constexpr std::string_view kIcoExtensions[] = {"ico"};

constexpr std::string_view kConvert =
    "; convert it to PNG first, for instance with ImageMagick: convert IN "
    "OUT.png";

constexpr std::array<OtherFormat, 6> kOthers = {{
    {"PPM or PAM",
     [](std::string_view h) {
       // The length test comes first because h[1] and h[2] are read unchecked. Requiring a blank
       // or "#" after the digit keeps words such as "P3x" from matching.
       return h.size() >= 3 && h[0] == 'P' &&
              (h[1] == '3' || h[1] == '6' || h[1] == '7') &&
              (h[2] == ' ' || h[2] == '\n' || h[2] == '\t' || h[2] == '\r' ||
               h[2] == '#');
     },
     "; convert it to PGM or PNG (netpbm: ppmtopgm IN > OUT.pgm)",
     kPpmExtensions},
    {"SVG",
     [](std::string_view h) {
       std::string_view text = AfterBlanks(h);
       return text.substr(0, 4) == "<svg" || text.substr(0, 5) == "<?xml" ||
              text.substr(0, 9) == "<!DOCTYPE";
     },
     "; draw it as PNG first: rsvg-convert -w 512 -o OUT.png IN.svg, or "
     "ImageMagick: convert IN.svg OUT.png",
     kSvgExtensions},
    {"XPM",
     [](std::string_view h) {
       return AfterBlanks(h).substr(0, 9) == "/* XPM */";
     },
     kConvert, kXpmExtensions},
    {"BMP",
     [](std::string_view h) {
       // Two letters alone would also match ordinary text starting with "BM", so the four reserved
       // bytes of the header must be zero too.
       return h.size() >= 14 && h.substr(0, 2) == "BM" && h[6] == 0 &&
              h[7] == 0 && h[8] == 0 && h[9] == 0;
     },
     kConvert, kBmpExtensions},
    {"TIFF",
     [](std::string_view h) {
       // The explicit length 4 keeps the zero byte in the signature; built from the bare literal,
       // the view would end before it and could not equal a four-byte head.
       return h.substr(0, 4) == std::string_view("II*\0", 4) ||
              h.substr(0, 4) == std::string_view("MM\0*", 4);
     },
     kConvert, kTiffExtensions},
    {"ICO",
     [](std::string_view h) {
       return h.substr(0, 4) == std::string_view("\0\0\1\0", 4);
     },
     kConvert, kIcoExtensions},
}};

// "PNG, PBM or PGM", from the table.
std::string OurFormats() {
  std::string names;
  for (size_t i = 0; i < kFormats.size(); ++i) {
    // Puts " or " before the last name and ", " before the others after the first, giving "PNG,
    // JPEG, GIF, WebP, PBM or PGM".
    if (i > 0) names += i + 1 == kFormats.size() ? " or " : ", ";
    names += kFormats[i].name;
  }
  return names;
}

// A view into the caller's bytes, without a copy, so it must not outlive them. A signature that
// starts beyond the first 64 bytes, say after a long run of blanks, goes unrecognised.
std::string_view Head(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()),
          std::min<size_t>(bytes.size(), 64)};
}

const OtherFormat* OtherFormatOf(std::string_view head) {
  for (const OtherFormat& other : kOthers) {
    if (other.looks_like(head)) return &other;
  }
  return nullptr;
}

Diagnostic UnknownFormat(std::string_view head, const std::string& file) {
  const auto ours = Arg<"formats">(OurFormats());
  // Handled before the signature tests so that an empty file gets its own message.
  if (head.empty()) return Raise<MessageId::kEmptyImageFile>({file}, ours);
  if (const OtherFormat* other = OtherFormatOf(head)) {
    // "an SVG", "a TIFF": by the name's first sound.
    const bool vowel = std::string_view("AEFHILMNORSX").find(other->name[0]) !=
                       std::string_view::npos;
    return Raise<MessageId::kUnreadFormat>(
        {file},
        Arg<"format">((vowel ? "an " : "a ") + std::string(other->name)), ours,
        Arg<"advice">(other->advice));
  }
  return Raise<MessageId::kUnknownFormat>({file}, ours);
}

bool HasExtension(std::span<const std::string_view> extensions,
                  std::string_view ext) {
  for (std::string_view e : extensions) {
    if (e == ext) return true;
  }
  return false;
}

}  // namespace

bool LooksLikeOtherImage(Bytes bytes) {
  return OtherFormatOf(Head(bytes)) != nullptr;
}

// Relies on Match being declared from least to most certain. An earlier row that reaches `least`
// wins even if a later one would match more strongly.
const ImageFormat* SniffFormat(Bytes bytes, Match least) {
  for (const ImageFormat& format : kFormats) {
    if (format.sniff(bytes) >= least) return &format;
  }
  return nullptr;
}

int ReductionFor(int width, int height, const DecodeHint& hint) {
  // Written as !(aspect > 0) so that a NaN aspect also falls back to full size.
  if (hint.columns <= 0 || !(hint.aspect > 0) || width <= 0 || height <= 0) {
    return 1;
  }
  // The rows of the widest mask, as ImageToMask rounds them.
  const double rows =
      std::max(1.0, std::round(static_cast<double>(height) * hint.columns /
                               width / hint.aspect));
  int reduction = 1;
  // For 1600 x 800 pixels, 100 columns and aspect 2, rows is 25; dividing by 8 leaves 200 x 100
  // pixels, enough for the 200 x 50 needed, so the result is 8. With 101 columns, 200 is less than
  // 202 and it stops at 4. Stopping at the first failure loses nothing, as a larger divisor would
  // fail the same test.
  for (int d : {2, 4, 8}) {
    if (width % d != 0 || height % d != 0 ||
        width / d < kLeastPixelsPerCell * hint.columns ||
        height / d < kLeastPixelsPerCell * rows) {
      break;
    }
    reduction = d;
  }
  return reduction;
}

Result<Image> DecodeImage(Bytes bytes, const std::string& file,
                          const DecodeHint& hint) {
  if (const ImageFormat* format = SniffFormat(bytes)) {
    return format->decode(bytes, file, hint);
  }
  return UnknownFormat(Head(bytes), file);
}

bool HasImageName(std::string_view path) {
  size_t dot = path.rfind('.');
  // A dot followed by a slash belongs to a directory, as in "a.png/mask", and is no extension.
  if (dot == std::string_view::npos ||
      path.find('/', dot) != std::string_view::npos) {
    return false;
  }
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) {
    // The tables are in lower case, so "PHOTO.JPG" must be folded to match. The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const ImageFormat& format : kFormats) {
    if (HasExtension(format.extensions, ext)) return true;
  }
  for (const OtherFormat& other : kOthers) {
    if (HasExtension(other.extensions, ext)) return true;
  }
  return false;
}

bool GrowPixels(std::vector<std::uint8_t>& pixels, size_t size) noexcept {
  try {
    // If the allocation fails, the vector keeps its old size and contents, so rows already stored
    // survive a false return.
    pixels.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace pictor

// The table of image formats, and what is said of files of other formats.
#include "decode/format.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "decode/netpbm.h"
#include "decode/png.h"

namespace pictor {
namespace {

constexpr std::string_view kPngExtensions[] = {"png"};
constexpr std::string_view kPbmExtensions[] = {"pbm"};
constexpr std::string_view kPgmExtensions[] = {"pgm"};

constexpr std::array<ImageFormat, 3> kFormats = {{
    {"PNG", SniffPng, DecodePng, kPngExtensions},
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

constexpr std::string_view kPpmExtensions[] = {"ppm", "pnm", "pam"};
constexpr std::string_view kJpegExtensions[] = {"jpg", "jpeg"};
constexpr std::string_view kGifExtensions[] = {"gif"};
constexpr std::string_view kWebpExtensions[] = {"webp"};
constexpr std::string_view kBmpExtensions[] = {"bmp"};

constexpr std::array<OtherFormat, 5> kOthers = {{
    {"PPM or PAM",
     [](std::string_view h) {
       return h.size() >= 2 && h[0] == 'P' &&
              (h[1] == '3' || h[1] == '6' || h[1] == '7');
     },
     "convert it to PGM or PNG", kPpmExtensions},
    {"JPEG",
     [](std::string_view h) { return h.substr(0, 3) == "\xff\xd8\xff"; }, "",
     kJpegExtensions},
    {"GIF", [](std::string_view h) { return h.substr(0, 4) == "GIF8"; }, "",
     kGifExtensions},
    {"WebP",
     [](std::string_view h) {
       // substr throws when it starts past the end: a short "RIFF" file
       // must not reach the second one.
       return h.size() >= 12 && h.substr(0, 4) == "RIFF" &&
              h.substr(8, 4) == "WEBP";
     },
     "", kWebpExtensions},
    {"BMP", [](std::string_view) { return false; }, "", kBmpExtensions},
}};

// "a PNG, PBM or PGM image", from the table.
std::string OurFormats() {
  std::string names;
  for (size_t i = 0; i < kFormats.size(); ++i) {
    if (i > 0) names += i + 1 == kFormats.size() ? " or " : ", ";
    names += kFormats[i].name;
  }
  return "a " + names + " image";
}

std::string UnknownFormat(std::string_view head) {
  const std::string what = "not " + OurFormats();
  if (head.empty()) return "file is empty; " + what;
  for (const OtherFormat& other : kOthers) {
    if (!other.looks_like(head)) continue;
    if (!other.advice.empty()) {
      // "a PPM or PAM image; not a PNG, PBM or PGM image (convert it ...)"
      return "a " + std::string(other.name) + " image; " + what + " (" +
             std::string(other.advice) + ")";
    }
    return "looks like a " + std::string(other.name) + "; " + what;
  }
  return what;
}

bool HasExtension(std::span<const std::string_view> extensions,
                  std::string_view ext) {
  for (std::string_view e : extensions) {
    if (e == ext) return true;
  }
  return false;
}

}  // namespace

std::span<const ImageFormat> ImageFormats() { return kFormats; }

const ImageFormat* SniffFormat(Bytes bytes, Match least) {
  for (const ImageFormat& format : kFormats) {
    if (format.sniff(bytes) >= least) return &format;
  }
  return nullptr;
}

Result<Image> DecodeImage(Bytes bytes, const std::string& file) {
  if (const ImageFormat* format = SniffFormat(bytes)) {
    return format->decode(bytes, file);
  }
  std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                        std::min<size_t>(bytes.size(), 32));
  return ImageError(file, UnknownFormat(head));
}

bool HasImageName(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos ||
      path.find('/', dot) != std::string_view::npos) {
    return false;
  }
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) {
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

HeaderNumber NumberOf(unsigned long long value) {
  return HeaderNumber{value, std::to_string(value)};
}

std::optional<Diagnostic> CheckImageSize(const std::string& file,
                                         const HeaderNumber& w,
                                         const HeaderNumber& h) {
  std::string size = w.text + " x " + h.text + " pixels";
  if (w.value == 0 || h.value == 0) {
    std::string zero = w.value == 0 && h.value == 0 ? "zero width and height"
                       : w.value == 0               ? "zero width"
                                                    : "zero height";
    return ImageError(file, "image has " + zero + " (" + size + ")");
  }
  constexpr auto kSide = static_cast<unsigned long long>(kMaxImageSide);
  if (w.value > kSide || h.value > kSide) {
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

Diagnostic ImageError(const std::string& file, std::string message) {
  return Diagnostic{file, 0, 0, std::move(message), Rule::kImage};
}

}  // namespace pictor

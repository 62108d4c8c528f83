// The generator. See Note [fixed point] in docs/notes.md for why the
// picture it writes prints itself.
#include "make/generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/lines.h"
#include "make/codes.h"
#include "make/pour.h"
#include "program/source.h"

namespace pictor {

// Rounds of the fixed-point search: pour with placeholder codes, count the
// codes that render the pour, pour again with that many. The counts only
// grow, and settle in a few rounds; the limit stops a stream whose codes
// would grow without end.
constexpr int kMaxSettleRounds = 200;

// Rounds of the search for the pad of extra codes that fills the smaller
// mask: enough for the jumps and for a bisection down to one code.
constexpr int kMaxFillRounds = 40;

namespace {

// Why `text` cannot stand where `what` goes; empty when it can.
std::string BadText(const std::string& text, const std::string& what,
                    bool in_comment) {
  if (text.empty()) return what + " is empty";
  for (char c : text) {
    if (c == ' ') {
      return what + " holds a blank, which the squeeze would drop; use - or _";
    }
    if (c < 33 || c > 126) {
      return what + " must be printable ASCII without blanks";
    }
    if (c == '"' || c == '\\') {
      return what + " must not hold a double quote or a backslash";
    }
  }
  if (text.find("??") != std::string::npos) {
    return what + " must not hold \"??\", which starts a trigraph";
  }
  if (in_comment) {
    if (text.find("*/") != std::string::npos ||
        text.find("/*") != std::string::npos || text.front() == '/' ||
        text.back() == '/') {
      return what +
             " must not open or close a comment (no /* or */, and no "
             "/ at either end)";
    }
  } else if (text.front() >= '0' && text.front() <= '7') {
    return what +
           " must not start with a digit 0 to 7, which would join "
           "the zero escape before it";
  }
  return {};
}

// The leading comment's text, and where its words stand in it.
struct CommentText {
  std::string text;
  size_t words = 0;  // offset of the words in `text`
  size_t words_length = 0;
};

// `words` with `pad` stars shared out before and after them; the words are
// kept whole on one line when `keep_whole`.
CommentText PaddedComment(const std::string& words, size_t pad,
                          bool keep_whole) {
  return {std::string(pad / 2, '*') + words + std::string(pad - pad / 2, '*'),
          pad / 2, keep_whole ? words.size() : 0};
}

ProgramParts PartsWith(const CommentText& comment, const std::string& free_text,
                       const std::string& sizes) {
  ProgramParts parts;
  parts.comment = comment.text;
  parts.comment_words = comment.words;
  parts.comment_words_length = comment.words_length;
  parts.free_text = free_text;
  parts.text_size = sizes;
  parts.picture_size = sizes;
  return parts;
}

size_t Digits(size_t value) { return std::to_string(value).size(); }

struct Attempt {
  bool fits = false;
  const Mask* failed = nullptr;  // the mask that could not hold the stream
  size_t needed = 0;             // characters it had to hold
  size_t placed = 0;             // of which found room
  ProgramParts parts;
  Layout first, second;
  std::string first_picture, second_picture;
  std::string error;
};

class Generator {
 public:
  Generator(const ProgramText& program, const Mask& first, const Mask& second)
      : program_(program), first_(first), second_(second) {}

  // What the comment of `prefix` (the stream up to "C(") costs: the cells
  // that differ from both masks in the rows that the prefix fills above
  // its last one, the row that "C(" starts. Only the prefix matters: "C("
  // starts a line of its own, so what comes after it leaves the rows above
  // as they are.
  long CommentCost(const Stream& prefix) const {
    long cost = 0;
    for (const Mask* mask : {&first_, &second_}) {
      Layout layout = Pour(prefix, *mask);
      if (!layout.complete) return std::numeric_limits<long>::max();
      cost += CountDiffering(layout.lines, *mask, layout.lines.size() - 1);
    }
    return cost;
  }

  // Whether `prefix` poured into both masks stays within their widths.
  bool PrefixFits(const Stream& prefix) const {
    for (const Mask* mask : {&first_, &second_}) {
      for (const std::string& line : Pour(prefix, *mask).lines) {
        if (line.size() > static_cast<size_t>(mask->Width())) return false;
      }
    }
    return true;
  }

  // Cells of both pictures of `at` that differ from their masks.
  long Mismatches(const Attempt& at) const {
    return CountDiffering(at.first.lines, first_) +
           CountDiffering(at.second.lines, second_);
  }

  // Brings the shapes' codes and the buffer sizes to the fixed point for the
  // given comment and free text, with `pad` codes beyond what the shapes'
  // runs need.
  Attempt FixedPoint(const CommentText& comment, const std::string& free_text,
                     size_t pad) const {
    Attempt at;
    ProgramParts& parts = at.parts;
    parts = PartsWith(comment, free_text, "9999");
    // The pad is shared by the shapes: codes beyond what their runs need,
    // made by splitting runs, which lengthens the text without changing
    // the pictures.
    const size_t first_pad = (pad + 1) / 2;
    const size_t second_pad = pad / 2;
    size_t first_length = 0;
    size_t second_length = 0;
    for (int round = 0; round < kMaxSettleRounds; ++round) {
      parts.first = std::string(first_length, '#');
      parts.second = std::string(second_length, '#');
      Result<Stream> stream = BuildStream(program_, parts);
      if (!stream) {
        at.error = stream.error().message;
        return at;
      }
      at.first = Pour(*stream, first_);
      at.second = Pour(*stream, second_);
      for (auto [layout, mask] :
           {std::pair{&at.first, &first_}, std::pair{&at.second, &second_}}) {
        if (!layout->complete) {
          // The codes not yet counted are needed too.
          const size_t first_codes = static_cast<size_t>(first_.MinCodes());
          const size_t second_codes = static_cast<size_t>(second_.MinCodes());
          size_t uncounted =
              (first_codes > first_length ? first_codes - first_length : 0) +
              (second_codes > second_length ? second_codes - second_length : 0);
          at.failed = mask;
          at.needed =
              stream->text.size() + 2 * layout->instring_breaks + uncounted;
          at.placed = stream->text.size() - layout->left_over +
                      2 * layout->instring_breaks;
          return at;
        }
      }
      size_t first_want = ShapeCodes(at.first, false).size() + first_pad;
      size_t second_want = ShapeCodes(at.second, true).size() + second_pad;
      if (first_want > first_length || second_want > second_length) {
        first_length = std::max(first_length, first_want);
        second_length = std::max(second_length, second_want);
        continue;
      }
      parts.first = PaddedShapeCodes(at.first, false, first_length);
      parts.second = PaddedShapeCodes(at.second, true, second_length);
      if (parts.first.empty() || parts.second.empty()) {
        at.error = "the shapes' runs cannot be split into enough codes";
        return at;
      }
      // With the real codes in place, size the buffers for both pictures.
      if (!Finish(at)) continue;
      at.fits = true;
      return at;
    }
    at.error = "the shapes did not settle";
    return at;
  }

 private:
  // Pours the final texts, sizes `v` and `b`, and keeps the pictures; false
  // when a size needs more digits than the texts assumed.
  bool Finish(Attempt& at) const {
    ProgramParts& parts = at.parts;
    Result<Stream> stream = BuildStream(program_, parts);
    if (!stream) return false;
    at.first = Pour(*stream, first_);
    at.second = Pour(*stream, second_);
    at.first_picture = JoinLines(at.first.lines);
    at.second_picture = JoinLines(at.second.lines);
    size_t joined = 0;
    for (const std::string* picture : {&at.first_picture, &at.second_picture}) {
      Diagnostics ignored;
      std::optional<SourceParts> source =
          ReadSourceParts(*picture, "", ignored);
      if (!source) return false;
      StoredTexts texts = StoredTextsOf(*source);
      joined = std::max(joined, texts.prefix.size() + texts.body.size());
    }
    size_t text_size = joined + 1;
    size_t picture_size =
        std::max(at.first_picture.size(), at.second_picture.size()) + 1;
    if (Digits(text_size) > parts.text_size.size() ||
        Digits(picture_size) > parts.picture_size.size()) {
      parts.text_size.assign(
          std::max(Digits(text_size), parts.text_size.size()), '9');
      parts.picture_size.assign(
          std::max(Digits(picture_size), parts.picture_size.size()), '9');
      return false;
    }
    // Same number of digits as assumed, so the layout stays as it is; a
    // smaller value is raised to the least number of that many digits.
    auto fixed_width = [](size_t value, size_t digits) {
      size_t least = static_cast<size_t>(std::pow(10, digits - 1));
      return std::to_string(std::max(value, least));
    };
    parts.text_size = fixed_width(text_size, parts.text_size.size());
    parts.picture_size = fixed_width(picture_size, parts.picture_size.size());
    stream = BuildStream(program_, parts);
    at.first = Pour(*stream, first_);
    at.second = Pour(*stream, second_);
    at.first_picture = JoinLines(at.first.lines);
    at.second_picture = JoinLines(at.second.lines);
    return true;
  }

  const ProgramText& program_;
  const Mask& first_;
  const Mask& second_;
};

// The pad of extra codes that fills the smaller mask, into `best`: each
// code added fills about one more cell, so the pad jumps by the ink left
// unfilled, then bisects between the last pad that fits and the first that
// does not. Returns the first attempt when none fits.
Attempt Fill(const Generator& generator, const CommentText& comment,
             const std::string& free_text, std::optional<Attempt>& best) {
  size_t low = 0;
  size_t high = std::numeric_limits<size_t>::max();
  size_t length = low;
  long best_mismatches = std::numeric_limits<long>::max();
  for (int round = 0; round < kMaxFillRounds; ++round) {
    Attempt at = generator.FixedPoint(comment, free_text, length);
    if (!at.fits) {
      if (!best || !at.error.empty()) {
        best.reset();
        return at;
      }
      high = length;
      length = low + (high - low) / 2;
      if (length == low) break;
      continue;
    }
    const long mismatches = generator.Mismatches(at);
    if (mismatches <= best_mismatches) {
      best_mismatches = mismatches;
      best = at;
    }
    low = length;
    const long unfilled =
        std::min(at.first.unfilled_ink, at.second.unfilled_ink);
    if (unfilled == 0) break;
    length = high == std::numeric_limits<size_t>::max()
                 ? length + static_cast<size_t>(unfilled)
                 : low + (high - low) / 2;
    if (length == low) break;
  }
  return {};
}

PictureReport Report(const std::string& picture, const Layout& layout,
                     const Mask& mask) {
  PictureReport report;
  report.picture = picture;
  report.cells = Compare(picture, mask);
  report.lines = layout.lines.size();
  for (const std::string& line : layout.lines) {
    report.width = std::max(report.width, line.size());
  }
  return report;
}

std::string TooSmall(const Attempt& at, const Mask& mask, const char* which) {
  double factor = std::sqrt(static_cast<double>(at.needed) /
                            std::max<size_t>(at.placed, 1));
  factor = std::ceil(factor * 1.05 * 10) / 10;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.1f", std::max(factor, 1.1));
  std::string message =
      std::string("the ") + which +
      " mask cannot hold the program: " + std::to_string(mask.InkCells()) +
      " ink cells against " + std::to_string(at.needed) + " characters needed";
  return message + TooDetailed(mask) + "; scaling it by " + scale +
         " in each direction would suffice";
}

}  // namespace

std::string TooDetailed(const Mask& mask) {
  const long runs = mask.InkRuns();
  const double mean_run =
      runs ? static_cast<double>(mask.InkCells()) / runs : 0;
  if (mean_run >= 3.0) return {};
  char detail[160];
  std::snprintf(detail, sizeof detail,
                "; it is too detailed: %ld runs of ink, %.1f cells long on "
                "average, each needing a code of its own",
                runs, mean_run);
  return detail;
}

PictureMaker::PictureMaker(const ProgramText& program,
                           const MakeOptions& options)
    : program_(program), options_(options) {}

const Stream* PictureMaker::PrefixStream(const std::string& comment,
                                         size_t pad) {
  if (comment != prefix_comment_ || keep_words_ != prefix_keeps_words_) {
    prefix_comment_ = comment;
    prefix_keeps_words_ = keep_words_;
    prefix_streams_.clear();
  }
  if (pad >= prefix_streams_.size()) prefix_streams_.resize(pad + 1);
  std::optional<Stream>& stream = prefix_streams_[pad];
  if (!stream) {
    Result<Stream> built = BuildPrefixStream(
        program_,
        PartsWith(PaddedComment(comment, pad, keep_words_), "x", "9"));
    stream = built ? std::move(*built) : Stream{};
  }
  return stream->text.empty() ? nullptr : &*stream;
}

Result<Pictures> MakePictures(const ProgramText& program, const Mask& first,
                              const Mask& second, const MakeOptions& options) {
  return PictureMaker(program, options).Make(first, second);
}

// The comment is padded so that the directive starts and ends where both
// masks' rows do, as nearly as they can: the pad whose prefix costs the
// fewest cells that differ from the masks.
size_t PictureMaker::CommentPad(const Mask& first, const Mask& second,
                                const std::string& comment) {
  const Generator generator(program_, first, second);
  const size_t widest = std::max(first.Width(), second.Width());
  size_t best_pad = 0;
  long best_cost = std::numeric_limits<long>::max();
  for (size_t pad = 0; pad <= 2 * widest; ++pad) {
    const Stream* prefix = PrefixStream(comment, pad);
    const long cost = prefix ? generator.CommentCost(*prefix)
                             : std::numeric_limits<long>::max();
    if (cost < best_cost) {
      best_cost = cost;
      best_pad = pad;
    }
  }
  return best_pad;
}

Result<Pictures> PictureMaker::Make(const Mask& first_mask,
                                    const Mask& second_mask) {
  shortfall_ = {};
  // Blank rows above or below the ink would make lines of their own.
  const Mask first = first_mask.Trimmed();
  const Mask second = second_mask.Trimmed();
  if (first.Height() == 0 || second.Height() == 0) {
    return Refusal("", "a mask has no ink");
  }
  const std::string comment =
      options_.comment.empty() ? program_.comment : options_.comment;
  const std::string free_text =
      options_.free_text.empty() ? kDefaultFreeText : options_.free_text;
  if (std::string bad = BadText(comment, "the comment", true); !bad.empty()) {
    return Refusal("", bad);
  }
  if (std::string bad = BadText(free_text, "the free text", false);
      !bad.empty()) {
    return Refusal("", bad);
  }
  const Generator generator(program_, first, second);
  // Words longer than the rows they land on would widen the picture: then
  // they are broken where the rows end, as the padding is.
  keep_words_ = true;
  size_t pad = CommentPad(first, second, comment);
  if (const Stream* prefix = PrefixStream(comment, pad);
      prefix && !generator.PrefixFits(*prefix)) {
    keep_words_ = false;
    pad = CommentPad(first, second, comment);
  }
  const CommentText padded = PaddedComment(comment, pad, keep_words_);

  std::optional<Attempt> best;
  if (Attempt refused = Fill(generator, padded, free_text, best); !best) {
    if (!refused.error.empty()) return Refusal("", refused.error);
    shortfall_ = {refused.needed, refused.placed};
    return Refusal("", TooSmall(refused, *refused.failed,
                                refused.failed == &first ? "first" : "second"));
  }
  Pictures made;
  made.source = best->first_picture + "\n";
  made.first = Report(best->first_picture, best->first, first);
  made.second = Report(best->second_picture, best->second, second);
  return made;
}

}  // namespace pictor

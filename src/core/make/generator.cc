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

// Why `text` cannot stand where `what` goes, the comment or the free
// text; nothing when it can.
std::optional<Message> BadText(const std::string& text, const std::string& what,
                               bool in_comment) {
  const auto of = Arg<"what">(what);
  if (text.empty()) return Say<MessageId::kTextIsEmpty>(of);
  for (char c : text) {
    if (c == ' ') return Say<MessageId::kTextHoldsBlank>(of);
    if (c < 33 || c > 126) return Say<MessageId::kTextNotPrintable>(of);
    if (c == '"' || c == '\\') return Say<MessageId::kTextHoldsQuote>(of);
  }
  if (text.find("??") != std::string::npos) {
    return Say<MessageId::kTextHoldsTrigraph>(of);
  }
  if (in_comment) {
    if (text.find("*/") != std::string::npos ||
        text.find("/*") != std::string::npos || text.front() == '/' ||
        text.back() == '/') {
      return Say<MessageId::kCommentOpensComment>();
    }
  } else if (text.front() >= '0' && text.front() <= '7') {
    return Say<MessageId::kFreeTextStartsWithDigit>();
  }
  return std::nullopt;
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
  size_t failed = 0;  // the mask that could not hold the stream
  size_t needed = 0;  // characters it had to hold
  size_t placed = 0;  // of which found room
  ProgramParts parts;
  std::vector<Layout> layouts;  // one per mask
  std::vector<std::string> pictures;
  std::optional<Message> error;  // why no pad makes the pictures
};

class Generator {
 public:
  // One picture for each of `masks` in `program`, the text of `choice`,
  // the first the source (Note [frames]). `spread`: each picture that
  // would end above its mask's last row spreads the ink it leaves over
  // (Pour).
  Generator(const ProgramText& program, const ProgramChoice& choice,
            std::vector<const Mask*> masks, bool spread = false)
      : program_(program),
        choice_(choice),
        masks_(std::move(masks)),
        spread_(spread) {}

  // What the comment of `prefix` (the stream up to "C(") costs: the cells
  // that differ from the masks in the rows that the prefix fills above
  // its last one, the row that "C(" starts. Only the prefix matters: "C("
  // starts a line of its own, so what comes after it leaves the rows above
  // as they are. Once the cost reaches `bound` the rest of the masks are
  // not poured: the cost returned is `bound` or more.
  long CommentCost(const Stream& prefix,
                   long bound = std::numeric_limits<long>::max()) const {
    long cost = 0;
    for (const Mask* mask : masks_) {
      Layout layout = Pour(prefix, *mask);
      if (!layout.complete) return std::numeric_limits<long>::max();
      cost += CountDiffering(layout.lines, *mask, layout.lines.size() - 1);
      if (cost >= bound) return cost;
    }
    return cost;
  }

  // Whether `prefix` poured into every mask stays within its width.
  bool PrefixFits(const Stream& prefix) const {
    for (const Mask* mask : masks_) {
      for (const std::string& line : Pour(prefix, *mask).lines) {
        if (line.size() > static_cast<size_t>(mask->Width())) return false;
      }
    }
    return true;
  }

  // Cells of the pictures of `at` that differ from their masks.
  long Mismatches(const Attempt& at) const {
    long mismatches = 0;
    for (size_t i = 0; i < masks_.size(); ++i) {
      mismatches += CountDiffering(at.layouts[i].lines, *masks_[i]);
    }
    return mismatches;
  }

  // The pictures of `at` whose text ends above their mask's last row.
  std::vector<size_t> EndingEarly(const Attempt& at) const {
    std::vector<size_t> early;
    for (size_t i = 0; i < masks_.size(); ++i) {
      if (at.layouts[i].lines.size() <
          static_cast<size_t>(masks_[i]->Height())) {
        early.push_back(i);
      }
    }
    return early;
  }

  // Brings the shapes' codes and the buffer sizes to the fixed point for the
  // given comment and free text, with `pad` codes beyond what the shapes'
  // runs need.
  Attempt FixedPoint(const CommentText& comment, const std::string& free_text,
                     size_t pad) const {
    Attempt at;
    ProgramParts& parts = at.parts;
    parts = PartsWith(comment, free_text, "9999");
    parts.digit_map = choice_.digit_map;
    const size_t n = masks_.size();
    parts.shapes.assign(n, "");
    // The pad is shared by the shapes, the first ones taking what does not
    // share evenly: codes beyond what their runs need, made by splitting
    // runs, which lengthens the text without changing the pictures.
    std::vector<size_t> pads(n), lengths(n, 0);
    for (size_t i = 0; i < n; ++i) pads[i] = pad / n + (i < pad % n ? 1 : 0);
    for (int round = 0; round < kMaxSettleRounds; ++round) {
      for (size_t i = 0; i < n; ++i) parts.shapes[i].assign(lengths[i], '#');
      Result<Stream> stream = BuildStream(program_, parts);
      if (!stream) {
        at.error = Said(stream.error());
        return at;
      }
      at.layouts.clear();
      for (size_t k = 0; k < n; ++k) {
        at.layouts.push_back(Pour(*stream, *masks_[k], spread_));
        const Layout& layout = at.layouts.back();
        if (layout.complete) continue;
        // The codes not yet counted are needed too.
        size_t uncounted = 0;
        for (size_t i = 0; i < n; ++i) {
          const size_t codes = static_cast<size_t>(masks_[i]->MinCodes());
          uncounted += codes > lengths[i] ? codes - lengths[i] : 0;
        }
        at.failed = k;
        at.needed =
            stream->text.size() + 2 * layout.instring_breaks + uncounted;
        at.placed =
            stream->text.size() - layout.left_over + 2 * layout.instring_breaks;
        return at;
      }
      bool grew = false;
      for (size_t i = 0; i < n; ++i) {
        const size_t want = ShapeCodes(at.layouts[i], i > 0).size() + pads[i];
        if (want > lengths[i]) grew = true;
        lengths[i] = std::max(lengths[i], want);
      }
      if (grew) continue;
      for (size_t i = 0; i < n; ++i) {
        parts.shapes[i] = PaddedShapeCodes(at.layouts[i], i > 0, lengths[i]);
        if (parts.shapes[i].empty()) {
          at.error = Say<MessageId::kRunsUnsplit>();
          return at;
        }
      }
      // With the real codes in place, size the buffers for every picture.
      if (!Finish(at)) continue;
      at.fits = true;
      return at;
    }
    at.error = Say<MessageId::kShapesUnsettled>();
    return at;
  }

  // The least spare ink over the pictures: left unfilled after the
  // stream, or spread over the rows' ends.
  static long Unfilled(const Attempt& at) {
    long unfilled = std::numeric_limits<long>::max();
    for (const Layout& layout : at.layouts) {
      unfilled = std::min(unfilled, layout.unfilled_ink + layout.skipped);
    }
    return unfilled;
  }

 private:
  // Pours each picture's text into its mask: the same stream for all, but
  // for the digit of a program that keeps its frame, which leaves the
  // stream's lengths and boundaries, and so the layouts, as they are.
  bool PourAll(Attempt& at) const {
    at.layouts.clear();
    at.pictures.clear();
    Result<Stream> stream = BuildStream(program_, at.parts);
    for (size_t i = 0; stream && i < masks_.size(); ++i) {
      if (choice_.KeepsFrame() && i > 0) {
        at.parts.frame = static_cast<int>(i);
        stream = BuildStream(program_, at.parts);
        if (!stream) break;
      }
      at.layouts.push_back(Pour(*stream, *masks_[i], spread_));
      at.pictures.push_back(JoinLines(at.layouts.back().lines));
    }
    at.parts.frame = 0;
    return static_cast<bool>(stream);
  }

  // Pours the final texts, sizes `v` and `b`, and keeps the pictures; false
  // when a size needs more digits than the texts assumed.
  bool Finish(Attempt& at) const {
    ProgramParts& parts = at.parts;
    if (!PourAll(at)) return false;
    size_t joined = 0;
    size_t widest = 0;
    for (const std::string& picture : at.pictures) {
      Diagnostics ignored;
      std::optional<SourceParts> source = ReadSourceParts(picture, "", ignored);
      if (!source) return false;
      StoredTexts texts = StoredTextsOf(*source);
      joined = std::max(joined, texts.prefix.size() + texts.body.size());
      widest = std::max(widest, picture.size());
    }
    size_t text_size = joined + 1;
    size_t picture_size = widest + 1;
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
    return PourAll(at);
  }

  const ProgramText& program_;
  const ProgramChoice& choice_;
  std::vector<const Mask*> masks_;
  bool spread_;
};

// The pad of extra codes that fills the smaller mask, into `best`: each
// code added fills about one more cell, so the pad jumps by the ink left
// unfilled, then bisects between the last pad that fits and the first that
// does not. Returns the attempt at the least pad that did not fit (none:
// `fits` set), and `best` empty when no pad fits or the texts cannot be
// stored.
Attempt Fill(const Generator& generator, const CommentText& comment,
             const std::string& free_text, std::optional<Attempt>& best) {
  size_t low = 0;
  size_t high = std::numeric_limits<size_t>::max();
  size_t length = low;
  long best_mismatches = std::numeric_limits<long>::max();
  Attempt failed;
  failed.fits = true;
  for (int round = 0; round < kMaxFillRounds; ++round) {
    Attempt at = generator.FixedPoint(comment, free_text, length);
    if (!at.fits) {
      if (!best || at.error) {
        best.reset();
        return at;
      }
      high = length;
      failed = std::move(at);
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
    const long unfilled = Generator::Unfilled(at);
    if (unfilled == 0) break;
    length = high == std::numeric_limits<size_t>::max()
                 ? length + static_cast<size_t>(unfilled)
                 : low + (high - low) / 2;
    if (length == low) break;
  }
  return failed;
}

// The refusal of mask `which` whose picture ends at `lines` of its rows
// while another picture fills its own: the program that would fill it is
// too long for the other.
Diagnostic EndsEarly(const Mask& mask, size_t lines, const std::string& which) {
  return Raise<MessageId::kMaskNotFilled>(
      {}, Arg<"mask">(which), Arg<"row">(lines), Arg<"rows">(mask.Height()));
}

// The refusal of mask `which` whose picture ends at `lines` of its rows,
// when each picture does.
Diagnostic RunsOut(const Mask& mask, size_t lines, const std::string& which) {
  return Raise<MessageId::kMaskCannotFill>(
      {}, Arg<"mask">(which), Arg<"row">(lines), Arg<"rows">(mask.Height()),
      Arg<"causes">(TooDetailed(mask)));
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

// The refusal of mask `which` that could not hold the stream of `at`.
Diagnostic TooSmall(const Attempt& at, const Mask& mask,
                    const std::string& which) {
  double factor = std::sqrt(static_cast<double>(at.needed) /
                            std::max<size_t>(at.placed, 1));
  factor = std::ceil(factor * 1.05 * 10) / 10;
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.1f", std::max(factor, 1.1));
  return Raise<MessageId::kMaskCannotHold>(
      {}, Arg<"mask">(which), Arg<"ink">(mask.InkCells()),
      Arg<"needed">(at.needed), Arg<"causes">(TooDetailed(mask)),
      Arg<"scale">(scale));
}

// "the first mask" and "the second mask" of a pair; "frame 3's mask" of an
// animation's third.
std::string MaskName(size_t index, size_t masks) {
  if (masks == 2) return index == 0 ? "the first mask" : "the second mask";
  return "frame " + std::to_string(index + 1) + "'s mask";
}

// Fills `masks` with the program, every picture run to its mask's last
// row (Note [filling to the end]); or the refusal, with `shortfall` set
// where more room would mend it.
Result<Attempt> FillToEnds(const ProgramText& program,
                           const ProgramChoice& choice,
                           const std::vector<const Mask*>& masks,
                           const CommentText& comment,
                           const std::string& free_text, bool spread_first,
                           PictureMaker::Shortfall& shortfall) {
  const Generator generator(program, choice, masks, spread_first);
  std::optional<Attempt> best;
  Attempt refused = Fill(generator, comment, free_text, best);
  if (best && !spread_first && !generator.EndingEarly(*best).empty()) {
    // Made again, spreading the ink left over, so that the pictures that
    // hold more reach their ends too.
    const Generator spreading(program, choice, masks, true);
    std::optional<Attempt> spread;
    Fill(spreading, comment, free_text, spread);
    if (spread && spreading.EndingEarly(*spread).size() <
                      generator.EndingEarly(*best).size()) {
      best = std::move(spread);
    }
  }
  if (!best) {
    if (refused.error) return Raise({}, std::move(*refused.error));
    shortfall = {refused.needed, refused.placed, {}};
    return TooSmall(refused, *masks[refused.failed],
                    MaskName(refused.failed, masks.size()));
  }
  const std::vector<size_t> early = generator.EndingEarly(*best);
  if (early.empty()) return std::move(*best);
  // More ink gives the rows the codes they need: what a wider size must
  // hold is what the picture left unfilled.
  const size_t k = early.front();
  const Mask& mask = *masks[k];
  const Layout& layout = best->layouts[k];
  const bool every = early.size() == masks.size();
  shortfall = {static_cast<size_t>(mask.InkCells()),
               static_cast<size_t>(mask.InkCells() - layout.unfilled_ink),
               every ? std::vector<size_t>() : early};
  const std::string which = MaskName(k, masks.size());
  return every ? RunsOut(mask, layout.lines.size(), which)
               : EndsEarly(mask, layout.lines.size(), which);
}

}  // namespace

std::string TooDetailed(const Mask& mask) {
  const long runs = mask.InkRuns();
  const double mean_run =
      runs ? static_cast<double>(mask.InkCells()) / runs : 0;
  if (mean_run >= 3.0) return {};
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.1f", mean_run);
  return "; " +
         Say<MessageId::kTooDetailed>(Arg<"runs">(runs), Arg<"mean">(mean))
             .text;
}

PictureMaker::PictureMaker(const ProgramText& program, ProgramChoice choice,
                           const MakeOptions& options)
    : program_(program), choice_(std::move(choice)), options_(options) {}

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

// The comment is padded so that the directive starts and ends where the
// masks' rows do, as nearly as they can: the pad whose prefix costs the
// fewest cells that differ from the masks.
size_t PictureMaker::CommentPad(const std::vector<const Mask*>& masks,
                                const std::string& comment) {
  const Generator generator(program_, choice_, masks);
  size_t widest = 0;
  for (const Mask* mask : masks) {
    widest = std::max<size_t>(widest, mask->Width());
  }
  size_t best_pad = 0;
  long best_cost = std::numeric_limits<long>::max();
  for (size_t pad = 0; pad <= 2 * widest; ++pad) {
    const Stream* prefix = PrefixStream(comment, pad);
    // A pad that costs the best one's so far cannot be the first best.
    const long cost = prefix ? generator.CommentCost(*prefix, best_cost)
                             : std::numeric_limits<long>::max();
    if (cost < best_cost) {
      best_cost = cost;
      best_pad = pad;
    }
  }
  return best_pad;
}

Result<Frames> PictureMaker::MakeAll(const std::vector<Mask>& given,
                                     Origin origin) {
  shortfall_ = {};
  if (!IsFrameCount(static_cast<long long>(given.size()))) {
    return Raise<MessageId::kAnimationFrameCount>(
        {}, Arg<"range">(FrameCountRange()), Arg<"count">(given.size()));
  }
  // Blank rows above or below the ink would make lines of their own.
  std::vector<Mask> masks;
  std::vector<const Mask*> pointers;
  const int above = origin == Origin::kShared ? BlankRowsAboveAll(given) : 0;
  for (const Mask& mask : given) {
    masks.push_back(origin == Origin::kShared ? mask.Trimmed(above)
                                              : mask.Trimmed());
  }
  for (const Mask& mask : masks) {
    if (mask.Height() == 0) return Raise<MessageId::kAMaskHasNoInk>({});
    pointers.push_back(&mask);
  }
  const std::string comment =
      options_.comment.empty() ? program_.comment : options_.comment;
  const std::string free_text =
      options_.free_text.empty() ? kDefaultFreeText : options_.free_text;
  if (std::optional<Message> bad = BadText(comment, "the comment", true)) {
    return Raise({}, std::move(*bad));
  }
  if (std::optional<Message> bad = BadText(free_text, "the free text", false)) {
    return Raise({}, std::move(*bad));
  }
  const Generator generator(program_, choice_, pointers);
  // Words longer than the rows they land on would widen the picture: then
  // they are broken where the rows end, as the padding is.
  keep_words_ = true;
  size_t pad = CommentPad(pointers, comment);
  if (const Stream* prefix = PrefixStream(comment, pad);
      prefix && !generator.PrefixFits(*prefix)) {
    keep_words_ = false;
    pad = CommentPad(pointers, comment);
  }
  const CommentText padded = PaddedComment(comment, pad, keep_words_);

  Result<Attempt> best =
      // Frames of one scale hold more ink than the least of them, and end
      // early unless spread: they are spread from the start.
      FillToEnds(program_, choice_, pointers, padded, free_text,
                 origin == Origin::kShared, shortfall_);
  if (!best) return best.error();
  Frames made;
  made.source = best->pictures[0] + "\n";
  for (size_t i = 0; i < masks.size(); ++i) {
    made.frames.push_back(
        Report(best->pictures[i], best->layouts[i], masks[i]));
  }
  return made;
}

}  // namespace pictor

// Pouring the stream into a mask, and the codes that render the result.
#include "core/layout.h"

#include <algorithm>
#include <functional>

#include "core/shape.h"

namespace pictor {
namespace {

// A pour in progress. It follows the renderer: `text_` changes at every
// in-string break exactly as the program's text buffer does, and `o_` is
// the renderer's in-string flag.
class Pourer {
 public:
  Pourer(const Stream& stream, const Mask& mask)
      : flags_(stream.boundary), mask_(mask), text_(stream.text) {}

  Layout Run();

 private:
  using Test = std::function<bool(size_t, bool)>;

  // Pours the row `row` up to its last ink cell, or until the stream ends
  // or must break there; true when it must.
  bool PourRow(int row, std::string& line);
  // At the blank cell `col` of `row`, right after a character where the
  // text may not take a gap (`last` is the row's last ink cell): opens the
  // gap earlier, or runs the text on, setting `bridge_end`.
  void MeetGap(std::string& line, int row, int col, int last, int& bridge_end);
  // Ends `line` where a line may end, by taking characters back or running
  // on, unless `forced_end`; a line without a character gets one, at
  // `first_col`, the column where the line above starts.
  void SettleRowEnd(std::string& line, int first_col, bool forced_end);
  // Closes the literal at the end of `line` and reads its last character
  // again, as the renderer's in-string break does.
  void CloseLiteral(std::string& line);
  // Ink cells after the end of the last of `lines`.
  long UnfilledInk(const std::vector<std::string>& lines) const;

  bool GapOk(size_t p, bool in_string) const {
    if (in_string) return (flags_[p] & kLiteralGap) && text_[p - 1] != '\\';
    return flags_[p] & kGapOk;
  }
  // See Note [in-string break] in docs/notes.md for why a literal may not
  // be closed right after its opening quote or after a backslash.
  bool BreakOk(size_t p, bool in_string) const {
    if (in_string) {
      return (flags_[p] & kLiteralBreak) && text_[p - 1] != '"' && p >= 2 &&
             text_[p - 2] != '\\';
    }
    return flags_[p] & kBreakOk;
  }
  bool NeedsSeparation(size_t p) const {
    return !o_ && (flags_[p] & kSeparate);
  }
  bool MustBreak(size_t p) const { return !o_ && (flags_[p] & kMustBreak); }

  void Place(std::string& line) {
    char c = text_[p_++];
    if (c == '"') o_ = !o_;
    line += c;
    ++chars_;
  }
  void Pop(std::string& line) {
    char c = line.back();
    line.pop_back();
    if (c == ' ') return;
    --chars_;
    --p_;
    if (text_[p_] == '"') o_ = !o_;
  }

  // Characters to copy from here on until `ok` holds, at most `limit`;
  // -1 when it does not hold within the limit.
  int Forward(const Test& ok, int limit) const {
    bool o = o_;
    for (int j = 1; j <= limit && p_ + j <= text_.size(); ++j) {
      if (text_[p_ + j - 1] == '"') o = !o;
      if (p_ + j == text_.size() || ok(p_ + j, o)) return j;
    }
    return -1;
  }

  // Characters to take back from the end of `line` until `ok` holds, at
  // least one character staying on the line; spaces on the way count for
  // nothing, and are crossed only when `cross_gaps`. -1 when impossible.
  int Backward(const std::string& line, const Test& ok, bool cross_gaps) const {
    bool o = o_;
    size_t p = p_;
    int taken = 0;
    for (size_t i = line.size(); i-- > 0;) {
      if (line[i] == ' ') {
        if (!cross_gaps) return -1;
        continue;
      }
      if (static_cast<size_t>(taken) + 1 >= chars_) return -1;
      --p;
      ++taken;
      if (text_[p] == '"') o = !o;
      if (ok(p, o)) return taken;
    }
    return -1;
  }

  const Test gap_ok_ = [this](size_t p, bool o) { return GapOk(p, o); };
  const Test break_ok_ = [this](size_t p, bool o) { return BreakOk(p, o); };
  const std::vector<uint8_t>& flags_;
  const Mask& mask_;
  std::string text_;
  size_t p_ = 0;
  bool o_ = false;
  // Characters other than spaces on the line being poured, kept by Place
  // and Pop: asking the line itself at every cell made a row's cost grow
  // with the square of its width.
  size_t chars_ = 0;
};

Layout Pourer::Run() {
  Layout out;
  const size_t n = text_.size();
  int first_col = 0;
  for (int row = 0; row < mask_.Height() && p_ < n; ++row) {
    std::string line;
    bool forced_end = PourRow(row, line);
    if (p_ < n) SettleRowEnd(line, first_col, forced_end);
    if (p_ >= n) {
      out.lines.push_back(line);
      break;
    }
    if (o_) {
      CloseLiteral(line);
      ++out.instring_breaks;
    }
    first_col = static_cast<int>(line.find_first_not_of(' '));
    out.lines.push_back(line);
  }
  out.complete = p_ >= n;
  out.left_over = n - p_;
  if (out.complete && !out.lines.empty()) {
    out.unfilled_ink = UnfilledInk(out.lines);
  }
  return out;
}

bool Pourer::PourRow(int row, std::string& line) {
  const size_t n = text_.size();
  int last = mask_.Width() - 1;
  while (last >= 0 && !mask_.Ink(row, last)) --last;
  chars_ = 0;
  // The last blank column of the stretch that the text is running on
  // into, if any.
  int bridge_end = -1;
  for (int col = 0; col <= last && p_ < n; ++col) {
    bool ink = mask_.Ink(row, col);
    if (chars_ == 0) {
      if (ink) {
        Place(line);
      } else {
        line += ' ';
      }
      continue;
    }
    // A line that must end here ends, on ink or blank: running the text on
    // into a blank stretch would carry the next line's start with it.
    if (MustBreak(p_)) return true;
    bool after_char = line.back() != ' ';
    if (ink) {
      if (after_char && NeedsSeparation(p_)) {
        line += ' ';
      } else {
        Place(line);
      }
      continue;
    }
    if (!after_char || GapOk(p_, o_)) {
      line += ' ';
      continue;
    }
    // Once the text runs on into a blank stretch it runs on until a place
    // that takes a gap, or the stretch's end: a cell further on, the way
    // forward is one cell shorter and the way back one longer, so the
    // choice below stays the same. Not asking again keeps a long stretch
    // from costing its length squared.
    if (col <= bridge_end) {
      Place(line);
      continue;
    }
    MeetGap(line, row, col, last, bridge_end);
  }
  return false;
}

void Pourer::MeetGap(std::string& line, int row, int col, int last,
                     int& bridge_end) {
  // Either end the gap's ink early, at the last place that takes a gap, or
  // run the text on into the blank cells until such a place comes.
  int stretch = 0;
  while (col + stretch <= last && !mask_.Ink(row, col + stretch)) ++stretch;
  int forward = Forward(gap_ok_, stretch);
  int back = Backward(line, gap_ok_, false);
  // With no place for a gap within the blank stretch, the text bridges
  // all of it.
  int forward_cost = forward < 0 ? stretch : forward;
  if (back > 0 && back <= forward_cost) {
    for (int i = 0; i < back; ++i) Pop(line);
    line.append(back + 1, ' ');
  } else {
    Place(line);
    bridge_end = col + stretch - 1;
  }
}

void Pourer::SettleRowEnd(std::string& line, int first_col, bool forced_end) {
  const size_t n = text_.size();
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (chars_ == 0) {
    // Every line holds a character, even where the mask has none.
    line.assign(first_col, ' ');
    Place(line);
  }
  if (forced_end || BreakOk(p_, o_)) return;
  int forward = Forward(break_ok_, static_cast<int>(n));
  int back = Backward(line, break_ok_, true);
  // Running on past the mask's right edge widens the picture: only when
  // there is no way back.
  bool forward_fits =
      forward >= 0 && static_cast<int>(line.size()) + forward <= mask_.Width();
  if (back > 0 && (forward < 0 || back <= forward || !forward_fits)) {
    for (int taken = 0; taken < back;) {
      if (line.back() != ' ') ++taken;
      Pop(line);
    }
    while (line.back() == ' ') line.pop_back();
  } else {
    for (int i = 0; i < forward && p_ < n; ++i) {
      if (NeedsSeparation(p_)) line += ' ';
      Place(line);
    }
  }
}

void Pourer::CloseLiteral(std::string& line) {
  line.back() = '"';
  text_[p_ - 2] = '"';
  p_ -= 2;
  o_ = false;
}

long Pourer::UnfilledInk(const std::vector<std::string>& lines) const {
  int last_row = static_cast<int>(lines.size()) - 1;
  // The rows below come counted: counting them cell by cell cost a whole
  // mask per pour, and the generator pours the comment's rows once for
  // each of its paddings.
  long unfilled = 0;
  for (int c = static_cast<int>(lines.back().size()); c < mask_.Width(); ++c) {
    unfilled += mask_.Ink(last_row, c);
  }
  return unfilled + mask_.InkCellsFrom(last_row + 1);
}

// A run of copied characters or of gap spaces, and the number of codes it
// is written with: its length shared as evenly as the codes allow.
struct Run {
  bool copy;
  bool line_start;  // the first run of a picture line after the first
  int length;
  int pieces;
};

constexpr int kQuestionCount = '?' - '"';

int MostPerCode(const Run& run) {
  return run.copy ? kMaxCopyCount : kMaxGapCount;
}

// The runs of `layout`, each with the fewest codes that can write it.
std::vector<Run> Runs(const Layout& layout) {
  std::vector<Run> runs;
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    const std::string& line = layout.lines[l];
    for (size_t i = 0; i < line.size();) {
      bool copy = line[i] != ' ';
      size_t j = i;
      while (j < line.size() && (line[j] != ' ') == copy) ++j;
      Run run{copy, l > 0 && i == 0, static_cast<int>(j - i), 0};
      run.pieces = (run.length + MostPerCode(run) - 1) / MostPerCode(run);
      runs.push_back(run);
      i = j;
    }
    // A line without a run still ends in a break code.
    if (line.empty() && l > 0) runs.push_back(Run{true, true, 0, 0});
  }
  return runs;
}

size_t CodeLength(const std::vector<Run>& runs, size_t lines) {
  size_t length = lines > 0 ? lines - 1 : 0;
  for (const Run& run : runs) length += run.pieces;
  return length;
}

// Gives the runs `extra` more codes, one at a time to the run whose codes
// are longest, so that the splits spread over the picture and the codes
// stay as varied as the runs; false when every run is down to codes of one.
bool Spread(std::vector<Run>& runs, size_t extra) {
  // Longest code first; among equals, the run that comes first.
  auto longer = [&](size_t a, size_t b) {
    long la = (runs[a].length + runs[a].pieces - 1) / runs[a].pieces;
    long lb = (runs[b].length + runs[b].pieces - 1) / runs[b].pieces;
    return la != lb ? la < lb : a > b;
  };
  // Giving out the codes one at a time, the runs reach the state where no
  // code is longer than some t: each run split into its fewest codes of at
  // most t. Jump to the least t within the extra codes, then go on one by
  // one; the result is the same, without a step per extra code.
  auto ceil_div = [](long a, long b) { return (a + b - 1) / b; };
  auto codes_at = [&](long t) {
    size_t total = 0;
    for (const Run& run : runs) {
      total += std::max<long>(run.pieces, ceil_div(run.length, t));
    }
    return total;
  };
  const size_t target = CodeLength(runs, 1) + extra;
  long low = 1, high = kMaxCopyCount;  // codes_at(high) <= target
  if (codes_at(low) < target) return false;
  while (low < high) {
    long middle = low + (high - low) / 2;
    if (codes_at(middle) <= target) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  for (Run& run : runs) {
    run.pieces = std::max<int>(run.pieces, ceil_div(run.length, high));
  }
  extra = target - codes_at(high);
  std::vector<size_t> heap;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].pieces < runs[i].length) heap.push_back(i);
  }
  std::make_heap(heap.begin(), heap.end(), longer);
  for (; extra > 0; --extra) {
    if (heap.empty()) return false;
    std::pop_heap(heap.begin(), heap.end(), longer);
    Run& run = runs[heap.back()];
    ++run.pieces;
    if (run.pieces < run.length) {
      std::push_heap(heap.begin(), heap.end(), longer);
    } else {
      heap.pop_back();
    }
  }
  return true;
}

// The counts of the codes of `run`, the `index`th of its picture: its
// length in `pieces` nearly equal parts, varied a little. Two copy codes of 29
// in a row would write "??", a trigraph's start: such a pair becomes 28 and 30.
// With `avoid_octal`, the first count is kept off 14 to 21, the copy codes
// '0' to '7', which would join the zero escape before them.
std::vector<int> Counts(const Run& run, size_t index, bool avoid_octal) {
  std::vector<int> counts(run.pieces);
  long length = run.length;
  for (long i = 0; i < run.pieces; ++i) {
    counts[i] = static_cast<int>((i + 1) * length / run.pieces -
                                 i * length / run.pieces);
  }
  // Equal codes in a row read as a fence: each pair of codes trades a few
  // cells, by a pattern that moves along the picture.
  const int most = MostPerCode(run);
  for (size_t i = 0; i + 1 < counts.size(); i += 2) {
    int shift = static_cast<int>((index * 7 + i * 3) % (counts[i] / 2 + 1));
    counts[i] -= std::min(shift, most - counts[i + 1]);
    counts[i + 1] += std::min(shift, most - counts[i + 1]);
  }
  if (!run.copy) return counts;
  if (avoid_octal && !counts.empty() && counts[0] >= 14 && counts[0] <= 21) {
    counts[1] += counts[0] - 13;  // run.pieces >= 2, see ShapeCodes
    counts[0] = 13;
  }
  for (size_t i = 0; i + 1 < counts.size(); ++i) {
    if (counts[i] == kQuestionCount && counts[i + 1] == kQuestionCount) {
      counts[i] = kQuestionCount - 1;
      counts[i + 1] = kQuestionCount + 1;
    }
  }
  return counts;
}

std::string Emit(const std::vector<Run>& runs, bool avoid_octal_start) {
  std::string codes;
  for (size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    if (run.line_start) codes += kBreakCode;
    for (int count : Counts(run, r, avoid_octal_start && r == 0)) {
      codes += run.copy ? CopyCode(count) : GapCode(count);
    }
  }
  return codes;
}

// The runs of `layout` with their fewest codes; a first run that would
// start with an octal digit, and that a single code writes, takes two.
std::vector<Run> MinimalRuns(const Layout& layout, bool avoid_octal_start) {
  std::vector<Run> runs = Runs(layout);
  if (avoid_octal_start && !runs.empty() && runs[0].copy &&
      runs[0].pieces == 1 && runs[0].length >= 14 && runs[0].length <= 21) {
    runs[0].pieces = 2;
  }
  return runs;
}

}  // namespace

Layout Pour(const Stream& stream, const Mask& mask) {
  return Pourer(stream, mask).Run();
}

std::vector<std::string> SplitLines(std::string_view picture) {
  std::vector<std::string> lines;
  for (size_t start = 0; start <= picture.size();) {
    size_t end = picture.find('\n', start);
    if (end == std::string_view::npos) end = picture.size();
    lines.emplace_back(picture.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

std::string ShapeCodes(const Layout& layout, bool avoid_octal_start) {
  return Emit(MinimalRuns(layout, avoid_octal_start), avoid_octal_start);
}

std::string PaddedShapeCodes(const Layout& layout, bool avoid_octal_start,
                             size_t length) {
  std::vector<Run> runs = MinimalRuns(layout, avoid_octal_start);
  size_t have = CodeLength(runs, layout.lines.size());
  if (have < length && !Spread(runs, length - have)) return {};
  return Emit(runs, avoid_octal_start);
}

}  // namespace pictor

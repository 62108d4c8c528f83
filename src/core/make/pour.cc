// Pouring the stream into a mask.
#include "make/pour.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "program/shape.h"

namespace pictor {
namespace {

// A pour in progress. It follows the renderer: `text_` changes at every
// in-string break exactly as the program's text buffer does, and `o_` is
// the renderer's in-string flag.
class Pourer {
 public:
  // `spare`: the ink cells to leave blank at the rows' ends, spread over
  // the rows by their share of the ink.
  Pourer(const Stream& stream, const Mask& mask, long spare = 0)
      : flags_(stream.boundary),
        mask_(mask),
        text_(stream.text),
        spare_(spare) {}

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
  // The columns of `row`'s ink that the pour fills, `first` to `last`:
  // all of it, less what the row gives of the spare.
  void RowSpan(int row, int& first, int& last);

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
  const long spare_;
  size_t p_ = 0;
  bool o_ = false;
  long skipped_ = 0;
  double owed_ = 0;    // cells that the rows poured so far were to skip
  bool left_ = false;  // the next skip is at a row's left end
  // Characters other than spaces on the line being poured, kept by Place
  // and Pop: asking the line itself at every cell made a row's cost grow
  // with the square of its width.
  size_t chars_ = 0;
};

Layout Pourer::Run() {
  Layout out;
  const size_t n = text_.size();
  // Blank rows above the ink (a frame below the others' top) take their
  // one character where the ink starts, not at the far left.
  int first_col = 0;
  int top = 0;
  while (top < mask_.Height() - 1 &&
         mask_.InkCellsFrom(top + 1) == mask_.InkCellsFrom(0)) {
    ++top;
  }
  while (first_col < mask_.Width() && !mask_.Ink(top, first_col)) ++first_col;
  if (first_col == mask_.Width()) first_col = 0;
  for (int row = 0; row < mask_.Height() && p_ < n; ++row) {
    std::string line;
    bool forced_end = PourRow(row, line);
    if (p_ < n) SettleRowEnd(line, first_col, forced_end);
    if (p_ >= n) {
      out.lines.push_back(std::move(line));
      break;
    }
    if (o_) {
      CloseLiteral(line);
      ++out.instring_breaks;
    }
    first_col = static_cast<int>(line.find_first_not_of(' '));
    out.lines.push_back(std::move(line));
  }
  out.complete = p_ >= n;
  out.left_over = n - p_;
  out.skipped = skipped_;
  if (out.complete && !out.lines.empty()) {
    out.unfilled_ink = UnfilledInk(out.lines);
  }
  return out;
}

// Rows keep at least this many cells at an end they give cells from, so
// that spreading never cuts a stroke away.
constexpr int kLeastEndRun = 3;

void Pourer::RowSpan(int row, int& first, int& last) {
  last = mask_.LastInk(row);
  first = last < 0 ? 0 : mask_.FirstInk(row);
  if (spare_ <= 0 || first > last) return;
  const long ink_left = mask_.InkCellsFrom(row);
  const long row_ink = ink_left - mask_.InkCellsFrom(row + 1);
  owed_ += static_cast<double>(spare_) * static_cast<double>(row_ink) /
           static_cast<double>(mask_.InkCellsFrom(0));
  // The runs of ink at each end, counted once: a cell given from an end
  // shortens that end's run by one, and the other's only where it spans
  // what is left, since the end given from is always in a run longer than
  // kLeastEndRun.
  const std::string& cells = mask_.Row(row);
  int runs[2] = {0, 0};  // right, left
  while (first + runs[1] <= last && cells[first + runs[1]] == '#') ++runs[1];
  while (last - runs[0] >= first && cells[last - runs[0]] == '#') ++runs[0];
  while (owed_ >= 1) {
    bool left = left_;
    if (runs[left] <= kLeastEndRun) left = !left;
    if (runs[left] <= kLeastEndRun) break;
    if (left) {
      ++first;
    } else {
      --last;
    }
    --runs[left];
    runs[!left] = std::min(runs[!left], last - first + 1);
    left_ = !left;
    owed_ -= 1;
    ++skipped_;
  }
}

bool Pourer::PourRow(int row, std::string& line) {
  const size_t n = text_.size();
  int first = 0;
  int last = 0;
  RowSpan(row, first, last);
  chars_ = 0;
  // The last blank column of the stretch that the text is running on
  // into, if any.
  int bridge_end = -1;
  const std::string& cells = mask_.Row(row);
  // Up to the first ink cell the line is blank.
  const int start = p_ < n && first <= last ? first : 0;
  line.append(static_cast<size_t>(start), ' ');
  for (int col = start; col <= last && p_ < n; ++col) {
    bool ink = col >= first && cells[static_cast<size_t>(col)] == '#';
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

}  // namespace

// Pours a spread pour tries, each giving the spare that the last one
// showed: what was left unfilled, or less what found no room.
constexpr int kSpreadTries = 4;

Layout Pour(const Stream& stream, const Mask& mask, bool spread) {
  Layout plain = Pourer(stream, mask).Run();
  const size_t rows = static_cast<size_t>(mask.Height());
  if (!spread || !plain.complete || plain.lines.size() >= rows) return plain;
  // Leaving cells blank moves where gaps and line ends fall, so the spare
  // that ends the stream on the last row is found by a few tries.
  Layout best = std::move(plain);
  long spare = best.unfilled_ink;
  for (int tries = 0; tries < kSpreadTries && spare > 0; ++tries) {
    Layout out = Pourer(stream, mask, spare).Run();
    if (!out.complete) {
      spare -= static_cast<long>(out.left_over) + 1;
      continue;
    }
    if (out.lines.size() >= rows) return out;
    if (out.lines.size() > best.lines.size()) best = out;
    spare += out.unfilled_ink;
  }
  return best;
}

}  // namespace pictor

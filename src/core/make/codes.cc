// The codes that render a pour.
#include "make/codes.h"

#include <algorithm>

#include "program/shape.h"

namespace pictor {
namespace {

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

long CodesOf(const Mask& mask) {
  auto pieces = [](long length, int most) {
    return (length + most - 1) / most;
  };
  long codes = mask.Height();
  for (int row = 0; row < mask.Height(); ++row) {
    int end = 0;  // where the last run of ink ended
    for (int c = 0; c < mask.Width();) {
      if (!mask.Ink(row, c)) {
        ++c;
        continue;
      }
      int run_end = c;
      while (mask.Ink(row, run_end)) ++run_end;
      codes +=
          pieces(c - end, kMaxGapCount) + pieces(run_end - c, kMaxCopyCount);
      end = c = run_end;
    }
  }
  return codes;
}

}  // namespace pictor

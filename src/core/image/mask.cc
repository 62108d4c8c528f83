// Reading and writing text masks.
#include "image/mask.h"

#include <algorithm>

namespace pictor {

// Whatever the caller's characters, rows_ ends up holding only '#' and spaces with no trailing
// blanks. The other methods rely on this when they search for '#' alone, and width_ is the longest
// row after the cut.
Mask::Mask(std::vector<std::string> rows) : rows_(std::move(rows)) {
  for (std::string& row : rows_) {
    for (char& c : row) c = c == ' ' ? ' ' : '#';
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    width_ = std::max(width_, static_cast<int>(row.size()));
  }
  spans_.reserve(rows_.size());
  for (const std::string& row : rows_) {
    const size_t first = row.find('#');
    // A blank row is empty by now, so its last column comes out as 0 - 1 = -1, matching the -1 set
    // for its first.
    spans_.emplace_back(
        first == std::string::npos ? -1 : static_cast<int>(first),
        static_cast<int>(row.size()) - 1);
  }
  // Sums run from the bottom up, with a closing 0 for the last row to add to: rows of 3, 0 and 2
  // ink cells give 5, 2, 2, 0.
  ink_from_.assign(rows_.size() + 1, 0);
  for (size_t r = rows_.size(); r-- > 0;) {
    ink_from_[r] =
        ink_from_[r + 1] + std::count(rows_[r].begin(), rows_[r].end(), '#');
  }
}

long Mask::InkCellsFrom(int row) const {
  // This test must come before the lookup: a default-made mask has an empty ink_from_. A negative
  // row counts as row 0.
  if (row >= Height()) return 0;
  return ink_from_[std::max(row, 0)];
}

long Mask::InkRuns() const {
  long runs = 0;
  for (const std::string& row : rows_) {
    for (size_t c = 0; c < row.size(); ++c) {
      // A run is counted at its first cell, the one with no ink to its left, so "## #" adds 2.
      runs += row[c] == '#' && (c == 0 || row[c - 1] != '#');
    }
  }
  return runs;
}

long Mask::MinCodes() const {
  long codes = Height();
  for (const std::string& row : rows_) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] == '#' && (c == 0 || row[c - 1] != '#'))
        codes += c > 0 ? 2 : 1;
    }
  }
  return codes;
}

long Mask::InkCells() const {
  long cells = 0;
  for (const std::string& row : rows_) {
    cells += std::count(row.begin(), row.end(), '#');
  }
  return cells;
}

std::string Mask::ToText() const {
  std::string out;
  for (const std::string& row : rows_) out += row + '\n';
  return out;
}

// With a factor of 2, "# #" becomes two rows of "##  ##".
Mask Mask::Scaled(int factor) const {
  std::vector<std::string> rows;
  for (const std::string& row : rows_) {
    std::string wide;
    for (char c : row) wide.append(factor, c);
    for (int i = 0; i < factor; ++i) rows.push_back(wide);
  }
  return Mask(std::move(rows));
}

// Cells are judged by rows_ while the changes go to the copy, so inking or blanking one cell never
// alters how its neighbours are judged.
Mask Mask::WithoutNarrowGaps() const {
  std::vector<std::string> rows = rows_;
  const auto blank = [&](int r, int c) {
    return r >= 0 && r < Height() && c >= 0 &&
           c < static_cast<int>(rows_[r].size()) && rows_[r][c] == ' ';
  };
  for (int r = 0; r < Height(); ++r) {
    std::string& row = rows[r];
    for (int c = 1; c + 1 < static_cast<int>(row.size()); ++c) {
      if (!blank(r, c) || blank(r, c - 1) || blank(r, c + 1)) continue;
      // A pinhole is inked; a gap that runs on up or down is a line, and
      // is widened to two columns where the cell beside it can give way.
      const bool line = blank(r - 1, c) || blank(r + 1, c) ||
                        blank(r - 1, c - 1) || blank(r - 1, c + 1) ||
                        blank(r + 1, c - 1) || blank(r + 1, c + 1);
      if (!line) {
        row[c] = '#';
      } else if (c + 2 < static_cast<int>(row.size())) {
        // The last cell of a row is never blanked, which would move the row's right edge. Over two
        // equal rows, "# ##" becomes "#  #", but "# #" stays as it is.
        row[c + 1] = ' ';
      }
    }
  }
  return Mask(std::move(rows));
}

Mask Mask::Trimmed() const {
  auto blank = [](const std::string& r) {
    return r.find('#') == std::string::npos;
  };
  auto first = std::find_if_not(rows_.begin(), rows_.end(), blank);
  // base() turns the reverse position into one past the last inked row. Without ink, last is the
  // beginning and first the end, hence the test below.
  auto last = std::find_if_not(rows_.rbegin(), rows_.rend(), blank).base();
  if (first >= last) return Mask();
  return Mask(std::vector<std::string>(first, last));
}

int Mask::BlankRowsAbove() const {
  int row = 0;
  while (row < Height() && rows_[row].find('#') == std::string::npos) ++row;
  return row;
}

// Blank rows beyond `above` stay, so frames keep their places relative to each other: with 2 and 4
// blank rows above and a shared cut of 2, the second frame keeps 2.
Mask Mask::Trimmed(int above) const {
  auto blank = [](const std::string& r) {
    return r.find('#') == std::string::npos;
  };
  auto first = rows_.begin() + std::clamp(above, 0, Height());
  auto last = std::find_if_not(rows_.rbegin(), rows_.rend(), blank).base();
  if (first >= last) return Mask();
  return Mask(std::vector<std::string>(first, last));
}

// A mask without ink counts with its full height, so it holds the others back only when it is
// shorter than their blank rows.
int BlankRowsAboveAll(const std::vector<Mask>& masks) {
  int above = masks.empty() ? 0 : masks[0].BlankRowsAbove();
  for (const Mask& mask : masks) above = std::min(above, mask.BlankRowsAbove());
  return above;
}

Result<Mask> ParseMask(std::string_view text, const std::string& file) {
  auto at = [&](int line, int column) -> Location {
    return {file, Within::kFile, line, column};
  };
  std::vector<std::string> rows;
  int line = 1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    for (size_t i = 0; i < row.size(); ++i) {
      // Unsigned, so that bytes above 127 fail the range test as large values and are reported as
      // such, not as negative numbers.
      unsigned char c = static_cast<unsigned char>(row[i]);
      int column = static_cast<int>(i) + 1;
      if (c == '\t') return Raise<MessageId::kMaskTab>(at(line, column));
      if (c == '\r') {
        return Raise<MessageId::kMaskCarriageReturn>(at(line, column));
      }
      if (c < 32 || c > 126) {
        return Raise<MessageId::kMaskByte>(at(line, column),
                                           Arg<"byte">(int{c}));
      }
    }
    // Checked after the row's bytes, so a bad byte in a row that is too wide is the error
    // reported. Trailing spaces count towards the width.
    if (row.size() > static_cast<size_t>(kMaxMaskWidth)) {
      return Raise<MessageId::kMaskRowTooWide>(at(line, kMaxMaskWidth + 1),
                                               Arg<"columns">(row.size()),
                                               Arg<"limit">(kMaxMaskWidth));
    }
    rows.emplace_back(row);
    // Blank rows above and below the ink count towards this limit, since they are dropped only
    // after the loop.
    if (rows.size() > static_cast<size_t>(kMaxMaskHeight)) {
      return Raise<MessageId::kMaskTooManyRows>(at(line, 1),
                                                Arg<"limit">(kMaxMaskHeight));
    }
    ++line;
    // Steps over the line feed; one at the very end of the text therefore starts no further row.
    start = end + 1;
  }
  auto blank = [](const std::string& r) {
    // Rows still hold the characters as typed here, so ink is anything but a space; the
    // constructor makes it '#'.
    return r.find_first_not_of(' ') == std::string::npos;
  };
  while (!rows.empty() && blank(rows.back())) rows.pop_back();
  auto first = std::find_if_not(rows.begin(), rows.end(), blank);
  rows.erase(rows.begin(), first);
  if (rows.empty()) {
    return text.empty() ? Raise<MessageId::kMaskEmpty>(at(0, 0))
                        : Raise<MessageId::kMaskNoInk>(at(0, 0));
  }
  return Mask(std::move(rows));
}

}  // namespace pictor

// The renderer: pours the squeezed text into a picture, one shape code at a
// time, closing and reopening string literals at line ends.
#ifndef PICTOR_CORE_PROGRAM_RENDER_H_
#define PICTOR_CORE_PROGRAM_RENDER_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pictor {

/// What one render did.
struct RenderStats {
  size_t codes = 0;            ///< codes obeyed, up to the shape's zero
  size_t copied = 0;           ///< characters copied from the text
  size_t spaces = 0;           ///< spaces written by gap codes
  size_t breaks = 0;           ///< line feeds written by break codes
  size_t instring_breaks = 0;  ///< breaks that closed and reopened a literal
  /// Read-cursor offset, into the text, at the first in-string break
  /// (characters read before it); -1 when there was none.
  long first_instring_read = -1;
  long read_end = 0;           ///< read-cursor offset into the text at the end
  bool in_string = false;      ///< the in-string flag at the end
  int counter = 0;             ///< the run counter at the end
  bool read_outside = false;   ///< the read cursor left the text buffer
  bool wrote_outside = false;  ///< the picture filled the whole output buffer
};

/// What happened where, for the checker's messages.
struct RenderTrace {
  struct InStringBreak {
    size_t code;       ///< index of the break code in the shape
    size_t cell;       ///< the cell that became the closing quote
    long read;         ///< read offset before it moved back
    char last;         ///< the last character copied
    char before_last;  ///< the one before it, now followed by the quote
  };
  std::vector<InStringBreak> instring_breaks;
  /// Break codes that follow no copy code (fillers aside): they end a line
  /// on gap spaces or make an empty line.
  std::vector<size_t> breaks_without_copy;
  /// Index of the last copy code, -1 if none; whether the last
  /// non-filler code is a break.
  long last_copy_code = -1;
  bool ends_with_break = false;
};

/// The output buffer after a render and what the render did.
struct Rendered {
  /// The cells of the output buffer that the render wrote, from its start.
  /// The picture as printed ends at the first zero among them, or after them.
  std::string written;
  RenderStats stats;

  /// The picture as `puts` sees it: up to the first zero.
  std::string_view Picture() const;
};

/// Renders `shape` (up to its first zero or its end) over `text`, the text
/// buffer, exactly as the program does: the read cursor starts at the
/// buffer's start, the in-string flag and the output buffer start at zero,
/// and every in-string break overwrites one cell of `text`. Reads beyond the
/// buffer see zeros and writes there are dropped; both are flagged.
/// `output_size` is the size of the output buffer, for the flag only.
/// `counter` is the run counter's value before the render: the program's
/// counter holds the build digit until the first copy or gap code.
Rendered Render(std::span<char> text, std::string_view shape,
                size_t output_size, RenderTrace* trace = nullptr,
                signed char counter = 0);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_RENDER_H_

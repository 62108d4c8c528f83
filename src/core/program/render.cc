// The renderer, step for step as the program obeys a shape.
#include "program/render.h"

#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor {

std::string_view Rendered::Picture() const {
  std::string_view all = written;
  // Without a zero, find gives npos and substr takes everything. The view points into `written`,
  // so it must not outlive this object.
  return all.substr(0, all.find('\0'));
}

Rendered Render(std::span<char> text, std::string_view shape,
                size_t output_size, RenderTrace* trace, signed char counter) {
  Rendered out;
  RenderStats& stats = out.stats;
  // Signed, like the cursor: a break right after a literal's opening quote at offset 0 moves the
  // cursor from 1 to -1, which the bounds tests must see as negative.
  const long size = static_cast<long>(text.size());
  long p = 0;
  bool in_string = false;
  signed char d = counter;
  auto read = [&](long at) -> char {
    if (at < 0 || at >= size) {
      stats.read_outside = true;
      return 0;
    }
    return text[static_cast<size_t>(at)];
  };
  auto write_text = [&](long at, char c) {
    if (at < 0 || at >= size) {
      stats.read_outside = true;
      return;
    }
    text[static_cast<size_t>(at)] = c;
  };
  // Fillers leave this unchanged, so a copy, a filler and then a break still counts as a break
  // after a copy.
  bool after_copy = false;
  for (size_t index = 0; index < shape.size(); ++index) {
    char code = shape[index];
    CodeClass cls = Classify(code);
    // Leaves the loop before counting, so the ending zero is not among `codes`.
    if (cls == CodeClass::kEnd) break;
    ++stats.codes;
    if (trace && cls != CodeClass::kFiller) {
      if (cls == CodeClass::kBreak && !after_copy) {
        trace->breaks_without_copy.push_back(index);
      }
      if (cls == CodeClass::kCopy)
        trace->last_copy_code = static_cast<long>(index);
      trace->ends_with_break = cls == CodeClass::kBreak;
      after_copy = cls == CodeClass::kCopy;
    }
    switch (cls) {
      case CodeClass::kFiller:
      case CodeClass::kEnd:
        break;
      case CodeClass::kBreak:
        if (in_string) {
          // See Note [in-string break] in docs/notes.md: the literal is closed
          // on this line and the last character is read again after the
          // reopening quote.
          if (stats.first_instring_read < 0) stats.first_instring_read = p;
          // Recorded before the cursor moves and the text is overwritten, while both characters
          // are still the original ones.
          if (trace) {
            trace->instring_breaks.push_back(
                {index, out.written.empty() ? 0 : out.written.size() - 1, p,
                 read(p - 1), read(p - 2)});
          }
          // After copying "abc of the text "abcd" the cursor is 4. The c in the output becomes a
          // quote, the cursor drops to 2, and the b there, already printed, is overwritten by a
          // quote. The lines then read "ab" and "cd".
          p -= 2;
          if (!out.written.empty()) out.written.back() = '"';
          write_text(p, '"');
          // The next character copied is the quote just written, which turns the flag on again.
          in_string = false;
          ++stats.instring_breaks;
        }
        out.written += '\n';
        ++stats.breaks;
        break;
      case CodeClass::kCopy:
        // The counter is tested and then decremented, the last test too,
        // so a run leaves it at -1.
        for (d = static_cast<signed char>(CodeCount(code)); d-- != 0;) {
          char c = read(p++);
          if (c == '"') in_string = !in_string;
          out.written += c;
          ++stats.copied;
        }
        break;
      case CodeClass::kGap:
        // A count of 3 is tested as 3, 2, 1 and 0: three spaces, with -1 left over. The read
        // cursor and the in-string flag stay as they are.
        for (d = static_cast<signed char>(CodeCount(code)); d-- != 0;) {
          out.written += ' ';
          ++stats.spaces;
        }
        break;
    }
  }
  stats.read_end = p;
  stats.in_string = in_string;
  stats.counter = d;
  // Equality counts too: 100 characters in a buffer of 100 leave no cell for the ending zero.
  // `written` itself is never cut short.
  stats.wrote_outside = out.written.size() >= output_size;
  return out;
}

}  // namespace pictor

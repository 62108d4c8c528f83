// The shape template: its codes, their classes, and how a template splits.
#ifndef PICTOR_CORE_PROGRAM_SHAPE_H_
#define PICTOR_CORE_PROGRAM_SHAPE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pictor {

/// What a code of a shape does when the renderer obeys it.
enum class CodeClass {
  kEnd,     ///< code 0: the shape ends
  kFiller,  ///< space: nothing
  kBreak,   ///< "!", codes 1 to 31 and 128 to 255: ends the picture line
  kCopy,    ///< double quote to "[": copies (code - 34) characters
  kGap,     ///< backslash to code 127: writes (code - 92) spaces
};

/// The class of `code`, read as a signed value.
CodeClass Classify(char code);

/// Characters a copy code takes or spaces a gap code writes; 0 otherwise.
int CodeCount(char code);

/// Largest counts that the codes of our own shapes use ("[" and "~").
inline constexpr int kMaxCopyCount = 57;
inline constexpr int kMaxGapCount = 34;
inline constexpr char kBreakCode = '!';
inline constexpr char kFillerCode = ' ';

/// The copy code for 1 to 57 characters; the gap code for 1 to 34 spaces.
char CopyCode(int count);
char GapCode(int count);

/// A shape template cut at its zeros: first shape, second shape, free text.
/// `zeros` tells how many of the three zeros were found; a part whose zero is
/// missing runs to the end of the template.
struct TemplateParts {
  std::string_view first;
  std::string_view second;
  std::string_view free_text;
  int zeros = 0;
};

/// Splits `tmpl` (the text of the template, its zeros included; a zero after
/// the free text may be left out, as a string literal's terminator is).
TemplateParts SplitTemplate(std::string_view tmpl);

/// The codes of one shape counted by class.
struct CodeCounts {
  size_t codes = 0;  ///< every code up to the end of the shape
  size_t fillers = 0;
  size_t breaks = 0;
  size_t copy_codes = 0;
  size_t gap_codes = 0;
  size_t copied = 0;  ///< sum of the copy codes' counts
  size_t spaces = 0;  ///< sum of the gap codes' counts

  size_t NonFiller() const { return codes - fillers; }
};

/// Counts the codes of `shape` up to its first zero (or its end).
CodeCounts CountCodes(std::string_view shape);

}  // namespace pictor

#endif  // PICTOR_CORE_PROGRAM_SHAPE_H_

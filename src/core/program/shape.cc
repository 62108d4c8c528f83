// The code table of shapes.
#include "program/shape.h"

#include <cassert>

#include "program/squeeze.h"

namespace pictor {

// Read as signed, bytes 128 to 255 are negative, so they fall below the double quote and class as
// breaks.
CodeClass Classify(char code) {
  int c = SignedCode(code);
  if (c == 0) return CodeClass::kEnd;
  // Must precede the break test: 32 is below 34 and would otherwise end the picture line.
  if (c == ' ') return CodeClass::kFiller;
  if (c < '"') return CodeClass::kBreak;
  if (c <= '[') return CodeClass::kCopy;
  return CodeClass::kGap;
}

int CodeCount(char code) {
  switch (Classify(code)) {
    case CodeClass::kCopy:
      // The double quote itself copies 0 characters; "[" copies 91 - 34 = 57.
      return SignedCode(code) - '"';
    case CodeClass::kGap:
      return SignedCode(code) - '\\';
    default:
      return 0;
  }
}

// Inverts CodeCount: 5 gives code 39, which counts back to 5. A count of 58 would land on the
// backslash, a gap code.
char CopyCode(int count) {
  assert(count >= 1 && count <= kMaxCopyCount);
  return static_cast<char>('"' + count);
}

char GapCode(int count) {
  assert(count >= 1 && count <= kMaxGapCount);
  return static_cast<char>('\\' + count);
}

// The parts are views into `tmpl`, whose storage must outlive them. "A\0B" gives "A", "B", an
// empty free text and one zero.
TemplateParts SplitTemplate(std::string_view tmpl) {
  TemplateParts parts;
  std::string_view* slots[] = {&parts.first, &parts.second, &parts.free_text};
  size_t start = 0;
  for (std::string_view* slot : slots) {
    if (start > tmpl.size()) break;
    size_t zero = tmpl.find('\0', start);
    if (zero == std::string_view::npos) {
      *slot = tmpl.substr(start);
      start = tmpl.size() + 1;
      break;
    }
    *slot = tmpl.substr(start, zero - start);
    ++parts.zeros;
    // After a trailing zero this equals tmpl.size(), so the next part is empty.
    start = zero + 1;
  }
  return parts;
}

CodeCounts CountCodes(std::string_view shape) {
  CodeCounts counts;
  for (char code : shape) {
    CodeClass cls = Classify(code);
    // Leaves before the increment, so the ending zero is not counted.
    if (cls == CodeClass::kEnd) break;
    ++counts.codes;
    switch (cls) {
      case CodeClass::kFiller:
        ++counts.fillers;
        break;
      case CodeClass::kBreak:
        ++counts.breaks;
        break;
      case CodeClass::kCopy:
        ++counts.copy_codes;
        counts.copied += CodeCount(code);
        break;
      case CodeClass::kGap:
        ++counts.gap_codes;
        counts.spaces += CodeCount(code);
        break;
      case CodeClass::kEnd:
        break;
    }
  }
  return counts;
}

}  // namespace pictor

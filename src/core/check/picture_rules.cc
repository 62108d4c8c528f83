// The rules on what each shape renders: what it consumes, where its lines
// end, whether it fits b, and whether the file is the picture it prints.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "program/lexer.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {

// The picture cell that character `i` of the squeezed picture comes from,
// with the cancelled quote pairs taken out as the squeeze takes them out;
// past the squeezed text, the cell after its last character.
size_t SqueezedCell(std::string_view picture, size_t i) {
  std::vector<size_t> cells;  // of each character that the squeeze keeps
  for (size_t p = 0; p < picture.size() && picture[p] != 0; ++p) {
    const char c = picture[p];
    if (!IsKept(c)) continue;
    if (c == '"' && !cells.empty() && picture[cells.back()] == '"') {
      cells.pop_back();
    } else {
      cells.push_back(p);
    }
  }
  if (i < cells.size()) return cells[i];
  return cells.empty() ? 0 : cells.back() + 1;
}

void Checker::CheckShape(int k, size_t shape_start, const RunResult& run,
                         const RenderTrace& trace,
                         const std::string& expected) {
  const std::string name = kShapeNames[k];
  const RenderStats& stats = run.render.stats;
  const std::string& picture = pictures_[k];
  if (stats.read_end != static_cast<long>(expected.size()) ||
      stats.read_outside) {
    long net = stats.read_end;
    InFile(CodeOffset(trace.last_copy_code < 0
                          ? shape_start
                          : shape_start + trace.last_copy_code),
           "the " + name + " shape's copy codes take " +
               std::to_string(stats.copied) + " characters, " +
               std::to_string(net) + " net of its " +
               std::to_string(stats.instring_breaks) +
               " in-string breaks; the text and its ')' are " +
               std::to_string(expected.size()),
           Rule::kConsumption);
  }
  if (trace.ends_with_break) {
    InFile(CodeOffset(shape_start + stats.codes - 1),
           "the " + name +
               " shape ends with a break code; its last code "
               "must copy the closing ')'",
           Rule::kConsumption);
  }
  if (stats.wrote_outside || picture.size() + 1 > report_.picture_size) {
    InFile(file_subject_.template_start,
           "the " + name + "-shape picture has " +
               std::to_string(picture.size()) + " characters; b holds " +
               std::to_string(report_.picture_size) +
               " and needs a zero after the picture",
           Rule::kPictureBuffer);
  }
  if (stats.first_instring_read >= 0 && stats.first_instring_read < 2) {
    InFile(CodeOffset(shape_start),
           "the " + name +
               " shape breaks a line inside a literal before two "
               "characters have been read",
           Rule::kEarlyBreak);
  }
  for (size_t code : trace.breaks_without_copy) {
    InFile(CodeOffset(shape_start + code),
           "a break code of the " + name +
               " shape follows no copy code: the "
               "line would end on gap spaces or be empty",
           Rule::kLineEnd);
  }
  for (const RenderTrace::InStringBreak& at : trace.instring_breaks) {
    if (at.last == '"') {
      InPicture(k, at.cell,
                "the line ends right after a literal's opening quote",
                Rule::kLineEnd);
    } else if (at.before_last == '\\') {
      InPicture(k, at.cell,
                "the line ends with a backslash before the closing quote, "
                "which escapes it",
                Rule::kBackslash);
    }
  }
  // The fixed point: the picture squeezes back to the text it was made of.
  std::string back = Squeeze(picture);
  if (back != expected) {
    size_t i = std::mismatch(back.begin(), back.end(), expected.begin(),
                             expected.end())
                   .first -
               back.begin();
    InPicture(k, SqueezedCell(picture, i),
              "the picture does not squeeze back to the program's text "
              "(first difference at character " +
                  std::to_string(i + 1) + " of " +
                  std::to_string(expected.size()) + ")",
              Rule::kFixedPoint);
  }
  for (size_t i = 0; i + 1 < picture.size(); ++i) {
    if (picture[i] == '\\' &&
        (picture[i + 1] == ' ' || picture[i + 1] == '\n')) {
      InPicture(k, i,
                "a gap or break right after a backslash splits its escape",
                Rule::kBackslash);
    }
  }
}

void Checker::CheckSelf() {
  if (report_.own_shape >= 0) return;
  // Compare with the picture that the file follows the longer.
  size_t best = 0;
  int which = 0;
  for (int k = 0; k < 2; ++k) {
    std::string printed = pictures_[k] + "\n";
    size_t common = std::mismatch(text_.begin(), text_.end(), printed.begin(),
                                  printed.end())
                        .first -
                    text_.begin();
    if (k == 0 || common > best) {
      which = k;
      best = common;
    }
  }
  std::string printed = pictures_[which] + "\n";
  std::string detail;
  if (best < printed.size()) {
    detail = "; it prints '" + std::string(1, printed[best]) + "' here";
    if (printed[best] == '\n') detail = "; it prints a line end here";
  } else {
    detail = "; its print ends here";
  }
  InFile(best,
         "the file is not the picture it prints (" +
             std::string(kShapeNames[which]) + " shape compared)" + detail,
         Rule::kSelf);
}

}  // namespace pictor::checking

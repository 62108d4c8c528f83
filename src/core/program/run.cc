// The run sequence of the program, over a model of its static buffers.
#include "program/run.h"

#include <algorithm>

#include "program/squeeze.h"

namespace pictor {

bool SelectsSecondShape(char digit) { return SignedCode(digit) / 57 != 0; }

RunResult RunProgram(const StoredTexts& texts, char digit, RenderTrace* trace) {
  RunResult result;
  std::vector<char>& v = result.text;
  v.assign(texts.text_size, 0);

  // Join: the prefix is the buffer's load value; the body follows it.
  size_t q = std::min(texts.prefix.size(), v.size());
  std::copy_n(texts.prefix.begin(), q, v.begin());
  q = std::find(v.begin(), v.begin() + q, '\0') - v.begin();
  for (char c : texts.body) {
    if (c == '\0') break;
    if (q >= v.size()) break;
    v[q++] = c;
  }
  result.joined_length = q;
  result.text_overflow = q >= v.size();
  if (result.text_overflow) return result;
  v[q] = 0;

  // Squeeze, then the closing parenthesis right after the squeezed text.
  q = SqueezeInPlace(v);
  result.squeezed_length = q;
  v[q] = ')';

  // Shape selection: the second shape starts after the first zero.
  std::string_view shape = texts.shape_template;
  result.second_shape = SelectsSecondShape(digit);
  if (result.second_shape) {
    size_t zero = shape.find('\0');
    shape = zero == std::string_view::npos ? std::string_view()
                                           : shape.substr(zero + 1);
  }

  result.render = Render(v, shape, texts.picture_size, trace,
                         static_cast<signed char>(digit));
  result.output = std::string(result.render.Picture()) + '\n';
  return result;
}

}  // namespace pictor

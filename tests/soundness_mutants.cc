// Mutants of a pair of pictures or of an animation's frames, aimed and
// random.
#include "soundness_mutants.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "pictor/diagnostic.h"
#include "program/model.h"
#include "program/run.h"
#include "program/shape.h"
#include "program/source.h"
#include "program/squeeze.h"

namespace pictor::testing {
namespace {

bool IsCopy(char c) { return c >= 35 && c <= 91; }
bool IsGap(char c) { return c >= 93 && c <= 126; }

// A character of t's literal in the source: a shape code, a filler, a
// free-text character, or (as '\0') a \0 escape.
struct Cell {
  size_t offset;
  char value;
};

// One picture, read once: its parts, template cells and squeezed text.
struct Base {
  int shape = 0;
  std::string text;
  SourceParts parts;
  StoredTexts texts;
  std::string squeezed;
  std::vector<Cell> cells;
  std::vector<size_t> shape_begin;  // index into cells of each shape's start
  std::vector<size_t> shape_end;

  int Shapes() const { return static_cast<int>(shape_begin.size()); }
  // The picture after its own: a pair's other, an animation's next frame.
  int Partner() const { return (shape + 1) % Shapes(); }
};

Base ReadBase(int shape, const std::string& text, size_t shapes) {
  Base base;
  base.shape = shape;
  base.shape_begin.assign(shapes, 0);
  base.shape_end.assign(shapes, 0);
  base.text = text;
  Diagnostics unused;
  base.parts = *ReadSourceParts(text, "base.cpp", unused);
  base.texts = StoredTextsOf(base.parts);
  base.squeezed = Squeeze(base.texts.prefix + base.texts.body);
  const LiteralSequence* t = base.parts.Literal("t");
  for (size_t i = t->first; i <= t->last; ++i) {
    std::string_view piece = base.parts.TextOf(i);
    const size_t begin = base.parts.At(i).begin;
    for (size_t j = 1; j + 1 < piece.size(); ++j) {
      if (piece[j] == '\\') {
        base.cells.push_back({begin + j, '\0'});
        ++j;
      } else {
        base.cells.push_back({begin + j, piece[j]});
      }
    }
  }
  size_t zero = 0;
  for (size_t i = 0; i < base.cells.size() && zero < shapes; ++i) {
    if (base.cells[i].value != '\0') continue;
    base.shape_end[zero] = i;
    if (++zero < shapes) base.shape_begin[zero] = i + 1;
  }
  return base;
}

// What `source` prints when its program chooses `shape`, with room enough
// for any picture (the sizes may be what is edited).
std::optional<std::string> Printed(const std::string& source, int shape) {
  Diagnostics unused;
  std::optional<SourceParts> parts =
      ReadSourceParts(source, "edited.cpp", unused);
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) return {};
  Result<SourceModel> model = ModelOf(*parts, "edited.cpp");
  if (!model) return {};
  StoredTexts texts = StoredTextsOf(*parts);
  texts.text_size = texts.picture_size = size_t{1} << 20;
  return RunShape(texts, model->model, shape).output;
}

// The picture that `edited` prints at `shape`'s digit, its free text
// shortened or lengthened so that its squeezed text keeps `length`
// characters (and the shapes' copy codes take it all).
std::optional<std::string> LaidOut(std::string edited, int shape,
                                   size_t length) {
  for (int pass = 0; pass < 2; ++pass) {
    Diagnostics unused;
    std::optional<SourceParts> parts =
        ReadSourceParts(edited, "edited.cpp", unused);
    if (!parts || !parts->Literal("t") || !parts->Literal("v")) return {};
    StoredTexts texts = StoredTextsOf(*parts);
    const long delta =
        static_cast<long>(Squeeze(texts.prefix + texts.body).size()) -
        static_cast<long>(length);
    if (delta == 0) return Printed(edited, shape);
    if (pass == 1) return {};
    const size_t close = parts->At(parts->Literal("t")->last).end - 1;
    if (delta < 0) {
      edited.insert(close, static_cast<size_t>(-delta), 'x');
      continue;
    }
    const size_t cut = static_cast<size_t>(delta);
    if (cut > close) return {};
    for (size_t i = close - cut; i < close; ++i) {
      if (!std::isalnum(static_cast<unsigned char>(edited[i])) &&
          edited[i] != '-' && edited[i] != '.') {
        return {};
      }
    }
    edited.erase(close - cut, cut);
  }
  return {};
}

std::string Where(const Base& base, size_t offset) {
  Place place = PlaceOf(base.text, offset);
  return "picture " + std::to_string(base.shape) + " at " +
         std::to_string(place.line) + ":" + std::to_string(place.column);
}

// New values for some cells of t's literal: (index into Base::cells, code).
using CodeEdits = std::vector<std::pair<size_t, char>>;

// The shape codes of `shape`, fillers left out, each with the read cursor
// before it (Maker::CodePositions).
struct Codes {
  std::vector<size_t> cells;
  std::vector<long> at;
};

// The copy codes of `codes`, with no gap or break among them, that take
// the squeezed offsets lo to hi: the first and the last.
std::optional<std::pair<size_t, size_t>> RunHolding(const Base& base,
                                                    const Codes& codes, long lo,
                                                    long hi) {
  auto copy = [&](size_t i) {
    return IsCopy(base.cells[codes.cells[i]].value);
  };
  auto end = [&](size_t i) {
    return codes.at[i] + CodeCount(base.cells[codes.cells[i]].value);
  };
  for (size_t i = 0; i < codes.cells.size(); ++i) {
    if (!copy(i) || codes.at[i] > lo || lo >= end(i)) continue;
    size_t j = i;
    while (hi >= end(j) && j + 1 < codes.cells.size() && copy(j + 1)) ++j;
    if (hi < end(j)) return std::make_pair(i, j);
  }
  return {};
}

// Adds `delta` characters to the copy codes `first` to `last` of `count`,
// each keeping 1 to kMaxCopyCount.
bool Spread(std::vector<int>& count, size_t first, size_t last, int delta) {
  for (size_t i = first; i <= last && delta != 0; ++i) {
    const int take = delta > 0 ? std::min(delta, kMaxCopyCount - count[i])
                               : std::max(delta, 1 - count[i]);
    count[i] += take;
    delta -= take;
  }
  return delta == 0;
}

// Whether two characters of the squeezed text would lex otherwise with no
// blank between them: two words, a literal and a word (a prefix or a
// suffix), or two operator characters that may join.
bool NeedsGap(char before, char after) {
  auto word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  const std::string joining = "+-*/%<>=&|!^:.";
  const bool joins_word =
      (word(before) || before == '"') && (word(after) || after == '"');
  return joins_word || (joining.find(before) != std::string::npos &&
                        joining.find(after) != std::string::npos);
}

class Maker {
 public:
  Maker(const std::vector<std::string>& pictures, uint32_t seed)
      : random_(seed) {
    for (size_t k = 0; k < pictures.size(); ++k) {
      bases_.push_back(
          ReadBase(static_cast<int>(k), pictures[k], pictures.size()));
    }
  }

  void Affixes();
  void MovesIntoLiterals();
  void BlanksInLiterals();
  void BlanksInPartner();
  void Sizes();
  void RandomUpTo(size_t count);

  std::vector<Mutant> mutants;

 private:
  // `edited` as it stands and, laid out again, as the picture it prints.
  void Add(const Base& base, const std::string& kind, const std::string& what,
           const std::string& edited, bool raw = true, bool laid_out = true) {
    if (raw && edited != base.text) mutants.push_back({kind, what, edited});
    if (!laid_out) return;
    std::optional<std::string> again =
        LaidOut(edited, base.shape, base.squeezed.size());
    if (again && *again != base.text && *again != edited) {
      mutants.push_back({kind, what + ", laid out", *again});
    }
  }
  // A laid-out mutant `text` of kind `kind` when it prints itself; one that
  // does not is refused for that alone, and counts as an "affix".
  void AddSettled(const Base& base, const std::string& kind,
                  const std::string& what,
                  const std::optional<std::string>& text) {
    if (!text || *text == base.text) return;
    const bool settled = Printed(*text, base.shape) == text;
    mutants.push_back({settled ? kind : "affix", what, *text});
  }
  // A source with codes of shape `shape` set to new values; the picture's
  // own shape changed is laid out again.
  void AddEdits(const Base& base, const std::string& kind, int shape,
                const CodeEdits& edits) {
    std::string edited = base.text;
    for (const auto& [cell, value] : edits) {
      edited[base.cells[cell].offset] = value;
    }
    const std::string what =
        "shape " + std::to_string(shape) + " codes at " +
        Where(base, base.cells[edits.front().first].offset) +
        (edits.size() > 2 ? " to " : " and ") +
        Where(base, base.cells[edits.back().first].offset);
    bool own = shape == base.shape;
    Add(base, kind, what, edited, !own, own);
  }
  std::vector<long> CodePositions(const Base& base, int shape);
  Codes CodesOf(const Base& base, int shape);
  std::optional<CodeEdits> Regrow(const Base& base, int shape, long from,
                                  long to, int k);
  std::optional<std::string> Regrown(const Base& base, size_t at, size_t erase,
                                     const std::string& insert);
  std::vector<CodeEdits> GapsMovedTo(const Base& base, int shape, long x);
  void MoveInto(const Base& base, int shape, bool gap, long target);
  void ShiftPair(const Base& base, bool copy);
  std::string RandomEdit(std::string text, std::string& what);

  std::vector<Base> bases_;
  std::mt19937 random_;
};

// An encoding prefix on the first piece of t and of v, where it changes
// the type of the stored text: laid out by cutting the free text, and by
// regrowing the codes around it. Each literal's first, last and one middle
// piece with a prefix or a suffix, as they stand and laid out.
void Maker::Affixes() {
  for (const Base& base : bases_) {
    for (const LiteralSequence& literal : base.parts.literals) {
      const size_t middle =
          literal.first + random_() % (literal.last - literal.first + 1);
      const bool stored = literal.name == "t" || literal.name == "v";
      for (size_t piece : {literal.first, middle, literal.last}) {
        const Token& token = base.parts.At(piece);
        const std::string kind =
            stored && piece == literal.first ? "prefix" : "affix";
        for (const char* prefix : {"L", "u", "U", "u8"}) {
          std::string edited = base.text;
          edited.insert(token.begin, prefix);
          const std::string what = std::string("prefix ") + prefix + " at " +
                                   Where(base, token.begin);
          if (kind != "prefix") {
            Add(base, kind, what, edited);
            continue;
          }
          Add(base, "affix", what, edited, true, false);
          AddSettled(base, kind, what + ", laid out",
                     LaidOut(edited, base.shape, base.squeezed.size()));
          AddSettled(base, kind, what + ", codes regrown",
                     Regrown(base, token.begin, 0, prefix));
        }
        for (const char* suffix : {"_x", "s"}) {
          std::string edited = base.text;
          edited.insert(token.end, suffix);
          Add(base, "affix",
              std::string("suffix ") + suffix + " at " + Where(base, token.end),
              edited);
        }
      }
    }
  }
}

// Where each code of `shape` stands in the squeezed text: the read
// cursor's offset before the code (-1 for fillers).
std::vector<long> Maker::CodePositions(const Base& base, int shape) {
  // The render's read cursor, followed code by code: copy codes advance it,
  // an in-string break moves it back two and rewrites the text as the
  // program does.
  std::string_view codes = base.texts.shape_template;
  for (int k = 0; k < shape; ++k) codes.remove_prefix(codes.find('\0') + 1);
  codes = codes.substr(0, codes.find('\0'));
  std::string text = base.squeezed + ")";
  std::vector<long> at(base.shape_end[shape] - base.shape_begin[shape], -1);
  long p = 0;
  bool in_string = false;
  const long size = static_cast<long>(text.size());
  for (size_t i = 0; i < codes.size() && i < at.size(); ++i) {
    switch (Classify(codes[i])) {
      case CodeClass::kCopy:
        at[i] = p;
        for (int n = CodeCount(codes[i]); n > 0; --n, ++p) {
          if (p >= 0 && p < size && text[p] == '"') in_string = !in_string;
        }
        break;
      case CodeClass::kGap:
        at[i] = p;
        break;
      case CodeClass::kBreak:
        at[i] = p;
        if (in_string) {
          p -= 2;
          if (p >= 0 && p < size) text[p] = '"';
          in_string = false;
        }
        break;
      default:
        break;
    }
  }
  return at;
}

Codes Maker::CodesOf(const Base& base, int shape) {
  const std::vector<long> at = CodePositions(base, shape);
  Codes codes;
  for (size_t i = 0; i < at.size(); ++i) {
    if (at[i] < 0) continue;
    codes.cells.push_back(base.shape_begin[shape] + i);
    codes.at.push_back(at[i]);
  }
  return codes;
}

// `items` (is a gap, count) brought to `size` items: adjacent copy items
// merged, or the longest copy item split, as often as it takes.
bool Balance(std::vector<std::pair<bool, int>>& items, size_t size) {
  while (items.size() > size) {
    size_t i = 0;
    while (i + 1 < items.size() &&
           (items[i].first || items[i + 1].first ||
            items[i].second + items[i + 1].second > kMaxCopyCount)) {
      ++i;
    }
    if (i + 1 >= items.size()) return false;
    items[i].second += items[i + 1].second;
    items.erase(items.begin() + static_cast<long>(i) + 1);
  }
  while (items.size() < size) {
    auto longest = std::max_element(
        items.begin(), items.end(), [](const auto& a, const auto& b) {
          return (a.first ? 0 : a.second) < (b.first ? 0 : b.second);
        });
    if (longest->first || longest->second < 2) return false;
    const int half = longest->second / 2;
    longest->second -= half;
    items.insert(longest + 1, {false, half});
  }
  return true;
}

// Whether a picture line may end between the squeezed text's offsets
// b - 1 and b: between tokens that need no gap, or inside a literal but
// not after its opening quote, in a \0 escape or in "C" (Note [in-string
// break]).
bool BreakFits(const std::string& s, long b) {
  if (b < 2 || b + 1 >= static_cast<long>(s.size())) return false;
  const bool inside = std::count(s.begin(), s.begin() + b, '"') % 2 == 1;
  if (!inside) return !NeedsGap(s[b - 1], s[b]);
  return s[b - 1] != '"' && s[b - 1] != '\\' &&
         !(s[b - 1] == '0' && s[b - 2] == '\\') &&
         s.compare(b - 2, 3, "\"C\"") != 0 && s.compare(b - 1, 3, "\"C\"") != 0;
}

// Edits of `shape`'s codes that make room for the squeezed text's offsets
// `from` to `to` (the character at `to` kept) becoming `k` characters
// longer: the copy codes that take them take k more, and gap codes on
// their line write k fewer spaces; what the line cannot give moves to the
// next line (its break moves back), and so on. Every gap stays between
// the characters it stood between, and a moved break stands where a line
// may end.
std::optional<CodeEdits> Maker::Regrow(const Base& base, int shape, long from,
                                       long to, int k) {
  const Codes codes = CodesOf(base, shape);
  const size_t n = codes.cells.size();
  // What is inserted must join the characters on both sides in one run;
  // a replacement may start a run, as the token it replaces did.
  const std::optional<std::pair<size_t, size_t>> run =
      RunHolding(base, codes, from == to ? from - 1 : from, to);
  if (!run) return {};
  auto value = [&](size_t i) { return base.cells[codes.cells[i]].value; };
  auto is_break = [&](size_t i) {
    return Classify(value(i)) == CodeClass::kBreak;
  };
  auto inside = [&](long b) {
    return std::count(base.squeezed.begin(), base.squeezed.begin() + b, '"') %
               2 ==
           1;
  };
  std::vector<int> count(n);
  for (size_t i = 0; i < n; ++i) count[i] = CodeCount(value(i));
  if (!Spread(count, run->first, run->second, k)) return {};
  size_t first = run->first;
  while (first > 0 && !is_break(first - 1)) --first;
  int need = k;
  std::vector<std::pair<size_t, size_t>> lines;  // first and last code
  while (need != 0 && lines.size() < 4) {
    size_t last = first;
    while (last + 1 < n && !is_break(last + 1)) ++last;
    lines.push_back({first, last});
    // A shorter text widens one gap; a longer one narrows them all, each
    // run of gap codes keeping one space (Recode drops the codes emptied).
    for (size_t g = first; g <= last && need < 0; ++g) {
      if (IsGap(value(g))) count[g] -= std::exchange(need, 0);
    }
    for (size_t g = first; g <= last && need > 0; ++g) {
      if (!IsGap(value(g))) continue;
      const bool alone = (g == first || !IsGap(value(g - 1))) &&
                         (g == last || !IsGap(value(g + 1)));
      const int take = std::min(need, count[g] - (alone ? 1 : 0));
      count[g] -= take;
      need -= take;
    }
    if (need == 0) break;
    // The rest of the line's characters go to the start of the next one.
    const long old_end = codes.at[last] + CodeCount(value(last));
    const long end = old_end - need;
    size_t tail = last, head = last + 2;
    while (tail > first && IsCopy(value(tail - 1))) --tail;
    if (need < 0 || !IsCopy(value(last)) || head >= n || end < to ||
        end <= codes.at[tail] || !BreakFits(base.squeezed, end) ||
        inside(end) != inside(old_end) || !Spread(count, tail, last, -need)) {
      return {};
    }
    // The next line's first copy codes.
    while (head < n && IsGap(value(head))) ++head;
    size_t head_end = head;
    while (head_end + 1 < n && IsCopy(value(head_end + 1))) ++head_end;
    if (head >= n || !Spread(count, head, head_end, need)) return {};
    first = last + 2;
  }
  if (need != 0) return {};
  CodeEdits edits;
  for (const auto& [line_first, line_last] : lines) {
    // The line's codes again, as many as before: runs of one class merged
    // (a gap run that lost all its spaces but one becomes one code), then
    // copy runs split until the count is back.
    std::vector<std::pair<bool, int>> items;
    for (size_t i = line_first; i <= line_last; ++i) {
      if (count[i] == 0) continue;
      if (!items.empty() && items.back().first == IsGap(value(i)) &&
          (IsGap(value(i)) ||
           items.back().second + count[i] <= kMaxCopyCount)) {
        items.back().second += count[i];
      } else {
        items.push_back({IsGap(value(i)), count[i]});
      }
    }
    if (!Balance(items, line_last - line_first + 1)) return {};
    for (size_t i = line_first; i <= line_last; ++i) {
      const auto [gap, spaces] = items[i - line_first];
      if (gap && spaces > kMaxGapCount) return {};
      const char code = gap ? GapCode(spaces) : CopyCode(spaces);
      if (code != value(i)) edits.push_back({codes.cells[i], code});
    }
  }
  return edits;
}

// `base` with `erase` characters at `at` replaced by `insert`, laid out
// with both shapes' codes regrown around the change (Regrow) rather than
// the free text cut: every other character of both pictures stays where
// it was.
std::optional<std::string> Maker::Regrown(const Base& base, size_t at,
                                          size_t erase,
                                          const std::string& insert) {
  std::string edited = base.text;
  edited.replace(at, erase, insert);
  Diagnostics unused;
  std::optional<SourceParts> parts =
      ReadSourceParts(edited, "edited.cpp", unused);
  if (!parts) return {};
  const StoredTexts texts = StoredTextsOf(*parts);
  const std::string now = Squeeze(texts.prefix + texts.body);
  const std::string& was = base.squeezed;
  size_t head = 0, tail = 0;
  while (head < was.size() && head < now.size() && was[head] == now[head]) {
    ++head;
  }
  while (tail < was.size() - head && tail < now.size() - head &&
         was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  const int k = static_cast<int>(now.size()) - static_cast<int>(was.size());
  if (k == 0) return {};
  std::string recoded = base.text;
  for (int shape = 0; shape < base.Shapes(); ++shape) {
    std::optional<CodeEdits> edits =
        Regrow(base, shape, static_cast<long>(head),
               static_cast<long>(was.size() - tail), k);
    if (!edits) return {};
    for (auto [cell, value] : *edits) recoded[base.cells[cell].offset] = value;
  }
  recoded.replace(at, erase, insert);
  return Printed(recoded, base.shape);
}

// Code edits that move one gap of `shape` that no token needs to stand
// before squeezed offset `x`, on the same picture line; copy codes merge or
// split so that the line keeps its width and its number of codes.
std::vector<CodeEdits> Maker::GapsMovedTo(const Base& base, int shape, long x) {
  const Codes codes = CodesOf(base, shape);
  std::vector<CodeEdits> found;
  const auto run = RunHolding(base, codes, x - 1, x);
  if (!run) return found;
  auto value = [&](size_t i) { return base.cells[codes.cells[i]].value; };
  size_t first = run->first, last = run->second;
  while (first > 0 && Classify(value(first - 1)) != CodeClass::kBreak) --first;
  while (last + 1 < codes.cells.size() &&
         Classify(value(last + 1)) != CodeClass::kBreak) {
    ++last;
  }
  const std::string& s = base.squeezed;
  for (size_t g = first + 1; g < last; ++g) {
    // The gap: the gap codes from g to g_end, between two copy codes.
    size_t g_end = g;
    int width = 0;
    for (; g_end < last && IsGap(value(g_end)); ++g_end) {
      width += CodeCount(value(g_end));
    }
    const long p = codes.at[g];
    if (width == 0 || !IsCopy(value(g - 1)) || !IsCopy(value(g_end)) || p < 1 ||
        NeedsGap(s[p - 1], s[p])) {
      continue;
    }
    std::vector<std::pair<bool, int>> items;  // (is a gap, count)
    long pos = codes.at[first];
    for (size_t i = first; i <= last; ++i) {
      const int count = CodeCount(value(i));
      if (IsCopy(value(i)) && pos < x && x <= pos + count) {
        // The moved gap goes in before x.
        if (x - pos > 0) items.push_back({false, static_cast<int>(x - pos)});
        items.push_back({true, width});
        if (pos + count > x) {
          items.push_back({false, static_cast<int>(pos + count - x)});
        }
      } else if (i < g || i >= g_end) {
        items.push_back({IsGap(value(i)), count});
      }
      if (IsCopy(value(i))) pos += count;
    }
    if (!Balance(items, last - first + 1)) continue;
    CodeEdits edits;
    for (size_t i = first; i <= last; ++i) {
      const auto [gap, count] = items[i - first];
      const char code = gap ? GapCode(count) : CopyCode(count);
      if (code != value(i)) edits.push_back({codes.cells[i], code});
    }
    if (!edits.empty()) found.push_back(edits);
  }
  return found;
}

// Blanks in the literals of the other picture only: a gap of the other
// shape that no token needs, moved into "C" or into the free text. The
// file's own picture is left as it is and still prints itself; a checker
// that reads the other picture's tokens with blanks set aside, or that
// holds the other picture to fewer rules than the file, accepts it.
void Maker::BlanksInPartner() {
  for (const Base& base : bases_) {
    const std::string& s = base.squeezed;
    const size_t linkage = s.find("extern\"C\"");
    size_t zero = s.find("\\0");
    for (int k = 1; k < base.Shapes() && zero != std::string::npos; ++k) {
      zero = s.find("\\0", zero + 1);
    }
    if (linkage == std::string::npos || zero == std::string::npos) continue;
    const long c = static_cast<long>(linkage) + 7;
    const long free_text = static_cast<long>(zero) + 2;
    const long close = static_cast<long>(s.find('"', zero));
    const std::pair<const char*, long> targets[] = {
        {"partner-C-blank", c},
        {"partner-C-blank", c + 1},
        {"partner-free-text-blank", free_text},
        {"partner-free-text-blank", free_text + 1},
        {"partner-free-text-blank", (free_text + close) / 2},
        {"partner-free-text-blank", close}};
    for (const auto& [kind, x] : targets) {
      for (const CodeEdits& edits : GapsMovedTo(base, base.Partner(), x)) {
        AddEdits(base, kind, base.Partner(), edits);
      }
    }
  }
}

// Moves the gap (or break) of `shape` nearest to `target` there, by the
// copy codes before and after it: a+k and b-k.
void Maker::MoveInto(const Base& base, int shape, bool gap, long target) {
  const std::vector<long> at = CodePositions(base, shape);
  const size_t begin = base.shape_begin[shape];
  const size_t end = base.shape_end[shape];
  long best = 0;
  size_t best_a = 0, best_b = 0;
  for (size_t i = begin; i < end; ++i) {
    const char c = base.cells[i].value;
    if ((gap ? !IsGap(c) : c != '!') || at[i - begin] < 0) continue;
    const long k = target - at[i - begin];
    if (k == 0 || (best != 0 && std::labs(k) >= std::labs(best))) continue;
    size_t a = i, b = i;
    while (a > begin && !IsCopy(base.cells[a].value)) --a;
    while (b + 1 < end && !IsCopy(base.cells[b].value)) ++b;
    if (!IsCopy(base.cells[a].value) || !IsCopy(base.cells[b].value)) continue;
    if (!IsCopy(static_cast<char>(base.cells[a].value + k)) ||
        !IsCopy(static_cast<char>(base.cells[b].value - k))) {
      continue;
    }
    best = k;
    best_a = a;
    best_b = b;
  }
  if (best == 0) return;
  AddEdits(base, gap ? "gap-into-literal" : "break-into-literal", shape,
           {{best_a, static_cast<char>(base.cells[best_a].value + best)},
            {best_b, static_cast<char>(base.cells[best_b].value - best)}});
}

// Gaps and breaks moved into every literal of the squeezed text: around
// the quotes of t, "C" and v, and around t's two \0 escapes.
void Maker::MovesIntoLiterals() {
  for (const Base& base : bases_) {
    const std::string& s = base.squeezed;
    std::vector<long> quotes, zeros;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '"') quotes.push_back(static_cast<long>(i));
      if (s[i] == '\\') zeros.push_back(static_cast<long>(i));
    }
    std::vector<long> targets;
    for (long q : quotes) {
      for (long d : {-2, -1, 1, 2}) targets.push_back(q + d);
    }
    for (long z : zeros) {
      for (long d : {0, 1, 2, 5}) targets.push_back(z + d);
    }
    for (int shape = 0; shape < base.Shapes(); ++shape) {
      for (long target : targets) {
        MoveInto(base, shape, true, target);
        MoveInto(base, shape, false, target);
      }
    }
  }
}

// A blank inserted into each literal piece, as it stands.
void Maker::BlanksInLiterals() {
  for (const Base& base : bases_) {
    for (const LiteralSequence& literal : base.parts.literals) {
      for (size_t piece = literal.first; piece <= literal.last; ++piece) {
        const Token& token = base.parts.At(piece);
        const size_t inside = token.end - token.begin - 2;
        const size_t at = token.begin + 1 + random_() % (inside + 1);
        std::string edited = base.text;
        edited.insert(at, " ");
        Add(base, "blank-in-literal", "blank at " + Where(base, at), edited,
            true, false);
      }
    }
  }
}

// The sizes of v and b replaced: by others of the same length, as they
// stand; by zero, by the largest size accepted and the next, and by sizes
// that do not link or do not fit 32 bits, with the codes regrown around
// them so that both pictures keep every other character in place.
void Maker::Sizes() {
  for (const Base& base : bases_) {
    const SourceParts& parts = base.parts;
    for (const char* name : {"v", "b"}) {
      for (size_t i = parts.body_begin; i + 3 < parts.body_end; ++i) {
        if (parts.TextOf(i) != name || parts.TextOf(i + 1) != ")" ||
            parts.TextOf(i + 2) != "[") {
          continue;
        }
        const Token& number = parts.At(i + 3);
        const size_t length = number.end - number.begin;
        for (const std::string size :
             {"0000", "9999", "0x9f", "0", "1", "0*7", "16777216", "16777217",
              "4096*4097", "3068000000", "4294967296", "65536*65536",
              "0x7fffffff"}) {
          const std::string what = std::string(name) + " sized " + size +
                                   " at " + Where(base, number.begin);
          if (size.size() == length) {
            std::string edited = base.text;
            edited.replace(number.begin, length, size);
            Add(base, "size", what, edited, true, false);
          } else {
            AddSettled(base, "size", what + ", codes regrown",
                       Regrown(base, number.begin, length, size));
          }
        }
      }
    }
  }
}

std::string Maker::RandomEdit(std::string text, std::string& what) {
  const size_t at = random_() % text.size();
  const uint32_t pick = random_() % 96;
  const char c = pick == 95 ? '\n' : static_cast<char>(' ' + pick);
  const Place place = PlaceOf(text, at);
  const std::string where =
      std::to_string(place.line) + ":" + std::to_string(place.column);
  switch (random_() % 3) {
    case 0:
      text[at] = c;
      what += "replace at " + where + " by '" + std::string(1, c) + "'";
      break;
    case 1:
      text.insert(text.begin() + at, c);
      what += "insert '" + std::string(1, c) + "' at " + where;
      break;
    default:
      text.erase(at, 1);
      what += "delete at " + where;
  }
  return text;
}

// Two codes of one kind in one shape, a few codes apart: a+k and b-k.
void Maker::ShiftPair(const Base& base, bool copy) {
  const int shape = static_cast<int>(random_() % base.shape_begin.size());
  const size_t begin = base.shape_begin[shape];
  const size_t end = base.shape_end[shape];
  auto fits = [&](char c) { return copy ? IsCopy(c) : IsGap(c); };
  size_t a = begin + random_() % (end - begin);
  while (a < end && !fits(base.cells[a].value)) ++a;
  size_t b = a + 1;
  for (int skip = static_cast<int>(random_() % 4); b < end; ++b) {
    if (fits(base.cells[b].value) && skip-- == 0) break;
  }
  if (b >= end) return;
  const int k = 1 + static_cast<int>(random_() % 4);
  const char a_value = static_cast<char>(base.cells[a].value + k);
  const char b_value = static_cast<char>(base.cells[b].value - k);
  if (!fits(a_value) || !fits(b_value)) return;
  AddEdits(base, copy ? "copy-shift" : "gap-shift", shape,
           {{a, a_value}, {b, b_value}});
}

// `count` random single and double edits and code shifts, in turn.
void Maker::RandomUpTo(size_t count) {
  const size_t end = mutants.size() + count;
  for (size_t n = 0; mutants.size() < end; ++n) {
    const Base& base = bases_[random_() % bases_.size()];
    std::string what = "picture " + std::to_string(base.shape) + ": ";
    switch (n % 4) {
      case 0:
        Add(base, "edit", what, RandomEdit(base.text, what));
        break;
      case 1: {
        std::string once = RandomEdit(base.text, what);
        what += ", then ";
        Add(base, "double-edit", what, RandomEdit(once, what));
        break;
      }
      case 2:
        ShiftPair(base, true);
        break;
      default:
        ShiftPair(base, false);
    }
  }
}

}  // namespace

bool IsFaultKind(const std::string& kind) {
  for (const char* fault : kFaultKinds) {
    if (kind == fault) return true;
  }
  return false;
}

std::vector<Mutant> MakeMutants(const std::string (&pictures)[2], size_t count,
                                uint32_t seed) {
  return MakeMutants(std::vector<std::string>{pictures[0], pictures[1]}, count,
                     seed);
}

std::vector<Mutant> MakeMutants(const std::vector<std::string>& pictures,
                                size_t count, uint32_t seed) {
  Maker maker(pictures, seed);
  maker.Affixes();
  maker.MovesIntoLiterals();
  maker.BlanksInLiterals();
  maker.BlanksInPartner();
  maker.Sizes();
  // Half of `count` at least are random.
  maker.RandomUpTo(
      std::max(count / 2, count - std::min(count, maker.mutants.size())));
  std::vector<Mutant>& made = maker.mutants;
  if (made.size() <= count) return std::move(made);
  // Fewer than the aimed kinds make: the kinds aimed at a known fault stay
  // whole, every other kind keeps its share, spread over its mutants.
  std::map<std::string, std::vector<size_t>> by_kind;
  std::vector<Mutant> kept;
  for (size_t i = 0; i < made.size(); ++i) {
    if (IsFaultKind(made[i].kind)) {
      kept.push_back(made[i]);
    } else {
      by_kind[made[i].kind].push_back(i);
    }
  }
  for (const auto& [kind, indices] : by_kind) {
    const size_t share =
        std::max<size_t>(1, indices.size() * count / made.size());
    for (size_t j = 0; j < share; ++j) {
      kept.push_back(made[indices[j * indices.size() / share]]);
    }
  }
  return kept;
}

}  // namespace pictor::testing

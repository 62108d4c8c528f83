// Mutants of a pair of pictures, aimed and random.
#include "soundness_mutants.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "core/diagnostic.h"
#include "core/run.h"
#include "core/shape.h"
#include "core/source.h"
#include "core/squeeze.h"

namespace pictor::testing {
namespace {

constexpr char kDigits[2] = {'0', '9'};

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
  size_t shape_begin[2] = {0, 0};  // index into cells of each shape's start
  size_t shape_end[2] = {0, 0};
};

Base ReadBase(int shape, const std::string& text) {
  Base base;
  base.shape = shape;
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
  for (size_t i = 0; i < base.cells.size() && zero < 2; ++i) {
    if (base.cells[i].value != '\0') continue;
    base.shape_end[zero] = i;
    if (++zero < 2) base.shape_begin[zero] = i + 1;
  }
  return base;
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
    if (delta == 0) {
      // Room enough for any picture: the sizes may be what is edited.
      texts.text_size = texts.picture_size = size_t{1} << 20;
      return RunProgram(texts, kDigits[shape]).output;
    }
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

class Maker {
 public:
  Maker(const std::string (&pictures)[2], uint32_t seed)
      : bases_{ReadBase(0, pictures[0]), ReadBase(1, pictures[1])},
        random_(seed) {}

  void Affixes();
  void MovesIntoLiterals();
  void BlanksInLiterals();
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
  // A source with codes `a` and `b` of shape `shape` set to new values;
  // the picture's own shape changed is laid out again.
  void AddCodes(const Base& base, const std::string& kind, int shape, size_t a,
                char a_value, size_t b, char b_value) {
    std::string edited = base.text;
    edited[base.cells[a].offset] = a_value;
    edited[base.cells[b].offset] = b_value;
    const std::string what = "shape " + std::to_string(shape) + " codes at " +
                             Where(base, base.cells[a].offset) + " and " +
                             Where(base, base.cells[b].offset);
    bool own = shape == base.shape;
    Add(base, kind, what, edited, !own, own);
  }
  std::vector<long> CodePositions(const Base& base, int shape);
  void MoveInto(const Base& base, int shape, bool gap, long target);
  void ShiftPair(const Base& base, bool copy);
  std::string RandomEdit(std::string text, std::string& what);

  Base bases_[2];
  std::mt19937 random_;
};

// Each literal's first, last and one middle piece, with an encoding prefix
// or a suffix.
void Maker::Affixes() {
  for (const Base& base : bases_) {
    for (const LiteralSequence& literal : base.parts.literals) {
      const size_t middle =
          literal.first + random_() % (literal.last - literal.first + 1);
      for (size_t piece : {literal.first, middle, literal.last}) {
        const Token& token = base.parts.At(piece);
        for (const char* prefix : {"L", "u", "U", "u8"}) {
          std::string edited = base.text;
          edited.insert(token.begin, prefix);
          Add(base, "affix",
              std::string("prefix ") + prefix + " at " +
                  Where(base, token.begin),
              edited);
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

// Where each code of `shape` stands in the squeezed text: the offset of the
// character that follows the code's first cell.
std::vector<long> Maker::CodePositions(const Base& base, int shape) {
  // The render's read cursor, followed code by code: copy codes advance it,
  // an in-string break moves it back two and rewrites the text as the
  // program does.
  const TemplateParts split = SplitTemplate(base.texts.shape_template);
  const std::string_view codes = shape == 0 ? split.first : split.second;
  std::string text = base.squeezed + ")";
  std::vector<long> at(base.shape_end[shape] - base.shape_begin[shape], -1);
  long p = 0;
  bool in_string = false;
  const long size = static_cast<long>(text.size());
  for (size_t i = 0; i < codes.size() && i < at.size(); ++i) {
    switch (Classify(codes[i])) {
      case CodeClass::kCopy:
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
  AddCodes(base, gap ? "gap-into-literal" : "break-into-literal", shape, best_a,
           static_cast<char>(base.cells[best_a].value + best), best_b,
           static_cast<char>(base.cells[best_b].value - best));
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
    for (int shape = 0; shape < 2; ++shape) {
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

// The sizes of v and b replaced: by others of the same length (which keep
// the layout), by zero, by the largest size accepted and the next, and by
// sizes that do not link or do not fit 32 bits.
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
        for (const char* size :
             {"0000", "9999", "0x9f", "0", "1", "0*7", "16777216", "16777217",
              "4096*4097", "3068000000", "4294967296", "65536*65536",
              "0x7fffffff"}) {
          std::string edited = base.text;
          edited.replace(number.begin, number.end - number.begin, size);
          Add(base, "size",
              std::string(name) + " sized " + size + " at " +
                  Where(base, number.begin),
              edited);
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
  const int shape = static_cast<int>(random_() % 2);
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
  AddCodes(base, copy ? "copy-shift" : "gap-shift", shape, a, a_value, b,
           b_value);
}

// `count` random single and double edits and code shifts, in turn.
void Maker::RandomUpTo(size_t count) {
  const size_t end = mutants.size() + count;
  for (size_t n = 0; mutants.size() < end; ++n) {
    const Base& base = bases_[random_() % 2];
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

std::vector<Mutant> MakeMutants(const std::string (&pictures)[2], size_t count,
                                uint32_t seed) {
  Maker maker(pictures, seed);
  maker.Affixes();
  maker.MovesIntoLiterals();
  maker.BlanksInLiterals();
  maker.Sizes();
  // Half of `count` at least are random.
  maker.RandomUpTo(
      std::max(count / 2, count - std::min(count, maker.mutants.size())));
  std::vector<Mutant>& made = maker.mutants;
  if (made.size() <= count) return std::move(made);
  // Fewer than the aimed kinds make: every kind keeps its share, spread
  // over its mutants.
  std::map<std::string, std::vector<size_t>> by_kind;
  for (size_t i = 0; i < made.size(); ++i) by_kind[made[i].kind].push_back(i);
  std::vector<Mutant> kept;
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

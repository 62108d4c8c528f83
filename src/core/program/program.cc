// Reading the plain program file.
#include "pictor/program.h"

#include "pictor/digit_map.h"
#include "program/default_program.h"
#include "program/markers.h"
#include "program/model.h"
#include "program/squeeze.h"
#include "program/tokens.h"

namespace pictor {
namespace {

// Characters that fail IsKept are dropped and the rest keep their order. ParseProgram passes the
// comment and the directive through here, but stores the body with its blanks.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsKept(c)) out += c;
  }
  return out;
}

}  // namespace

// Cuts the text from front to back: comment, directive line, then invocation. Each search starts
// where the previous part ended, so a failure is reported at the last place that was still
// understood.
Result<ProgramText> ParseProgram(std::string_view text,
                                 const std::string& file) {
  auto fail = [&](size_t offset, Message message) {
    Place place = PlaceOf(text, offset);
    return Raise({file, Within::kFile, place.line, place.column},
                 std::move(message));
  };
  ProgramText program;
  size_t open = text.find_first_not_of(" \n");
  // Only spaces and line feeds may come before the comment. The npos test must come first, because
  // substr throws when its start lies past the end.
  if (open == std::string_view::npos || text.substr(open, 2) != "/*") {
    return fail(0, Say<MessageId::kProgramNoComment>());
  }
  size_t close = text.find("*/", open + 2);
  if (close == std::string_view::npos) {
    return fail(open, Say<MessageId::kProgramOpenComment>());
  }
  program.comment = WithoutBlanks(text.substr(open + 2, close - open - 2));
  size_t define = text.find('#', close);
  // When no '#' was found, this search starts at npos and also yields npos, so one test below
  // covers both. A directive that ends the text without a line feed is refused too.
  size_t line_end = text.find('\n', define);
  if (define == std::string_view::npos || line_end == std::string_view::npos) {
    return fail(close, Say<MessageId::kProgramNoDefine>());
  }
  program.directive = WithoutBlanks(text.substr(define, line_end - define));
  // Searching from the directive's line end skips the "C(" of the macro definition itself.
  size_t invocation = text.find("C(", line_end);
  // This looks through the whole text, so the parenthesis found may belong to the directive; the
  // order test below catches that. Past that test, `last` is at least invocation + 2 and the
  // length cannot wrap: for "C(ab)" at 0, last is 4 and the body has 4 - 0 - 2 = 2 characters.
  size_t last = text.rfind(')');
  if (invocation == std::string_view::npos || last == std::string_view::npos ||
      last < invocation) {
    return fail(line_end, Say<MessageId::kProgramNoBody>());
  }
  program.body =
      std::string(text.substr(invocation + 2, last - invocation - 2));
  for (std::string_view marker : kMarkers) {
    if (program.body.find(marker) == std::string::npos) {
      // A missing marker has no place of its own, so the error points at the invocation.
      return fail(invocation,
                  Say<MessageId::kProgramNoMarker>(Arg<"marker">(marker)));
    }
  }
  return program;
}

const ProgramText& DefaultProgram() {
  // Parsed once, at the first call; the reference stays valid afterwards. The result is
  // dereferenced unchecked, so the embedded text must keep the layout and markers that
  // ParseProgram demands.
  static const ProgramText program =
      *ParseProgram(kDefaultProgram, "program.txt");
  return program;
}

const ProgramText& BuiltInProgram(ProgramKind kind) {
  // The first call parses all three texts, whichever kind it asks for.
  static const ProgramText by_digit =
      *ParseProgram(kFramesDigitProgram, "frames_digit.txt");
  static const ProgramText by_step =
      *ParseProgram(kFramesStepProgram, "frames_step.txt");
  static const ProgramText by_map =
      *ParseProgram(kFramesMapProgram, "frames_map.txt");
  switch (kind) {
    case ProgramKind::kByDigit:
      return by_digit;
    case ProgramKind::kByStep:
      return by_step;
    case ProgramKind::kByDigitMap:
      return by_map;
    case ProgramKind::kPair:
      break;
  }
  return DefaultProgram();
}

// The order of the tests matters: by step, the map is ignored, and a map other than the default
// wins over the frame count, so two frames with such a map give kByDigitMap, not kPair.
ProgramChoice ChooseProgram(FrameChoice by, int frames, std::string digit_map) {
  if (by == FrameChoice::kByStep) return {ProgramKind::kByStep, {}};
  if (digit_map != DefaultDigitMap(frames)) {
    return {ProgramKind::kByDigitMap, std::move(digit_map)};
  }
  return {frames == 2 ? ProgramKind::kPair : ProgramKind::kByDigit, {}};
}

namespace {

// "'41' where the built-in program has '40'", with the tokens before it,
// at the first token where `got` departs from `want`; empty when none.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& want) {
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  if (i == got.size() && i == want.size()) return {};
  std::string before;
  // Shows at most four tokens of context: with i = 6 it joins tokens 2 to 5. The test keeps the
  // unsigned subtraction from wrapping when i is below 4.
  for (size_t j = i > 4 ? i - 4 : 0; j < i; ++j) before += got[j];
  const std::string has = i < got.size() ? "'" + got[i] + "'" : "its end";
  const std::string wants = i < want.size() ? "'" + want[i] + "'" : "its end";
  return (before.empty() ? "" : "after '" + before + "' ") + "it has " + has +
         " where the built-in program has " + wants;
}

}  // namespace

// Compares tokens with the built-in program of the kind that KindOfProgram reports, even though
// the match is not exact. The body is compared only when the directives agree, so one difference
// at most is reported.
std::optional<Diagnostic> UnmodeledProgram(const ProgramText& program,
                                           const std::string& file) {
  const KindReading reading = KindOfProgram(program);
  if (reading.exact) return std::nullopt;
  const ProgramText& modeled = BuiltInProgram(reading.kind);
  std::string difference = FirstDifference(ProgramTokens(program.directive),
                                           ProgramTokens(modeled.directive));
  const char* where = "directive";
  if (difference.empty()) {
    difference = FirstDifference(ProgramTokens(program.body),
                                 ProgramTokens(modeled.body));
    where = "body";
  }
  // A reading that is not exact but shows no token difference yields no diagnostic.
  if (difference.empty()) return std::nullopt;
  return Raise<MessageId::kProgramUnmodeled>({file}, Arg<"part">(where),
                                             Arg<"difference">(difference));
}

}  // namespace pictor

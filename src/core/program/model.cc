// Reading which program a source is, and the numbers of its choice.
#include "program/model.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "pictor/digit_map.h"
#include "program/lexer.h"
#include "program/markers.h"
#include "program/squeeze.h"
#include "program/tokens.h"

namespace pictor {
namespace {

constexpr std::array<ProgramKind, 4> kKinds = {
    ProgramKind::kPair, ProgramKind::kByDigit, ProgramKind::kByStep,
    ProgramKind::kByDigitMap};

void ReplaceAll(std::string& text, std::string_view marker,
                const std::string& value) {
  for (size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
}

bool IsNumberSlot(const std::string& want) {
  return want == "<number>" || want == "<frame>" || want == "<frames>" ||
         want == "<digit-base>" || want == "<frame-at>";
}

// A token of a source's body as the match reads it: literal pieces joined.
struct CodeToken {
  std::string text;
  size_t index = 0;  // of its first token in the source
  bool number = false;
};

std::vector<CodeToken> BodyTokens(const SourceParts& parts) {
  std::vector<CodeToken> out;
  for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
    const Token& token = parts.At(i);
    if (token.kind == TokenKind::kComment) continue;
    CodeToken t{std::string(parts.TextOf(i)), i,
                token.kind == TokenKind::kNumber};
    if (token.kind == TokenKind::kString) {
      std::string joined;
      for (; i < parts.body_end && parts.At(i).kind == TokenKind::kString;
           ++i) {
        joined += DecodeStringContent(StringContent(parts.TextOf(i)));
      }
      --i;
      t.text = "\"" + joined + "\"";
    }
    out.push_back(std::move(t));
  }
  return out;
}

bool Fits(const CodeToken& got, const std::string& want) {
  if (want == "<literal>" || want == "<digit-map>") {
    return got.text.front() == '"';
  }
  if (IsNumberSlot(want)) return got.number;
  return got.text == want;
}

// How far `got` reads as `want` from its start and from its end, each
// token counted once.
struct Match {
  size_t head = 0;
  size_t tail = 0;
  size_t Score() const { return head + tail; }
};

Match MatchOf(const std::vector<CodeToken>& got,
              const std::vector<std::string>& want) {
  Match m;
  const size_t most = std::min(got.size(), want.size());
  while (m.head < most && Fits(got[m.head], want[m.head])) ++m.head;
  while (m.head + m.tail < most &&
         Fits(got[got.size() - 1 - m.tail], want[want.size() - 1 - m.tail])) {
    ++m.tail;
  }
  return m;
}

// The value of a number as the compiler reads it (0x hex, a leading 0
// octal); nothing for a suffix or a separator.
std::optional<long> NumberValue(const std::string& text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || value > 1u << 24) return std::nullopt;
  return static_cast<long>(value);
}

// The shapes that the template of `parts` holds: the zeros of t's literal.
int ShapesOf(const SourceParts& parts) {
  const LiteralSequence* t = parts.Literal("t");
  return t ? static_cast<int>(std::count(t->value.begin(), t->value.end(), 0))
           : 0;
}

// Why the program cannot run with the digit map `map` and a template of
// `shapes` shapes, nothing when it can: ten frame digits, each of a frame
// that the template holds, and every frame shown at some digit, since a
// frame that no build prints is no frame.
std::optional<Message> MapFault(const std::string& map, int shapes) {
  if (!IsFrameCount(shapes)) {
    return Say<MessageId::kTemplateShapes>(Arg<"shapes">(shapes),
                                           Arg<"range">(FrameCountRange()));
  }
  if (map.size() != kDigitMapSize) {
    return Say<MessageId::kMapLength>(Arg<"map">(map),
                                      Arg<"length">(map.size()));
  }
  std::vector<bool> shown(static_cast<size_t>(shapes), false);
  for (size_t d = 0; d < map.size(); ++d) {
    const int frame = map[d] - '0';
    if (frame < 0 || frame >= shapes) {
      return Say<MessageId::kMapNoFrame>(
          Arg<"map">(map), Arg<"digit">(d), Arg<"shown">(map[d]),
          Arg<"shapes">(shapes), Arg<"last">(shapes - 1));
    }
    shown[static_cast<size_t>(frame)] = true;
  }
  for (size_t k = 0; k < shown.size(); ++k) {
    if (!shown[k]) {
      return Say<MessageId::kMapFrameUnshown>(
          Arg<"map">(map), Arg<"frame">(k + 1), Arg<"code">(k));
    }
  }
  return std::nullopt;
}

}  // namespace

KindReading KindOfProgram(const ProgramText& program) {
  auto tokens = [](const ProgramText& p) {
    std::vector<std::string> all = ProgramTokens(p.directive);
    for (std::string& t : ProgramTokens(p.body)) all.push_back(std::move(t));
    return all;
  };
  const std::vector<std::string> got = tokens(program);
  KindReading best;
  size_t longest = 0;
  for (ProgramKind kind : kKinds) {
    const std::vector<std::string> want = tokens(BuiltInProgram(kind));
    if (got == want) return {kind, true};
    const size_t common =
        std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first -
        got.begin();
    if (common > longest) {
      longest = common;
      best.kind = kind;
    }
  }
  return best;
}

std::string ExpandFrameNumbers(std::string body, int frames) {
  ReplaceAll(body, kFramesMarker, std::to_string(frames));
  ReplaceAll(body, kDigitBaseMarker, std::to_string('0' + 10 - frames));
  // All that follows the frame's digit is the program's own code, so its
  // squeezed length, and the ')' after it, is the distance from `q`.
  if (size_t at = body.find(kFrameMarker); at != std::string::npos) {
    const size_t after = Squeeze(body.substr(at + kFrameMarker.size())).size();
    ReplaceAll(body, kFrameAtMarker, std::to_string(after + 1));
  }
  return body;
}

Result<SourceModel> ModelOf(const SourceParts& parts, const std::string& file) {
  const std::vector<CodeToken> got = BodyTokens(parts);
  ProgramKind kind = ProgramKind::kPair;
  std::vector<std::string> want;
  Match match;
  for (ProgramKind k : kKinds) {
    std::vector<std::string> tokens = ProgramTokens(BuiltInProgram(k).body);
    const Match m = MatchOf(got, tokens);
    if (k == ProgramKind::kPair || m.Score() > match.Score()) {
      kind = k;
      want = std::move(tokens);
      match = m;
    }
  }
  SourceModel read;
  read.model.kind = kind;
  if (kind == ProgramKind::kPair) return read;
  auto fail = [&](Message message) {
    return Raise({file}, std::move(message));
  };
  // Each number by the token that stands where the program has its marker,
  // counted from whichever end reads as the program up to it.
  auto slot_token = [&](const std::string& slot) -> const CodeToken* {
    const size_t j = std::find(want.begin(), want.end(), slot) - want.begin();
    if (j == want.size()) return nullptr;
    if (j < match.head) return &got[j];
    if (want.size() - j <= match.tail) {
      return &got[got.size() - (want.size() - j)];
    }
    return nullptr;
  };
  auto number = [&](const std::string& slot, size_t* token) {
    const CodeToken* at = slot_token(slot);
    if (at && token) *token = at->index;
    return at ? NumberValue(at->text) : std::nullopt;
  };
  if (kind == ProgramKind::kByDigitMap) {
    const CodeToken* map = slot_token("<digit-map>");
    if (!map) return fail(Say<MessageId::kNoDigitMap>());
    const std::string text = map->text.substr(1, map->text.size() - 2);
    const int shapes = ShapesOf(parts);
    if (std::optional<Message> fault = MapFault(text, shapes)) {
      return fail(std::move(*fault));
    }
    read.model.digit_map = text;
    read.model.frames = shapes;
    return read;
  }
  if (kind == ProgramKind::kByDigit) {
    const std::optional<long> base = number("<digit-base>", nullptr);
    if (!base) return fail(Say<MessageId::kNoDigitBase>());
    if (*base < '0' || *base > '8') {
      return fail(Say<MessageId::kDigitBaseRange>(
          Arg<"base">(*base), Arg<"range">(FrameCountRange())));
    }
    read.model.digit_base = static_cast<int>(*base);
    return read;
  }
  const std::optional<long> frames = number("<frames>", nullptr);
  const std::optional<long> frame = number("<frame>", &read.frame_token);
  const std::optional<long> frame_at = number("<frame-at>", nullptr);
  if (!frames || !frame || !frame_at) {
    return fail(Say<MessageId::kNoFrameNumbers>());
  }
  if (!IsFrameCount(*frames) || *frame > 9 || *frame_at == 0) {
    return fail(Say<MessageId::kFrameNumbers>(
        Arg<"frame">(*frame), Arg<"frames">(*frames), Arg<"at">(*frame_at),
        Arg<"range">(FrameCountRange())));
  }
  read.model.frames = static_cast<int>(*frames);
  read.model.frame = static_cast<int>(*frame);
  read.model.frame_at = static_cast<size_t>(*frame_at);
  return read;
}

}  // namespace pictor

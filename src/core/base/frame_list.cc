// Parsing --frames values and choosing the frames they pick.
#include "pictor/frame_list.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/lists.h"

namespace pictor {
namespace {

// Above any frame count a file can hold; larger numbers stop here.
constexpr long kNumberCeiling = 1'000'000'000;

// The frame number that `digits` spell, saturating; nothing unless they
// are all digits.
std::optional<long> FrameNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min(kNumberCeiling, value * 10 + (c - '0'));
  }
  return value;
}

Diagnostic Malformed(std::string_view item) {
  return Raise<MessageId::kFramesItem>({}, Arg<"item">(item));
}

Diagnostic WrongLength(long count) {
  return Raise<MessageId::kFramesCount>({}, Arg<"least">(kMinFrames),
                                        Arg<"most">(kMaxFrames),
                                        Arg<"count">(count));
}

// Appends the frames of one item, "N" or "A-B", to `numbers` and counts
// them in `total`; once the list is too long, only counts them, so that a
// range of millions costs nothing.
std::optional<Diagnostic> AddItem(std::string_view item,
                                  std::vector<int>& numbers, long& total) {
  const size_t dash = item.find('-');
  const std::optional<long> first = FrameNumber(Trimmed(item.substr(0, dash)));
  const std::optional<long> last =
      dash == std::string_view::npos
          ? first
          : FrameNumber(Trimmed(item.substr(dash + 1)));
  if (!first || !last) return Malformed(item);
  if (*first == 0 || *last == 0) {
    return Raise<MessageId::kFramesFromZero>({});
  }
  total += std::labs(*last - *first) + 1;
  if (total > kMaxFrames) return std::nullopt;
  const int step = *last < *first ? -1 : 1;
  for (long n = *first;; n += step) {
    numbers.push_back(static_cast<int>(n));
    if (n == *last) break;
  }
  return std::nullopt;
}

// The fewest frames that a whole step through a long animation may take:
// fewer would be no animation, or a pair.
constexpr int kLeastStepped = 3;

// "frames 1, 5, 9 and 40", from indices counted from 0.
std::string NumbersText(const std::vector<int>& indices) {
  std::vector<std::string> numbers;
  for (int index : indices) numbers.push_back(std::to_string(index + 1));
  return AndList(numbers);
}

}  // namespace

Result<FrameList> ParseFrameList(std::string_view text) {
  const std::string_view whole = Trimmed(text);
  if (whole == "all") return FrameList{};
  if (whole.empty()) return Malformed(text);
  FrameList list;
  list.all = false;
  long total = 0;
  for (std::string_view item : Split(whole, ',')) {
    if (auto error = AddItem(Trimmed(item), list.numbers, total)) {
      return *error;
    }
  }
  if (total < kMinFrames || total > kMaxFrames) {
    return WrongLength(total);
  }
  return list;
}

Result<FrameSelection> SelectFrames(const FrameList& list, int count,
                                    const std::string& file) {
  FrameSelection selection;
  if (!list.all) {
    for (int number : list.numbers) {
      if (number > count) {
        if (count == 1) {
          return Raise<MessageId::kFramePastStill>({file},
                                                   Arg<"frame">(number));
        }
        return Raise<MessageId::kFramePast>({file}, Arg<"frame">(number),
                                            Arg<"count">(count));
      }
      selection.indices.push_back(number - 1);
    }
    return selection;
  }
  if (count <= kMaxFrames) {
    for (int i = 0; i < count; ++i) selection.indices.push_back(i);
    return selection;
  }
  // The frames go round a cycle: an even turn takes every step-th frame,
  // the step whole, and the last comes back to the first by a step too.
  int taken = kMaxFrames;
  while (taken >= kLeastStepped && count % taken != 0) --taken;
  if (taken >= kLeastStepped) {
    const int step = count / taken;
    for (int i = 0; i < taken; ++i) selection.indices.push_back(i * step);
    selection.note = Say<MessageId::kFramesStepped>(
        Arg<"count">(count), Arg<"most">(kMaxFrames), Arg<"step">(step),
        Arg<"taken">(taken), Arg<"frames">(NumbersText(selection.indices)));
    return selection;
  }
  // No whole step leaves an animation: the most, spaced round the cycle
  // as evenly as whole frames go, rounded to the nearest, half up.
  taken = kMaxFrames;
  for (int i = 0; i < taken; ++i) {
    const long long spaced = (2LL * i * count + taken) / (2LL * taken);
    selection.indices.push_back(static_cast<int>(spaced));
  }
  selection.note = Say<MessageId::kFramesTaken>(
      Arg<"count">(count), Arg<"most">(kMaxFrames), Arg<"taken">(taken),
      Arg<"frames">(NumbersText(selection.indices)));
  return selection;
}

}  // namespace pictor

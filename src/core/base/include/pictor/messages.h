// The messages that diagnostics say, declared once in pictor/messages.def:
// each an id, its rule and severity, and its text with slots for values,
// raised by id with the values of its slots (Note [messages]).
#ifndef PICTOR_MESSAGES_H_
#define PICTOR_MESSAGES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "pictor/rules.h"

namespace pictor {

enum class Severity : std::uint8_t {
  kError,    ///< a violation, a bad input or a refusal
  kWarning,  ///< what the user should know of a result that was made
  kNote,     ///< what the tool chose where the options left it free
};

/// A message, used by id; its row is in pictor/messages.def.
enum class MessageId : std::uint16_t {
  /// No message: what a Message or Diagnostic says before one is given.
  kNoId,
#define PICTOR_MESSAGE(id, rule, severity, text) id,
#include "pictor/messages.def"
#undef PICTOR_MESSAGE
};

struct MessageInfo {
  MessageId id;
  std::string_view name;  ///< the id without its k: "ImageTooLarge"
  Rule rule;
  Severity severity;
  /// "$name" (small letters, digits, _) is the value of slot `name`;
  /// "{name}" and "{name value}" are options (see SpellOptions).
  std::string_view text;
};

namespace messages_detail {

inline constexpr MessageInfo kTable[] = {
    {MessageId::kNoId, "NoId", Rule::kIo, Severity::kError, ""},
#define PICTOR_MESSAGE(id, rule, severity, text)               \
  {MessageId::id, std::string_view(#id).substr(1), Rule::rule, \
   Severity::severity, text},
#include "pictor/messages.def"
#undef PICTOR_MESSAGE
};

constexpr bool IsSlotChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace messages_detail

/// Every row, in the order of the enum, kNoId's first.
constexpr std::span<const MessageInfo> Messages() {
  return messages_detail::kTable;
}

/// The row of `id`.
constexpr const MessageInfo& InfoOf(MessageId id) {
  return messages_detail::kTable[static_cast<size_t>(id)];
}

/// Calls `visit(name)` for each "$name" of `text`, as often as it stands
/// there; a '$' that no name follows is a slot named "".
template <typename Visit>
constexpr void ForEachSlot(std::string_view text, Visit visit) {
  for (size_t at = text.find('$'); at != std::string_view::npos;
       at = text.find('$', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && messages_detail::IsSlotChar(text[end])) ++end;
    visit(text.substr(at + 1, end - at - 1));
  }
}

/// Whether `names` are the slots of row `id`: each of its slots given
/// once, and no name that is not one of them.
constexpr bool SlotsFit(MessageId id, std::span<const std::string_view> names) {
  const std::string_view text = InfoOf(id).text;
  bool fit = true;
  ForEachSlot(text, [&](std::string_view slot) {
    size_t given = 0;
    for (std::string_view name : names) given += name == slot;
    fit = fit && !slot.empty() && given == 1;
  });
  for (std::string_view name : names) {
    bool used = false;
    ForEachSlot(text,
                [&](std::string_view slot) { used = used || slot == name; });
    fit = fit && used;
  }
  return fit;
}

/// A slot's name as a template argument: Arg<"count">(3).
template <size_t N>
struct SlotName {
  char chars[N] = {};
  consteval SlotName(const char (&name)[N]) {  // NOLINT: implicit by design
    for (size_t i = 0; i < N; ++i) chars[i] = name[i];
  }
  constexpr std::string_view View() const { return {chars, N - 1}; }
};

/// The value of slot `kName`.
template <SlotName kName>
struct SlotArg {
  std::string value;
};

/// `value` for slot `kName`: a text as it stands, a character as itself, a
/// whole number in decimal.
template <SlotName kName, typename T>
SlotArg<kName> Arg(const T& value) {
  if constexpr (std::is_same_v<T, char>) {
    return {std::string(1, value)};
  } else if constexpr (std::is_integral_v<T>) {
    static_assert(!std::is_same_v<T, bool>, "a slot holds no bool");
    return {std::to_string(value)};
  } else {
    return {std::string(value)};
  }
}

/// A slot and its value, as raised.
struct Filled {
  std::string slot;
  std::string value;
};

/// A row's text with its slots filled, and what filled them.
struct Message {
  MessageId id = MessageId::kNoId;
  std::string text;
  std::vector<Filled> slots;
};

/// Row `id` with each "$slot" of its text replaced by its value in `slots`
/// (Say checks, as it compiles, that they are the row's slots).
Message FillSlots(MessageId id, std::vector<Filled> slots);

/// Row `kId` said with `args`, the values of its slots: a slot the row has
/// and `args` lacks, or one it lacks, does not compile.
template <MessageId kId, SlotName... kNames>
Message Say(SlotArg<kNames>... args) {
  static_assert(SlotsFit(kId,
                         std::array<std::string_view, sizeof...(kNames)>{
                             kNames.View()...}),
                "the slots given are not the slots of the message's row");
  return FillSlots(
      kId, {Filled{std::string(kNames.View()), std::move(args.value)}...});
}

/// `id`'s name: "ImageTooLarge".
constexpr std::string_view MessageName(MessageId id) { return InfoOf(id).name; }

}  // namespace pictor

#endif  // PICTOR_MESSAGES_H_

// Filling a message's slots.
#include "pictor/messages.h"

#include <utility>

namespace pictor {
namespace {

// Runs at compile time: a '$' with no slot character after it hands the lambda an empty name, and
// the assertion below stops the build.
constexpr bool EverySlotNamed() {
  for (const MessageInfo& info : Messages()) {
    bool named = true;
    ForEachSlot(info.text,
                [&](std::string_view slot) { named = named && !slot.empty(); });
    if (!named) return false;
  }
  return true;
}
static_assert(EverySlotNamed(), "a '$' of a message names no slot");

constexpr bool InEnumOrder() {
  for (size_t i = 0; i < Messages().size(); ++i) {
    if (static_cast<size_t>(Messages()[i].id) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder(), "the messages' rows must be in enum order");

}  // namespace

Message FillSlots(MessageId id, std::vector<Filled> slots) {
  const std::string_view text = InfoOf(id).text;
  // The values move into the message first, so the loop must look them up in message.slots; the
  // parameter is spent from here on.
  Message message{id, {}, std::move(slots)};
  size_t at = 0;
  for (size_t open; (open = text.find('$', at)) != std::string_view::npos;) {
    size_t end = open + 1;
    while (end < text.size() && messages_detail::IsSlotChar(text[end])) ++end;
    const std::string_view name = text.substr(open + 1, end - open - 1);
    message.text += text.substr(at, open - at);
    const Filled* filled = nullptr;
    // The search does not stop at a match, so of two values for one slot the later is used.
    for (const Filled& f : message.slots) {
      if (f.slot == name) filled = &f;
    }
    // A slot that was given no value stays in the text as written, its '$' included.
    message.text += filled ? std::string_view(filled->value)
                           : text.substr(open, end - open);
    at = end;
  }
  message.text += text.substr(at);
  return message;
}

}  // namespace pictor

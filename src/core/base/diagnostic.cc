// Diagnostics: raised from the rows of the table of messages, and their
// text.
#include "pictor/diagnostic.h"

#include <utility>

namespace pictor {
namespace {

// The options that `message` names as "{name}" or "{name value}".
std::vector<Setting> MentionsIn(std::string_view message) {
  // For "{width 80}" the name looked up is "width" and the value kept is "80"; for "{width}" the
  // value is empty. Braces around a name that OptionNamed does not find are passed over.
  std::vector<Setting> mentions;
  for (size_t open = message.find('{'); open != std::string_view::npos;
       open = message.find('{', open + 1)) {
    const size_t close = message.find('}', open);
    // With no closing brace after this one, no later opening brace can have one either.
    if (close == std::string_view::npos) break;
    const std::string_view inside = message.substr(open + 1, close - open - 1);
    const size_t space = inside.find(' ');
    if (const OptionInfo* info = OptionNamed(inside.substr(0, space))) {
      mentions.push_back(
          {info->id, space == std::string_view::npos
                         ? std::string()
                         : std::string(inside.substr(space + 1))});
    }
  }
  return mentions;
}

}  // namespace

Diagnostic Raise(Location location, Message message) {
  const MessageInfo& info = InfoOf(message.id);
  Diagnostic d;
  d.location = std::move(location);
  // A violation's text quotes sources, whose braces name no option.
  if (InfoOf(info.rule).kind != RuleKind::kCheck) {
    // Must read the text before it is moved into the diagnostic below.
    d.mentions = MentionsIn(message.text);
  }
  d.message = std::move(message.text);
  d.id = message.id;
  d.slots = std::move(message.slots);
  d.rule = info.rule;
  d.severity = info.severity;
  return d;
}

// Keeps only what the caller of Raise supplied besides the location; rule, severity and mentions
// are worked out again if the message is raised anew.
Message Said(const Diagnostic& d) { return {d.id, d.message, d.slots}; }

std::optional<std::string> Diagnostic::Slot(std::string_view slot) const {
  for (const Filled& f : slots) {
    if (f.slot == slot) return f.value;
  }
  return std::nullopt;
}

std::string MessageText(const Diagnostic& d, Spelling spelling) {
  std::string text =
      d.mentions.empty() ? d.message : SpellOptions(d.message, spelling);
  const Location& at = d.location;
  if (at.within == Within::kFile) return text;
  static const char* const kOrdinals[] = {
      "first", "second",  "third",  "fourth", "fifth",
      "sixth", "seventh", "eighth", "ninth",  "tenth"};
  // A frame from 0 to 9 names its own ordinal, so 2 gives "third"; outside that range, the first
  // picture gives "first" and any other "second".
  const int k = at.frame >= 0 && at.frame < 10
                    ? at.frame
                    : (at.within == Within::kFirstPicture ? 0 : 1);
  return std::string("in the ") + kOrdinals[k] + "-shape picture at " +
         std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
         text;
}

std::string WhereText(const Location& location) {
  std::string out = location.file;
  // The line and column count within the picture, not the file, so the file's start stands here
  // and MessageText gives the real place.
  if (location.within != Within::kFile) {
    out += ":1:1";
  } else if (location.line > 0) {
    out += ':' + std::to_string(location.line) + ':' +
           std::to_string(location.column);
  }
  return out;
}

std::string Diagnostic::ToString(Spelling spelling) const {
  std::string out = WhereText(location);
  if (severity != Severity::kError) {
    return out + (severity == Severity::kWarning ? ": warning: " : ": note: ") +
           MessageText(*this, spelling);
  }
  out += ": error: " + MessageText(*this, spelling);
  out += " [";
  out += RuleName(rule);
  out += "]";
  return out;
}

// An offset past the end counts as the end. In "ab\ncd", offset 4 passes the newline and the "c",
// giving column 2 of the next line.
Place PlaceOf(std::string_view text, size_t offset) {
  Place place;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

}  // namespace pictor

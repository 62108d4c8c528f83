// Setting options from their values, as typed.
#include "pictor/settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pictor {
namespace {

// "alpha, dark or light".
std::string ChoiceList(const OptionInfo& info) {
  // The last item is joined with "or" and the others with commas, so two choices give "digit or
  // step" and three "auto, always or never".
  std::string out;
  for (size_t i = 0; i < info.choices.size(); ++i) {
    if (i > 0) out += i + 1 == info.choices.size() ? " or " : ", ";
    out += info.choices[i];
  }
  return out;
}

// The refusal of `value`, which no choice of `info` spells, suggesting
// the choice it is near: `before` and `after` it, the rest of the list
// that it is an item of.
Diagnostic NotAChoice(const OptionInfo& info, std::string_view value,
                      std::string_view before = {},
                      std::string_view after = {}) {
  // Nothing within two edits gives an empty name, and then the refusal lists the choices without
  // suggesting one.
  const std::string_view nearest = NearestChoice(info, value);
  if (nearest.empty()) {
    return Raise<MessageId::kNotAChoice>({}, Arg<"option">(info.name),
                                         Arg<"value">(value),
                                         Arg<"choices">(ChoiceList(info)));
  }
  // The suggestion is the whole value, not the mended item alone. For "dark,ligt" the item is
  // "ligt" and `before` is "dark,", which gives "dark,light".
  const std::string mended =
      std::string(before) + std::string(nearest) + std::string(after);
  Diagnostic d = Raise<MessageId::kNotAChoiceNear>(
      {}, Arg<"option">(info.name), Arg<"value">(value),
      Arg<"choices">(ChoiceList(info)), Arg<"nearest">(mended));
  // Also kept as an option and its value, apart from the message's words, so that it can be used
  // without reading the text.
  d.suggestion = {{info.id, mended}};
  return d;
}

// The items of the ink option's `value`, separated by commas.
std::vector<std::string_view> InkItems(std::string_view value) {
  // Gives at least one item and keeps the empty ones: "dark," yields "dark" and "". The items are
  // views into `value`, which must outlive them; SpellInks also relies on this to find where an
  // item stands.
  std::vector<std::string_view> items;
  for (size_t start = 0;;) {
    const size_t comma = value.find(',', start);
    // At the last item `comma` is npos, and npos less `start` still reaches past the end, so
    // substr takes all that is left.
    items.push_back(value.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

// `value` of the ink option as the table spells each ink, into `spelled`;
// the refusal of the first item that is no ink, naming it.
std::optional<Diagnostic> SpellInks(const OptionInfo& info,
                                    std::string_view value,
                                    std::string& spelled) {
  // Appends to `spelled`, so the caller passes it empty. After a refusal it may hold the items
  // before the bad one and is not to be used.
  const std::vector<std::string_view> items = InkItems(value);
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string_view item = items[k];
    if (item.empty()) {
      // Items are counted from 1 in the message: "dark,,light" is refused for item 2.
      return Raise<MessageId::kInkItemEmpty>({}, Arg<"item">(k + 1),
                                             Arg<"value">(value));
    }
    // "auto" leaves an image to pictor; the table holds the inks alone.
    const std::string_view ink =
        item == kAutoInk && items.size() > 1 ? item : ChoiceSpelled(info, item);
    // "auto" alone is refused here as well, since no choice spells it; it has a meaning only
    // beside other items.
    if (ink.empty()) {
      // Both views lie in the same text, so the distance between their starts is the item's
      // offset. It splits the value into what comes before and after the item.
      const size_t at = static_cast<size_t>(item.data() - value.data());
      return NotAChoice(info, item, value.substr(0, at),
                        value.substr(at + item.size()));
    }
    spelled += (k == 0 ? "" : ",") + std::string(ink);
  }
  return std::nullopt;
}

// Sets `image`'s inks to those of `value`, the ink option's, spelled as
// the table spells them.
void SetInks(ImageOptions& image, std::string_view value) {
  // Expects a value that SpellInks has passed, so that the kAuto which InkNamed gives for an
  // unknown name can only have come from "auto".
  const std::vector<std::string_view> items = InkItems(value);
  image.inks.clear();
  for (std::string_view item : items) image.inks.push_back(InkNamed(item));
  const bool agree = std::all_of(image.inks.begin(), image.inks.end(),
                                 [&](Ink ink) { return ink == image.inks[0]; });
  // `ink` holds the ink that all items share, else kAuto: "dark,dark" sets kDark, "dark,light"
  // sets kAuto and leaves the inks to the list.
  image.ink = agree ? image.inks[0] : Ink::kAuto;
  // A single ink is held by `ink` alone. The list is emptied last because the lines above read its
  // first item.
  if (items.size() == 1) image.inks.clear();
}

Diagnostic OutOfRange(const OptionInfo& info, std::string_view value) {
  return Raise<MessageId::kNotInRange>(
      {}, Arg<"option">(info.name), Arg<"value">(value),
      Arg<"least">(info.least), Arg<"most">(info.most));
}

Diagnostic NotPositive(const OptionInfo& info, std::string_view value) {
  return Raise<MessageId::kNotPositive>({}, Arg<"option">(info.name),
                                        Arg<"value">(value));
}

// The message for an empty value of `info`.
Diagnostic Empty(const OptionInfo& info) {
  const auto option = Arg<"option">(info.name);
  // Words have no default to fall back on.
  if (info.id == OptionId::kText) return Raise<MessageId::kWordsEmpty>({});
  // Only texts and paths have a message of their own. Flags do not come here, as Set leaves an
  // empty flag to its own check.
  switch (info.kind) {
    case ValueKind::kText:
      return Raise<MessageId::kEmptyText>({}, option);
    case ValueKind::kPath:
      return Raise<MessageId::kEmptyFileName>({}, option);
    default:
      return Raise<MessageId::kEmptyValue>({}, option);
  }
}

// Takes decimal digits after at most one sign, and nothing else: " 5", "1.5" and "0x10" give no
// number.
std::optional<long long> Whole(std::string_view value) {
  // The comparison counts as 0 or 1, the index of the first digit. When that is also the length,
  // the value is empty or a bare sign.
  size_t digits = value.size() > 0 && (value[0] == '-' || value[0] == '+');
  if (digits == value.size()) return std::nullopt;
  for (size_t i = digits; i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
  }
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  // Copied to a string because a view need not end in the zero that strtoll reads up to.
  const long long n = std::strtoll(std::string(value).c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return n;
}

std::optional<double> Positive(std::string_view value) {
  const std::string text(value);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Anything left after the number refuses it, as in "2x". Written as !(v > 0), the test also
  // refuses NaN, which compares false with everything; a number too large for a double becomes
  // infinite and fails the last test.
  if (text.empty() || *end != '\0' || !(v > 0) || !std::isfinite(v)) {
    return std::nullopt;
  }
  return v;
}

// Stores the value of `id`, already checked, in its typed field.
void Apply(Settings& settings, OptionId id, std::string_view value,
           long long whole, double number) {
  // Does no checking: `whole` has a meaning only for options of kind kWhole and `number` only for
  // kPositive, and both are 0 otherwise. The casts to int below fit because Set has held the
  // number to the range in the option's row.
  ImageOptions& image = settings.image;
  switch (id) {
    case OptionId::kDigit:
      settings.digit = static_cast<int>(whole);
      break;
    case OptionId::kFrame:
      settings.frame = static_cast<int>(whole);
      break;
    case OptionId::kFps:
      settings.fps = number;
      break;
    case OptionId::kComment:
      settings.make.comment = value;
      break;
    case OptionId::kFreeText:
      settings.make.free_text = value;
      break;
    case OptionId::kFit:
      settings.fit = value == "true";
      break;
    case OptionId::kBy:
      settings.by =
          value == "step" ? FrameChoice::kByStep : FrameChoice::kByDigit;
      break;
    case OptionId::kWidth:
      image.width = static_cast<int>(whole);
      break;
    case OptionId::kAspect:
      image.aspect = number;
      break;
    case OptionId::kThreshold:
      image.threshold = static_cast<int>(whole);
      break;
    case OptionId::kInk:
      SetInks(image, value);
      break;
    case OptionId::kInvert:
      // Only "true" acts; "false" leaves the ink as it was. An ink set as well would be written
      // over, depending on the order, which is why CheckTogether refuses the pair.
      if (value == "true") image.ink = Ink::kLight;
      break;
    case OptionId::kEdges:
      image.edges = value == "true";
      break;
    case OptionId::kFill:
      image.fill = value == "true";
      break;
    default:  // kept as text alone
      break;
  }
}

}  // namespace

bool Settings::UsesImageOnlyOptions() const {
  for (const OptionInfo& info : Options()) {
    if (!info.image_only || !Given(info.id)) continue;
    // A flag given as "false" asks for nothing, so it does not count; an option of any other kind
    // counts as soon as it is given.
    if (info.kind != ValueKind::kFlag || Text(info.id) == "true") return true;
  }
  return false;
}

// Checks first and stores last, so a refused value leaves `settings` as it was. An option set
// twice keeps the later value. Rules between two options are left to CheckTogether, since the
// second may not have been set yet.
std::optional<Diagnostic> Set(Settings& settings, OptionId id,
                              std::string_view value) {
  const OptionInfo& info = InfoOf(id);
  // An empty flag goes on to the switch, where it is refused for being neither "true" nor "false".
  if (value.empty() && info.kind != ValueKind::kFlag) {
    return Empty(info);
  }
  long long whole = 0;
  double number = 0;
  // Declared outside the switch because `value` may come to view it, and is read again by the last
  // lines of the function.
  std::string spelled;
  switch (info.kind) {
    case ValueKind::kFlag:
      if (value != "true" && value != "false") {
        return Raise<MessageId::kNotAFlag>({}, Arg<"option">(info.name),
                                           Arg<"value">(value));
      }
      break;
    case ValueKind::kWhole: {
      std::optional<long long> n = Whole(value);
      // Both ends of the range are allowed: a threshold of 0 or 255 passes, 256 does not.
      if (!n || *n < info.least || *n > info.most) {
        return OutOfRange(info, value);
      }
      whole = *n;
      break;
    }
    case ValueKind::kPositive: {
      std::optional<double> v = Positive(value);
      if (!v) return NotPositive(info, value);
      number = *v;
      break;
    }
    case ValueKind::kChoice: {
      if (id == OptionId::kInk) {
        if (auto bad = SpellInks(info, value, spelled)) return *bad;
        // From here on the value is the table's spelling: "color,dark" is stored and said back as
        // "colour,dark".
        value = spelled;
        break;
      }
      const std::string_view choice = ChoiceSpelled(info, value);
      if (choice.empty()) return NotAChoice(info, value);
      // Stored as the table spells it, so that it is said back so.
      value = choice;
      break;
    }
    case ValueKind::kText:
      // The length is counted in bytes, so a character that takes several in its encoding uses up
      // as many of the limit.
      if (value.size() > static_cast<size_t>(info.most)) {
        return Raise<MessageId::kOptionTextTooLong>(
            {}, Arg<"option">(info.name), Arg<"length">(value.size()),
            Arg<"most">(info.most));
      }
      break;
    case ValueKind::kPath:
      break;
  }
  Apply(settings, id, value, whole, number);
  settings.given.set(static_cast<size_t>(id));
  // The text is kept beside the typed field for every option, and for those that Apply passes over
  // it is the only copy.
  settings.text[static_cast<size_t>(id)] = value;
  return std::nullopt;
}

// To be called once all options are set, so that the answer does not depend on the order they came
// in. An invert of "false" goes with any ink.
std::optional<Diagnostic> CheckTogether(const Settings& settings) {
  if (settings.Given(OptionId::kInvert) &&
      settings.Text(OptionId::kInvert) == "true" &&
      settings.Given(OptionId::kInk)) {
    return Raise<MessageId::kInkWithInvert>({});
  }
  if (settings.Given(OptionId::kDigits) &&
      settings.by == FrameChoice::kByStep) {
    return Raise<MessageId::kDigitsByStep>({});
  }
  return std::nullopt;
}

namespace {

// "auto,light": every ink of `inks`, in their order.
std::string ListText(const std::vector<Ink>& inks) {
  std::string text;
  for (Ink ink : inks) {
    // kAuto has no name in the table, and without a word of its own it would leave an empty item,
    // which SpellInks refuses.
    text += (text.empty() ? "" : ",") +
            std::string(ink == Ink::kAuto ? kAutoInk : NameOf(ink));
  }
  return text;
}

}  // namespace

std::string InkText(const ImageOptions& image) {
  // The test holds for an empty list too, without reading inks[0], so a single ink takes the first
  // way out. When that ink is kAuto the result is the empty text.
  const auto& inks = image.inks;
  // Where they agree, `ink` is theirs.
  if (std::all_of(inks.begin(), inks.end(),
                  [&](Ink ink) { return ink == inks[0]; })) {
    return std::string(NameOf(image.ink));
  }
  // Only inks that differ are listed, in the form that the ink option reads back.
  return ListText(inks);
}

std::optional<Diagnostic> CheckInkCount(const ImageOptions& options,
                                        size_t images) {
  // Fewer inks than images are fine, as the last serves the rest; three inks for two images are
  // refused. A single ink leaves the list empty and so passes for any number of images.
  if (options.inks.size() <= images) return std::nullopt;
  return Raise<MessageId::kInksPastImages>(
      {}, Arg<"value">(ListText(options.inks)),
      Arg<"count">(static_cast<long long>(options.inks.size())),
      Arg<"images">(images == 1 ? std::string("one image")
                                : std::to_string(images) + " images"));
}

// Checks the typed fields themselves, whether or not they came through Set. The ranges are read
// from the same rows of the options' table, so a bound changed there holds in both places.
std::optional<Diagnostic> CheckImageOptions(const ImageOptions& options) {
  // A width of 0 means that none was given, and is let through although the option's least is 1.
  if (options.width != 0) {
    const OptionInfo& info = InfoOf(OptionId::kWidth);
    if (options.width < info.least || options.width > info.most) {
      return OutOfRange(info, std::to_string(options.width));
    }
  }
  // Refuses what Positive refuses: zero, negative numbers, NaN and infinity.
  if (!(options.aspect > 0) || !std::isfinite(options.aspect)) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", options.aspect);
    return NotPositive(InfoOf(OptionId::kAspect), text);
  }
  // Whether a threshold is set is what counts, not its value, since 0 is one that may be asked
  // for.
  if (options.threshold) {
    const OptionInfo& info = InfoOf(OptionId::kThreshold);
    if (*options.threshold < info.least || *options.threshold > info.most) {
      return OutOfRange(info, std::to_string(*options.threshold));
    }
  }
  return std::nullopt;
}

}  // namespace pictor

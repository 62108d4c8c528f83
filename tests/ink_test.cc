// The ink chosen for an image: the plain one unless another plainly keeps
// more of what the image shows, on synthetic images whose answer is known;
// and the table of inks that each kind is a row of.
#include "image/ink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "base/ink_table.h"
#include "image/mask_input.h"
#include "image/photo.h"
#include "test_support.h"

namespace pictor {
namespace {

// A 200-px image painted by `paint`.
Image Painted(const std::function<std::pair<int, int>(int, int)>& paint) {
  return testing::Painted(200, paint);
}

bool InDisc(int x, int y, int r) {
  return (x - 100) * (x - 100) + (y - 100) * (y - 100) <= r * r;
}

// A play symbol: a triangle pointing right, inside the disc.
bool InTriangle(int x, int y) {
  return x >= 70 && x <= 140 && std::abs(y - 100) <= (140 - x) / 2;
}

// A photo painted: soft light and shade over the frame, a fine grain, and
// a dark round subject off centre, blurred at its rim; `opacity` at each
// pixel. Deterministic: the grain is a hash of the place.
Image PaintedPhoto(int side = 200,
                   const std::function<int(int, int)>& opacity = nullptr) {
  return testing::Painted(side, [&](int x, int y) -> std::pair<int, int> {
    const double light = 150 + 50 * std::sin(x / 23.0) * std::cos(y / 17.0);
    const double d = std::hypot(x - 0.6 * side, y - 0.45 * side);
    const double subject = std::clamp((0.2 * side + 4 - d) / 8, 0.0, 1.0);
    const unsigned hash = (static_cast<unsigned>(x) * 73856093U) ^
                          (static_cast<unsigned>(y) * 19349663U);
    const int grain = static_cast<int>(hash % 13) - 6;
    const double grey = light * (1 - subject) + 35 * subject + grain;
    return {std::clamp(static_cast<int>(std::lround(grey)), 0, 255),
            opacity ? opacity(x, y) : 255};
  });
}

// The ink chosen for `image` at 40 columns, whether it is filled and
// whether it keeps the inner edges.
std::tuple<Ink, bool, bool> Chosen(const Image& image) {
  const MaskInput input = ImageMaskInput(image, "image.png");
  ImageOptions options;
  options.width = 40;
  const InkCandidate chosen = ChooseInk(*input.prepared, options).chosen;
  return {chosen.ink, chosen.fill, chosen.edges};
}

TEST(InkChoiceTest, KeepsWhatTheImageShows) {
  struct Case {
    const char* what;
    Image image;
    Ink want;
    bool filled = false;
    bool edges = false;
  };
  const Case cases[] = {
      // A light plate with a dark symbol on it: the opaque area is a plain
      // disc; dark within it keeps the symbol.
      {"a grey plate with a dark triangle",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         return {InTriangle(x, y) ? 30 : 220, 255};
       }),
       Ink::kDark},
      // A black silhouette: every candidate is the same shape, so the
      // plain one stays.
      {"a black silhouette", Painted([](int x, int y) -> std::pair<int, int> {
         return {0, InDisc(x, y, 80) ? 255 : 0};
       }),
       Ink::kAlpha},
      // An opaque image of a light figure on a dark ground: dark would ink
      // the ground, up to the border; light keeps the figure.
      {"a light figure on a dark ground",
       Painted([](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 60) ? 230 : 20, 255};
       }),
       Ink::kLight},
      // A dark figure on a light ground stays dark.
      {"a dark figure on a light ground",
       Painted([](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 60) ? 20 : 230, 255};
       }),
       Ink::kDark},
      // A ring drawn with a 1-px line: too thin to give a cell of ink, but
      // filled it is a disc; the white ground as ink would keep nothing.
      {"a ring drawn with a 1-px line",
       Painted([](int x, int y) -> std::pair<int, int> {
         const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
         return {d >= 70 * 70 && d < 71 * 71 ? 0 : 255, 255};
       }),
       Ink::kDark, true},
      // A ring drawn thick keeps its hole: filled, it would lose the inner
      // edge for no more of the outer.
      {"a ring drawn with a 30-px line",
       Painted([](int x, int y) -> std::pair<int, int> {
         const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
         return {d >= 50 * 50 && d < 80 * 80 ? 0 : 255, 255};
       }),
       Ink::kDark},
      // A ring drawn a cell thick at the size drawn (5 px a cell): its
      // strokes read faintly and cost a code every cell or two, so the
      // disc filled takes their place though the ring keeps more edges,
      // the ring's inner edge drawn in it as a line.
      {"a ring drawn a cell thick",
       Painted([](int x, int y) -> std::pair<int, int> {
         const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
         return {d >= 70 * 70 && d < 75 * 75 ? 0 : 255, 255};
       }),
       Ink::kDark, true, true},
      // A grey plate hatched with dark lines a cell wide: dark keeps more
      // of the edges, but as runs of a cell, which read as no figure; the
      // plate stays.
      {"a plate hatched with thin dark lines",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         return {x % 15 < 5 ? 20 : 200, 255};
       }),
       Ink::kAlpha},
      // A grey sheet, opaque to its border but for a clear band at the
      // left, with a small dark square on it: the opaque area keeps the
      // band's edge and inks most of the border; dark keeps the square and
      // stays off the border.
      {"a square on a sheet that reaches the border",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (x < 60) return {255, 0};
         const bool square = x >= 130 && x < 150 && y >= 90 && y < 110;
         return {square ? 0 : 200, 255};
       }),
       Ink::kDark},
      // A pale plate with a small dark mark near its top: dark would keep
      // the mark's edges and nothing else, a speck that holds the program
      // at no width worth drawing; the plate less what is darker than its
      // surroundings, the mark as its hole, keeps both.
      {"a pale plate with a speck of dark",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         const bool mark = x >= 94 && x < 106 && y >= 30 && y < 42;
         return {mark ? 20 : 220, 255};
       }),
       Ink::kLightLocal},
      // A dark plate with a light symbol: the opaque area keeps the plate's
      // outline, most of the edges; dark within it keeps the same plate
      // with the symbol as its hole.
      {"a dark plate with a light bar",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (x < 20 || x >= 180 || y < 20 || y >= 180) return {255, 0};
         return {x >= 60 && x < 140 && y >= 90 && y < 110 ? 230 : 40, 255};
       }),
       Ink::kDark},
      // A grey face with thin dark lines for its eyes and mouth: dark alone
      // keeps only the lines and loses the face; the opaque area less its
      // lines keeps the face and draws the lines as blank cells.
      {"a grey face drawn with thin dark lines",
       Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         const bool eye = (std::abs(x - 70) < 3 || std::abs(x - 130) < 3) &&
                          y >= 60 && y < 90;
         const bool mouth = std::abs(y - 140) < 3 && x >= 60 && x < 140;
         return {eye || mouth ? 30 : 190, 255};
       }),
       Ink::kLightLocal},
      // A face shaded darker towards its rim, with dark eyes and a dark
      // mouth: dark takes the rim with the eyes and mouth, a ring that
      // keeps as many edges as the face; the opaque area loses the eyes;
      // the face less what is darker than its surroundings keeps the disc
      // and its eyes and mouth as holes.
      {"a shaded face", Painted([](int x, int y) -> std::pair<int, int> {
         if (!InDisc(x, y, 90)) return {255, 0};
         const auto eye = [&](int cx) {
           return std::abs(x - cx) < 8 && y >= 55 && y < 85;
         };
         const bool mouth = std::abs(y - 140) < 6 && x >= 60 && x < 140;
         if (eye(70) || eye(130) || mouth) return {40, 255};
         const double r = std::hypot(x - 100, y - 100);
         return {r < 70 ? 230 : static_cast<int>(230 - 4 * (r - 70)), 255};
       }),
       Ink::kLightLocal},
      // A photo: dark would split its light and shade as much as its
      // subject; its grey levels as tone keep both.
      {"a photo", PaintedPhoto(), Ink::kTone},
      // Blank paper gives nothing worth choosing: the plain ink's refusal.
      {"white paper", Painted([](int, int) -> std::pair<int, int> {
         return {255, 255};
       }),
       Ink::kAuto},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chosen(c.image), std::make_tuple(c.want, c.filled, c.edges))
        << c.what;
  }
}

// A face lit from above, its upper half pale and its lower half grey, with
// dark eyes in the pale half: dark and light split it at the halves, so
// that each loses half the face, and the opaque area loses the eyes.
// Light above the darkest of three greys is the whole face less its eyes.
TEST(InkChoiceTest, AFaceLosesOnlyItsDarkestParts) {
  const Image face = Painted([](int x, int y) -> std::pair<int, int> {
    if (!InDisc(x, y, 90)) return {255, 0};
    const auto eye = [&](int cx) {
      return (x - cx) * (x - cx) + (y - 70) * (y - 70) <= 12 * 12;
    };
    if (eye(65) || eye(135)) return {20, 255};
    return {y < 100 ? 200 : 120, 255};
  });
  const MaskInput input = ImageMaskInput(face, "face.png");
  ImageOptions options;
  options.width = 40;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  const std::string said = ExplainInk(choice, true).text;
  EXPECT_EQ(choice.chosen.ink, Ink::kLight) << said;
  ASSERT_TRUE(choice.chosen.threshold) << said;
  EXPECT_GT(*choice.chosen.threshold, 20) << said;
  EXPECT_LE(*choice.chosen.threshold, 140) << said;
  EXPECT_EQ(Raise({}, ExplainInk(choice, true)).Slot("ink"),
            "light within the opaque area at threshold " +
                std::to_string(*choice.chosen.threshold))
      << said;
  // The eyes are holes in a face that is otherwise whole.
  const Mask& mask = choice.chosen.mask;
  EXPECT_FALSE(mask.Ink(7, 13)) << mask.ToText();
  EXPECT_TRUE(mask.Ink(15, 20)) << mask.ToText();
  EXPECT_TRUE(mask.Ink(7, 20)) << mask.ToText();
}

// Pixel art: a 16-px gem shaded in stripes two pixels wide, each pixel five
// columns at 80. Its steps are shading, not lines: no candidate keeps them
// as blank lines, which would cut the gem into bars, unless asked for.
TEST(InkChoiceTest, PixelArtIsNotCutAtItsPixelSteps) {
  const Image gem = testing::Painted(16, [](int x, int y) {
    const bool inside = std::abs(x - 8) + std::abs(y - 8) <= 7;
    return std::pair<int, int>{x / 2 % 2 ? 70 : 190, inside ? 255 : 0};
  });
  const MaskInput input = ImageMaskInput(gem, "gem.png");
  ImageOptions options;
  options.width = 80;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  EXPECT_FALSE(choice.chosen.edges) << ExplainInk(choice, true).text;
  for (const InkCandidate& c : choice.candidates) {
    EXPECT_FALSE(c.edges) << NameOf(c.ink);
  }
  // Asked for, they are kept.
  options.edges = true;
  const InkChoice asked = ChooseInk(*input.prepared, options);
  EXPECT_TRUE(asked.chosen.edges) << ExplainInk(asked, true).text;
}

// Filling asked for is filling given: a thick ring, which is best drawn as
// it is, is chosen filled when the options fill, so that the note names
// the mask that make draws.
TEST(InkChoiceTest, FillingAskedForIsEveryCandidates) {
  const Image ring = Painted([](int x, int y) -> std::pair<int, int> {
    const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
    return {d >= 50 * 50 && d < 80 * 80 ? 0 : 255, 255};
  });
  const MaskInput input = ImageMaskInput(ring, "ring.png");
  ImageOptions options;
  options.width = 40;
  options.fill = true;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  const Diagnostic said = Raise({}, ExplainInk(choice, false));
  EXPECT_TRUE(choice.chosen.fill) << said.message;
  for (const InkCandidate& c : choice.candidates) {
    EXPECT_TRUE(c.fill) << NameOf(c.ink);
  }
  // Filled dark, with its edges or not.
  EXPECT_TRUE(said.Slot("ink").value_or("").starts_with("dark, filled"))
      << said.message;
}

// The note that explains a choice names the ink and what it keeps beside
// what the runner-up keeps.
TEST(InkChoiceTest, TheChoiceIsExplained) {
  const Image plate = Painted([](int x, int y) -> std::pair<int, int> {
    if (!InDisc(x, y, 90)) return {255, 0};
    return {InTriangle(x, y) ? 30 : 220, 255};
  });
  const MaskInput input = ImageMaskInput(plate, "plate.png");
  ImageOptions options;
  options.width = 40;
  const InkChoice choice = ChooseInk(*input.prepared, options);
  ASSERT_TRUE(choice.runner_up);
  const auto percent = [](double share) {
    return std::to_string(std::lround(100 * share));
  };
  const Diagnostic said = Raise({}, ExplainInk(choice, true));
  EXPECT_TRUE(
      testing::Says(said, MessageId::kInkChosenOver,
                    {{"ink", "dark within the opaque area"},
                     {"kept", percent(choice.chosen.kept.edges)},
                     {"other", "the opaque area"},
                     {"other_kept", percent(choice.runner_up->kept.edges)}}));
  EXPECT_EQ(choice.runner_up->ink, Ink::kAlpha);
  EXPECT_GT(choice.chosen.kept.edges, choice.runner_up->kept.edges + 0.25)
      << said.message;
  // Said of one of a pair, it names which, and why where the pair took it.
  EXPECT_TRUE(testing::Says(Raise({}, ExplainInk(choice, true, "second")),
                            MessageId::kInkChosenForOver,
                            {{"which", "second"}}));
  EXPECT_TRUE(testing::Says(Raise({}, ExplainInk(choice, true, "first", true)),
                            MessageId::kInkChosenApart, {{"which", "first"}}));

  // A photo's tone is set beside dark, the plain ink it replaces.
  const MaskInput photo = ImageMaskInput(PaintedPhoto(), "photo.png");
  const InkChoice tone = ChooseInk(*photo.prepared, options);
  // It keeps fewer of the edges than dark, and the note says why.
  EXPECT_TRUE(testing::Says(
      Raise({}, ExplainInk(tone, false)), MessageId::kInkChosenOverWhy,
      {{"ink", "tone, for a photo"},
       {"other", "dark"},
       {"why", std::string(InfoOf(MessageId::kPassedOverPhoto).text)}}));
  ASSERT_TRUE(tone.runner_up);
  EXPECT_EQ(tone.runner_up->ink, Ink::kDark);
}

// `image` with its greys rounded down to multiples of `step`.
Image Posterised(Image image, int step) {
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if (i % 4 != 3) image.pixels[i] = image.pixels[i] / step * step;
  }
  return image;
}

// A photo has many grey levels, mostly gentle steps between neighbours and
// no flat ground, and is opaque and large enough to hold them; each case
// but the first lacks one of these.
TEST(PhotoTest, IsToldFromDrawings) {
  struct Case {
    const char* what;
    Image image;
    bool photo;
  };
  const auto grain = [](int x, int y) {
    return static_cast<int>(((static_cast<unsigned>(x) * 73856093U) ^
                             (static_cast<unsigned>(y) * 19349663U)) %
                            13) -
           6;
  };
  const Case cases[] = {
      {"a photo", PaintedPhoto(), true},
      {"the photo with a transparent corner",
       PaintedPhoto(200,
                    [](int x, int y) { return x < 40 && y < 40 ? 0 : 255; }),
       false},
      {"the photo as a 16-px thumbnail", PaintedPhoto(16), false},
      {"the photo in 32 greys", Posterised(PaintedPhoto(), 8), false},
      {"a flat two-colour drawing",
       Painted([](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 60) ? 20 : 230, 255};
       }),
       false},
      // Shaded and grainy, but on white paper: the ground gives it away.
      {"a shaded disc on white paper",
       Painted([&](int x, int y) -> std::pair<int, int> {
         return {InDisc(x, y, 70) ? 60 + x / 2 + grain(x, y) : 255, 255};
       }),
       false},
      // Many greys, but flat blocks with steep steps between them.
      {"pixel art scaled up: blocks of random greys",
       Painted([](int x, int y) -> std::pair<int, int> {
         const unsigned block = static_cast<unsigned>(x / 8 * 97 + y / 8);
         return {static_cast<int>((block * 2654435761U) >> 24), 255};
       }),
       false},
  };
  for (const Case& c : cases) {
    const MaskInput input = ImageMaskInput(c.image, "image.png");
    EXPECT_EQ(LooksLikePhoto(*input.prepared), c.photo) << c.what;
  }
}

// Tone draws the photo's dark subject denser than the light and shade
// around it.
TEST(PhotoTest, ToneInksTheSubjectDenserThanItsGround) {
  const MaskInput input = ImageMaskInput(PaintedPhoto(), "photo.png");
  ImageOptions options;
  options.width = 80;  // 2.5 x 5 px a cell, 40 rows
  options.ink = Ink::kTone;
  Result<Mask> mask = ImageToMask(*input.prepared, options, "photo.png");
  ASSERT_TRUE(mask) << mask.error().ToString();
  double ink[2] = {0, 0}, cells[2] = {0, 0};
  for (int r = 0; r < mask->Height(); ++r) {
    for (int c = 0; c < 80; ++c) {
      // Well inside the subject (its radius is 40 px, at 120, 90) or well
      // outside it.
      const double d = std::hypot(2.5 * c + 1.25 - 120, 5.0 * r + 2.5 - 90);
      if (d > 30 && d < 50) continue;
      const int inside = d <= 30;
      cells[inside] += 1;
      ink[inside] += mask->Ink(r, c);
    }
  }
  SCOPED_TRACE(mask->ToText());
  EXPECT_GT(ink[1] / cells[1], 0.9);
  EXPECT_LT(ink[0] / cells[0], 0.6);
}

// Each row's name is one that the ink option takes and gives that row's ink
// back, each once; and each kind has its words for the notes.
TEST(InkTableTest, EveryInkIsTakenByItsNameAndHasItsWords) {
  for (const InkRow& row : kInks) {
    SCOPED_TRACE(row.name);
    Settings settings;
    ASSERT_FALSE(Set(settings, OptionId::kInk, row.name));
    EXPECT_EQ(settings.image.ink, row.ink);
    EXPECT_EQ(NameOf(row.ink), row.name);
    EXPECT_EQ(&RowOf(row.ink), &row);
    EXPECT_FALSE(row.words.empty());
    EXPECT_FALSE(row.words_within.empty());
  }
  Settings settings;
  EXPECT_TRUE(Set(settings, OptionId::kInk, "auto"));
}

// A row's other spelling ("color") gives its ink, is stored and said back
// as the row's name, and is none of the choices that the help, the page's
// menu and the completion list, so that none lists an ink twice.
TEST(InkTableTest, AnOtherSpellingIsTakenAsTheRowsName) {
  const OptionInfo& info = InfoOf(OptionId::kInk);
  size_t spelt = 0;
  for (const InkRow& row : kInks) {
    if (row.also_spelled.empty()) continue;
    SCOPED_TRACE(row.also_spelled);
    ++spelt;
    Settings settings;
    ASSERT_FALSE(Set(settings, OptionId::kInk, row.also_spelled));
    EXPECT_EQ(settings.image.ink, row.ink);
    EXPECT_EQ(settings.Text(OptionId::kInk), row.name);
    EXPECT_EQ(
        std::count(info.choices.begin(), info.choices.end(), row.also_spelled),
        0);
    EXPECT_EQ(std::count(info.choices.begin(), info.choices.end(), row.name),
              1);
  }
  EXPECT_EQ(spelt, info.aliases.size());
  EXPECT_GT(spelt, 0u) << "colour has the American spelling color";
}

// A value that no choice spells is refused, suggesting the nearest choice
// (an alias counting as its choice) as the mend when one is a slip away.
TEST(InkTableTest, AMisspeltChoiceSuggestsTheNearest) {
  struct Case {
    OptionId option;
    const char* value;
    const char* nearest;  ///< empty: none suggested
  };
  const Case cases[] = {
      {OptionId::kInk, "colr", "colour"},
      {OptionId::kInk, "colro", "colour"},
      {OptionId::kInk, "dark-locl", "dark-local"},
      {OptionId::kInk, "Dark", "dark"},
      {OptionId::kInk, "grey", ""},
      {OptionId::kFormat, "svgg", "svg"},
      {OptionId::kBy, "stpe", "step"},
      {OptionId::kColor, "sometimes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings settings;
    const std::optional<Diagnostic> refused = Set(settings, c.option, c.value);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(settings.Given(c.option));
    if (*c.nearest == '\0') {
      EXPECT_TRUE(testing::Says(*refused, MessageId::kNotAChoice,
                                {{"value", c.value}}));
      EXPECT_TRUE(refused->suggestion.empty());
      continue;
    }
    EXPECT_TRUE(testing::Says(*refused, MessageId::kNotAChoiceNear,
                              {{"value", c.value}, {"nearest", c.nearest}}));
    ASSERT_EQ(refused->suggestion.size(), 1u);
    EXPECT_EQ(refused->suggestion[0].option, c.option);
    EXPECT_EQ(refused->suggestion[0].value, c.nearest);
  }
}

// A list gives each image its ink in order, the last standing for the
// rest, each item spelled as the table spells it and "auto" leaving its
// image to the choice; it is said back as one ink where the items agree.
TEST(InkTableTest, AListGivesEachImageItsInk) {
  using enum Ink;
  struct Case {
    const char* value;
    std::vector<Ink> images;  ///< images 0 to 3's inks
    const char* stored;
    const char* said;  ///< InkText
  };
  const Case cases[] = {
      {"dark", {kDark, kDark, kDark, kDark}, "dark", "dark"},
      {"dark,light",
       {kDark, kLight, kLight, kLight},
       "dark,light",
       "dark,light"},
      {"auto,light",
       {kAuto, kLight, kLight, kLight},
       "auto,light",
       "auto,light"},
      {"color,dark,alpha",
       {kColour, kDark, kAlpha, kAlpha},
       "colour,dark,alpha",
       "colour,dark,alpha"},
      {"light,light", {kLight, kLight, kLight, kLight}, "light,light", "light"},
      {"auto,auto", {kAuto, kAuto, kAuto, kAuto}, "auto,auto", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings settings;
    ASSERT_FALSE(Set(settings, OptionId::kInk, c.value));
    for (size_t k = 0; k < c.images.size(); ++k) {
      EXPECT_EQ(settings.image.InkOf(k), c.images[k]) << k;
      EXPECT_EQ(settings.image.For(k).ink, c.images[k]) << k;
      EXPECT_TRUE(settings.image.For(k).inks.empty());
    }
    EXPECT_EQ(settings.Text(OptionId::kInk), c.stored);
    EXPECT_EQ(InkText(settings.image), c.said);
  }
}

// A list's wrong item is the one the refusal names, its mend the whole
// list with that item mended; a list longer than the images is refused
// where the images are counted.
TEST(InkTableTest, AListsWrongItemIsNamed) {
  struct Case {
    const char* value;
    MessageId id;
    std::vector<Filled> slots;
    const char* mend;  ///< empty: none suggested
  };
  const Case cases[] = {
      {"dark,lihgt",
       MessageId::kNotAChoiceNear,
       {{"value", "lihgt"}, {"nearest", "dark,light"}},
       "dark,light"},
      {"colr,dark,light",
       MessageId::kNotAChoiceNear,
       {{"value", "colr"}, {"nearest", "colour,dark,light"}},
       "colour,dark,light"},
      {"dark,grey", MessageId::kNotAChoice, {{"value", "grey"}}, ""},
      {"dark,Auto", MessageId::kNotAChoice, {{"value", "Auto"}}, ""},
      {"dark,,light",
       MessageId::kInkItemEmpty,
       {{"item", "2"}, {"value", "dark,,light"}},
       ""},
      {"dark,", MessageId::kInkItemEmpty, {{"item", "2"}}, ""},
      {",dark", MessageId::kInkItemEmpty, {{"item", "1"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Settings settings;
    const std::optional<Diagnostic> refused =
        Set(settings, OptionId::kInk, c.value);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(settings.Given(OptionId::kInk));
    EXPECT_TRUE(settings.image.inks.empty());
    EXPECT_TRUE(testing::Says(*refused, c.id, c.slots));
    if (*c.mend == '\0') {
      EXPECT_TRUE(refused->suggestion.empty());
    } else {
      ASSERT_EQ(refused->suggestion.size(), 1u);
      EXPECT_EQ(refused->suggestion[0].value, c.mend);
    }
  }
  Settings settings;
  ASSERT_FALSE(Set(settings, OptionId::kInk, "dark,light,alpha"));
  EXPECT_FALSE(CheckInkCount(settings.image, 3));
  EXPECT_FALSE(CheckInkCount(settings.image, 10));
  const std::optional<Diagnostic> past = CheckInkCount(settings.image, 2);
  ASSERT_TRUE(past);
  EXPECT_TRUE(testing::Says(
      *past, MessageId::kInksPastImages,
      {{"value", "dark,light,alpha"}, {"count", "3"}, {"images", "2 images"}}));
  EXPECT_FALSE(CheckInkCount(ImageOptions{}, 1));
}

// Every ink refuses an image it finds no ink in (or no plane of its own
// in), and the other inks that the refusal suggests are ones the ink option
// takes, never the ink refused.
TEST(InkTableTest, EachRefusalSuggestsInksThatExist) {
  const auto flat = [](int grey, int opacity) {
    return testing::Painted(40, [=](int, int) {
      return std::pair{grey, opacity};
    });
  };
  const std::pair<const char*, Image> images[] = {{"white", flat(255, 255)},
                                                  {"black", flat(0, 255)},
                                                  {"clear", flat(0, 0)}};
  for (const InkRow& row : kInks) {
    SCOPED_TRACE(row.name);
    int refused = 0;
    for (const auto& [name, image] : images) {
      ImageOptions options;
      options.width = 20;
      options.ink = row.ink;
      const Result<Mask> mask = ImageToMask(image, options, name);
      if (mask) continue;
      ++refused;
      SCOPED_TRACE(mask.error().message);
      int suggested = 0;
      for (const Setting& mention : mask.error().mentions) {
        if (mention.option != OptionId::kInk) continue;
        const Ink other = InkNamed(mention.value);
        EXPECT_NE(other, Ink::kAuto);
        EXPECT_NE(other, row.ink);
        ++suggested;
      }
      EXPECT_GT(suggested, 0);
    }
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace pictor

// Sizing: the fit finds the least size whatever its limit, the default
// pairs the inputs for equal ink, and every refusal's suggested width works.
#include "make/fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "io/inputs.h"
#include "pictor/check.h"
#include "pictor/make.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::ReadFile;
using testing::SourcePath;

MaskInput TextInput(const std::string& path) {
  Result<Mask> mask = ParseMask(ReadFile(SourcePath(path)), path);
  EXPECT_TRUE(mask) << mask.error().ToString();
  return TextMaskInput(*mask, path);
}

// A pair sized as make sizes it, without the fit and with it.
Result<Sized> MakeFromInputs(const ProgramText& program, const MaskInput& first,
                             const MaskInput& second, const ImageOptions& image,
                             const MakeOptions& options) {
  const MaskInput inputs[] = {first, second};
  return SizeFrames(program, ProgramChoice{}, inputs, false, image, options);
}

Result<Sized> FitPictures(const ProgramText& program, const MaskInput& first,
                          const MaskInput& second, const ImageOptions& image,
                          const MakeOptions& options) {
  const MaskInput inputs[] = {first, second};
  return SizeFrames(program, ProgramChoice{}, inputs, true, image, options);
}

// The warnings among `notes`, without the notes that say how a width
// was chosen.
Diagnostics Warnings(const Diagnostics& notes) {
  Diagnostics warnings;
  for (const Diagnostic& d : notes) {
    if (d.severity != Severity::kNote) warnings.push_back(d);
  }
  return warnings;
}

ImageOptions Width(int width) {
  ImageOptions options;
  options.width = width;
  return options;
}

// A 300-px grey image of a dark ring between radii `inner` and `outer`:
// little ink for its width, so the program needs more than 80 columns.
// `width` pixels wide, the ring in the left 300 and blank beside it.
MaskInput Ring(int inner, int outer, const std::string& name, int width = 300) {
  Image image;
  image.width = width;
  image.height = 300;
  image.pixels.assign(static_cast<size_t>(width) * 300, 255);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 300; ++x) {
      const int d2 = (x - 150) * (x - 150) + (y - 150) * (y - 150);
      if (d2 >= inner * inner && d2 <= outer * outer) {
        image.pixels[static_cast<size_t>(y) * width + x] = 0;
      }
    }
  }
  return ImageMaskInput(image, name);
}

// The settings that `refusal` suggests as its message names them, "{fit}
// {width 101}".
std::string Named(const Diagnostic& refusal) {
  std::string named;
  for (const Setting& setting : refusal.suggestion) {
    named += (named.empty() ? "" : " ") + Slot(setting);
  }
  return named;
}

// The width that `refusal` suggests, 0 for none; its message names the
// settings it suggests, that width among them.
int SuggestedWidth(const Diagnostic& refusal) {
  for (const Setting& setting : refusal.suggestion) {
    if (setting.option != OptionId::kWidth) continue;
    EXPECT_EQ(refusal.Slot("settings"), Named(refusal)) << refusal.ToString();
    return std::stoi(setting.value);
  }
  return 0;
}

TEST(Fit, FindsTheLeastSizeWhateverItsLimit) {
  const MaskInput first = TextInput("shapes/first.txt");
  const MaskInput second = TextInput("shapes/second.txt");
  const ProgramText& program = DefaultProgram();
  Result<Sized> wide = FitPictures(program, first, second, Width(1024), {});
  ASSERT_TRUE(wide) << wide.error().ToString();
  const int least = std::max(wide->widths[0], wide->widths[1]);
  EXPECT_LT(least, 80);
  // Any limit at or above the size found gives the same pictures: the
  // search grows from the bottom and never starts at the limit.
  for (int limit : {least, least + 1, least + 13, 80, 121, 333}) {
    SCOPED_TRACE(limit);
    Result<Sized> sized = FitPictures(program, first, second, Width(limit), {});
    ASSERT_TRUE(sized) << sized.error().ToString();
    EXPECT_LE(std::max(sized->widths[0], sized->widths[1]), limit);
    EXPECT_EQ(sized->made.source, wide->made.source);
  }
  // Below it, the refusal names a limit that works, and it does.
  Result<Sized> narrow = FitPictures(program, first, second, Width(40), {});
  ASSERT_FALSE(narrow);
  const int suggested = SuggestedWidth(narrow.error());
  ASSERT_GT(suggested, 40) << narrow.error().ToString();
  EXPECT_TRUE(testing::Says(
      narrow.error(), MessageId::kShortOfInkWorks,
      {{"settings", "{fit} {width " + std::to_string(suggested) + "}"}}));
  EXPECT_EQ(narrow.error().suggestion.front().option, OptionId::kFit);
  Result<Sized> followed =
      FitPictures(program, first, second, Width(suggested), {});
  EXPECT_TRUE(followed) << followed.error().ToString();
}

// With no width given, the fit searches up to the largest mask: a pair
// that 80 columns cannot hold is fitted, to what --width gives it.
TEST(Fit, WithNoWidthFindsTheSize) {
  const MaskInput rings[2] = {Ring(100, 130, "ring1.pgm"),
                              Ring(60, 100, "ring2.pgm")};
  const ProgramText& program = DefaultProgram();
  ASSERT_FALSE(FitPictures(program, rings[0], rings[1], Width(80), {}));
  Result<Sized> found = FitPictures(program, rings[0], rings[1], Width(0), {});
  ASSERT_TRUE(found) << found.error().ToString();
  const int widest = std::max(found->widths[0], found->widths[1]);
  EXPECT_GT(widest, 80);
  Result<Sized> asked =
      FitPictures(program, rings[0], rings[1], Width(kMaxMaskWidth), {});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->made.source, found->made.source);
}

// A refusal's advice names every option it must come with: the width that
// works with --edges and an ink and an aspect of one's own works with those
// alone, and copied as it stands it makes the pictures.
TEST(Fit, ARefusalsAdviceKeepsTheOptionsGiven) {
  const MaskInput rings[2] = {Ring(100, 130, "ring1.pgm"),
                              Ring(60, 100, "ring2.pgm")};
  ImageOptions image = Width(80);
  image.edges = true;
  image.ink = Ink::kDark;
  image.aspect = 1.8;
  for (bool fit : {false, true}) {
    SCOPED_TRACE(fit ? "fit" : "default");
    Result<Sized> refused =
        fit ? FitPictures(DefaultProgram(), rings[0], rings[1], image, {})
            : MakeFromInputs(DefaultProgram(), rings[0], rings[1], image, {});
    ASSERT_FALSE(refused);
    Settings followed;
    for (const Setting& setting : refused.error().suggestion) {
      ASSERT_FALSE(Set(followed, setting.option,
                       setting.value.empty() ? "true" : setting.value));
    }
    EXPECT_EQ(followed.fit, fit);
    EXPECT_TRUE(followed.image.edges);
    EXPECT_EQ(followed.image.ink, Ink::kDark);
    EXPECT_EQ(followed.image.aspect, 1.8);
    EXPECT_EQ(refused.error().Slot("settings"), Named(refused.error()))
        << refused.error().ToString();
    Result<Sized> made = fit ? FitPictures(DefaultProgram(), rings[0], rings[1],
                                           followed.image, {})
                             : MakeFromInputs(DefaultProgram(), rings[0],
                                              rings[1], followed.image, {});
    EXPECT_TRUE(made) << made.error().ToString();
  }
}

// No picture is wider than the width asked: where a mask's rows end inside
// a word that cannot break (the directive breaks only inside its empty
// comments), the line would run on past the mask; a narrower mask is
// taken, and where none holds the pictures, make refuses and says so.
TEST(Default, NoPictureIsWiderThanTheWidthAsked) {
  Image image;
  image.width = 12;
  image.height = 300;
  image.pixels.assign(12 * 300, 0);
  const MaskInput thin = ImageMaskInput(image, "thin.pgm");
  for (int width : {14, 18, 22, 26, 40}) {
    SCOPED_TRACE(width);
    ImageOptions options = Width(width);
    options.aspect = 1;
    Result<Sized> made =
        MakeFromInputs(DefaultProgram(), thin, thin, options, {});
    if (!made) {
      const MessageId id = made.error().id;
      EXPECT_TRUE(id == MessageId::kRunPast || id == MessageId::kRunPastWorks)
          << made.error().ToString();
      EXPECT_EQ(made.error().Slot("limit"), std::to_string(width));
      EXPECT_LT(width, 22) << "the directive takes 21 columns";
      continue;
    }
    for (const PictureReport& picture : made->made.frames) {
      EXPECT_LE(picture.width, static_cast<size_t>(width));
    }
  }
}

// Line art that no width holds as drawn: thin rings whose strokes give too
// little ink at every size. The refusal says that filled they fit, and at
// which width, and that advice works.
TEST(Fit, LineArtThatNoWidthHoldsIsSuggestedFilled) {
  const MaskInput rings[2] = {Ring(98, 101, "ring1.png"),
                              Ring(60, 63, "ring2.png")};
  Result<Sized> refused =
      FitPictures(DefaultProgram(), rings[0], rings[1], Width(0), {});
  ASSERT_FALSE(refused);
  const Diagnostic& d = refused.error();
  EXPECT_TRUE(
      testing::Says(d, MessageId::kShortOfInkFilled, {{"settings", Named(d)}}));
  EXPECT_TRUE(
      d.Slot("settings").value_or("").starts_with("{fit} {fill} {width "))
      << d.ToString();
  Settings followed;
  for (const Setting& setting : d.suggestion) {
    ASSERT_FALSE(Set(followed, setting.option,
                     setting.value.empty() ? "true" : setting.value));
  }
  ASSERT_TRUE(followed.image.fill);
  Result<Sized> made =
      FitPictures(DefaultProgram(), rings[0], rings[1], followed.image, {});
  EXPECT_TRUE(made) << made.error().ToString();
}

TEST(Fit, PicturesEndCloseToTheirMasks) {
  Result<Sized> sized =
      FitPictures(DefaultProgram(), TextInput("tests/data/masks/ellipse.txt"),
                  TextInput("tests/data/masks/diamond.txt"), Width(0), {});
  ASSERT_TRUE(sized) << sized.error().ToString();
  // The edges of resampled masks differ in about a cell a row: within what
  // the fit aims for, so with no warning; and each picture runs to its
  // mask's last row.
  for (const PictureReport& r : sized->made.frames) {
    EXPECT_LE(r.cells.OffInk(), kFitMismatch);
    EXPECT_EQ(r.lines, static_cast<size_t>(r.cells.rows));
  }
  EXPECT_TRUE(Warnings(sized->notes).empty());
  EXPECT_TRUE(Check(sized->made.source, "fitted.cpp").ok());
}

TEST(Default, PairsTheInputsForEqualInkWithTheWiderAtTheWidth) {
  const MaskInput first = TextInput("shapes/first.txt");
  const MaskInput second = TextInput("shapes/second.txt");
  Result<Sized> sized =
      MakeFromInputs(DefaultProgram(), first, second, Width(90), {});
  ASSERT_TRUE(sized) << sized.error().ToString();
  EXPECT_EQ(std::max(sized->widths[0], sized->widths[1]), 90);
  Result<Mask> masks[2] = {MaskAt(first, Width(sized->widths[0])),
                           MaskAt(second, Width(sized->widths[1]))};
  ASSERT_TRUE(masks[0] && masks[1]);
  const double ratio = static_cast<double>(masks[0]->InkCells()) /
                       static_cast<double>(masks[1]->InkCells());
  EXPECT_NEAR(ratio, 1.0, 0.05)
      << masks[0]->InkCells() << " against " << masks[1]->InkCells();
  // Text masks without a width are used as drawn.
  Result<Sized> drawn =
      MakeFromInputs(DefaultProgram(), first, second, Width(0), {});
  ASSERT_TRUE(drawn) << drawn.error().ToString();
  EXPECT_EQ(drawn->widths[0], 0);
  EXPECT_EQ(drawn->widths[1], 0);
}

TEST(Default, ARefusalNamesTheShortMaskAndAWidthThatWorks) {
  const MaskInput small = TextInput("tests/data/bad/small_20x5.txt");
  const MaskInput second = TextInput("shapes/second.txt");
  for (bool small_first : {true, false}) {
    SCOPED_TRACE(small_first ? "small first" : "small second");
    const MaskInput& a = small_first ? small : second;
    const MaskInput& b = small_first ? second : small;
    Result<Sized> refused = MakeFromInputs(DefaultProgram(), a, b, {}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().location.file, small.name);
    EXPECT_TRUE(testing::Says(
        refused.error(), MessageId::kShortOfInkWorks,
        {{"mask", small_first ? "the first mask" : "the second mask"},
         {"at", "the size it is drawn"}}));
    const int suggested = SuggestedWidth(refused.error());
    ASSERT_GT(suggested, 0) << refused.error().ToString();
    Result<Sized> followed =
        MakeFromInputs(DefaultProgram(), a, b, Width(suggested), {});
    ASSERT_TRUE(followed) << followed.error().ToString();
    EXPECT_TRUE(Check(followed->made.source, "followed.cpp").ok());
  }
}

// Masks as drawn, one with four times the other's ink: the text fills the
// smaller, so the larger picture ends far from its mask, and make says so
// with the option that helps.
TEST(Default, APictureFarFromItsMaskEarnsANoteNamingFit) {
  Result<Mask> first =
      ParseMask(ReadFile(SourcePath("shapes/first.txt")), "first.txt");
  Result<Mask> second =
      ParseMask(ReadFile(SourcePath("shapes/second.txt")), "second.txt");
  ASSERT_TRUE(first && second);
  const MaskInput large = TextMaskInput(first->Scaled(2), "large.txt");
  const MaskInput drawn = TextMaskInput(*second, "second.txt");
  Result<Sized> sized = MakeFromInputs(DefaultProgram(), large, drawn, {}, {});
  ASSERT_TRUE(sized) << sized.error().ToString();
  ASSERT_EQ(sized->notes.size(), 1u);
  EXPECT_TRUE(testing::Says(sized->notes[0], MessageId::kPictureOffMask,
                            {{"picture", "the first picture"}}));
  // Fitted, the same pair needs no note.
  Result<Sized> fitted = FitPictures(DefaultProgram(), large, drawn, {}, {});
  ASSERT_TRUE(fitted) << fitted.error().ToString();
  EXPECT_TRUE(Warnings(fitted->notes).empty())
      << fitted->notes.back().ToString();
}

// A make of `inputs` as the command line asks it: `settings` as given, the
// output named `output` (its name is the comment's; none: standard
// output).
MakeOutcome MakeAs(const std::vector<MaskInput>& inputs, Settings settings,
                   const std::string& output) {
  MakeRequest request;
  request.inputs = inputs;
  if (!output.empty()) {
    EXPECT_FALSE(Set(settings, OptionId::kOutput, output));
  }
  request.settings = std::move(settings);
  return Make(std::move(request));
}

// The refusal's advice: its settings on top of those given.
std::optional<Settings> Followed(const MakeOutcome& refused, Settings given) {
  for (const Diagnostic& d : refused.diagnostics) {
    if (d.suggestion.empty()) continue;
    for (const Setting& setting : d.suggestion) {
      EXPECT_FALSE(Set(given, setting.option,
                       setting.value.empty() ? "true" : setting.value));
    }
    return given;
  }
  return std::nullopt;
}

std::string Refusal(const MakeOutcome& outcome) {
  std::string text;
  for (const Diagnostic& d : outcome.diagnostics) text += d.ToString() + "\n";
  return text;
}

// Every refusal's advice, copied as it stands with every other option and
// the same output name, makes the pictures: over masks of many shapes
// (solid, thin rings, a cup's walls, our two), widths around where each
// starts to hold the program, with and without --fit, and names of the
// output from none to longer than the comment's room.
TEST(Advice, EveryAdviceFollowedMakesThePictures) {
  std::vector<std::string> cup(18, std::string(60, '#'));
  cup.insert(cup.end(), 30,
             std::string(6, '#') + std::string(48, ' ') + std::string(6, '#'));
  const std::vector<std::pair<MaskInput, MaskInput>> pairs = {
      {TextInput("shapes/first.txt"), TextInput("shapes/second.txt")},
      {TextInput("tests/data/masks/ellipse.txt"),
       TextInput("tests/data/masks/diamond.txt")},
      {Ring(100, 130, "ring1.pgm"), Ring(60, 100, "ring2.pgm")},
      {TextMaskInput(Mask(cup), "cup.txt"), TextInput("shapes/first.txt")},
  };
  const char* outputs[] = {"", "a.cpp", "a-name-longer-than-its-room.cpp"};
  int followed = 0;
  for (const auto& [first, second] : pairs) {
    for (int width : {40, 60, 72, 90}) {
      for (bool fit : {false, true}) {
        for (const char* output : outputs) {
          SCOPED_TRACE(first.name + " and " + second.name + " at " +
                       std::to_string(width) + (fit ? " --fit" : "") + " -o '" +
                       output + "'");
          Settings given;
          ASSERT_FALSE(Set(given, OptionId::kWidth, std::to_string(width)));
          // An ink given, so that a refusal is not made good by another.
          if (!first.is_text && !second.is_text) {
            ASSERT_FALSE(Set(given, OptionId::kInk, "dark"));
          }
          if (fit) {
            ASSERT_FALSE(Set(given, OptionId::kFit, "true"));
          }
          const MakeOutcome outcome = MakeAs({first, second}, given, output);
          if (outcome.made) continue;
          const std::optional<Settings> advised = Followed(outcome, given);
          if (!advised) continue;
          ++followed;
          const MakeOutcome again = MakeAs({first, second}, *advised, output);
          EXPECT_TRUE(again.made) << "advised: " << Refusal(outcome)
                                  << "followed: " << Refusal(again);
        }
      }
    }
  }
  // Most of these are refused, or the property holds of nothing.
  EXPECT_GT(followed, 40);
}

// The widest mask that `outcome` was made at (0: text masks as drawn).
int WidestMask(const MakeOutcome& outcome) {
  int widest = 0;
  for (const MadePicture& picture : outcome.made->pictures) {
    widest = std::max(widest, picture.mask_width);
  }
  return widest;
}

// The diagnostics of `outcome` raised from row `id`.
Diagnostics Raised(const MakeOutcome& outcome, MessageId id) {
  Diagnostics raised;
  for (const Diagnostic& d : outcome.diagnostics) {
    if (d.id == id) raised.push_back(d);
  }
  if (!outcome.made) return raised;
  for (const Diagnostic& d : outcome.made->warnings) {
    if (d.id == id) raised.push_back(d);
  }
  return raised;
}

// `given` with the settings that `advice` suggests on top.
Settings FollowedOne(const Diagnostic& advice, Settings given) {
  for (const Setting& setting : advice.suggestion) {
    EXPECT_FALSE(Set(given, setting.option,
                     setting.value.empty() ? "true" : setting.value));
  }
  return given;
}

// The width that make takes where no width is given, through the whole
// make: images at 80 columns where they hold the program there, else at
// the least wider width that holds in pictures up to 120 columns wide
// (their masks may be wider), said in a note; --fit in pictures up to 120
// unless a width is given; text masks as drawn. Where nothing holds
// within 120, the refusal's advice and the note of an ink that holds
// within it, followed, make the pictures, the ink's within 120 columns.
TEST(Budget, TheWidthTakenWhereNoneIsGiven) {
  const MaskInput first = TextInput("shapes/first.txt");
  const MaskInput second = TextInput("shapes/second.txt");
  const std::vector<MaskInput> holds_at_80 = {Ring(0, 140, "disc.pgm"),
                                              Ring(30, 120, "thick.pgm")};
  const std::vector<MaskInput> near_90 = {Ring(100, 130, "ring1.pgm"),
                                          Ring(60, 100, "ring2.pgm")};
  const std::vector<MaskInput> past_120 = {Ring(110, 130, "thin1.pgm"),
                                           Ring(70, 90, "thin2.pgm")};
  // Masks twice as wide as their ink: the budget holds the pictures.
  const std::vector<MaskInput> wide_ground = {Ring(100, 130, "ring1.pgm", 600),
                                              Ring(60, 100, "ring2.pgm", 600)};
  const struct Case {
    const char* what;
    std::vector<MaskInput> inputs;
    bool fit;
    int width;  // given; 0: none
    // Made at a widest mask from `least` to `most`, with the width's note;
    // or refused (most 0) with the refusal `note`.
    int least, most;
    MessageId note;
    // The ink given; none leaves it to the choice, which takes another
    // candidate where the one chosen holds nowhere.
    const char* ink = nullptr;
  } cases[] = {
      {"80 holds", holds_at_80, false, 0, 80, 80, MessageId::kNoId},
      {"80 does not, 97 does", near_90, false, 0, 81, 120,
       MessageId::kDrawnWider},
      {"nothing within 120", past_120, false, 0, 0, 0,
       MessageId::kShortOfInkPastBudget, "dark"},
      {"nothing within 120 but another ink", past_120, false, 0, 1, 400,
       MessageId::kInkThatHolds},
      {"80 asked, 97 works", near_90, false, 80, 0, 0,
       MessageId::kShortOfInkWorks, "dark"},
      {"fitted within 120", near_90, true, 0, 81, 120, MessageId::kFitCloser},
      {"fitted, capped at 120", past_120, true, 0, 0, 0,
       MessageId::kShortOfInkWorks, "dark"},
      {"fitted, wider asked", past_120, true, 200, 121, 200,
       MessageId::kFitLeast},
      {"masks past 120, pictures within", wide_ground, false, 0, 121, 400,
       MessageId::kDrawnWider},
      {"fitted, masks past 120, pictures within", wide_ground, true, 0, 121,
       400, MessageId::kFitCloser},
      {"text masks as drawn",
       {first, second},
       false,
       0,
       0,
       0,
       MessageId::kNoId},
      {"a text mask and an image",
       {first, near_90[0]},
       false,
       0,
       81,
       120,
       MessageId::kDrawnWider},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings given;
    if (c.fit) {
      ASSERT_FALSE(Set(given, OptionId::kFit, "true"));
    }
    if (c.width) {
      ASSERT_FALSE(Set(given, OptionId::kWidth, std::to_string(c.width)));
    }
    if (c.ink) {
      ASSERT_FALSE(Set(given, OptionId::kInk, c.ink));
    }
    const MakeOutcome outcome = MakeAs(c.inputs, given, "pair.cpp");
    const bool made = c.most > 0 || c.inputs[0].is_text;
    ASSERT_EQ(outcome.made.has_value(), made) << Refusal(outcome);
    if (c.note != MessageId::kNoId) {
      // An ink taken in place of another is said of each image.
      EXPECT_EQ(Raised(outcome, c.note).size(),
                c.note == MessageId::kInkThatHolds ? 2u : 1u)
          << Refusal(outcome);
    }
    if (made) {
      EXPECT_GE(WidestMask(outcome), c.least);
      EXPECT_LE(WidestMask(outcome), c.most);
      const size_t budget = c.width ? c.width : kBudgetColumns;
      for (const MadePicture& picture : outcome.made->pictures) {
        EXPECT_LE(picture.widest, budget);
      }
      if (c.note == MessageId::kNoId) {
        EXPECT_TRUE(Raised(outcome, MessageId::kDrawnWider).empty());
      }
      // A width its note names is the one asked for that makes the same
      // (where a text mask is drawn as it is, asked for, it is sized too).
      for (const Diagnostic& d : Raised(outcome, MessageId::kDrawnWider)) {
        ASSERT_EQ(d.Slot("default"), "80");
        if (c.inputs[0].is_text) continue;
        ASSERT_EQ(d.Slot("width"), std::to_string(WidestMask(outcome)));
        Settings asked = given;
        ASSERT_FALSE(Set(asked, OptionId::kWidth, *d.Slot("width")));
        const MakeOutcome again = MakeAs(c.inputs, asked, "pair.cpp");
        ASSERT_TRUE(again.made) << Refusal(again);
        EXPECT_EQ(again.made->source, outcome.made->source);
      }
      continue;
    }
    // Refused: every advice followed makes the pictures, and an ink's
    // within the budget.
    int advised = 0;
    for (const Diagnostic& d : outcome.diagnostics) {
      if (d.suggestion.empty()) continue;
      ++advised;
      const MakeOutcome again =
          MakeAs(c.inputs, FollowedOne(d, given), "pair.cpp");
      ASSERT_TRUE(again.made) << d.ToString() << "\n" << Refusal(again);
      if (d.id == MessageId::kOtherInkWorks) {
        EXPECT_LE(WidestMask(again), kBudgetColumns);
      } else if (c.width == 0) {
        EXPECT_GT(WidestMask(again), kBudgetColumns) << d.ToString();
      }
    }
    // Another ink is advised only where the ink is left to the choice.
    const bool other_ink = c.width == 0 && !c.ink;
    EXPECT_EQ(advised, other_ink ? 2 : 1) << Refusal(outcome);
    EXPECT_EQ(Raised(outcome, MessageId::kOtherInkWorks).size(),
              other_ink ? 1u : 0u);
  }
}

// The same image twice, or two files of the same pixels: the pictures are
// drawn at the width that a refusal at 80 columns names, and that width
// asked for makes the same; the one warning is that the pictures are the
// same, with no hint that another make would mend.
TEST(Budget, IdenticalImagesTakeTheWidthTheirHintNames) {
  const std::string sun = SourcePath("shapes/gallery/sun-moon/sun.png");
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {sun, sun},
      {testing::ImageFixture("shape_plain.pgm"),
       testing::ImageFixture("shape_raw.pgm")}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a + " and " + b);
    std::vector<MaskInput> inputs;
    for (const std::string& path : {a, b}) {
      Result<MaskInput> read = LoadMaskInput(path);
      ASSERT_TRUE(read) << read.error().ToString();
      inputs.push_back(std::move(*read));
    }
    // The ink given, so that the refusal at 80 is not made good by
    // another candidate.
    Settings dark;
    ASSERT_FALSE(Set(dark, OptionId::kInk, "dark"));
    Settings at_80 = dark;
    ASSERT_FALSE(Set(at_80, OptionId::kWidth, "80"));
    const MakeOutcome refused = MakeAs(inputs, at_80, "same.cpp");
    ASSERT_FALSE(refused.made);
    const std::optional<Settings> hint = Followed(refused, at_80);
    ASSERT_TRUE(hint) << Refusal(refused);
    EXPECT_FALSE(hint->fit);
    const MakeOutcome plain = MakeAs(inputs, dark, "same.cpp");
    ASSERT_TRUE(plain.made) << Refusal(plain);
    EXPECT_EQ(WidestMask(plain), hint->image.width);
    const MakeOutcome asked = MakeAs(inputs, *hint, "same.cpp");
    ASSERT_TRUE(asked.made) << Refusal(asked);
    EXPECT_EQ(asked.made->source, plain.made->source);
    for (const Diagnostic& d : plain.made->warnings) {
      EXPECT_TRUE(d.id == MessageId::kPicturesSame ||
                  d.id == MessageId::kDrawnWider)
          << d.ToString();
    }
  }
}

// No output name changes the sizes a pair is made at, or whether it is
// made: the comment's words take what room the sizes leave. A name that
// fits the room kept for it stands in the comment.
TEST(Sizes, NoOutputNameChangesThem) {
  const std::vector<MaskInput> inputs = {Ring(100, 130, "ring1.pgm"),
                                         Ring(60, 100, "ring2.pgm")};
  for (bool fit : {false, true}) {
    SCOPED_TRACE(fit ? "fit" : "default");
    Settings given;
    ASSERT_FALSE(Set(given, OptionId::kWidth, "140"));
    if (fit) {
      ASSERT_FALSE(Set(given, OptionId::kFit, "true"));
    }
    std::vector<int> widths;
    for (const char* output :
         {"x.cpp", "sun-moon.cpp", "sixteen-chars.cc", "printer-scanner.cpp",
          "a-name-far-longer-than-any-comment-has-room-for.cpp"}) {
      SCOPED_TRACE(output);
      const MakeOutcome outcome = MakeAs(inputs, given, output);
      ASSERT_TRUE(outcome.made) << Refusal(outcome);
      std::vector<int> made;
      for (const MadePicture& picture : outcome.made->pictures) {
        made.push_back(picture.mask_width);
      }
      if (widths.empty()) widths = made;
      EXPECT_EQ(made, widths);
      const std::string name(output);
      const std::string head =
          outcome.made->source.substr(0, outcome.made->source.find("#define"));
      std::string squeezed;
      for (char c : head) {
        if (c != ' ' && c != '\n') squeezed += c;
      }
      if (name.size() <= 16) {
        EXPECT_NE(squeezed.find(name), std::string::npos) << squeezed;
      }
    }
  }
}

// Every picture made further from its mask than the make aims for (4% of
// the ink with --fit, 10% without) is warned of, and none within it: among
// them a mask as drawn of far more ink than its partner's, which leaves a
// quarter of its ink blank.
TEST(Sizing, EveryPictureFurtherThanItsAimIsWarnedOf) {
  std::vector<std::string> cup(24, std::string(100, '#'));
  cup.insert(cup.end(), 60, "##" + std::string(96, ' ') + "##");
  const MaskInput thin = TextMaskInput(Mask(cup), "cup.txt");
  const struct {
    MaskInput first, second;
    bool fit;
  } cases[] = {
      {TextInput("shapes/first.txt"), TextInput("shapes/second.txt"), true},
      {TextInput("tests/data/masks/ellipse.txt"),
       TextInput("tests/data/masks/diamond.txt"), true},
      {Ring(100, 130, "ring1.pgm"), Ring(60, 100, "ring2.pgm"), true},
      {Ring(90, 130, "ring.pgm"), TextInput("shapes/second.txt"), true},
      {TextInput("shapes/first.txt"), TextInput("tests/data/masks/ellipse.txt"),
       false},
      {TextInput("shapes/first.txt"), thin, false},
  };
  size_t far_in_all = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first.name + " and " + c.second.name +
                 (c.fit ? " --fit" : ""));
    Result<Sized> sized =
        c.fit
            ? FitPictures(DefaultProgram(), c.first, c.second, Width(0), {})
            : MakeFromInputs(DefaultProgram(), c.first, c.second, Width(0), {});
    ASSERT_TRUE(sized) << sized.error().ToString();
    const double aim = c.fit ? kFitMismatch : kNoteMismatch;
    size_t far = 0;
    for (const PictureReport& picture : sized->made.frames) {
      far += picture.cells.OffInk() > aim;
    }
    size_t warned = 0;
    for (const Diagnostic& d : sized->notes) {
      warned += d.id == (c.fit ? MessageId::kPictureOffFit
                               : MessageId::kPictureOffMask);
    }
    EXPECT_EQ(warned, far);
    far_in_all += far;
  }
  // Some are further off, or the property holds of nothing.
  EXPECT_GT(far_in_all, 0u);
}

}  // namespace
}  // namespace pictor

// The make request: what it tells of the pictures it made, beside the
// pictures themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/mask.h"
#include "image/mask_input.h"
#include "io/inputs.h"
#include "pictor/make.h"
#include "test_support.h"

namespace pictor {
namespace {

// A 200-px RGBA image: a grey plate (a disc of radius `radius`) with dark
// marks where `mark` says, on a transparent ground.
Image Plate(int radius, const std::function<bool(int, int)>& mark,
            int grey = 200) {
  return testing::Painted(200, [&](int x, int y) -> std::pair<int, int> {
    if ((x - 100) * (x - 100) + (y - 100) * (y - 100) > radius * radius) {
      return {grey, 0};
    }
    return {mark(x, y) ? 20 : grey, 255};
  });
}

MakeOutcome MakeOf(const Image& first, const Image& second, const char* ink) {
  MakeRequest request;
  request.inputs[0] = ImageMaskInput(first, "first.png");
  request.inputs[1] = ImageMaskInput(second, "second.png");
  EXPECT_FALSE(Set(request.settings, OptionId::kFit, "true"));
  if (ink) {
    EXPECT_FALSE(Set(request.settings, OptionId::kInk, ink));
  }
  return Make(std::move(request));
}

bool Warns(const Made& made, MessageId id) {
  for (const Diagnostic& d : made.warnings) {
    if (d.id == id) return true;
  }
  return false;
}

// Two plates whose marks differ (a wide bar across against two bars down):
// with the opaque area as ink both are discs, nearly the same, and make
// says so; with the dark marks as ink, they differ and it does not.
TEST(MakeRequest, PicturesAlikeFromImagesApartAreWarnedOf) {
  const Image across = Plate(95, [](int, int y) { return y > 70 && y < 130; });
  const Image down = Plate(90, [](int x, int) {
    return (x > 55 && x < 85) || (x > 115 && x < 145);
  });
  const MakeOutcome discs = MakeOf(across, down, "alpha");
  ASSERT_TRUE(discs.made);
  // The warning names an ink that tells them apart, and that ink does.
  std::optional<std::string> advised;
  for (const Diagnostic& d : discs.made->warnings) {
    if (d.id == MessageId::kPicturesAlikeTry) advised = d.Slot("ink");
  }
  ASSERT_TRUE(advised);
  const MakeOutcome followed = MakeOf(across, down, advised->c_str());
  ASSERT_TRUE(followed.made);
  EXPECT_FALSE(Warns(*followed.made, MessageId::kPicturesAlikeTry));
  EXPECT_FALSE(Warns(*followed.made, MessageId::kPicturesAlike));
  const MakeOutcome chosen = MakeOf(across, down, "dark");
  ASSERT_TRUE(chosen.made);
  // Dark covers little of each plate, but the opaque area, which keeps all
  // of it, is what made them alike: no warning steers back to it.
  for (const Diagnostic& d : chosen.diagnostics) {
    EXPECT_NE(d.id, MessageId::kInkCoversLittle) << d.ToString();
  }
  Settings one;
  EXPECT_FALSE(Set(one, OptionId::kInk, "dark"));
  bool warned = false;
  for (const Diagnostic& d :
       MakeMaskText(ImageMaskInput(across, "across.png"), one).diagnostics) {
    warned |= d.id == MessageId::kInkCoversLittle;
  }
  EXPECT_TRUE(warned) << "an image alone is still told";
  EXPECT_FALSE(Warns(*chosen.made, MessageId::kPicturesAlike));
  EXPECT_FALSE(Warns(*chosen.made, MessageId::kPicturesSame));
}

// A fit make tells its observer each stage in order: the ink, then every
// set of widths the sizer tries, each once and the ones made at among
// them, then the check; and makes what it makes untold.
TEST(MakeRequest, ItsObserverIsToldEachStageInOrder) {
  const Image across = Plate(95, [](int, int y) { return y > 70 && y < 130; });
  const Image down = Plate(90, [](int x, int) {
    return (x > 55 && x < 85) || (x > 115 && x < 145);
  });
  MakeRequest request;
  request.inputs[0] = ImageMaskInput(across, "across.png");
  request.inputs[1] = ImageMaskInput(down, "down.png");
  ASSERT_FALSE(Set(request.settings, OptionId::kFit, "true"));
  MakeRequest untold = request;
  std::vector<MakeProgress::Stage> stages;
  std::vector<std::vector<int>> tried;
  request.progress = [&](const MakeProgress& progress) {
    if (stages.empty() || stages.back() != progress.stage) {
      stages.push_back(progress.stage);
    }
    if (progress.stage == MakeProgress::Stage::kTryingWidths) {
      tried.push_back(progress.widths);
    } else {
      EXPECT_TRUE(progress.widths.empty());
    }
  };
  const MakeOutcome told = Make(request);
  ASSERT_TRUE(told.made);
  using enum MakeProgress::Stage;
  EXPECT_EQ(stages, (std::vector{kChoosingInk, kTryingWidths, kChecking}));
  ASSERT_GT(tried.size(), 1u) << "a fit tries more than one size";
  std::vector<int> made_at;
  for (const MadePicture& picture : told.made->pictures) {
    made_at.push_back(picture.mask_width);
  }
  EXPECT_NE(std::find(tried.begin(), tried.end(), made_at), tried.end());
  for (size_t k = 0; k < tried.size(); ++k) {
    EXPECT_EQ(tried[k].size(), 2u);
    EXPECT_EQ(std::count(tried.begin(), tried.end(), tried[k]), 1);
  }
  const MakeOutcome quiet = Make(std::move(untold));
  ASSERT_TRUE(quiet.made);
  EXPECT_EQ(quiet.made->source, told.made->source);
}

// The notes of `outcome` that say row `id`, of which image each.
std::vector<std::string> Notes(const MakeOutcome& outcome, MessageId id) {
  std::vector<std::string> which;
  for (const Diagnostic& d : outcome.diagnostics) {
    if (d.id == id) which.push_back(d.Slot("which").value_or(""));
  }
  return which;
}

// Two plates, each dark on one half and pale on the other, the halves
// swapped: one by one, each keeps more of its edges as the opaque area (the
// dark half's half of the disc is too little of it to give way to), and
// the two discs are the same (as --ink alpha shows). Chosen as a pair, the inks
// tell them apart; two plates of one grey and another, whose every candidate is
// the same disc, keep the warning.
TEST(MakeRequest, APairsInksAreChosenToTellTheTwoApart) {
  const Image left = Plate(
      90, [](int x, int) { return x < 100; }, 225);
  const Image right = Plate(
      90, [](int x, int) { return x >= 100; }, 225);
  const MakeOutcome pair = MakeOf(left, right, nullptr);
  ASSERT_TRUE(pair.made);
  EXPECT_EQ(Notes(pair, MessageId::kInkChosenApart),
            (std::vector<std::string>{"first", "second"}));
  EXPECT_FALSE(Warns(*pair.made, MessageId::kPicturesAlike));
  // Asked for as discs, the two are the same, and the warning names the ink
  // that tells them apart.
  const MakeOutcome discs = MakeOf(left, right, "alpha");
  ASSERT_TRUE(discs.made);
  EXPECT_TRUE(Warns(*discs.made, MessageId::kPicturesSameTry));

  const Image grey = Plate(
      90, [](int, int) { return false; }, 60);
  const Image pale = Plate(
      85, [](int, int) { return false; }, 225);
  const MakeOutcome plain = MakeOf(grey, pale, nullptr);
  ASSERT_TRUE(plain.made);
  EXPECT_TRUE(Notes(plain, MessageId::kInkChosenApart).empty());
  EXPECT_TRUE(Warns(*plain.made, MessageId::kPicturesAlike));
}

// Edges or filling asked for where they leave a mask as it was are said to
// change nothing, and the ink's note does not claim them; where they
// change it, nothing is said.
TEST(MakeRequest, EdgesOrFillingThatChangeNothingAreSaidToChangeNothing) {
  const Image plain = Plate(90, [](int, int) { return false; });
  // Its sides on the cells' (2.5 px a column, 5 a row at 80 columns), so
  // that filling, which keeps a cell a stroke crosses, finds none.
  const Image square = testing::Painted(200, [](int x, int y) {
    const bool in = x >= 40 && x < 160 && y >= 40 && y < 160;
    return std::pair<int, int>{0, in ? 255 : 0};
  });
  const Image barred = Plate(90, [](int, int y) { return y > 90 && y < 110; });
  const Image ring = testing::Painted(200, [](int x, int y) {
    const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
    return std::pair<int, int>{0, d >= 70 * 70 && d < 72 * 72 ? 255 : 0};
  });
  const struct {
    const char* what;
    const Image& image;
    OptionId option;
    std::optional<MessageId> said;
    const char* ink = nullptr;
  } cases[] = {
      {"a plain disc, edges", plain, OptionId::kEdges, MessageId::kEdgesIdle},
      {"a barred disc as a disc, edges", barred, OptionId::kEdges, std::nullopt,
       "alpha"},
      {"a square, filled", square, OptionId::kFill, MessageId::kFillIdle},
      {"a ring a pixel thin, filled", ring, OptionId::kFill, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeRequest request;
    request.inputs[0] = ImageMaskInput(c.image, "first.png");
    request.inputs[1] = ImageMaskInput(c.image, "second.png");
    EXPECT_FALSE(Set(request.settings, OptionId::kFit, "true"));
    EXPECT_FALSE(Set(request.settings, c.option, "true"));
    if (c.ink) {
      EXPECT_FALSE(Set(request.settings, OptionId::kInk, c.ink));
    }
    const MakeOutcome outcome = Make(std::move(request));
    ASSERT_TRUE(outcome.made);
    int idle = 0;
    for (const Diagnostic& d : outcome.diagnostics) {
      if (d.id == MessageId::kEdgesIdle || d.id == MessageId::kFillIdle) {
        EXPECT_EQ(std::optional(d.id), c.said);
        ++idle;
      }
      const std::string ink = d.Slot("ink").value_or("");
      if (c.said == MessageId::kEdgesIdle) {
        EXPECT_EQ(ink.find("with its edges"), std::string::npos) << ink;
      }
      if (c.said == MessageId::kFillIdle) {
        EXPECT_EQ(ink.find("filled"), std::string::npos) << d.ToString();
      }
    }
    EXPECT_EQ(idle, c.said ? 2 : 0);
  }
}

// A disc checkered in squares of 10 px: dark keeps nearly every edge, but
// its runs need more codes than 80 columns hold. Made at 80 columns, the
// pictures take another candidate that holds there, and the note says
// which and that the first did not; with the ink given, nothing is taken in
// its place and the make is refused, as before.
TEST(MakeRequest, AnInkThatHoldsNowhereGivesWayToOneThatHolds) {
  const Image checker = testing::Painted(200, [](int x, int y) {
    if ((x - 100) * (x - 100) + (y - 100) * (y - 100) > 90 * 90) {
      return std::pair<int, int>{255, 255};
    }
    return std::pair<int, int>{(x / 10 + y / 10) % 2 ? 220 : 20, 255};
  });
  const auto make = [&](const char* ink) {
    MakeRequest request;
    request.inputs[0] = ImageMaskInput(checker, "first.png");
    request.inputs[1] = ImageMaskInput(checker, "second.png");
    // At 80 columns exactly: where no width is given, dark itself holds
    // at a width within the budget, which comes first.
    EXPECT_FALSE(Set(request.settings, OptionId::kWidth, "80"));
    if (ink) {
      EXPECT_FALSE(Set(request.settings, OptionId::kInk, ink));
    }
    return Make(std::move(request));
  };
  const MakeOutcome taken = make(nullptr);
  ASSERT_TRUE(taken.made);
  EXPECT_FALSE(Notes(taken, MessageId::kInkThatHolds).empty());
  for (const Diagnostic& d : taken.diagnostics) {
    if (d.id != MessageId::kInkThatHolds) continue;
    EXPECT_EQ(d.Slot("other"), "dark");
    EXPECT_NE(d.Slot("ink"), "dark");
  }
  for (const MadePicture& picture : taken.made->pictures) {
    EXPECT_LE(picture.mask_width, 80);
  }
  const MakeOutcome given = make("dark");
  EXPECT_FALSE(given.made);
  EXPECT_TRUE(Notes(given, MessageId::kInkThatHolds).empty());
}

// With one ink given and the other left to pictor, the pair's choice that
// tells the two apart is of the one left to it alone: the first plate kept
// its disc, the second takes the ink that differs from a disc, and its
// note alone says so. Both given, nothing is chosen and the discs stand.
TEST(MakeRequest, AnInkGivenForOneImageLeavesTheOtherToTheChoice) {
  const Image left = Plate(
      90, [](int x, int) { return x < 100; }, 225);
  const Image right = Plate(
      90, [](int x, int) { return x >= 100; }, 225);
  const MakeOutcome one = MakeOf(left, right, "alpha,auto");
  ASSERT_TRUE(one.made);
  EXPECT_EQ(Notes(one, MessageId::kInkChosenApart),
            (std::vector<std::string>{"second"}));
  EXPECT_TRUE(Notes(one, MessageId::kInkChosenFor).empty());
  EXPECT_FALSE(Warns(*one.made, MessageId::kPicturesAlike));
  EXPECT_FALSE(Warns(*one.made, MessageId::kPicturesSame));
  const MadePicture& first = one.made->pictures[0];
  Settings alpha;
  ASSERT_FALSE(Set(alpha, OptionId::kInk, "alpha"));
  ASSERT_FALSE(Set(alpha, OptionId::kWidth, std::to_string(first.mask_width)));
  const Result<CellGrid> disc =
      CompareWithInput(first.picture, ImageMaskInput(left, "first.png"), alpha);
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->ink_cells, first.cells.ink_cells);
  EXPECT_EQ(disc->differing, first.cells.differing);
  const MakeOutcome discs = MakeOf(left, right, "alpha");
  ASSERT_TRUE(discs.made);
  const MakeOutcome both = MakeOf(left, right, "alpha,alpha");
  ASSERT_TRUE(both.made);
  EXPECT_EQ(both.made->source, discs.made->source);
  EXPECT_TRUE(both.diagnostics.empty());
}

// An animation's frames whose ink is given keep it; the rest take the ink
// chosen for the first of them, whose note says it is theirs alone.
TEST(MakeRequest, AnAnimationsFramesLeftOpenShareTheirChoice) {
  const auto plate = [](int from) {
    return Plate(90, [from](int x, int) { return x > from && x < from + 40; });
  };
  const auto says = [](const MakeOutcome& outcome) {
    std::vector<std::string> notes;
    for (const Diagnostic& d : outcome.diagnostics) {
      if (d.severity != Severity::kNote) continue;
      notes.push_back(d.location.file + ": " + d.Slot("which").value_or(""));
    }
    return notes;
  };
  struct Case {
    const char* inks;
    std::vector<std::string> notes;
    const char* first_ink;  ///< the first frame's, compared with its mask
  };
  const Case cases[] = {
      {nullptr, {"0.png: every frame"}, nullptr},
      {"light,auto", {"1.png: every frame left to it"}, "light"},
      {"light,alpha", {}, "light"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inks ? c.inks : "none");
    MakeRequest request;
    request.inputs.clear();
    for (int k = 0; k < 3; ++k) {
      request.inputs.push_back(
          ImageMaskInput(plate(40 + 30 * k), std::to_string(k) + ".png"));
    }
    const MaskInput first = request.inputs[0];
    ASSERT_FALSE(Set(request.settings, OptionId::kFit, "true"));
    if (c.inks) {
      ASSERT_FALSE(Set(request.settings, OptionId::kInk, c.inks));
    }
    const MakeOutcome made = Make(std::move(request));
    ASSERT_TRUE(made.made);
    EXPECT_EQ(says(made), c.notes);
    if (!c.first_ink) continue;
    const MadePicture& picture = made.made->pictures[0];
    Settings own;
    ASSERT_FALSE(Set(own, OptionId::kInk, c.first_ink));
    ASSERT_FALSE(
        Set(own, OptionId::kWidth, std::to_string(picture.mask_width)));
    const Result<CellGrid> grid = CompareWithInput(picture.picture, first, own);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ink_cells, picture.cells.ink_cells);
    EXPECT_EQ(grid->differing, picture.cells.differing);
  }
}

// A pair made with an ink for each image draws each picture from the mask
// that its image gives with its ink alone: compared with that mask, each
// differs as the make says it does, and compared with the other ink's
// mask, it does not.
TEST(MakeRequest, EachImageIsMaskedWithItsOwnInk) {
  const std::string dir = testing::SourcePath("shapes/gallery/sun-moon/");
  struct Case {
    const char* inks;
    const char* each[2];
  };
  const Case cases[] = {{"dark,light", {"dark", "light"}},
                        {"light,dark", {"light", "dark"}},
                        {"dark-local,dark", {"dark-local", "dark"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inks);
    MakeRequest request;
    for (size_t k = 0; k < 2; ++k) {
      Result<MaskInput> read =
          LoadMaskInput(dir + (k ? "moon.png" : "sun.png"));
      ASSERT_TRUE(read);
      request.inputs[k] = std::move(*read);
    }
    const std::vector<MaskInput> inputs = request.inputs;
    ASSERT_FALSE(Set(request.settings, OptionId::kFit, "true"));
    // Dark-local's sun holds the program wider than the budget.
    ASSERT_FALSE(Set(request.settings, OptionId::kWidth, "1024"));
    ASSERT_FALSE(Set(request.settings, OptionId::kInk, c.inks));
    const MakeOutcome made = Make(std::move(request));
    ASSERT_TRUE(made.made);
    for (size_t k = 0; k < 2; ++k) {
      const MadePicture& picture = made.made->pictures[k];
      const auto against = [&](const char* ink) {
        Settings one;
        EXPECT_FALSE(Set(one, OptionId::kInk, ink));
        EXPECT_FALSE(
            Set(one, OptionId::kWidth, std::to_string(picture.mask_width)));
        return CompareWithInput(picture.picture, inputs[k], one);
      };
      const Result<CellGrid> own = against(c.each[k]);
      ASSERT_TRUE(own);
      EXPECT_EQ(own->ink_cells, picture.cells.ink_cells) << k;
      EXPECT_EQ(own->differing, picture.cells.differing) << k;
      const Result<CellGrid> other = against(c.each[1 - k]);
      ASSERT_TRUE(other);
      EXPECT_GT(other->differing, 4 * picture.cells.differing) << k;
    }
  }
}

// Beside the cells that differ from its mask, a picture of an image says
// how much of the image its mask keeps: on a plate nearly white, whose
// only strong edges are its dark square's, the mask of the square keeps
// most and the plain disc next to none; a text mask, which is its own
// image, says nothing of it.
TEST(MakeRequest, APictureOfAnImageSaysWhatItsMaskKeeps) {
  const Image plate = Plate(
      95, [](int x, int y) { return x > 50 && x < 150 && y > 50 && y < 150; },
      250);
  Result<MaskInput> text = ParseMaskInput(
      testing::ReadFile(testing::SourcePath("shapes/second.txt")),
      "second.txt");
  ASSERT_TRUE(text);
  double kept[2] = {0, 0};
  const char* inks[2] = {"alpha", "dark"};
  for (int k = 0; k < 2; ++k) {
    MakeRequest request;
    request.inputs[0] = ImageMaskInput(plate, "plate.png");
    request.inputs[1] = *text;
    ASSERT_FALSE(Set(request.settings, OptionId::kFit, "true"));
    ASSERT_FALSE(Set(request.settings, OptionId::kInk, inks[k]));
    const MakeOutcome outcome = Make(std::move(request));
    ASSERT_TRUE(outcome.made) << inks[k];
    ASSERT_TRUE(outcome.made->pictures[0].edges_kept) << inks[k];
    kept[k] = *outcome.made->pictures[0].edges_kept;
    EXPECT_LE(kept[k], 1.0);
    EXPECT_FALSE(outcome.made->pictures[1].edges_kept);
  }
  EXPECT_LT(kept[0], 0.2) << "alpha " << kept[0];
  EXPECT_GT(kept[1], 0.5) << "alpha " << kept[0] << ", dark " << kept[1];
}

}  // namespace
}  // namespace pictor

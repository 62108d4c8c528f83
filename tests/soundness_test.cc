// The checker's "ok" is a proof: every mutant of the two pictures that it
// accepts builds with g++ and clang++ at both digits, prints the picture of
// its digit, and so does its partner; every mutant of an animation's frame
// that it accepts goes round its cycle, built.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/mask.h"
#include "make/generator.h"
#include "pictor/check.h"
#include "pictor/digit_map.h"
#include "pictor/print.h"
#include "program/lexer.h"
#include "program/run.h"
#include "program/source.h"
#include "soundness_mutants.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::Mutant;

// About 30 s on two cores (some 50 accepted mutants to build, every mutant
// of the fault kinds among them);
// PICTOR_SOUNDNESS_MUTANTS gives a longer run
// (`make soundness N=...`), PICTOR_SOUNDNESS_REFUSED a sample of refused
// mutants to build in search of false refusals.
constexpr size_t kDefaultMutants = 160;
constexpr uint32_t kSeed = 20260412;

size_t FromEnvironment(const char* name, size_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

const char* const kStandards[] = {"-std=c++98", "-std=c++03", "-std=c++11",
                                  "-std=c++14", "-std=c++17", "-std=c++20",
                                  "-std=c++2b"};
constexpr size_t kStandardCount = sizeof kStandards / sizeof *kStandards;
constexpr char kDigits[2] = {'0', '9'};

// Builds `picture` with `compiler` at both digits with `standard` and
// returns what each prints; `why` says what went wrong, if anything.
bool BuildAndRun(const testing::Compiler& compiler, const std::string& dir,
                 const std::string& picture, const std::string& standard,
                 std::string (&printed)[2], std::string& why) {
  const std::string source = dir + "/picture.cpp";
  const std::string binary = dir + "/picture";
  testing::WriteFile(source, picture);
  for (int k = 0; k < 2; ++k) {
    testing::CommandResult built = testing::BuildProgram(
        compiler, source, binary, kDigits[k], {standard, "-w"});
    if (built.status != 0) {
      why = compiler.name + " " + standard + " does not build it: " +
            built.err.substr(0, built.err.find('\n', built.err.find("error")));
      return false;
    }
    testing::CommandResult ran = testing::Run({binary});
    if (ran.status != 0) {
      why = compiler.name + " " + standard + ": it exits with " +
            std::to_string(ran.status) + " at digit " + kDigits[k];
      return false;
    }
    printed[k] = ran.out;
  }
  return true;
}

// The other standards, the syntax only: the digit changes no token.
bool CompilesEverywhere(const testing::Compiler& compiler,
                        const std::string& dir, const std::string& picture,
                        bool all_standards, std::string& why) {
  const std::string source = dir + "/picture.cpp";
  testing::WriteFile(source, picture);
  for (size_t s = 0; s < kStandardCount; ++s) {
    if (!all_standards && s != 0 && s + 1 != kStandardCount) continue;
    testing::CommandResult built = testing::BuildProgram(
        compiler, source, "/dev/null", '0', {kStandards[s], "-fsyntax-only"});
    if (built.status != 0) {
      why = compiler.name + " " + kStandards[s] + " refuses it";
      return false;
    }
  }
  return true;
}

// Empty when `mutant` and its partner reproduce with every compiler, else
// what failed. Mutant `index` picks the standards of the full builds.
std::string Reproduces(const std::string& mutant, size_t index,
                       const std::vector<testing::Compiler>& compilers,
                       const std::string& dir, bool all_standards) {
  std::string why;
  std::string partner;
  for (size_t c = 0; c < compilers.size(); ++c) {
    const testing::Compiler& compiler = compilers[c];
    std::string printed[2];
    const std::string standard = kStandards[(index + 3 * c) % kStandardCount];
    if (!BuildAndRun(compiler, dir, mutant, standard, printed, why)) {
      return why;
    }
    int own = printed[0] == mutant ? 0 : printed[1] == mutant ? 1 : -1;
    if (own < 0) return compiler.name + ": it prints neither itself";
    if (partner.empty()) partner = printed[1 - own];
    if (printed[1 - own] != partner) {
      return compiler.name + ": its partner differs from the other compiler's";
    }
    std::string again[2];
    const std::string other = kStandards[(index + 3 * c + 4) % kStandardCount];
    if (!BuildAndRun(compiler, dir, partner, other, again, why)) {
      return "its partner: " + why;
    }
    if (again[own] != mutant || again[1 - own] != partner) {
      return compiler.name + ": its partner prints other pictures";
    }
    if (!CompilesEverywhere(compiler, dir, mutant, all_standards, why) ||
        !CompilesEverywhere(compiler, dir, partner, all_standards, why)) {
      return why;
    }
  }
  return "";
}

struct Verdict {
  size_t index;
  std::string why;  // empty: it reproduces
};

// Empty when a mutant (its text, its index) reproduces with the compilers,
// built in the folder given; else what failed.
using Verifier = std::function<std::string(
    const std::string&, size_t, const std::vector<testing::Compiler>&,
    const std::string&, bool)>;

// `verify` (Reproduces() unless told) for each of `mutants`, in `workers`
// processes of their own (each with its own scratch folders), one line per
// mutant in a file each.
std::vector<Verdict> VerifyAll(const std::vector<const Mutant*>& mutants,
                               const std::vector<size_t>& indices,
                               size_t workers, bool all_standards,
                               const Verifier& verify = Reproduces) {
  const std::vector<testing::Compiler> compilers = testing::Compilers();
  const std::string dir = testing::MakeTempDir("soundness");
  std::vector<pid_t> children;
  for (size_t w = 0; w < workers; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      const std::string scratch = testing::MakeTempDir("soundness_worker");
      std::string lines;
      for (size_t i = w; i < mutants.size(); i += workers) {
        std::string why = verify(mutants[i]->text, indices[i], compilers,
                                 scratch, all_standards);
        for (char& c : why) c = c == '\n' ? ' ' : c;
        lines += std::to_string(i) + " " + why + "\n";
      }
      testing::WriteFile(dir + "/" + std::to_string(w), lines);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  std::vector<Verdict> verdicts;
  for (size_t w = 0; w < workers; ++w) {
    std::string lines = testing::ReadFile(dir + "/" + std::to_string(w));
    for (size_t at = 0; at < lines.size();) {
      size_t end = lines.find('\n', at);
      std::string line = lines.substr(at, end - at);
      size_t space = line.find(' ');
      verdicts.push_back(
          {std::stoul(line.substr(0, space)), line.substr(space + 1)});
      at = end + 1;
    }
  }
  return verdicts;
}

// The pictures that `source` prints at digits 0 and 9, if it reads as a
// source at all.
bool PrintedPictures(const std::string& source, std::string (&printed)[2]) {
  Diagnostics unused;
  std::optional<SourceParts> parts =
      ReadSourceParts(source, "mutant.cpp", unused);
  if (!parts) return false;
  StoredTexts texts = StoredTextsOf(*parts);
  // Room for any text: a size out of range reads as none.
  texts.text_size = texts.picture_size = size_t{1} << 20;
  for (int k = 0; k < 2; ++k) printed[k] = RunProgram(texts, kDigits[k]).output;
  return true;
}

// Empty when the checker accepts the partner of `mutant` (accepted
// itself), which its "ok" vouches for; else why not.
std::string PartnerRefused(const std::string& mutant) {
  std::string printed[2];
  if (!PrintedPictures(mutant, printed)) return "it reads as no source";
  const int own = printed[0] == mutant ? 0 : printed[1] == mutant ? 1 : -1;
  if (own < 0) return "it prints neither itself";
  const CheckReport partner = Check(printed[1 - own], "partner.cpp");
  if (partner.ok()) return "";
  return "its partner is refused: " + (partner.violations.empty()
                                           ? std::string()
                                           : partner.violations[0].ToString());
}

std::string PortraitPictures(std::string (&pictures)[2]) {
  pictures[0] = testing::ReadFile(testing::SourcePath("portrait.cpp"));
  Diagnostics unused;
  std::optional<SourceParts> parts =
      ReadSourceParts(pictures[0], "portrait.cpp", unused);
  if (!parts) return "portrait.cpp has no parts";
  pictures[1] = RunProgram(StoredTextsOf(*parts), '9').output;
  return "";
}

TEST(SoundnessTest, EveryAcceptedMutantReproducesWithBothCompilers) {
  const std::vector<testing::Compiler> compilers = testing::Compilers();
  if (compilers.size() < 2) GTEST_SKIP() << "needs both g++ and clang++";
  std::string pictures[2];
  ASSERT_EQ(PortraitPictures(pictures), "");
  const size_t count =
      FromEnvironment("PICTOR_SOUNDNESS_MUTANTS", kDefaultMutants);
  const size_t refused_sample = FromEnvironment("PICTOR_SOUNDNESS_REFUSED", 0);
  const bool long_run = count > kDefaultMutants;
  const std::vector<Mutant> mutants =
      testing::MakeMutants(pictures, count, kSeed);

  std::vector<const Mutant*> accepted, refused;
  std::vector<size_t> accepted_at, refused_at;
  std::map<std::string, std::pair<size_t, size_t>> by_kind;  // made, accepted
  std::string false_ok;
  size_t false_ok_count = 0;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const bool ok = Check(mutants[i].text, "mutant.cpp").ok();
    ++by_kind[mutants[i].kind].first;
    if (ok) {
      if (std::string why = PartnerRefused(mutants[i].text); !why.empty()) {
        ++false_ok_count;
        false_ok += "  " + mutants[i].what + ": " + why + "\n";
      }
      ++by_kind[mutants[i].kind].second;
      accepted.push_back(&mutants[i]);
      accepted_at.push_back(i);
    } else {
      refused.push_back(&mutants[i]);
      refused_at.push_back(i);
    }
  }
  cpu_set_t cpus;
  sched_getaffinity(0, sizeof cpus, &cpus);
  const size_t workers = std::max(2, CPU_COUNT(&cpus));
  std::vector<Verdict> verdicts =
      VerifyAll(accepted, accepted_at, workers, long_run);
  for (const Verdict& v : verdicts) {
    if (v.why.empty()) continue;
    ++false_ok_count;
    false_ok += "  " + accepted[v.index]->what + ": " + v.why + "\n";
  }
  // A spread sample of the refused ones: any that reproduces everywhere is
  // a false refusal, reported, not failed.
  std::vector<const Mutant*> sample;
  std::vector<size_t> sample_at;
  for (size_t i = 0; refused_sample > 0 && i < refused.size();
       i += std::max<size_t>(1, refused.size() / refused_sample)) {
    sample.push_back(refused[i]);
    sample_at.push_back(refused_at[i]);
  }
  std::string false_refusals;
  size_t false_refusal_count = 0;
  for (const Verdict& v : VerifyAll(sample, sample_at, workers, long_run)) {
    if (!v.why.empty()) continue;
    ++false_refusal_count;
    Diagnostics d = Check(sample[v.index]->text, "mutant.cpp").violations;
    false_refusals += "  " + sample[v.index]->what + ": " +
                      (d.empty() ? "" : d[0].ToString()) + "\n";
  }
  std::cout << "mutants " << mutants.size() << ", accepted " << accepted.size()
            << ", false ok " << false_ok_count << "; refused mutants built "
            << sample.size() << ", false refusals " << false_refusal_count
            << "\n";
  for (const auto& [kind, made] : by_kind) {
    std::cout << "  " << kind << ": " << made.first << " made, " << made.second
              << " accepted\n";
  }
  if (!false_refusals.empty())
    std::cout << "false refusals:\n" << false_refusals;
  // A mutant of a fault kind that does not print itself is refused for
  // that alone, and no longer tests the rule it is aimed at.
  for (const char* kind : testing::kFaultKinds) {
    EXPECT_GT(by_kind[kind].first, 0u) << "no " << kind << " mutant";
  }
  for (const Mutant& mutant : mutants) {
    if (!testing::IsFaultKind(mutant.kind)) continue;
    std::string printed[2];
    EXPECT_TRUE(PrintedPictures(mutant.text, printed) &&
                (printed[0] == mutant.text || printed[1] == mutant.text))
        << mutant.what << ": it does not print itself";
  }
  RecordProperty("mutants", static_cast<int>(mutants.size()));
  RecordProperty("accepted", static_cast<int>(accepted.size()));
  EXPECT_EQ(false_ok_count, 0u) << "accepted, but they do not reproduce:\n"
                                << false_ok;
}

// Mutants of the program file itself: every number of the body one more
// and one less, every comparison and arithmetic operator another, and
// edits that change no token (the leading comment's text, blanks between
// tokens). With the first two masks, each is made into pictures and
// checked as a picture of that program, and every one that the checker
// accepts is built: none may fail to print itself.
std::vector<std::pair<std::string, std::string>> ProgramMutants(
    const std::string& program) {
  std::vector<std::pair<std::string, std::string>> mutants;
  const size_t body = program.find("C(\n");
  const Lexed lexed = Lex(program.substr(body));
  const std::map<std::string, std::string> swaps = {
      {"<", ">"},   {">", "<"},   {"+", "-"},   {"-", "+"},  {"==", "!="},
      {"||", "&&"}, {"^=", "|="}, {"-=", "+="}, {"++", "--"}};
  for (const Token& token : lexed.tokens) {
    const std::string text(token.Text(program.substr(body)));
    const size_t at = body + token.begin;
    auto add = [&](const std::string& replacement) {
      std::string mutant = program;
      mutant.replace(at, text.size(), replacement);
      mutants.push_back({"'" + text + "' at " + std::to_string(at) + " as '" +
                             replacement + "'",
                         mutant});
    };
    if (token.kind == TokenKind::kNumber &&
        text.find('@') == std::string::npos) {
      const long value = std::stol(text);
      add(std::to_string(value + 1));
      if (value > 0) add(std::to_string(value - 1));
    } else if (auto swap = swaps.find(text); swap != swaps.end()) {
      add(swap->second);
    }
  }
  std::string renamed = program;
  renamed.replace(renamed.find("portrait.cpp"), 12, "other-name.cpp");
  mutants.push_back({"another comment", renamed});
  std::string spaced = program;
  for (size_t at = spaced.find(";\n"); at != std::string::npos;
       at = spaced.find(";\n", at + 3)) {
    spaced.insert(at + 1, " ");
  }
  mutants.push_back({"blanks after each ';'", spaced});
  return mutants;
}

TEST(SoundnessTest, NoMutantOfTheProgramFileIsAFalseOk) {
  const std::vector<testing::Compiler> compilers = testing::Compilers();
  if (compilers.size() < 2) GTEST_SKIP() << "needs both g++ and clang++";
  const std::string program_text =
      testing::ReadFile(testing::SourcePath("shapes/program.txt"));
  Result<Mask> masks[2] = {
      ParseMask(testing::ReadFile(testing::SourcePath("shapes/first.txt")), ""),
      ParseMask(testing::ReadFile(testing::SourcePath("shapes/second.txt")),
                "")};
  ASSERT_TRUE(masks[0] && masks[1]);
  std::vector<Mutant> accepted_texts;
  size_t refused = 0;
  const auto mutants = ProgramMutants(program_text);
  for (const auto& [what, text] : mutants) {
    Result<ProgramText> program = ParseProgram(text, "program.txt");
    if (!program || UnmodeledProgram(*program, "program.txt")) {
      ++refused;
      continue;
    }
    Result<Frames> made = PictureMaker(*program, ProgramChoice{}, {})
                              .MakeAll({*masks[0], *masks[1]});
    ASSERT_TRUE(made) << what << ": " << made.error().ToString();
    if (Check(made->source, "mutant.cpp", *program).ok()) {
      accepted_texts.push_back({"program", what, made->source});
    } else {
      ++refused;
    }
  }
  std::vector<const Mutant*> accepted;
  std::vector<size_t> indices;
  for (size_t i = 0; i < accepted_texts.size(); ++i) {
    accepted.push_back(&accepted_texts[i]);
    indices.push_back(i);
  }
  std::string false_ok;
  for (const Verdict& v : VerifyAll(accepted, indices, 2, false)) {
    if (!v.why.empty())
      false_ok += "  " + accepted[v.index]->what + ": " + v.why + "\n";
  }
  std::cout << "program mutants " << mutants.size() << ", refused " << refused
            << ", accepted and built " << accepted.size() << "\n";
  EXPECT_GE(accepted.size(), 2u) << "the edits that change no token";
  EXPECT_EQ(refused + accepted.size(), mutants.size());
  EXPECT_TRUE(false_ok.empty()) << "accepted, but they do not reproduce:\n"
                                << false_ok;
}

// The frames of an animation of three: the pair's two masks, and the
// first upside down.
std::vector<std::string> ThreeFrames(FrameChoice by,
                                     const std::string& digit_map) {
  std::vector<Mask> masks;
  std::vector<std::string> rows;
  for (const char* name : {"shapes/first.txt", "shapes/second.txt"}) {
    const std::string text = testing::ReadFile(testing::SourcePath(name));
    Result<Mask> mask = ParseMask(text, name);
    if (!mask) return {};
    masks.push_back(*mask);
    if (rows.empty()) {
      for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        rows.insert(rows.begin(), text.substr(at, text.find('\n', at) - at));
      }
    }
  }
  masks.push_back(Mask(rows));
  // Twice the size each way: three shapes' codes and a digit map's
  // literal are more than the masks as drawn hold with every picture
  // filled to its end.
  for (Mask& mask : masks) mask = mask.Scaled(2);
  const ProgramChoice choice =
      ChooseProgram(by, 3, digit_map.empty() ? DefaultDigitMap(3) : digit_map);
  Result<Frames> made =
      PictureMaker(BuiltInProgram(choice.kind), choice, {}).MakeAll(masks);
  if (!made) return {};
  std::vector<std::string> frames;
  for (const PictureReport& frame : made->frames) {
    frames.push_back(frame.picture + "\n");
  }
  return frames;
}

// Builds `source` at `digit` and returns what it prints, or nothing with
// `why` said.
std::optional<std::string> Built(const testing::Compiler& compiler,
                                 const std::string& dir,
                                 const std::string& source, char digit,
                                 const std::string& standard,
                                 std::string& why) {
  testing::WriteFile(dir + "/frame.cpp", source);
  testing::CommandResult built = testing::BuildProgram(
      compiler, dir + "/frame.cpp", dir + "/frame", digit, {standard, "-w"});
  if (built.status != 0) {
    why = compiler.name + " " + standard + " does not build a frame";
    return std::nullopt;
  }
  testing::CommandResult ran = testing::Run({dir + "/frame"});
  if (ran.status != 0) {
    why = compiler.name + " " + standard + ": a frame exits with " +
          std::to_string(ran.status);
    return std::nullopt;
  }
  return ran.out;
}

// Empty when `mutant`, built, goes round a cycle of `n` frames with every
// compiler: by step, each build printing the next and the n-th the mutant
// again, whatever the digit; by digit, every frame printing at each
// frame's digit (0, and 10 - n + k for frame k; `mapped`, the first digit
// at which the mutant prints it) the same frame as the mutant does there,
// the mutant itself among them, and the mutant at '?', the time unknown,
// what the model says it prints.
std::string CycleReproduces(FrameChoice by, bool mapped, int n,
                            const std::string& mutant, size_t index,
                            const std::vector<testing::Compiler>& compilers,
                            const std::string& dir, bool all_standards) {
  std::string why;
  for (size_t c = 0; c < compilers.size(); ++c) {
    const testing::Compiler& compiler = compilers[c];
    auto standard = [&](size_t build) {
      return kStandards[(index + 3 * c + build) % kStandardCount];
    };
    std::vector<std::string> frames;
    if (by == FrameChoice::kByStep) {
      std::string source = mutant;
      for (int step = 1; step <= n; ++step) {
        std::optional<std::string> next =
            Built(compiler, dir, source, step % 2 ? '9' : '0',
                  standard(static_cast<size_t>(step)), why);
        if (!next) return why;
        if ((*next == mutant) != (step == n)) {
          return compiler.name + ": the cycle comes back after " +
                 std::to_string(step) + " builds, not " + std::to_string(n);
        }
        frames.push_back(source);
        source = *next;
      }
    } else {
      // Mapped, a mutant's map may be its own: it is built at every digit,
      // and each frame it prints is taken at the first digit that shows it.
      std::vector<char> digits = {'0'};
      for (int k = 1; k < n; ++k)
        digits.push_back(static_cast<char>('0' + 10 - n + k));
      if (mapped) digits = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
      std::vector<char> first_digits;
      for (char digit : digits) {
        std::optional<std::string> printed =
            Built(compiler, dir, mutant, digit, standard(frames.size()), why);
        if (!printed) return why;
        if (mapped &&
            std::find(frames.begin(), frames.end(), *printed) != frames.end()) {
          continue;
        }
        frames.push_back(*printed);
        first_digits.push_back(digit);
      }
      digits = first_digits;
      if (std::find(frames.begin(), frames.end(), mutant) == frames.end()) {
        return compiler.name + ": it prints itself at no digit";
      }
      // Where the compiler does not know the time, what the model says.
      const Printed model = PrintOf(mutant, "mutant.cpp", '?');
      std::optional<std::string> unknown =
          Built(compiler, dir, mutant, '?', standard(0), why);
      if (!unknown) return "with the time unknown: " + why;
      if (!model.ok() || *unknown != model.output) {
        return compiler.name + ": with the time unknown it prints other " +
               "than the model says";
      }
      for (const std::string& frame : frames) {
        if (frame == mutant) continue;
        for (size_t k = 0; k < digits.size(); ++k) {
          std::optional<std::string> printed =
              Built(compiler, dir, frame, digits[k], standard(k + 1), why);
          if (!printed) return "another frame: " + why;
          if (*printed != frames[k]) {
            return compiler.name + ": another frame prints something else at " +
                   "digit " + std::string(1, digits[k]);
          }
        }
      }
    }
    for (const std::string& frame : frames) {
      if (!CompilesEverywhere(compiler, dir, frame, all_standards, why)) {
        return why;
      }
    }
  }
  return "";
}

// Empty when every frame of the accepted `mutant`'s cycle is accepted too,
// as the checker's "ok" vouches; else why not.
std::string FramesRefused(const std::string& mutant) {
  const pictor::Animation frames = FramesOf(mutant, "mutant.cpp");
  if (!frames.ok()) return "its cycle: " + frames.problems[0].ToString();
  for (const std::string& frame : frames.frames) {
    const CheckReport report = Check(frame, "frame.cpp");
    if (!report.ok()) {
      return "a frame is refused: " + (report.violations.empty()
                                           ? std::string()
                                           : report.violations[0].ToString());
    }
  }
  return "";
}

// About 80 s on two cores by default (some 70 accepted mutants, each
// built round its cycle); PICTOR_SOUNDNESS_MUTANTS gives each mode that
// many mutants of the frames as well.
constexpr size_t kDefaultFrameMutants = 60;

TEST(SoundnessTest, EveryAcceptedMutantOfAFrameGoesRoundItsCycle) {
  const std::vector<testing::Compiler> compilers = testing::Compilers();
  if (compilers.size() < 2) GTEST_SKIP() << "needs both g++ and clang++";
  const size_t count =
      FromEnvironment("PICTOR_SOUNDNESS_MUTANTS", kDefaultFrameMutants);
  const bool long_run = count > kDefaultFrameMutants;
  cpu_set_t cpus;
  sched_getaffinity(0, sizeof cpus, &cpus);
  const size_t workers = std::max(2, CPU_COUNT(&cpus));
  // By digit also as a map of the digits shows the frames, out of their
  // order: 0,5/1-4/6-9.
  const struct {
    FrameChoice by;
    const char* mode;
    std::string digit_map;
  } kModes[] = {{FrameChoice::kByDigit, "by digit", ""},
                {FrameChoice::kByStep, "by step", ""},
                {FrameChoice::kByDigit, "by a digit map", "0111102222"}};
  for (const auto& [by, mode, digit_map] : kModes) {
    SCOPED_TRACE(mode);
    const bool mapped = !digit_map.empty();
    const std::vector<std::string> frames = ThreeFrames(by, digit_map);
    ASSERT_EQ(frames.size(), 3u);
    for (const std::string& frame : frames) {
      ASSERT_TRUE(Check(frame, "frame.cpp").ok());
    }
    const std::vector<Mutant> mutants =
        testing::MakeMutants(frames, count, kSeed);
    std::vector<const Mutant*> accepted;
    std::vector<size_t> accepted_at;
    std::map<std::string, std::pair<size_t, size_t>> by_kind;
    std::string false_ok;
    for (size_t i = 0; i < mutants.size(); ++i) {
      ++by_kind[mutants[i].kind].first;
      if (!Check(mutants[i].text, "mutant.cpp").ok()) continue;
      ++by_kind[mutants[i].kind].second;
      if (std::string why = FramesRefused(mutants[i].text); !why.empty()) {
        false_ok += "  " + mutants[i].what + ": " + why + "\n";
      }
      accepted.push_back(&mutants[i]);
      accepted_at.push_back(i);
    }
    const Verifier verify = [by, mapped](
                                const std::string& text, size_t index,
                                const std::vector<testing::Compiler>& with,
                                const std::string& dir, bool all) {
      return CycleReproduces(by, mapped, 3, text, index, with, dir, all);
    };
    for (const Verdict& v :
         VerifyAll(accepted, accepted_at, workers, long_run, verify)) {
      if (v.why.empty()) continue;
      false_ok += "  " + accepted[v.index]->what + ": " + v.why + "\n";
    }
    std::cout << "frames " << mode << ": mutants " << mutants.size()
              << ", accepted " << accepted.size() << ", false ok "
              << std::count(false_ok.begin(), false_ok.end(), '\n') << "\n";
    for (const auto& [kind, made] : by_kind) {
      std::cout << "  " << kind << ": " << made.first << " made, "
                << made.second << " accepted\n";
    }
    EXPECT_TRUE(false_ok.empty()) << "accepted, but they do not reproduce:\n"
                                  << false_ok;
  }
}

}  // namespace
}  // namespace pictor

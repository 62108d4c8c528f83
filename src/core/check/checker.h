// The checker's state and the declarations its rules share; the rules are
// defined in check.cc (the run), check_source.cc (each picture read as a
// source), check_pictures.cc (what each shape renders) and check_tokens.cc
// (the two pictures' tokens).
#ifndef PICTOR_CORE_CHECK_CHECKER_H_
#define PICTOR_CORE_CHECK_CHECKER_H_

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/check.h"
#include "program/run.h"
#include "program/source.h"

namespace pictor::checking {

// More violations of one rule than this are summed up in one line.
constexpr size_t kMaxPerRule = 20;

constexpr std::array<const char*, 2> kShapeNames = {"first", "second"};
// The build digits that select each shape.
constexpr std::array<char, 2> kDigits = {'0', '9'};

inline bool IsIdentStartChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// One picture under check: the file, or the other picture that a build of
// it prints; its parts, and where its template's codes stand in it.
struct Subject {
  int shape = -1;  // -1 for the file, else the shape of the other picture
  const SourceParts* parts = nullptr;
  std::vector<size_t> code_offsets;  // of each code of the template
  size_t template_start = 0;         // of `t`'s literal

  // The offset of code `index` of the template, or of `t`'s literal.
  size_t CodeOffset(size_t index) const {
    return index < code_offsets.size() ? code_offsets[index] : template_start;
  }
};

// Tokens as a rebuild sees them: literal pieces joined, blanks inside
// literals and comments set aside.
struct Normalized {
  std::string text;
  size_t offset;
};

class Checker {
 public:
  Checker(const std::string& text, const std::string& file,
          const ProgramText& program)
      : text_(text), file_(file), program_(program) {}

  CheckReport Run();

 private:
  // Where a violation stands, so that one fault is reported once: the
  // picture and its offset there, kInFile for the file, kNowhere for none.
  static constexpr int kInFile = -1;
  static constexpr int kNowhere = -2;
  struct Spot {
    int picture;
    size_t offset;
    bool operator<(const Spot& o) const {
      return picture != o.picture ? picture < o.picture : offset < o.offset;
    }
  };
  void Push(Diagnostic diagnostic, Spot spot) {
    size_t& count = per_rule_[diagnostic.rule];
    if (++count > kMaxPerRule) return;
    report_.violations.push_back(std::move(diagnostic));
    spots_.push_back(spot);
  }
  void Report(const std::string& in, size_t offset, std::string message,
              Rule rule, Spot spot) {
    Place place = PlaceOf(in, offset);
    Push(Violation(rule, {file_, Within::kFile, place.line, place.column},
                   std::move(message)),
         spot);
  }
  void InFile(size_t offset, std::string message, Rule rule) {
    Report(text_, offset, std::move(message), rule, {kInFile, offset});
  }
  // A violation found in shape `k`'s picture: placed in the file when the
  // file is that picture, else in the picture, with the message saying so.
  void InPicture(int k, size_t offset, std::string message, Rule rule) {
    if (k == report_.own_shape) {
      InFile(offset, std::move(message), rule);
      return;
    }
    Place place = PlaceOf(pictures_[k], offset);
    InOtherPicture(k, place, std::move(message), rule, {k, offset});
  }
  // Placed at the file's start, saying where in picture `k` it stands.
  void InOtherPicture(int k, Place place, const std::string& message, Rule rule,
                      Spot spot) {
    Push(Violation(rule, {file_, PictureOf(k), place.line, place.column},
                   message),
         spot);
  }
  // The spot of shape `k`'s picture at `offset`, as InPicture records it.
  Spot PictureSpot(int k, size_t offset) const {
    return {k == report_.own_shape ? kInFile : k, offset};
  }
  // A violation of a per-picture rule in `subject`. The other picture
  // repeats most of the file's faults, so there only the rules that the
  // file keeps are reported.
  void At(const Subject& subject, size_t offset, std::string message,
          Rule rule) {
    if (subject.shape < 0) {
      InFile(offset, std::move(message), rule);
    } else if (!broken_by_file_.count(rule)) {
      InPicture(subject.shape, offset, std::move(message), rule);
    }
  }
  size_t CodeOffset(size_t index) const {
    return file_subject_.CodeOffset(index);
  }

  // The rules that each picture must keep, the file's and the other one.
  bool CheckPicture(const Subject& subject, StoredTexts& texts,
                    std::string& squeezed);
  void CheckPlainPieces(const Subject& subject);
  void CheckProgram(const Subject& subject);
  bool CheckSizes(const Subject& subject, const StoredTexts& texts);
  void CheckCodes(const Subject& subject, const StoredTexts& texts);
  void CheckLiterals(const Subject& subject, const std::string& squeezed);
  // The rules on the pictures that a build of the file prints.
  void CheckBytes();
  void RenderPictures(const StoredTexts& texts, RunResult (&runs)[2],
                      RenderTrace (&traces)[2]);
  void CheckShape(int k, size_t shape_start, const RunResult& run,
                  const RenderTrace& trace, const std::string& expected);
  void CheckOtherPictures();
  void CheckOtherFixedPoint(const Subject& subject, const StoredTexts& texts);
  void CheckTrigraphs();
  void CheckTokens();
  void CompareTokens(const std::vector<Normalized> (&tokens)[2]);
  void CheckWords(int k, const std::vector<Normalized>& tokens);
  void CheckSelf();
  void Figures(const SourceParts& parts, const StoredTexts& texts,
               const RunResult (&runs)[2]);
  void DropRepeatsOfTokenGaps();
  void SumUpLongRules();

  const std::string& text_;
  const std::string& file_;
  const ProgramText& program_;
  CheckReport report_;
  std::map<Rule, size_t> per_rule_;
  std::vector<Spot> spots_;         // of each violation reported
  std::set<Spot> token_gap_spots_;  // reported or covered by a token gap
  std::set<Rule> broken_by_file_;
  Subject file_subject_;
  std::string pictures_[2];
};

/// The program's tokens, with the places where a picture may differ marked:
/// "<literal>" for the template's and the prefix's literals, "<number>"
/// for the buffer sizes.
std::vector<std::string> ProgramTokens(const std::string& source);

/// Fills `subject`'s template map: where each code of `t`'s literal stands.
void MapTemplate(Subject& subject);

}  // namespace pictor::checking

#endif  // PICTOR_CORE_CHECK_CHECKER_H_

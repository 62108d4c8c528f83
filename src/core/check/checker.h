// The checker's state, its one way to report, and its rules, each a
// function of its own listed in a table by what it looks at: a picture read
// as a source (source_rules.cc), what a shape renders (picture_rules.cc) or
// the two pictures' tokens (token_rules.cc). The run is in checker.cc.
#ifndef PICTOR_CORE_CHECK_CHECKER_H_
#define PICTOR_CORE_CHECK_CHECKER_H_

#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pictor/check.h"
#include "program/run.h"
#include "program/source.h"
#include "program/tokens.h"

namespace pictor::checking {

// More violations of one rule than this are summed up in one line.
constexpr size_t kMaxPerRule = 20;

// Each shape's name, by its place in the template: a pair's two, and an
// animation's up to ten.
constexpr std::array<const char*, 10> kShapeNames = {
    "first", "second",  "third",  "fourth", "fifth",
    "sixth", "seventh", "eighth", "ninth",  "tenth"};
// The build digits that select each shape of a pair.
constexpr std::array<char, 2> kDigits = {'0', '9'};
// What `__TIME__[7]` can be: a digit, or '?' from a compiler that does not
// know the time.
constexpr std::string_view kBuildCharacters = "0123456789?";

inline bool IsIdentStartChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Which text a violation stands in: the file, or the picture of shape k
// (which is the file again when the file is that picture).
constexpr int kInFile = -1;

// Where a violation stands: a text and an offset in it, or a place already
// told in line and column. A report from a rule that the other picture
// keeps again (`echo`) is dropped when the file breaks that rule too: the
// other picture repeats most of the file's faults.
struct Site {
  int picture = kInFile;
  size_t offset = 0;
  std::optional<Place> place = std::nullopt;  // instead of `offset`
  bool echo = false;
};

// One picture read as a source: the file, or the other picture that a
// build of it prints; its parts, the texts that a build of it stores, and
// where its template's codes stand in it.
struct Subject {
  int picture = kInFile;
  const SourceParts* parts = nullptr;
  StoredTexts texts;
  ProgramModel model;                // what its code runs
  std::string squeezed;              // the joined texts, squeezed
  std::vector<size_t> code_offsets;  // of each code of the template
  size_t template_start = 0;         // of `t`'s literal

  // The offset of code `index` of the template, or of `t`'s literal.
  size_t CodeOffset(size_t index) const {
    return index < code_offsets.size() ? code_offsets[index] : template_start;
  }
  Site At(size_t offset) const {
    return {picture, offset, std::nullopt, picture != kInFile};
  }
};

// What shape `k` of the file renders, for the rules on it.
struct ShapeRun {
  const Subject* file = nullptr;  // the file, read as a source
  int k = 0;
  size_t start = 0;  // index of the shape's first code in the template
  RunResult run;
  RenderTrace trace;
  // The squeezed text and its ')', as the shape's run holds it: by step,
  // with the shape's digit in place of the file's.
  std::string expected;
};

// Tokens as a rebuild sees them: literal pieces joined, blanks inside
// literals and comments set aside.
struct Normalized {
  std::string text;
  size_t offset;
};

// A violation of the token rules, found before the rules that it would
// otherwise be reported under again.
struct Finding {
  Site site;
  Message message;  ///< its row names the rule
};

class Checker {
 public:
  Checker(const std::string& text, const std::string& file,
          const ProgramText& program)
      : text_(text), file_(file), program_(program) {}

  CheckReport Run();

  // The rules, one function each (see the tables in checker.cc).
  void CheckBytes();
  void CheckPlainPieces(const Subject& subject);
  void CheckProgramTokens(const Subject& subject);
  void CheckCodes(const Subject& subject);
  void CheckQuotes(const Subject& subject);
  void CheckLiteralBackslashes(const Subject& subject);
  void CheckZeroEscapes(const Subject& subject);
  void CheckConsumption(const ShapeRun& shape);
  void CheckPictureBuffer(const ShapeRun& shape);
  void CheckEarlyBreak(const ShapeRun& shape);
  void CheckLineEnds(const ShapeRun& shape);
  void CheckPictureBackslashes(const ShapeRun& shape);
  void CheckSqueezeBack(const ShapeRun& shape);
  void CheckSelf();
  void CheckOtherFixedPoint(const Subject& subject);
  void CheckTrigraphs();

 private:
  // The one way to report, under the rule of the message's row: see Site
  // for what is dropped as a repeat.
  void Report(const Site& site, Message message);
  Location LocationOf(const Site& site) const;

  // Reads the parts of `text` into `subject`, reporting what departs from
  // the layout at `picture`; false when the subject cannot be checked.
  bool ReadSubject(const std::string& text, int picture,
                   std::optional<SourceParts>& parts, Subject& subject);
  // The rules that read as a source before the stored texts are run; then
  // the sizes of `v` and `b` and whether the joined text fits `v`. False
  // when the stored texts cannot be run.
  bool CheckBeforeRunning(const Subject& subject);
  void RunSourceRules(const Subject& subject);
  // The two halves of CheckProgramTokens; false after a difference.
  bool CheckDirectiveTokens(const Subject& subject);
  bool CheckBodyTokens(const Subject& subject);
  // Which program the file is and how many shapes its template holds; the
  // program its tokens must then read as. False when it cannot be run.
  bool ChooseModel(Subject& file);
  void RenderPictures(const Subject& file, std::vector<ShapeRun>& shapes);
  void CheckOtherPictures();
  // The other side of the fixed point, for each kind of program.
  void CheckPairFixedPoint(const Subject& subject);
  void CheckDigitFrames(const Subject& subject);
  void CheckNextFrame(const Subject& subject);
  // The token rules' findings: the two pictures' tokens compared, and
  // words run together.
  void FindTokenFaults();
  void CompareTokens(const std::vector<Normalized>& a, int ka,
                     const std::vector<Normalized>& b, int kb);
  void CheckWords(int k, const std::vector<Normalized>& tokens);
  void AddFinding(const Site& site, Message message);
  void SumUpLongRules();

  // The text of picture `k`'s offsets as a report places them: the file
  // when it is that picture.
  int PictureOrFile(int k) const {
    return k == report_.own_shape ? kInFile : k;
  }

  const std::string& text_;
  const std::string& file_;
  const ProgramText& program_;  // as given: the pair's, or an animation's
  ProgramText reference_;       // what the file's tokens must read as
  ProgramModel model_;          // what the file's code runs
  int frames_ = 2;              // the shapes of its template
  CheckReport report_;
  std::vector<std::string> pictures_;  // what each shape renders
  std::map<Rule, size_t> per_rule_;    // reports of each rule, kept or not
  std::set<Rule> found_;               // rules reported so far
  std::set<Rule> broken_by_file_;      // found_ before the other pictures
  // Spots of the token rules' findings, as (text, offset): a token glued or
  // cut apart is reported there once, under its token rule, not again
  // under the rules of the program's tokens or of the layout.
  std::set<std::pair<int, size_t>> token_fault_spots_;
  std::vector<Finding> findings_;
};

/// What is wrong with the sizes of `v` and `b`, or with the joined text in
/// `v`; nothing when the stored texts can be run.
std::vector<Finding> SizeFaults(const Subject& subject);

/// The rules that the checker's tables and steps name.
std::set<Rule> RulesChecked();

/// Fills `subject`'s template map: where each code of `t`'s literal stands.
void MapTemplate(Subject& subject);

/// Where the first `count` zeros of `tmpl` stand, as many as it has.
std::vector<size_t> ZerosOf(std::string_view tmpl, int count);

/// The cell of `picture` that character `i` of its squeezed text comes
/// from, cancelled quote pairs taken out as the squeeze takes them out;
/// past the squeezed text, the cell after its last character.
size_t SqueezedCell(std::string_view picture, size_t i);

/// The figures of a clean source, into `report`.
void FillFigures(const SourceParts& parts, const StoredTexts& texts,
                 const std::vector<ShapeRun>& shapes,
                 const std::vector<std::string>& pictures, CheckReport& report);

}  // namespace pictor::checking

#endif  // PICTOR_CORE_CHECK_CHECKER_H_

// The checker's run: the file read as a source, its two pictures rendered,
// each rule in turn through the tables below, the other picture checked as
// a source of its own, and long rules summed up.
#include "check/checker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pictor/digit_map.h"
#include "program/model.h"
#include "program/shape.h"
#include "program/squeeze.h"

namespace pictor::checking {
namespace {

// The rules of a picture read as a source, kept by the file and the other
// picture alike, in the order they are checked.
struct SourceRule {
  Rule rule;
  void (Checker::*check)(const Subject&);
};
constexpr SourceRule kSourceRules[] = {
    {Rule::kProgram, &Checker::CheckPlainPieces},
    {Rule::kProgram, &Checker::CheckProgramTokens},
    {Rule::kShapeCode, &Checker::CheckCodes},
    {Rule::kQuotes, &Checker::CheckQuotes},
    {Rule::kBackslash, &Checker::CheckLiteralBackslashes},
    {Rule::kEscape, &Checker::CheckZeroEscapes},
};
// Of those, the ones that need no stored text: checked also when the sizes
// cannot be read.
constexpr size_t kRulesBeforeSizes = 2;

// The rules on what each shape of the file renders.
struct ShapeRule {
  Rule rule;
  void (Checker::*check)(const ShapeRun&);
};
constexpr ShapeRule kShapeRules[] = {
    {Rule::kConsumption, &Checker::CheckConsumption},
    {Rule::kPictureBuffer, &Checker::CheckPictureBuffer},
    {Rule::kEarlyBreak, &Checker::CheckEarlyBreak},
    {Rule::kLineEnd, &Checker::CheckLineEnds},
    {Rule::kFixedPoint, &Checker::CheckSqueezeBack},
    {Rule::kBackslash, &Checker::CheckPictureBackslashes},
};

// The rules that no table above lists, and where they are checked: bytes
// (CheckBytes), lex and layout (reading each picture), text-buffer
// (SizeFaults), self (CheckSelf), fixed-point from the other side
// (CheckOtherFixedPoint), escape in the pictures (CheckTrigraphs), and the
// token rules (FindTokenFaults).
bool ByDigit(ProgramKind kind) {
  return kind == ProgramKind::kByDigit || kind == ProgramKind::kByDigitMap;
}

constexpr Rule kRulesElsewhere[] = {
    Rule::kBytes, Rule::kLex,    Rule::kLayout,   Rule::kTextBuffer,
    Rule::kSelf,  Rule::kEscape, Rule::kTokenGap, Rule::kSameTokens};

}  // namespace

std::set<Rule> RulesChecked() {
  std::set<Rule> rules(std::begin(kRulesElsewhere), std::end(kRulesElsewhere));
  for (const SourceRule& r : kSourceRules) rules.insert(r.rule);
  for (const ShapeRule& r : kShapeRules) rules.insert(r.rule);
  return rules;
}

Location Checker::LocationOf(const Site& site) const {
  const int picture = PictureOrFile(site.picture);
  const Place place =
      site.place ? *site.place
                 : PlaceOf(picture == kInFile ? text_ : pictures_[picture],
                           site.offset);
  if (picture == kInFile) {
    return {file_, Within::kFile, place.line, place.column};
  }
  return {file_, PictureOf(picture), place.line, place.column,
          model_.kind == ProgramKind::kPair ? -1 : picture};
}

void Checker::Report(const Site& site, Message message) {
  const Rule rule = InfoOf(message.id).rule;
  if (site.echo && PictureOrFile(site.picture) != kInFile &&
      broken_by_file_.count(rule)) {
    return;
  }
  found_.insert(rule);
  if ((rule == Rule::kProgram || rule == Rule::kLayout) && !site.place &&
      token_fault_spots_.count({PictureOrFile(site.picture), site.offset})) {
    return;
  }
  if (++per_rule_[rule] > kMaxPerRule) return;
  report_.violations.push_back(Raise(LocationOf(site), std::move(message)));
}

bool Checker::ReadSubject(const std::string& text, int picture,
                          std::optional<SourceParts>& parts, Subject& subject) {
  Diagnostics layout;
  parts = ReadSourceParts(text, file_, layout);
  for (const Diagnostic& d : layout) {
    Report({picture, 0, Place{d.location.line, d.location.column}}, Said(d));
  }
  if (!parts || !parts->Literal("t") || !parts->Literal("v")) return false;
  subject.picture = picture;
  subject.parts = &*parts;
  MapTemplate(subject);
  subject.texts = StoredTextsOf(*parts);
  return true;
}

void Checker::RunSourceRules(const Subject& subject) {
  for (const SourceRule& rule : kSourceRules) (this->*rule.check)(subject);
}

bool Checker::CheckBeforeRunning(const Subject& subject) {
  std::vector<Finding> faults = SizeFaults(subject);
  if (faults.empty()) return true;
  for (size_t i = 0; i < kRulesBeforeSizes; ++i) {
    (this->*kSourceRules[i].check)(subject);
  }
  for (Finding& f : faults) Report(f.site, std::move(f.message));
  return false;
}

bool Checker::ChooseModel(Subject& file) {
  const SourceParts& parts = *file.parts;
  Result<SourceModel> read = ModelOf(parts, file_);
  if (!read) {
    Report(file.At(parts.At(parts.body_begin).begin), Said(read.error()));
    return false;
  }
  // The built-in program stands for every kind; a program that chooses by
  // digit, for both that do.
  const ProgramKind given = KindOfProgram(program_).kind;
  const ProgramKind kind = given == ProgramKind::kPair ||
                                   (ByDigit(given) && ByDigit(read->model.kind))
                               ? read->model.kind
                               : given;
  reference_ = kind == given ? program_ : BuiltInProgram(kind);
  if (kind != ProgramKind::kPair) {
    const std::string& tmpl = file.texts.shape_template;
    const int zeros = static_cast<int>(std::count(tmpl.begin(), tmpl.end(), 0));
    frames_ = IsFrameCount(zeros) ? zeros : read->model.Frames();
    reference_.body = ExpandFrameNumbers(reference_.body, frames_);
  }
  if (kind != read->model.kind) {
    // Another program's source: its first token that departs says so.
    CheckProgramTokens(file);
    return false;
  }
  model_ = file.model = read->model;
  if (kind == ProgramKind::kPair) return true;
  report_.frames = static_cast<size_t>(frames_);
  report_.kind = kind;
  if (ByDigit(kind)) {
    report_.digit_groups = DigitGroupsText(kind == ProgramKind::kByDigitMap
                                               ? model_.digit_map
                                               : DefaultDigitMap(frames_));
  }
  return true;
}

void Checker::RenderPictures(const Subject& file,
                             std::vector<ShapeRun>& shapes) {
  const std::vector<size_t> zeros =
      ZerosOf(file.texts.shape_template, frames_ - 1);
  pictures_.assign(static_cast<size_t>(frames_), "");
  for (int k = 0; k < frames_; ++k) {
    ShapeRun& shape = shapes[static_cast<size_t>(k)];
    shape.file = &file;
    shape.k = k;
    shape.start = k == 0 ? 0
                  : static_cast<size_t>(k) <= zeros.size()
                      ? zeros[static_cast<size_t>(k) - 1] + 1
                      : file.texts.shape_template.size();
    shape.run = RunShape(file.texts, model_, k, &shape.trace);
    shape.expected = file.squeezed + ")";
    const size_t at = model_.frame_at;
    if (model_.kind == ProgramKind::kByStep && at > 0 &&
        at <= file.squeezed.size()) {
      shape.expected[file.squeezed.size() - at] = static_cast<char>('0' + k);
    }
    pictures_[static_cast<size_t>(k)] = std::string(shape.run.Picture());
    if (text_ == pictures_[static_cast<size_t>(k)] + "\n" &&
        report_.own_shape < 0) {
      report_.own_shape = k;
    }
  }
}

// The other picture is a source of its own: it must keep the same rules,
// and its build must print the same two pictures, so that the pair is a
// fixed point seen from either side (Note [fixed point]).
void Checker::CheckOtherPictures() {
  broken_by_file_ = found_;
  for (int k = 0; k < frames_; ++k) {
    if (k == report_.own_shape) continue;
    std::optional<SourceParts> parts;
    Subject subject;
    if (!ReadSubject(pictures_[static_cast<size_t>(k)], k, parts, subject)) {
      continue;
    }
    if (!CheckBeforeRunning(subject)) continue;
    subject.squeezed = Squeeze(subject.texts.prefix + subject.texts.body);
    RunSourceRules(subject);
    Result<SourceModel> read = ModelOf(*parts, file_);
    if (!read) {
      Report(subject.At(parts->At(parts->body_begin).begin),
             Said(read.error()));
      continue;
    }
    subject.model = read->model;
    if (report_.own_shape >= 0) CheckOtherFixedPoint(subject);
  }
}

void Checker::SumUpLongRules() {
  for (const auto& [rule, count] : per_rule_) {
    if (count <= kMaxPerRule) continue;
    Diagnostic more = Raise<MessageId::kMoreViolations>(
        {file_}, Arg<"count">(count - kMaxPerRule));
    more.rule = rule;
    report_.violations.push_back(std::move(more));
  }
}

CheckReport Checker::Run() {
  CheckBytes();
  std::optional<SourceParts> parts;
  Subject file;
  if (!ReadSubject(text_, kInFile, parts, file)) return report_;
  if (!ChooseModel(file)) return report_;
  report_.text_size = file.texts.text_size;
  report_.picture_size = file.texts.picture_size;
  report_.joined = file.texts.prefix.size() + file.texts.body.size();
  if (!CheckBeforeRunning(file)) return report_;
  file.squeezed = Squeeze(file.texts.prefix + file.texts.body);
  report_.squeezed = file.squeezed.size();
  std::vector<ShapeRun> shapes(static_cast<size_t>(frames_));
  RenderPictures(file, shapes);
  // Found first, reported last: what they find is not reported again under
  // the program's or the layout's rules.
  FindTokenFaults();
  RunSourceRules(file);
  CheckSelf();
  for (const ShapeRun& shape : shapes) {
    for (const ShapeRule& rule : kShapeRules) (this->*rule.check)(shape);
  }
  CheckOtherPictures();
  CheckTrigraphs();
  for (Finding& f : findings_) Report(f.site, std::move(f.message));
  FillFigures(*parts, file.texts, shapes, pictures_, report_);
  SumUpLongRules();
  if (report_.ok() && std::all_of(pictures_.begin(), pictures_.end(),
                                  [&](const std::string& picture) {
                                    return picture == pictures_[0];
                                  })) {
    report_.warnings.push_back(
        Raise({file_}, frames_ == 2 && model_.kind == ProgramKind::kPair
                           ? Say<MessageId::kPartnerIsItself>()
                           : Say<MessageId::kFramesAllSame>()));
  }
  return report_;
}

}  // namespace pictor::checking

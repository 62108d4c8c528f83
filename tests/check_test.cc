// The checker: edits of portrait.cpp, each with the full list of diagnostics
// that it gives and together breaking every checker rule; both clean
// pictures with their figures; random edits of portrait.cpp that it accepts,
// built and run.
#include "pictor/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "pictor/rules.h"
#include "program/run.h"
#include "program/source.h"
#include "program/squeeze.h"
#include "test_support.h"

namespace pictor {
namespace {

using testing::ReadFile;
using testing::SourcePath;
using namespace std::string_literals;

std::string Listed(const Diagnostics& violations) {
  std::string out;
  for (const Diagnostic& d : violations) out += "  " + d.ToString() + "\n";
  return out.empty() ? "  (none)\n" : out;
}

// --- Edits of portrait.cpp, each with every diagnostic that it gives -------

// An edit of a text: the place of `find` becomes `replace`. `find` must occur
// once, unless `occurrence` picks one of its places (from 1).
struct TextEdit {
  std::string find;
  std::string replace;
  int occurrence = 0;
};

// A diagnostic that a case must give: its message's row (which names its
// rule), its place and its message as the command line prints it, the
// slots' values in it.
struct Want {
  MessageId id;
  int line;
  int column;
  std::string message;
};

// portrait.cpp with `edits` made in turn (each finds its text in the file as
// the edits before it left it) gives the diagnostics `want`, in any order,
// and no other.
struct CheckCase {
  std::string name;
  std::vector<TextEdit> edits;
  std::vector<Want> want;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Each case is an edit of the current portrait.cpp, the first-shape picture,
// with every diagnostic that it gives, cascades included, each read and
// explained. When portrait.cpp is regenerated, an edit whose text is gone
// fails by name, and a changed cascade is listed in the row's own syntax.
// Edits of shape codes change the second shape and keep the number of codes
// and, where the fault allows, the characters copied, so the file still
// prints itself and the fault shows in the second picture alone; the checker
// places such a violation at 1:1 and names the picture's place.
const CheckCase kCases[] = {
    // An "&" of the second shape, on line 8 of its picture, made "'": its copy
    // codes take one character more than the text and its ')'. The place is
    // the shape's last copy code, the ')' before the second \0. The picture
    // reads the cell after the ')' (a leftover of the squeeze, '*'), has one
    // character more than b holds with its zero, and from the edit on each
    // character of the text lands one cell earlier in the shape: a gap right
    // after the backslash of \0, 'w d' and 'w O' closed to 'wd' and 'wO',
    // 'const char' cut to 'constc har', v's size cut to '2' (38:79) '643'
    // (39:1), which is no size at all. The fixed-point place is the '*' after
    // the ')'. The glued 'wd' also breaks the program's tokens: reported once,
    // as a token gap. The token comparison stops at that first difference, and
    // 'wO' holds no keyword for the word check, so it adds nothing.
    {"consumption_more",
     {{"b&&&_", "b'&&_"}},
     {
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2093 characters, 2029 net of its "
          "32 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kPictureOverB, 7, 19,
          "the second-shape picture has 3068 characters; b holds 3068 and "
          "needs a zero after the picture"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 45:74: the picture does not squeeze "
          "back to the program's text (first difference at character 2029 of "
          "2028)"},
         {MessageId::kSplitEscape, 1, 1,
          "in the second-shape picture at 37:34: a gap or break right after a "
          "backslash splits its escape"},
         {MessageId::kAfterInvocation, 1, 1,
          "in the second-shape picture at 45:74: nothing may follow the ')' "
          "that closes the invocation"},
         {MessageId::kSplitSize, 1, 1,
          "in the second-shape picture at 38:79: the size of v reads as '2 "
          "643': numbers side by side, which do not compile; only factors "
          "joined by '*' multiply"},
         {MessageId::kWordsRunTogether, 1, 1,
          "in the second-shape picture at 38:34: 'const' and 'c' run together: "
          "the shape puts no gap or break between them"},
         {MessageId::kTokenGlued, 1, 1,
          "in the second-shape picture at 37:73: 'wd' reads as one token where "
          "the other picture has 'w' and 'd': a token gap without gap or "
          "break"},
     }},
    // The "$" that copies the "si" of 'signed' on line 6 of the second picture
    // made "#": one character less. The picture ends before the ')' and from
    // the edit on each character of the text lands one cell later in the
    // shape: 'signed char' and 'const char' cut to 'signe dchar' and 'cons
    // tchar'. The fixed-point place is where the ')' is missing, right after
    // the picture's last character. The token comparison blames the second
    // picture, which cut 'signed'; its 'dchar' is the same fault. 'w d' and
    // 'w O' glued to 'wd' and 'wO' come after that first token difference and
    // hold no keyword for the word check, so they add nothing.
    {"consumption_less",
     {{"$)]$&", "$)]#&"}},
     {
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2091 characters, 2027 net of its "
          "32 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 45:75: the picture does not squeeze "
          "back to the program's text (first difference at character 2028 of "
          "2028)"},
         {MessageId::kInvocationOpen, 1, 1,
          "in the second-shape picture at 45:75: the invocation C( is never "
          "closed"},
         {MessageId::kWordsRunTogether, 1, 1,
          "in the second-shape picture at 38:44: 't' and 'char' run together: "
          "the shape puts no gap or break between them"},
         {MessageId::kTokenCut, 1, 1,
          "in the second-shape picture at 6:30: 'signe' and 'dchar' read as "
          "two tokens where the other picture, as the program, has 'signed': a "
          "token cut apart"},
     }},
    // "]$&" made "#$%" on line 6 of the second picture: the gap between
    // 'typedef' and 'signed' becomes a copy, and the "&" of 'gned' copies one
    // less, so the copies keep their total. The word check, the token
    // comparison and the program rule of the second picture all see the glued
    // word: it is reported once, by the token comparison.
    {"token_gap",
     {{"$)]$&", "$)#$%"}},
     {
         {MessageId::kTokenGlued, 1, 1,
          "in the second-shape picture at 6:22: 'typedefsigned' reads as one "
          "token where the other picture has 'typedef' and 'signed': a token "
          "gap without gap or break"},
     }},
    // "(!]'" made "(]!'" on line 24 of the second picture: the line inside t's
    // literal ends on a gap space, which the closing quote replaces; the last
    // copied character, a '%', is copied again on the next line. That '%'
    // makes the picture's text one longer than the program's: it does not
    // squeeze back, v of its rebuild is one cell short, and its t literal
    // holds "`%)%%*'" where the file's holds "`%)%*'" (quoted around the
    // difference). The fixed-point place is the repeated '%' at 25:2.
    {"gap_break",
     {{"(!]'", "(]!'"}},
     {
         {MessageId::kBreakWithoutCopy, 27, 54,
          "a break code of the second shape follows no copy code: the line "
          "would end on gap spaces or be empty"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 25:2: the picture does not squeeze "
          "back to the program's text (first difference at character 530 of "
          "2028)"},
         {MessageId::kTextOverV, 1, 1,
          "in the second-shape picture at 39:7: the joined text and its zero "
          "take 2644 characters; v holds 2643"},
         {MessageId::kTokensDiffer, 7, 19,
          "the pictures read as different tokens here: "
          "'...!'''(%*(`%)%*'((!'(&*((`b%*((&*!'('(...' against "
          "'...!'''(%*(`%)%%*'((!'(&*((`b%*((&*!'('...'"},
     }},
    // Line 37 of the second picture ends right after the 0 of the \0 that ends
    // the second shape: "\" and the closing quote, which it escapes, so the
    // literal that the line opens is never closed. The break moves from the
    // line's end to after a new "$" that copies the \0, and "&(" merge into
    // ",", so the codes keep their number and copy the two characters more
    // that the in-string break takes. The moved break makes the picture two
    // characters longer, more than b holds.
    {"escape_break",
     {{"&(&(&)]'!", "$!,&(&)]'"}},
     {
         {MessageId::kPictureOverB, 7, 19,
          "the second-shape picture has 3069 characters; b holds 3068 and "
          "needs a zero after the picture"},
         {MessageId::kLineEndsAtBackslash, 1, 1,
          "in the second-shape picture at 37:45: the line ends with a "
          "backslash before the closing quote, which escapes it"},
         {MessageId::kUnterminatedString, 1, 1,
          "in the second-shape picture at 37:1: unterminated string literal"},
     }},
    // Line 6 of the second picture copies two characters more (its last "'"
    // made ")") and ends on t's opening quote: the in-string flag is out of
    // step from there on (7 in-string breaks counted instead of 32), so the
    // shape reads past the ')' and the picture outgrows b; the literal opened
    // at 6:63 is never closed. The fixed-point place is the first cell read
    // past the ')'.
    {"quote_break",
     {{"'''!_a", "'')!_a"}},
     {
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2094 characters, 2080 net of its "
          "7 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kPictureOverB, 7, 19,
          "the second-shape picture has 3069 characters; b holds 3068 and "
          "needs a zero after the picture"},
         {MessageId::kLineEndsAtQuote, 1, 1,
          "in the second-shape picture at 6:63: the line ends right after a "
          "literal's opening quote"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 45:23: the picture does not squeeze "
          "back to the program's text (first difference at character 2029 of "
          "2028)"},
         {MessageId::kUnterminatedString, 1, 1,
          "in the second-shape picture at 6:63: unterminated string literal"},
     }},
    // v's text opens with an escaped quote, and the second shape breaks its
    // first line after one character ("%('!" made "#!()", the same copies): the
    // in-string break would move the read cursor before v. The place is the
    // second shape's first code. The quote also sits in the squeezed text twice
    // (v's text and the stringized body) and puts the in-string flag out of
    // step in both pictures: the file prints it where its comment starts; the
    // first shape breaks in and out of literals at the wrong lines (9 in-string
    // breaks for 27), reads past the ')' and leaves a "'" of t outside a
    // literal; the second stops after that first line, whose quote is all that
    // it squeezes to.
    {"early_break",
     {{"0`aa`aaa%('!", "0`aa`aaa#!()"},
      {"w(v)[2643]=\"/**\"", "w(v)[2643]=\"\\\"*\""}},
     {
         {MessageId::kEscapedQuote, 33, 77,
          "an escaped double quote puts the renderer's in-string flag out of "
          "step"},
         {MessageId::kQuoteCount, 7, 19,
          "the squeezed text holds 8 double quotes; its 3 literals need 6"},
         {MessageId::kNotSelfAt, 1, 34,
          "the file is not the picture it prints (first shape compared); it "
          "prints '\"' here"},
         {MessageId::kCopyCount, 23, 19,
          "the first shape's copy codes take 2082 characters, 2064 net of its "
          "9 in-string breaks; the text and its ')' are 2027"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the first-shape picture at 40:34: the picture does not squeeze "
          "back to the program's text (first difference at character 2028 of "
          "2027)"},
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2092 characters, 2074 net of its "
          "9 in-string breaks; the text and its ')' are 2027"},
         {MessageId::kEarlyBreak, 23, 22,
          "the second shape breaks a line inside a literal before two "
          "characters have been read"},
         {MessageId::kLineEndsAtQuote, 1, 1,
          "in the second-shape picture at 1:34: the line ends right after a "
          "literal's opening quote"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 1:35: the picture does not squeeze "
          "back to the program's text (first difference at character 2 of "
          "2027)"},
         {MessageId::kUnterminatedCharacter, 1, 1,
          "in the first-shape picture at 7:58: unterminated character "
          "constant"},
         {MessageId::kUnterminatedString, 1, 1,
          "in the second-shape picture at 1:34: unterminated string literal"},
     }},
    // A tab code (written \t, in place of "_b" on line 2 of the second picture)
    // in the second shape; a blank in the free text. The tab, below 34 and not
    // a space, works as a break after a gap code. The blank drops out of the
    // squeezed text, one shorter now, so both shapes read one past the ')' and
    // both pictures shift by one from the free text on: the file prints 'w' at
    // the blank, 'const char' is cut to 'constc har', the second picture cuts
    // v's size to '2' (39:79) '643' (40:1), which the token comparison blames
    // on it; its size rule sees the same cut and yields. The fixed-point places
    // are the cells read past the ')'.
    {"shape_code",
     {{"^c_b", "^c\\t"}, {"Drawn-with", "Drawn with"}},
     {
         {MessageId::kCodeOutside, 23, 35,
          "shape code 9 is outside the codes a picture keeps (space, !, # to "
          "[, ] to ~)"},
         {MessageId::kFreeTextCode, 32, 38,
          "the free text must hold no blank, double quote or backslash"},
         {MessageId::kStrayBackslash, 23, 35,
          "a backslash other than that of a \\0 escape"},
         {MessageId::kNotSelfAt, 32, 38,
          "the file is not the picture it prints (first shape compared); it "
          "prints 'w' here"},
         {MessageId::kCopyCount, 23, 19,
          "the first shape's copy codes take 2082 characters, 2028 net of its "
          "27 in-string breaks; the text and its ')' are 2027"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the first-shape picture at 40:70: the picture does not squeeze "
          "back to the program's text (first difference at character 2028 of "
          "2027)"},
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2092 characters, 2028 net of its "
          "32 in-string breaks; the text and its ')' are 2027"},
         {MessageId::kBreakWithoutCopy, 23, 35,
          "a break code of the second shape follows no copy code: the line "
          "would end on gap spaces or be empty"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 46:74: the picture does not squeeze "
          "back to the program's text (first difference at character 2028 of "
          "2027)"},
         {MessageId::kAfterInvocation, 1, 1,
          "in the first-shape picture at 40:70: nothing may follow the ')' "
          "that closes the invocation"},
         {MessageId::kAfterInvocation, 1, 1,
          "in the second-shape picture at 46:74: nothing may follow the ')' "
          "that closes the invocation"},
         {MessageId::kWordsRunTogether, 1, 1,
          "in the first-shape picture at 33:21: 'const' and 'c' run together: "
          "the shape puts no gap or break between them"},
         {MessageId::kWordsRunTogether, 1, 1,
          "in the second-shape picture at 39:34: 'const' and 'c' run together: "
          "the shape puts no gap or break between them"},
         {MessageId::kTokenCut, 1, 1,
          "in the second-shape picture at 39:79: '2' and '643' read as two "
          "tokens where the other picture, as the program, has '2643': a token "
          "cut apart"},
         // The tab code shifts the text of both pictures past 'w d'.
         {MessageId::kBodyDiffers, 1, 1,
          "in the first-shape picture at 32:60: the body reads 'wd' where the "
          "program has 'w'"},
         {MessageId::kBodyDiffers, 1, 1,
          "in the second-shape picture at 38:73: the body reads 'wd' where the "
          "program has 'w'"},
     }},
    // "\0Drawn" made "\07rawn": the digit joins the escape, one character 7,
    // and the template keeps a single zero. The second shape runs on through
    // the free text (7 a break code, "-" and "." copy codes, the letters gaps)
    // and copies 2148 characters into a picture of 3501 that goes on after its
    // ')'; a build of it crashes.
    {"escape_digit",
     {{"\\0Drawn", "\\07rawn"}},
     {
         {MessageId::kPairZeros, 7, 19,
          "the template must hold two zeros (\\0): first shape, second shape, "
          "free text"},
         {MessageId::kCodeOutside, 32, 31,
          "shape code 7 is outside the codes a picture keeps (space, !, # to "
          "[, ] to ~)"},
         {MessageId::kDigitAfterZero, 32, 33,
          "a digit 0 to 7 right after \\0 joins the escape"},
         {MessageId::kCopyCount, 32, 58,
          "the second shape's copy codes take 2148 characters, 2084 net of its "
          "32 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kPictureOverB, 7, 19,
          "the second-shape picture has 3501 characters; b holds 3068 and "
          "needs a zero after the picture"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 46:73: the picture does not squeeze "
          "back to the program's text (first difference at character 2029 of "
          "2028)"},
         {MessageId::kAfterInvocation, 1, 1,
          "in the second-shape picture at 46:73: nothing may follow the ')' "
          "that closes the invocation"},
         {MessageId::kTokensDifferOn, 1, 1,
          "in the second-shape picture at 46:73: the pictures' tokens differ "
          "from here on"},
     }},
    // A double quote in the leading comment, which v's copy of the comment, and
    // so the picture, does not hold.
    {"quote_comment",
     {{"/*************\n", "/******\"******\n"}},
     {
         {MessageId::kQuoteInComment, 1, 41,
          "a double quote in a comment puts the renderer's in-string flag out "
          "of step"},
         {MessageId::kNotSelfAt, 1, 41,
          "the file is not the picture it prints (first shape compared); it "
          "prints '*' here"},
     }},
    // An escaped double quote in the free text. Both pictures take it for the
    // end of a literal: from there on their breaks open and close literals at
    // the wrong lines, so both shapes copy 2020 characters net (31 and 36
    // in-string breaks counted for 27 and 32) and the first picture writes a
    // quote for the '0' of "O=0" (32:80), which opens a literal that the line
    // ends. Both pictures squeeze to 2020 characters: the fixed-point places
    // are right after their last characters.
    {"quote_escaped",
     {{"Drawn-with", "Drawn\\\"ith"}},
     {
         {MessageId::kFreeTextCode, 32, 38,
          "the free text must hold no blank, double quote or backslash"},
         {MessageId::kEscapedQuote, 32, 38,
          "an escaped double quote puts the renderer's in-string flag out of "
          "step"},
         {MessageId::kQuoteCount, 7, 19,
          "the squeezed text holds 7 double quotes; its 3 literals need 6"},
         {MessageId::kNotSelfAt, 32, 80,
          "the file is not the picture it prints (first shape compared); it "
          "prints '\"' here"},
         {MessageId::kCopyCount, 23, 19,
          "the first shape's copy codes take 2082 characters, 2020 net of its "
          "31 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the first-shape picture at 40:71: the picture does not squeeze "
          "back to the program's text (first difference at character 2021 of "
          "2028)"},
         {MessageId::kCopyCount, 32, 30,
          "the second shape's copy codes take 2092 characters, 2020 net of its "
          "36 in-string breaks; the text and its ')' are 2028"},
         {MessageId::kNoSqueezeBack, 1, 1,
          "in the second-shape picture at 45:75: the picture does not squeeze "
          "back to the program's text (first difference at character 2021 of "
          "2028)"},
         {MessageId::kUnterminatedString, 1, 1,
          "in the first-shape picture at 32:80: unterminated string literal"},
         {MessageId::kUnterminatedString, 1, 1,
          "in the second-shape picture at 37:80: unterminated string literal"},
     }},
    // v one cell too small for the joined text and its zero.
    {"text_buffer",
     {{"w(v)[2643]", "w(v)[2555]"}},
     {
         {MessageId::kTextOverV, 33, 76,
          "the joined text and its zero take 2556 characters; v holds 2555"},
     }},
    // v one cell too small for the texts of the second picture, whose v literal
    // holds more gap spaces.
    {"text_buffer_rebuilt",
     {{"w(v)[2643]", "w(v)[2642]"}},
     {
         {MessageId::kTextOverV, 1, 1,
          "in the second-shape picture at 39:7: the joined text and its zero "
          "take 2643 characters; v holds 2642"},
     }},
    // b one cell too small for the longer picture and its zero.
    {"picture_buffer",
     {{"w(b)[3068]", "w(b)[3067]"}},
     {
         {MessageId::kPictureOverB, 7, 19,
          "the second-shape picture has 3067 characters; b holds 3067 and "
          "needs a zero after the picture"},
         // The partner, built, runs off the end of b as well.
         {MessageId::kBuiltAtDigit, 1, 1,
          "in the second-shape picture at 7:19: built at digit 9, this picture "
          "does not print the second-shape picture (it writes beyond b; first "
          "difference at 45:75)"},
     }},
    // One leading space less on line 2.
    {"self",
     {{"/*************\n ", "/*************\n"}},
     {
         {MessageId::kNotSelfAt, 2, 28,
          "the file is not the picture it prints (first shape compared); it "
          "prints ' ' here"},
     }},
    // The final newline left out.
    {"self_no_newline",
     {{"fflush(0));})\n", "fflush(0));})"}},
     {
         {MessageId::kNotSelfAtLineEnd, 40, 71,
          "the file is not the picture it prints (first shape compared); it "
          "prints a line end here"},
     }},
    // A piece of t's literal that lost its closing quote.
    {"lex",
     {{"%(%(%(%\"", "%(%(%(% "}},
     {
         {MessageId::kUnterminatedString, 8, 17, "unterminated string literal"},
     }},
    // The leading comment blanked out.
    {"layout_no_comment",
     {{"/*************\n", std::string(14, ' ') + "\n"},
      {"************************\n", std::string(24, ' ') + "\n"},
      {"********portrait.cpp**********\n", std::string(30, ' ') + "\n"},
      {"***********************************/\n", std::string(36, ' ') + "\n"}},
     {
         {MessageId::kSourceNoComment, 5, 21,
          "the source must open with a /* comment */"},
     }},
    // A space before the macro's "(", which v's copy of the directive does not
    // hold.
    {"layout_macro_space",
     {{"#define/**/C(c)", "#define/**/C (c)"}},
     {
         {MessageId::kSpaceBeforeOpen, 5, 34,
          "nothing may stand between the macro name and its '('"},
         {MessageId::kNotSelfAt, 5, 33,
          "the file is not the picture it prints (first shape compared); it "
          "prints '(' here"},
     }},
    // The directive broken between its parts, which v's copy does not break.
    {"layout_directive_split",
     {{"#define/**/C(c)/**/",
       "#define/**/C(c)\n" + std::string(20, ' ') + "/**/"}},
     {
         {MessageId::kDirectiveBreaks, 6, 21,
          "the directive may break its line only inside its empty comments"},
         {MessageId::kNotSelfAt, 5, 36,
          "the file is not the picture it prints (first shape compared); it "
          "prints '/' here"},
     }},
    // A comma for a semicolon: also a token that the program does not have, and
    // the second picture holds it too.
    {"layout_comma",
     {{"p-=2;", "p-=2,"}},
     {
         {MessageId::kBodyComma, 38, 68,
          "a comma in the body splits the macro's argument"},
         {MessageId::kBodyDiffers, 38, 68,
          "the body reads ',' where the program has ';'"},
         {MessageId::kBodyComma, 1, 1,
          "in the second-shape picture at 43:79: a comma in the body splits "
          "the macro's argument"},
     }},
    // A ";" after the closing ")", which no picture prints.
    {"layout_trailing",
     {{"fflush(0));})\n", "fflush(0));});\n"}},
     {
         {MessageId::kAfterInvocation, 40, 71,
          "nothing may follow the ')' that closes the invocation"},
         {MessageId::kNotSelfAtLineEnd, 40, 71,
          "the file is not the picture it prints (first shape compared); it "
          "prints a line end here"},
     }},
    // A comment in the body: the stringized body holds a space for it, which
    // the picture prints. The program rule reads the comment as the compiler
    // does, as a blank.
    {"layout_body_comment",
     {{"signed    ", "signed/**/"}},
     {
         {MessageId::kBodyComment, 6, 36,
          "the body holds a comment, which a rebuild would lose"},
         {MessageId::kNotSelfAt, 6, 36,
          "the file is not the picture it prints (first shape compared); it "
          "prints ' ' here"},
     }},
    // A line feed written as 11: both pictures show it, the program has 10.
    {"program",
     {{"*q++=10;", "*q++=11;"}},
     {
         {MessageId::kBodyDiffers, 39, 19,
          "the body reads '11' where the program has '10'"},
     }},
    // A CR line end, a NUL and a two-byte UTF-8 letter (each byte reported) in
    // the leading comment, a tab for a gap space. The file prints a line end
    // where it holds the CR.
    {"bytes",
     {{"/*************\n", "/*************\r\n"},
      {"************************\n", "**\0*********************\n"s},
      {" ********portrait", " *\xc3\xa9******portrait"},
      {"portrait.cpp**********\n ", "portrait.cpp**********\n\t"}},
     {
         {MessageId::kStrayByte, 1, 48,
          "a carriage return (CRLF line ends?): a picture holds only printable "
          "ASCII and line feeds"},
         {MessageId::kStrayByte, 2, 31,
          "a NUL byte: a picture holds only printable ASCII and line feeds"},
         {MessageId::kStrayByte, 3, 27,
          "byte 195: a picture holds only printable ASCII and line feeds"},
         {MessageId::kStrayByte, 3, 28,
          "byte 169: a picture holds only printable ASCII and line feeds"},
         {MessageId::kStrayByte, 4, 1,
          "a tab: a picture holds only printable ASCII and line feeds"},
         {MessageId::kNotSelfAtLineEnd, 1, 48,
          "the file is not the picture it prints (first shape compared); it "
          "prints a line end here"},
     }},
    // The second picture puts a gap between the "/" and "*" of the first empty
    // comment: "/" "*" "*" "/" against "/**/". The line's codes keep their
    // number and copies (line 5's "_c_c&'&''&''" made "_c_b&&]'''))"); it
    // starts one cell earlier, so the new gap leaves its width as it was.
    {"same_tokens",
     {{"_c&'&''\"\n\"&''!", "_b&&]''\"\n\"'))!"}},
     {
         {MessageId::kNoCommentAfterDefine, 1, 1,
          "in the second-shape picture at 5:27: expected an empty comment /**/ "
          "between 'define' and the macro name"},
         {MessageId::kTokensDiffer, 5, 28,
          "the pictures read as different tokens here: '/**/' against '/'"},
     }},
};

// `text` as a C++ string literal.
std::string CppString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 32 || byte > 126) {
      // Three octal digits, so that no digit after it joins the escape.
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The enumerator of `rule`, as a row writes it: "text-buffer" is
// Rule::kTextBuffer.
std::string RuleId(Rule rule) {
  std::string id = "Rule::k";
  bool upper = true;
  for (char c : RuleName(rule)) {
    if (c == '-') {
      upper = true;
      continue;
    }
    id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : c;
    upper = false;
  }
  return id;
}

// A diagnostic as a row lists it.
std::string RowEntry(MessageId id, int line, int column,
                     std::string_view message) {
  return "{MessageId::k" + std::string(MessageName(id)) + ", " +
         std::to_string(line) + ", " + std::to_string(column) + ", " +
         CppString(message) + "},";
}

// The places (line:column) of `offsets` in `text`, the first few of them.
std::string PlacesOf(const std::string& text,
                     const std::vector<size_t>& offsets) {
  constexpr size_t kShown = 8;
  std::string out;
  for (size_t n = 0; n < offsets.size() && n < kShown; ++n) {
    const Place place = PlaceOf(text, offsets[n]);
    out += (out.empty() ? "" : ", ") + std::to_string(place.line) + ":" +
           std::to_string(place.column);
  }
  if (offsets.size() > kShown) out += ", ...";
  return out;
}

// `original` with `edits` made in turn; nullopt, with `error` saying why,
// when a find text is missing or not unique.
std::optional<std::string> ApplyEdits(const std::string& original,
                                      const std::vector<TextEdit>& edits,
                                      std::string& error) {
  std::string text = original;
  for (size_t n = 0; n < edits.size(); ++n) {
    const TextEdit& edit = edits[n];
    const std::string which = "edit " + std::to_string(n + 1) + " (find " +
                              CppString(edit.find) + ")";
    if (edit.find.empty()) {
      error = which + " has an empty find text";
      return std::nullopt;
    }
    std::vector<size_t> found;
    for (size_t at = text.find(edit.find); at != std::string::npos;
         at = text.find(edit.find, at + 1)) {
      found.push_back(at);
    }
    const std::string stale =
        "; if portrait.cpp was regenerated, rewrite the edit against the "
        "current file and check the case's diagnostics";
    if (found.empty()) {
      error = which + ": the text is not in portrait.cpp" +
              (n > 0 ? " as the edits before it left it" : "") + stale;
      return std::nullopt;
    }
    if (edit.occurrence == 0 && found.size() > 1) {
      error = which + ": the text occurs " + std::to_string(found.size()) +
              " times, at " + PlacesOf(text, found) +
              "; make it longer or give an occurrence" + stale;
      return std::nullopt;
    }
    if (edit.occurrence < 0 ||
        static_cast<size_t>(edit.occurrence) > found.size()) {
      error = which + " asks for occurrence " +
              std::to_string(edit.occurrence) + " of a text that occurs " +
              std::to_string(found.size()) + " times, at " +
              PlacesOf(text, found) + stale;
      return std::nullopt;
    }
    const size_t at = found[edit.occurrence == 0 ? 0 : edit.occurrence - 1];
    text.replace(at, edit.find.size(), edit.replace);
  }
  return text;
}

// A diagnostic as the command line shows it: the file's line and column,
// 1:1 for a place in the other picture, whose own place then leads the
// message.
struct Seen {
  int line;
  int column;
  std::string message;
};

Seen SeenAs(const Diagnostic& d) {
  const std::string message = MessageText(d, Spelling::kCommandLine);
  if (d.location.within != Within::kFile) return {1, 1, message};
  return {d.location.line, d.location.column, message};
}

bool Fits(const Want& want, const Diagnostic& d) {
  const Seen seen = SeenAs(d);
  return d.id == want.id && seen.line == want.line &&
         seen.column == want.column && seen.message == want.message;
}

// Tries to give want `w` a diagnostic of its own, taking one from another
// want that can move to a free one (an augmenting path); `owner` holds the
// want of each diagnostic, or -1.
bool Assign(size_t w, const std::vector<std::vector<bool>>& fits,
            std::vector<int>& owner, std::vector<bool>& seen) {
  for (size_t d = 0; d < owner.size(); ++d) {
    if (!fits[w][d] || seen[d]) continue;
    seen[d] = true;
    if (owner[d] < 0 ||
        Assign(static_cast<size_t>(owner[d]), fits, owner, seen)) {
      owner[d] = static_cast<int>(w);
      return true;
    }
  }
  return false;
}

class CheckEditTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckEditTest, GivesExactlyTheListedDiagnostics) {
  const CheckCase& c = GetParam();
  ASSERT_FALSE(c.edits.empty()) << c.name << ": a case makes an edit";
  // Not fatal: the comparison below lists what a new row should hold.
  EXPECT_FALSE(c.want.empty())
      << c.name << ": a case lists the diagnostics that its edit gives";
  const std::string original = ReadFile(SourcePath("portrait.cpp"));
  ASSERT_FALSE(original.empty());
  std::string error;
  const std::optional<std::string> text = ApplyEdits(original, c.edits, error);
  ASSERT_TRUE(text) << "case " << c.name << ", " << error;
  ASSERT_NE(*text, original) << c.name << ": the edits change nothing";

  const std::string file = c.name + ".cpp";
  const Diagnostics got = Check(*text, file).violations;
  for (const Diagnostic& d : got) {
    EXPECT_EQ(d.location.file, file) << d.ToString();
  }

  // The listed diagnostics and the reported ones, compared as multisets: a
  // largest matching of wants to diagnostics that fit them.
  std::vector<std::vector<bool>> fits(c.want.size(),
                                      std::vector<bool>(got.size()));
  for (size_t w = 0; w < c.want.size(); ++w) {
    for (size_t d = 0; d < got.size(); ++d) {
      fits[w][d] = Fits(c.want[w], got[d]);
    }
  }
  std::vector<int> owner(got.size(), -1);
  for (size_t w = 0; w < c.want.size(); ++w) {
    std::vector<bool> seen(got.size());
    Assign(w, fits, owner, seen);
  }
  std::vector<bool> met(c.want.size());
  for (int w : owner) {
    if (w >= 0) met[static_cast<size_t>(w)] = true;
  }
  std::string missing;
  for (size_t w = 0; w < c.want.size(); ++w) {
    if (met[w]) continue;
    const Want& want = c.want[w];
    missing += "      " +
               RowEntry(want.id, want.line, want.column, want.message) + "\n";
  }
  std::string unexpected;
  for (size_t d = 0; d < got.size(); ++d) {
    if (owner[d] >= 0) continue;
    const Seen seen = SeenAs(got[d]);
    unexpected += "      " +
                  RowEntry(got[d].id, seen.line, seen.column, seen.message) +
                  "\n";
  }
  EXPECT_TRUE(missing.empty() && unexpected.empty())
      << "case " << c.name << " does not give the diagnostics its row lists\n"
      << "the checker reports:\n"
      << Listed(got) << "listed, not reported:\n"
      << (missing.empty() ? "  (none)\n" : missing)
      << "reported, not listed (check each, then paste it into the row):\n"
      << (unexpected.empty() ? "  (none)\n" : unexpected);
}

std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Edits, CheckEditTest, ::testing::ValuesIn(kCases),
                         CaseName);

// A new checker rule comes with a case that shows it.
TEST(CheckEditCoverageTest, EveryCheckerRuleHasACase) {
  std::string uncovered;
  for (const RuleInfo& info : Rules()) {
    if (info.kind != RuleKind::kCheck) continue;
    const bool listed =
        std::any_of(std::begin(kCases), std::end(kCases), [&](const auto& c) {
          return std::any_of(c.want.begin(), c.want.end(), [&](const Want& w) {
            return InfoOf(w.id).rule == info.rule;
          });
        });
    if (!listed) uncovered += " " + RuleId(info.rule);
  }
  EXPECT_TRUE(uncovered.empty())
      << "no case in kCases lists a diagnostic of these checker rules; add "
         "an edit that breaks each:"
      << uncovered;
}

// A new checker rule has a function that checks it, in one of the
// checker's tables or steps.
TEST(CheckEditCoverageTest, EveryCheckerRuleIsChecked) {
  const std::set<Rule> checked = checking::RulesChecked();
  for (const RuleInfo& info : Rules()) {
    if (info.kind != RuleKind::kCheck) continue;
    EXPECT_TRUE(checked.count(info.rule)) << RuleId(info.rule);
  }
}

// --- Clean pictures and their figures --------------------------------------

// Figures of a picture, counted from its text alone.
struct PictureFigures {
  size_t lines = 0;
  size_t characters = 0;
  size_t widest = 0;
  size_t last_line = 0;
  size_t spaces = 0;
};

PictureFigures Measure(const std::string& picture) {
  PictureFigures f;
  f.characters = picture.size();
  size_t length = 0;
  for (char c : picture) {
    if (c == '\n') {
      f.widest = std::max(f.widest, length);
      ++f.lines;
      length = 0;
      continue;
    }
    if (c == ' ') ++f.spaces;
    ++length;
  }
  f.widest = std::max(f.widest, length);
  f.last_line = length;
  ++f.lines;
  return f;
}

std::string WithCommas(size_t n) {
  // Built forwards: an insert in place sets off GCC 12's -Wrestrict.
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The second picture, as a build of `first` at a time whose seconds end in
// 9 prints it, without the newline that puts adds.
std::string SecondPicture(const std::string& first) {
  Diagnostics diagnostics;
  std::optional<SourceParts> parts =
      ReadSourceParts(first, "portrait.cpp", diagnostics);
  if (!parts) return "";
  return std::string(RunProgram(StoredTextsOf(*parts), '9').Picture());
}

TEST(CheckCleanTest, BothPicturesOfPortraitPassWithTheirFigures) {
  const std::string first = ReadFile(SourcePath("portrait.cpp"));
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.back(), '\n');
  const std::string second = SecondPicture(first);
  ASSERT_FALSE(second.empty());
  const std::string pictures[2] = {first.substr(0, first.size() - 1), second};
  ASSERT_NE(pictures[0], pictures[1]);

  const CheckReport reports[2] = {Check(first, "portrait.cpp"),
                                  Check(second + "\n", "second.cpp")};
  for (int own = 0; own < 2; ++own) {
    SCOPED_TRACE(own == 0 ? "portrait.cpp" : "its second picture");
    const CheckReport& report = reports[own];
    EXPECT_TRUE(report.ok()) << Listed(report.violations);
    EXPECT_EQ(report.own_shape, own);
    const std::string table = FiguresTable(report);
    EXPECT_NE(table.find(own == 0 ? "| this file | the first-shape picture |"
                                  : "| this file | the second-shape picture |"),
              std::string::npos)
        << table;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "first shape" : "second shape");
      const PictureFigures want = Measure(pictures[k]);
      const ShapeFigures& got = report.shapes[k];
      EXPECT_EQ(got.lines, want.lines);
      EXPECT_EQ(got.characters, want.characters);
      EXPECT_EQ(got.widest, want.widest);
      EXPECT_EQ(got.last_line, want.last_line);
      // The text holds no blank, so every space is a gap space and every
      // other character but the line feeds was copied; each in-string
      // break copies two characters more than the text and its ')'.
      EXPECT_EQ(got.gap_spaces, want.spaces);
      EXPECT_EQ(got.copied, want.characters - want.spaces - (want.lines - 1));
      EXPECT_EQ(got.copied, report.squeezed + 1 + 2 * got.instring_breaks);
      EXPECT_EQ(Squeeze(pictures[k]).size(), report.squeezed + 1);
      const std::string row =
          std::string("| ") + (k == 0 ? "first" : "second") +
          "-shape picture | " + WithCommas(want.lines) + " lines, " +
          WithCommas(want.characters) + " characters, widest line " +
          WithCommas(want.widest) + ", last line " +
          WithCommas(want.last_line) + "; ";
      EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
  }
}

// --- No false ok -----------------------------------------------------------

// A one-character edit of portrait.cpp.
struct Edit {
  std::string text;  ///< the edited file
  std::string what;  ///< how it was made, for messages
  bool in_code;      ///< it touches the body's code outside its literals
};

// Random edits (replace, insert, delete in turn, at random offsets, with a
// fixed seed) of `original`, whose parts are `parts`.
std::vector<Edit> RandomEdits(const std::string& original,
                              const SourceParts& parts, int count) {
  // mt19937's sequence is fixed by the standard; the distributions are not,
  // so offsets and characters come from plain remainders.
  std::mt19937 random(20261222);
  std::vector<Edit> edits;
  for (int n = 0; n < count; ++n) {
    const size_t at = random() % original.size();
    const uint32_t pick = random() % 96;
    const char c = pick == 95 ? '\n' : static_cast<char>(' ' + pick);
    Edit edit{original, "", false};
    const Place place = PlaceOf(original, at);
    const std::string where = " at " + std::to_string(place.line) + ":" +
                              std::to_string(place.column) + " ('" +
                              std::string(1, original[at]) + "'";
    if (n % 3 == 0) {
      edit.text[at] = c;
      edit.what = "replace" + where + " -> '" + std::string(1, c) + "')";
    } else if (n % 3 == 1) {
      edit.text.insert(edit.text.begin() + at, c);
      edit.what = "insert '" + std::string(1, c) + "' before" + where + ")";
    } else {
      edit.text.erase(at, 1);
      edit.what = "delete" + where + ")";
    }
    if (edit.text == original) continue;
    for (size_t i = parts.body_begin; i < parts.body_end; ++i) {
      const Token& token = parts.At(i);
      if (token.begin <= at && at < token.end) {
        edit.in_code = token.kind != TokenKind::kString;
        break;
      }
    }
    edits.push_back(std::move(edit));
  }
  return edits;
}

// The first line of a compiler's output that says what is wrong.
std::string FirstError(const std::string& err) {
  size_t at = err.find("error");
  if (at == std::string::npos) return err.substr(0, err.find('\n'));
  size_t begin = err.rfind('\n', at);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return err.substr(begin, err.find('\n', at) - begin);
}

// A few dozen edits would all be refused: one in a hundred or two passes,
// one that changes the other shape or the free text.
constexpr int kEdits = 600;

class CheckNoFalseOkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const testing::Compiler& c : testing::Compilers()) {
      if (c.name == "gcc") gcc_ = c;
    }
    if (gcc_.path.empty()) GTEST_SKIP() << "no g++ on this machine";
    original_ = ReadFile(SourcePath("portrait.cpp"));
    Diagnostics diagnostics;
    std::optional<SourceParts> parts =
        ReadSourceParts(original_, "portrait.cpp", diagnostics);
    ASSERT_TRUE(parts);
    edits_ = RandomEdits(original_, *parts, kEdits);
  }

  // Every edit with `in_code` that the checker accepts is a picture of its
  // own shape; the other shape's picture is what the model prints at the
  // other digit. Each of the two, built with g++ at each digit, must print
  // the picture of the shape that the digit selects, byte for byte.
  void ExpectAcceptedEditsReproduce(bool in_code) {
    const std::string dir = testing::MakeTempDir("check_false_ok");
    const std::string source = dir + "/picture.cpp";
    const std::string binary = dir + "/picture";
    const char kDigits[2] = {'0', '9'};
    int tried = 0;
    std::vector<std::string> accepted;
    std::vector<std::string> false_ok;
    for (const Edit& edit : edits_) {
      if (edit.in_code != in_code) continue;
      ++tried;
      CheckReport report = Check(edit.text, "edited.cpp");
      if (!report.ok()) continue;
      accepted.push_back(edit.what);
      if (report.own_shape < 0) {
        false_ok.push_back(edit.what + ": accepted, but it is neither picture");
        continue;
      }
      Diagnostics unused;
      std::optional<SourceParts> parts =
          ReadSourceParts(edit.text, "edited.cpp", unused);
      ASSERT_TRUE(parts) << edit.what;
      const int own = report.own_shape;
      std::string pictures[2];
      pictures[own] = edit.text;
      pictures[1 - own] =
          RunProgram(StoredTextsOf(*parts), kDigits[1 - own]).output;
      for (int from : {own, 1 - own}) {
        testing::WriteFile(source, pictures[from]);
        for (int shape = 0; shape < 2; ++shape) {
          const std::string what =
              edit.what + ": the " +
              (from == own ? "edited file" : "other picture") +
              ", built with digit " + kDigits[shape];
          testing::CommandResult built = testing::BuildProgram(
              gcc_, source, binary, kDigits[shape], {"-w"});
          if (built.status != 0) {
            false_ok.push_back(what +
                               ", does not build: " + FirstError(built.err));
            break;
          }
          testing::CommandResult ran = testing::Run({binary});
          if (ran.status != 0 || ran.out != pictures[shape]) {
            false_ok.push_back(what + ", prints something else");
          }
        }
      }
    }
    RecordProperty("edits", tried);
    RecordProperty("accepted_edits", static_cast<int>(accepted.size()));
    std::string accepted_list;
    for (const std::string& a : accepted) {
      accepted_list += (accepted_list.empty() ? "" : "; ") + a;
    }
    RecordProperty("accepted", accepted_list);
    std::string listed;
    for (const std::string& f : false_ok) listed += "  " + f + "\n";
    EXPECT_TRUE(false_ok.empty())
        << "the checker accepted " << accepted.size() << " of " << tried
        << " edits; these do not reproduce:\n"
        << listed;
  }

  testing::Compiler gcc_;
  std::string original_;
  std::vector<Edit> edits_;
};

// Edits of the picture's layout: blanks, the comment, the directive, the
// literals (the shapes, the free text, v's copy of the prefix), the ')'.
TEST_F(CheckNoFalseOkTest, AcceptedLayoutEditsReproduce) {
  ExpectAcceptedEditsReproduce(false);
}

// Edits of the body's code outside its literals.
TEST_F(CheckNoFalseOkTest, AcceptedCodeEditsReproduce) {
  ExpectAcceptedEditsReproduce(true);
}

}  // namespace
}  // namespace pictor

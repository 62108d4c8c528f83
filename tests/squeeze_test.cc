// The squeeze: drop every character of signed code 32 or below,
// cancel double quotes that meet, in place, leaving leftovers behind.
#include "program/squeeze.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "test_support.h"

namespace pictor {
namespace {

using namespace std::string_literals;

using ::pictor::testing::Visible;

// --- Squeeze as a function of its text -----------------------------------

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

TEST(Squeeze, Table) {
  const Case cases[] = {
      {"empty", "", ""},
      {"nothing dropped", "abc", "abc"},
      {"spaces dropped", " a b  c ", "abc"},
      {"only dropped", " \t\n\r\x01\x80\xff", ""},
      {"tab, line feed, CR dropped", "a\tb\nc\rd", "abcd"},
      // Runs of 1 to 4 quotes in the middle of the text.
      {"one quote", "a\"b", "a\"b"},
      {"two quotes", "a\"\"b", "ab"},
      {"three quotes", "a\"\"\"b", "a\"b"},
      {"four quotes", "a\"\"\"\"b", "ab"},
      // Runs of 1 to 4 quotes at the very start of the buffer.
      {"one quote at start", "\"x", "\"x"},
      {"two quotes at start", "\"\"x", "x"},
      {"three quotes at start", "\"\"\"x", "\"x"},
      {"four quotes at start", "\"\"\"\"x", "x"},
      {"only two quotes", "\"\"", ""},
      {"only three quotes", "\"\"\"", "\""},
      // The first quote to survive the dropping stays.
      {"first survivor is a quote", "  \t\"x", "\"x"},
      {"dropped then two quotes", " \" \"x", "x"},
      {"dropped then three quotes", " \" \t\"\n\"x", "\"x"},
      // Cancel across dropped characters of every kind.
      {"quote space quote", "a\" \"b", "ab"},
      {"quote tab quote", "a\"\t\"b", "ab"},
      {"quote line feed quote", "a\"\n\"b", "ab"},
      {"quote code 128 quote", "a\"\x80\"b", "ab"},
      {"quote code 255 quote", "a\"\xff\"b", "ab"},
      {"quote long dropped run quote", "a\"  \t\n \x01\x90\x20\"b", "ab"},
      {"four quotes apart", "a\" \" \" \"b", "ab"},
      {"three quotes apart", "a\" \"\n\"b", "a\"b"},
      // A kept character keeps quotes apart; 127 is kept.
      {"kept char between", "\"a\"", "\"a\""},
      {"code 127 between", "\"\x7f\"", "\"\x7f\""},
      {"code 33 between", "\"!\"", "\"!\""},
      // Escapes mean nothing to the squeeze.
      {"backslash quote quote", "a\\\"\"b", "a\\b"},
      {"backslash quote space quote", "a\\\" \"b", "a\\b"},
      // String literals separated by blanks merge.
      {"literal merge", "x(\"ab\" \"cd\")", "x(\"abcd\")"},
      {"literal merge over lines", "\"ab\"\n  \"cd\"", "\"abcd\""},
      {"literal spaces dropped", "\"a b\"", "\"ab\""},
      // A character encoded in several high bytes vanishes whole.
      {"utf-8 e acute",
       "a\xc3\xa9"
       "b",
       "ab"},
      {"utf-8 euro", "\xe2\x82\xac", ""},
      // The text ends at its first zero.
      {"zero ends", "ab\0cd"s, "ab"},
      {"zero first", "\0ab"s, ""},
      {"dropped before zero", "a \0\"b"s, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Visible(Squeeze(c.input)), Visible(c.expected));
  }
}

// Every code, one at a time, between two kept letters: 0 ends the text,
// 1..32 and 128..255 are dropped, 33..127 are kept (34 alone stays too).
TEST(Squeeze, EveryCodeBetweenLetters) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::string input = "a"s + static_cast<char>(code) + "b";
    std::string expected;
    if (code == 0) {
      expected = "a";
    } else if (code <= 32 || code >= 128) {
      expected = "ab";
    } else {
      expected = input;
    }
    EXPECT_EQ(Visible(Squeeze(input)), Visible(expected));
  }
}

// Every code between two quotes: a dropped code lets them cancel.
TEST(Squeeze, EveryCodeBetweenQuotes) {
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::string input = "x\""s + static_cast<char>(code) + "\"y";
    std::string expected;
    if (code <= 32 || code >= 128) {
      expected = "xy";
    } else if (code == 34) {
      expected = "x\"y";  // three quotes in a row leave one
    } else {
      expected = input;
    }
    EXPECT_EQ(Visible(Squeeze(input)), Visible(expected));
  }
}

TEST(Squeeze, SignedCodesAndKeptTest) {
  EXPECT_EQ(SignedCode('\0'), 0);
  EXPECT_EQ(SignedCode('A'), 65);
  EXPECT_EQ(SignedCode(static_cast<char>(127)), 127);
  EXPECT_EQ(SignedCode(static_cast<char>(128)), -128);
  EXPECT_EQ(SignedCode(static_cast<char>(200)), -56);
  EXPECT_EQ(SignedCode(static_cast<char>(255)), -1);
  struct {
    int code;
    bool kept;
  } const table[] = {{0, false},  {1, false},  {9, false},   {10, false},
                     {31, false}, {32, false}, {33, true},   {34, true},
                     {126, true}, {127, true}, {128, false}, {192, false},
                     {255, false}};
  for (const auto& row : table) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    EXPECT_EQ(IsKept(static_cast<char>(row.code)), row.kept);
  }
}

// A quote at the end of one fragment and one at the start of the next, with
// only dropped characters between, cancel: the squeeze sees one text.
TEST(Squeeze, QuotesAcrossFragmentSeamCancel) {
  std::string prefix = "P(\"a\"  ";
  std::string body = "\n \"b\")";
  EXPECT_EQ(Squeeze(prefix + body), "P(\"ab\")");
  std::string prefix2 = "P\"";
  std::string body2 = "\"Q";
  EXPECT_EQ(Squeeze(prefix2 + body2), "PQ");
}

// --- SqueezeInPlace: the buffer, leftovers included ----------------------

struct BufferCase {
  const char* name;
  std::string joined;  // the joined text, without its terminator
  size_t length;       // length of the squeezed text
  std::string buffer;  // the whole buffer after the squeeze and the ")"
};

// Runs the squeeze over `joined`, its terminator and two more zeros, then
// writes the closing parenthesis at the returned length, as the program does.
std::string SqueezeAndClose(const std::string& joined, size_t* length) {
  std::vector<char> buffer(joined.begin(), joined.end());
  buffer.insert(buffer.end(), 3, '\0');
  *length = SqueezeInPlace(buffer);
  buffer[*length] = ')';
  return std::string(buffer.begin(), buffer.end());
}

TEST(SqueezeInPlace, LeftoversAfterTheClosingParenthesis) {
  const BufferCase cases[] = {
      // Nothing dropped or cancelled: ")" overwrites the terminator.
      {"nothing dropped", "abc", 3, "abc)\0\0"s},
      {"empty text", "", 0, ")\0\0"s},
      // Only dropped characters: every one is copied to cell 0 in turn; the
      // cells after the ")" hold the joined text from its second character.
      {"only dropped", "\x01\x02\x03\x04", 0, ")\x02\x03\x04\0\0\0"s},
      {"only spaces and tabs", " \t\n ", 0, ")\t\n \0\0\0"s},
      // Dropped run in the middle: the cells after hold the joined text.
      {"dropped run", "ab   cd", 4, "abcd)cd\0\0\0"s},
      // A cancel at the very start; the cells after are the joined text's.
      {"cancel at start", "\"\"abc", 3, "abc)c\0\0\0"s},
      // A cancel after dropped characters: the squeeze wrote the second
      // quote into the cell that held the space, so that leftover is a
      // quote, not the joined text's space.
      {"quote space quote alone", "\" \"", 0, ")\"\"\0\0\0"s},
      {"cancel at the end", "ab\" \"", 2, "ab)\"\"\0\0\0"s},
      // Three quotes with a space: one stays.
      {"three quotes", "x\"\" \"y", 3, "x\"y)\"y\0\0\0"s},
  };
  for (const BufferCase& c : cases) {
    SCOPED_TRACE(c.name);
    size_t length = 0;
    std::string buffer = SqueezeAndClose(c.joined, &length);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(Visible(buffer), Visible(c.buffer));
  }
}

TEST(SqueezeInPlace, NeverWritesAtOrBeyondTheTerminator) {
  std::vector<char> buffer = {'a', ' ', '"', ' ', '"', 'b', '\0', 'X', 'Y'};
  size_t length = SqueezeInPlace(buffer);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(Visible(std::string(buffer.begin(), buffer.end())),
            Visible("ab\" \"b\0XY"s));
}

// Every character read is copied to the write position, dropped ones too:
// before the ")" is written, the cell at the write position holds the last
// dropped character, not what the joined text had there.
TEST(SqueezeInPlace, CopiesDroppedCharactersToo) {
  std::vector<char> buffer = {'a', ' ', 'b', '\t', '\0'};
  size_t length = SqueezeInPlace(buffer);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(Visible(std::string(buffer.begin(), buffer.end())),
            Visible("ab\t\t\0"s));
}

// At the start of the buffer there is no earlier character: a quote there
// stays even when the byte just before the buffer happens to be a quote.
TEST(SqueezeInPlace, QuoteAtStartNeverLooksBeforeTheBuffer) {
  char storage[] = {'"', '"', 'x', '\0'};
  std::span<char> buffer(storage + 1, 3);
  size_t length = SqueezeInPlace(buffer);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(std::string(storage + 1, length), "\"x");
  EXPECT_EQ(storage[0], '"');
}

TEST(SqueezeInPlace, ReturnsTheLengthOfTheSqueezedText) {
  std::string joined = "int x = \"a\" \"b\";\n";
  std::vector<char> buffer(joined.begin(), joined.end());
  buffer.push_back('\0');
  size_t length = SqueezeInPlace(buffer);
  EXPECT_EQ(std::string(buffer.data(), length), "intx=\"ab\";");
}

}  // namespace
}  // namespace pictor
